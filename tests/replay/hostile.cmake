# The replay tool against hostile arguments, scripts and assets: each is refused with a clear,
# short message and an exit status that tells, or, for a block map of the wrong size, warned
# about once. PROGRAM is game or pedrow.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/empty.script "")
file(WRITE ${WORK}/a-file "")
file(WRITE ${WORK}/ticks-few.script "tick 30\n")

# replay(NAME STATUS ERR_REGEX ARGS...): runs in ASSETS (or in WORK_ASSETS when set), expects the
# exit status and a stderr matching ERR_REGEX; leaves the output in `out` and `err`.
function(replay name status regex)
  if(NOT DEFINED in)
    set(in ${ASSETS})
  endif()
  execute_process(COMMAND ${REPLAY} ${ARGN} WORKING_DIRECTORY ${in}
    OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE s TIMEOUT 60)
  if(NOT s STREQUAL "${status}")
    message(FATAL_ERROR "${name}: exit status ${s}, expected ${status}\n${e}")
  endif()
  if(NOT e MATCHES "${regex}")
    message(FATAL_ERROR "${name}: stderr does not match '${regex}': ${e}")
  endif()
  string(LENGTH "${e}" n)
  if(n GREATER 600)
    message(FATAL_ERROR "${name}: ${n} bytes on stderr")
  endif()
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

replay(frames-a-file 1 "cannot write frames to '.*a-file'" ${WORK}/empty.script --frames ${WORK}/a-file)
replay(frames-impossible 1 "cannot write frames to '/proc/no-such/frames'" ${WORK}/empty.script
  --frames /proc/no-such/frames)
replay(shot-impossible 1 "cannot write '/proc/no-such/shot.png'" ${WORK}/empty.script --shot /proc/no-such/shot.png)
replay(script-a-folder 2 "hostile-[a-z]+: a folder, not a script" ${WORK})
replay(script-endless 2 "/dev/zero: line 1: longer than 1000 bytes" /dev/zero)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a refused script printed a trace: ${out}")
endif()
# An endless or huge expected trace is refused, not read without end; a long run of ticks is
# compared as it goes (200000 events against an empty file) and reported in a few lines.
file(WRITE ${WORK}/ticks.script "tick 200000\n")
file(WRITE ${WORK}/none.jsonl "")
replay(expect-endless 2 "/dev/zero.: line 1 is longer than 65536 bytes" ${WORK}/empty.script --expect /dev/zero)
replay(expect-a-folder 2 "cannot read '.*hostile-[a-z]+'" ${WORK}/empty.script --expect ${WORK})
replay(expect-long-run 1 "the trace has 200001 events, none.jsonl 0; the first extra one comes from the form's creation"
  ${WORK}/ticks.script --expect ${WORK}/none.jsonl)
# A script cut inside its last line (a crash while recording) plays up to its last whole line.
file(WRITE ${WORK}/cut.script "# game-level 1.0.0, recorded today\npress D\ntick 2\nrel")
replay(cut-script 0 "warning: .*cut.script: line 4 is cut off \\('rel' with no line end\\); played up to line 3\n$"
  ${WORK}/cut.script)
# Frames on a disk that fills up (a file size limit here): one message, not one a frame.
find_program(PRLIMIT prlimit)
if(PRLIMIT)
  set(limited ${PRLIMIT} --fsize=500 ${REPLAY})
  set(REPLAY_SAVED ${REPLAY})
  set(REPLAY ${limited})
  replay(frames-full 1 "^[^\n]*: cannot write frame [0-9]+\\.png; no more frames written\n$"
    ${WORK}/ticks-few.script --frames ${WORK}/full-frames)
  set(REPLAY ${REPLAY_SAVED})
endif()

# Raw bytes of a bad line come back escaped and cut.
string(ASCII 27 esc)
file(WRITE ${WORK}/escape.script "tick\npress ${esc}[31mX\n")
replay(escaped 2 "line 2: expected a letter .*got '\\\\x1b\\[31mX'" ${WORK}/escape.script)
if(err MATCHES "${esc}")
  message(FATAL_ERROR "a raw escape byte reached the console")
endif()
string(REPEAT "x" 5000 long)
file(WRITE ${WORK}/long.script "${long}\n")
replay(long-line 2 "line 1: longer than 1000 bytes: 'xxx.*'\\.\\.\\." ${WORK}/long.script)

# A damaged bitmap: the file is named on the console, the trace shows what there is, and the
# exit status says the scene is not the program's.
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(WRITE ${WORK}/assets/Sid.bmp "BM rubbish")
set(in ${WORK}/assets)
replay(damaged 3 "Game: Bitmap image is not valid: Sid.bmp.*not built whole" ${WORK}/empty.script)
if(NOT out MATCHES "^{\"event\":\"create\"")
  message(FATAL_ERROR "no trace of the half-built scene: ${out}")
endif()

# A block map of another size than the level picture: one warning naming both sizes, and the
# replay runs as usual.
file(COPY ${ASSETS}/Sid.bmp DESTINATION ${WORK}/assets)
if(PROGRAM STREQUAL "game")
  file(COPY_FILE ${ASSETS}/Sid.bmp ${WORK}/assets/Part1_block2.bmp)
  set(sizes "block map Part1_block2.bmp is [0-9]+ x [0-9]+ pixels but the level picture Part1_2.bmp is 835 x 480")
else()
  file(COPY_FILE ${ASSETS}/Sid.bmp ${WORK}/assets/Part1_block.bmp)
  set(sizes "block map Part1_block.bmp is [0-9]+ x [0-9]+ pixels but the level picture Part1.bmp is 1600 x 480")
endif()
file(WRITE ${WORK}/walk.script "press D\ntick 3\n")
replay(block-map-size 0 "^Game: warning: the ${sizes}[^\n]*\n$" ${WORK}/walk.script)
