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

# A display that does not exist is named, with nothing that does not print, and with no other
# driver tried first (whose complaints would come before ours).
string(ASCII 27 esc)
foreach(display ":8763" "garbage${esc}[31m")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
      --unset=XDG_RUNTIME_DIR "DISPLAY=${display}" ${PROGRAM}
    WORKING_DIRECTORY ${ASSETS}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 20)
  string(REPLACE "${esc}" "\\x1b" shown "${display}")
  string(REPLACE "[" "\\[" pattern "${shown}")
  string(REPLACE "\\x1b" "\\\\x1b" pattern "${pattern}")
  if(status EQUAL 0)
    message(FATAL_ERROR "DISPLAY=${shown}: exited with 0")
  endif()
  if(NOT err MATCHES "^Cannot open the game window: the X display '${pattern}' \\(DISPLAY\\) could not be opened\n")
    message(FATAL_ERROR "DISPLAY=${shown}: the display is not named first: ${err}")
  endif()
endforeach()
