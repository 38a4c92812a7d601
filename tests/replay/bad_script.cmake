# A script with a bad line: a message naming the line on stderr, exit status 2, no trace.
file(WRITE ${WORK}/bad.script "press D\ntick 3\nwalk right\n")
execute_process(COMMAND ${REPLAY} ${WORK}/bad.script
  WORKING_DIRECTORY ${ASSETS}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, expected 2")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a trace was printed: ${out}")
endif()
if(NOT err MATCHES "line 3: unknown command 'walk'")
  message(FATAL_ERROR "stderr does not name line 3: ${err}")
endif()
