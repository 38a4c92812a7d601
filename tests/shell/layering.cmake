# tests/shell/layering.cmake: the layers' rules on includes, as a table. Each rule names the
# folders it covers, the includes it forbids there (a regular expression on the included name),
# the files it spares, and why. A broken rule fails naming the file, the line and the rule.
# Usage: cmake -DROOT=<source tree> -P layering.cmake

# rule NAME FOLDERS FORBIDDEN SPARED WHY: FOLDERS a ;-list, SPARED a regular expression on the
# file's path from ROOT ("" spares none).
set(rules)
macro(rule name folders forbidden spared why)
  list(APPEND rules ${name})
  set(${name}_folders ${folders})
  set(${name}_forbidden "${forbidden}")
  set(${name}_spared "${spared}")
  set(${name}_why "${why}")
endmacro()

rule(sdl "gui;shell;game;pedrow;tools" "^SDL"
  "^gui/sdl/|^gui/bitmap[.]cpp$"
  "SDL belongs to the window backend (gui/sdl/) and the bitmap decoder alone")
rule(windows "gui;shell;game;pedrow;tools" "^(windows|shlobj|knownfolders)[.]h$"
  "^gui/(os_windows|picture_cache)[.]cpp$"
  "Windows' own headers stay in the two files that need them (gui/os_windows.cpp, the file identity in gui/picture_cache.cpp): their VK_* macros clash with gui/keys.h")
rule(library "gui" "^(shell|game|pedrow|tools)/" ""
  "the stand-in library knows nothing of the programs or the tools")
rule(game "game" "^pedrow/" ""
  "the level and the prototype never share code")
rule(pedrow "pedrow" "^game/" ""
  "the prototype and the level never share code")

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
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
      if(included MATCHES "${${name}_forbidden}")
        list(APPEND failures "${file} includes ${included}: ${${name}_why} (rule ${name})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "layering broken:\n  ${report}")
endif()
