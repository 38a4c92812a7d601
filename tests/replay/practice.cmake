# Practice sessions (going back, save points) replayed: each ends in the world and the picture
# of its final timeline replayed as a plain script, which holds no practice line; cut at any of
# its ticks (--cut-at, what a take-over in the window records first), a plain script again,
# which replays to the world of that tick; and the same
# session refused by the program's own player without --practice is covered by the gui tests.
file(GLOB sessions ${SESSIONS}/*.script)
if(NOT sessions)
  message(FATAL_ERROR "no practice sessions in ${SESSIONS}")
endif()
file(MAKE_DIRECTORY ${WORK})

# The last trace line without its event and key: the tick count and the world.
function(last_state trace out)
  string(STRIP "${trace}" trace)
  string(REGEX REPLACE ".*\n" "" last "${trace}")
  string(REGEX REPLACE "^\\{\"event\":\"[a-z]+\",\"key\":[^,]+," "" last "${last}")
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

foreach(session ${sessions})
  get_filename_component(name ${session} NAME_WE)
  execute_process(COMMAND ${REPLAY} ${session} --shot ${WORK}/${name}.png
    WORKING_DIRECTORY ${ASSETS} OUTPUT_VARIABLE trace ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${status}: ${err}")
  endif()
  execute_process(COMMAND ${REPLAY} ${session} --final-timeline
    WORKING_DIRECTORY ${ASSETS} OUTPUT_VARIABLE final ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} --final-timeline: exit status ${status}: ${err}")
  endif()
  if(final MATCHES "rewind|savepoint|return")
    message(FATAL_ERROR "${name}: the final timeline holds a practice line:\n${final}")
  endif()
  file(WRITE ${WORK}/${name}.final.script "${final}")
  execute_process(COMMAND ${REPLAY} ${WORK}/${name}.final.script --shot ${WORK}/${name}.final.png
    WORKING_DIRECTORY ${ASSETS} OUTPUT_VARIABLE plain ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the final timeline: exit status ${status}: ${err}")
  endif()
  last_state("${trace}" want)
  last_state("${plain}" got)
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "${name}: the session ends in\n  ${want}\nits final timeline in\n  ${got}\n${final}")
  endif()
  file(SHA256 ${WORK}/${name}.png want)
  file(SHA256 ${WORK}/${name}.final.png got)
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "${name}: the last picture differs from its final timeline's")
  endif()

  # Cut at each tick: the world after the session's k-th tick is the cut's last.
  string(REGEX MATCHALL "{\"event\":\"tick\"[^\n]*" ticks "${trace}")
  set(k 0)
  foreach(line IN LISTS ticks)
    math(EXPR k "${k} + 1")
    execute_process(COMMAND ${REPLAY} ${session} --cut-at ${k}
      WORKING_DIRECTORY ${ASSETS} OUTPUT_VARIABLE cut ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR cut MATCHES "rewind|savepoint|return")
      message(FATAL_ERROR "${name} cut at ${k}: exit status ${status}: ${err}\n${cut}")
    endif()
    file(WRITE ${WORK}/${name}.cut.script "${cut}")
    execute_process(COMMAND ${REPLAY} ${WORK}/${name}.cut.script
      WORKING_DIRECTORY ${ASSETS} OUTPUT_VARIABLE replayed ERROR_VARIABLE err RESULT_VARIABLE status)
    last_state("${line}" want)
    last_state("${replayed}" got)
    if(NOT want STREQUAL got)
      message(FATAL_ERROR "${name} cut at ${k}: the session's tick ${k} is\n  ${want}\nthe cut ends in\n  ${got}\n${cut}")
    endif()
  endforeach()
endforeach()
