# What --record and --playback refuse before any window opens (run without a display, so a
# program that went on would say it cannot open its window): a script with a bad line, named
# as the replay tool names it, a recording that cannot be written, the same file for both, a
# file that is not a recording, pipes with nobody at the other end, a recording another running
# game is making (its lock held by flock(1), as a game holds it), a controls file that is a
# device or a pipe. A refused start, and one that fails for want of a display, leave an
# existing file of the recording's name as it was.
set(work ${WORK})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/bad.script "press D\ntick 3\nwalk right\n")
file(WRITE ${work}/earlier.script "tick 7\n")
file(WRITE ${work}/notes.txt "my notes\n")
file(WRITE ${work}/mine.script "# game-level 1.0.0, recorded yesterday\npress D\ntick 3\n")
file(WRITE ${work}/busy.script "# game-level 1.0.0, recorded now\npress D\n")
find_program(flock flock)
execute_process(COMMAND mkfifo ${work}/nobody-writes ${work}/nobody-reads)

# `holder`, when set, runs the program while it holds a lock of its own.
function(expect_refusal what expected_status pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
      ${holder} ${PROGRAM} ${ARGN}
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
expect_refusal("the script as its own recording" 2 "--playback and --record name the same file"
  --playback mine.script --record mine.script)
expect_refusal("a file that is not a recording" 2 "notes.txt is not a recording" --record notes.txt)
expect_refusal("a pipe nobody writes to" 2 "nobody-writes: nothing came through the pipe" --playback nobody-writes)
expect_refusal("a pipe nobody reads" 1 "cannot write the recording nobody-reads: nobody reads from the pipe"
  --record nobody-reads)
# A controls file that is an endless device or a pipe is refused at once, not read or waited on.
expect_refusal("controls from an endless device" 2 "cannot read the controls file '/dev/zero': it is not a regular file"
  --controls /dev/zero)
expect_refusal("controls from a pipe nobody writes to" 2 "nobody-writes': it is not a regular file"
  --controls nobody-writes)
if(flock)
  set(holder ${flock} ${work}/busy.script)
  expect_refusal("a recording another game is making" 1
    "cannot write the recording busy.script: it is being recorded by another running game" --record busy.script)
  unset(holder)
  file(READ ${work}/busy.script kept)
  if(NOT kept STREQUAL "# game-level 1.0.0, recorded now\npress D\n")
    message(FATAL_ERROR "--record emptied a recording another game is making: '${kept}'")
  endif()
else()
  message(STATUS "no flock(1) here: a recording another game is making is not tried")
endif()
file(READ ${work}/earlier.script kept)
if(NOT kept STREQUAL "tick 7\n")
  message(FATAL_ERROR "a refused script emptied the recording's file: '${kept}'")
endif()
file(READ ${work}/notes.txt kept)
if(NOT kept STREQUAL "my notes\n")
  message(FATAL_ERROR "--record emptied a file that is not a recording: '${kept}'")
endif()

# A start that fails for want of a display leaves an earlier recording of the name as it was.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
    ${PROGRAM} --record mine.script
  WORKING_DIRECTORY ${work} RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 20)
if(status EQUAL 0)
  message(FATAL_ERROR "no display, yet exit status 0: ${err}")
endif()
file(READ ${work}/mine.script kept)
if(NOT kept STREQUAL "# game-level 1.0.0, recorded yesterday\npress D\ntick 3\n")
  message(FATAL_ERROR "a start that failed emptied the earlier recording: '${kept}'")
endif()
