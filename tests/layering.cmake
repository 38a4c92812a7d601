# tests/layering.cmake: the rules on includes, as tables. A broken rule fails naming the file,
# the line and the rule.
# Usage: cmake -DROOT=<source tree> -P layering.cmake

# The stand-in library's rooms (gui/README.md), from the bottom up: a file may include its own
# room and the rooms below it, never one above. The two backends sit on top of them all and
# apart from each other.
set(rooms base os input forms draw session practice dev launch)
set(backends sdl headless)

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

rule(sdl "gui;shell;game;pedrow;tools" "^SDL"
  "^gui/sdl/|^gui/forms/bitmap[.]cpp$"
  "SDL belongs to the window backend (gui/sdl/) and the bitmap decoder alone")
rule(windows "gui;shell;game;pedrow;tools" "^(windows|shlobj|knownfolders)[.]h$"
  "^gui/(os/os_windows|forms/picture_cache)[.]cpp$"
  "Windows' own headers stay in the two files that need them (gui/os/os_windows.cpp, the file identity in gui/forms/picture_cache.cpp): their VK_* macros clash with gui/base/keys.h")
rule(library "gui" "^(shell|game|pedrow|tools)/" ""
  "the stand-in library knows nothing of the programs or the tools")
rule(flat "gui" "^gui/[^/]+$" ""
  "every file of the library lives in a room (gui/README.md)")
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
  rule(room_${room} "gui/${room}" "^gui/(${out})/" ""
    "gui/${room}/ is below gui/{${out}}: a room includes only itself and the rooms under it")
endforeach()
rule(room_sdl "gui/sdl" "^gui/headless/" "" "the two backends never include each other")
rule(room_headless "gui/headless" "^gui/sdl/" "" "the two backends never include each other")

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
