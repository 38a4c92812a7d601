# What --record and --playback refuse before any window opens (run without a display, so a
# program that went on would say it cannot open its window): a script with a bad line, named
# as the replay tool names it, and a recording that cannot be written. A refused script leaves
# an existing file of the recording's name as it was.
set(work ${WORK})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/bad.script "press D\ntick 3\nwalk right\n")
file(WRITE ${work}/earlier.script "tick 7\n")

function(expect_refusal what expected_status pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
      ${PROGRAM} ${ARGN}
    WORKING_DIRECTORY ${work}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 20)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${what}: exit status ${status}, expected ${expected_status}")
  endif()
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: stderr does not say '${pattern}': ${err}")
  endif()
  if(err MATCHES "Cannot open the game window")
    message(FATAL_ERROR "${what}: refused only when the window was to open: ${err}")
  endif()
endfunction()

expect_refusal("a bad script" 2 "bad.script: line 3: unknown command 'walk'"
  --playback bad.script --record earlier.script)
expect_refusal("a missing script" 2 "missing.script: cannot read the script" --playback missing.script)
expect_refusal("an unwritable recording" 1 "cannot write the recording no/such/folder/x.script"
  --record no/such/folder/x.script)
file(READ ${work}/earlier.script kept)
if(NOT kept STREQUAL "tick 7\n")
  message(FATAL_ERROR "a refused script emptied the recording's file: '${kept}'")
endif()
