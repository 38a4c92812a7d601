# Runs one fuzzer for SECONDS over a fresh scratch corpus, reading the seeds and the regression
# files. Any input that fails is left in WORK/artifacts, to be fixed and then kept as a
# regression file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} ${WORK}/corpus ${SEEDS} ${REGRESSIONS}
    -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=1024 -malloc_limit_mb=128
    -artifact_prefix=${WORK}/artifacts/ -print_final_stats=1
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB failing ${WORK}/artifacts/*)
if(NOT status EQUAL 0 OR failing)
  string(LENGTH "${err}" n)
  if(n GREATER 6000)
    math(EXPR from "${n} - 6000")
    string(SUBSTRING "${err}" ${from} 6000 err)
  endif()
  message(FATAL_ERROR "${FUZZER} exited with ${status}; failing inputs: ${failing}\n"
    "Once fixed, keep each in ${REGRESSIONS}/.\n${err}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${err}")
message(STATUS "${runs}")
