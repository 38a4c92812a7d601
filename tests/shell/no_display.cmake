# With no display to open, a program must say so and exit non-zero instead of running unseen.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
    ${PROGRAM}
  WORKING_DIRECTORY ${ASSETS}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 20)
if(status EQUAL 0)
  message(FATAL_ERROR "exited with 0 without a display")
endif()
if(NOT err MATCHES "Cannot open the game window")
  message(FATAL_ERROR "no message about the display on stderr: ${err}")
endif()
