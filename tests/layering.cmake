# tests/layering.cmake: the rules on includes, as tables. A broken rule fails naming the file,
# the line and the rule.
# Usage: cmake -DROOT=<source tree> -P layering.cmake

# The rooms of the three parts (docs/development.md), from the bottom up: the class library the
# programs' units see, the runtime around it, the backends. A file may include its own room and
# the rooms below it, never one above; each part's own header, which names its rooms
# (classlib/classlib.h, runtime/runtime.h, platform/platform.h), sits under all of them. The two
# backends sit on top of them all and apart from each other.
set(rooms classlib/base classlib/forms classlib/draw
  runtime/os runtime/input runtime/session runtime/practice runtime/dev runtime/loop runtime/launch)
set(backends platform/sdl platform/headless)
set(parts classlib runtime platform)

# rule NAME FOLDERS FORBIDDEN SPARED WHY: FOLDERS a ;-list, FORBIDDEN a regular expression on the
# included name, SPARED a regular expression on the file's path from ROOT ("" spares none).
set(rules)
macro(rule name folders forbidden spared why)
  list(APPEND rules ${name})
  set(${name}_folders ${folders})
  set(${name}_forbidden "${forbidden}")
  set(${name}_spared "${spared}")
  set(${name}_why "${why}")
endmacro()

rule(sdl "classlib;runtime;platform;shell;game;pedrow;tools" "^SDL"
  "^platform/sdl/|^classlib/forms/bitmap[.]cpp$"
  "SDL belongs to the window backend (platform/sdl/) and the bitmap decoder alone")
rule(windows "classlib;runtime;platform;shell;game;pedrow;tools" "^(windows|shlobj|knownfolders)[.]h$"
  "^(runtime/os/os_windows|classlib/forms/picture_cache)[.]cpp$"
  "Windows' own headers stay in the two files that need them (runtime/os/os_windows.cpp, the file identity in classlib/forms/picture_cache.cpp): their VK_* macros clash with classlib/base/keys.h")
rule(library "classlib;runtime;platform" "^(shell|game|pedrow|tools)/" ""
  "the class library, the runtime and the backends know nothing of the programs or the tools")
rule(classlib_alone "classlib" "^(runtime|platform)/" ""
  "the class library is what the units see: it knows nothing of the runtime or the backends")
rule(flat "classlib;runtime;platform" "^(classlib|runtime|platform)/[^/]+$" ""
  "every file of the three parts lives in a room, but each part's own header")
set(flat_allowed "^(classlib/classlib|runtime/runtime|platform/platform)[.]h$")
rule(game "game" "^pedrow/" ""
  "the level and the prototype never share code")
rule(pedrow "pedrow" "^game/" ""
  "the prototype and the level never share code")

# One rule a room: the rooms above it and the backends are out of its reach.
set(above ${rooms})
foreach(room ${rooms})
  list(REMOVE_AT above 0)
  set(out ${above} ${backends})
  list(JOIN out "|" out)
  string(REPLACE "/" "_" id ${room})
  rule(room_${id} "${room}" "^(${out})/" ""
    "${room}/ is below {${out}}: a room includes only itself and the rooms under it")
endforeach()
rule(room_sdl "platform/sdl" "^platform/headless/" "" "the two backends never include each other")
rule(room_headless "platform/headless" "^platform/sdl/" "" "the two backends never include each other")

# The include lines of a file with their numbers: "LINE:NAME" for each #include.
function(includes_of file out)
  file(READ ${file} text)
  # Lines as a list: brackets and semicolons would split or join them, so they go first.
  string(REPLACE ";" "" text "${text}")
  string(REPLACE "[" "" text "${text}")
  string(REPLACE "]" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      list(APPEND found "${number}:${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(failures)
foreach(name ${rules})
  set(globs)
  foreach(folder ${${name}_folders})
    list(APPEND globs ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${globs})
  foreach(file ${files})
    if(NOT "${${name}_spared}" STREQUAL "" AND file MATCHES "${${name}_spared}")
      continue()
    endif()
    if(NOT DEFINED includes_${file})
      includes_of(${ROOT}/${file} includes_${file})
    endif()
    foreach(entry ${includes_${file}})
      string(REGEX REPLACE "^([0-9]+):(.*)$" "\\1" number "${entry}")
      string(REGEX REPLACE "^([0-9]+):(.*)$" "\\2" included "${entry}")
      if(DEFINED ${name}_allowed AND included MATCHES "${${name}_allowed}")
        continue()
      endif()
      if(included MATCHES "${${name}_forbidden}")
        list(APPEND failures "${file}:${number}: includes ${included}: ${${name}_why} (rule ${name})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "layering broken:\n  ${report}")
endif()
