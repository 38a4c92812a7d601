# cmake/programs.cmake: who each program is, on every system: the package and command names,
# its menu name, one line about it and the first bitmap its form opens (a folder holding that
# file is taken for the data folder). The desktop build, its installs (cmake/install.cmake,
# cmake/windows_package.cmake) and the browser build (web/wasm/CMakeLists.txt, which includes
# this file too) compile it in through game_program_identity() below, for shell/main.cpp.

# The version: the project's own, or what the browser build is given.
if(NOT DEFINED GAME_VERSION)
  set(GAME_VERSION ${PROJECT_VERSION})
endif()

# The package: its name is also the name of the data and documentation folders and of the
# player's own folders (the controls file).
set(GAME_PACKAGE game-level)
set(GAME_APPSTREAM_ID org.example.GameLevel)
set(GAME_MAINTAINER "Game developers <game-level@example.org>")
set(GAME_RELEASE_DATE 2026-12-16)
set(GAME_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 12:00:00 +0000")

# Each program: the command it is installed as, its menu name, one line about it, and the first
# bitmap its form opens.
set(game_COMMAND game-level)
set(game_MENU_NAME "Game")
set(game_SUMMARY "Single-screen action game: climb the ledges, dodge the alarms, stop the enemy")
set(game_FIRST_BITMAP Part1_2.bmp)
set(pedrow_COMMAND game-pedrow)
set(pedrow_MENU_NAME "Game: walking prototype")
set(pedrow_SUMMARY "The walking prototype of Game: a hero walks over a scrolling level")
set(pedrow_FIRST_BITMAP Part1.bmp)

# game_program_identity(TARGET PROGRAM [BUILD_DIR dir] [SOURCE_ASSETS dir] [INSTALLED_DATA dir]):
# compiles into TARGET who PROGRAM (game or pedrow) is, and where it looks for its data: the
# build folder it runs from, the source tree's assets/ that build came from, and the installed
# data folder relative to the program's own folder; each empty when that build has none.
function(game_program_identity target program)
  cmake_parse_arguments(ARG "" "BUILD_DIR;SOURCE_ASSETS;INSTALLED_DATA" "" ${ARGN})
  target_compile_definitions(${target} PRIVATE
    GAME_PACKAGE="${GAME_PACKAGE}"
    GAME_PROGRAM_NAME="${${program}_COMMAND}"
    GAME_VERSION="${GAME_VERSION}"
    GAME_SUMMARY="${${program}_SUMMARY}"
    GAME_FIRST_BITMAP="${${program}_FIRST_BITMAP}"
    GAME_BUILD_DIR="${ARG_BUILD_DIR}"
    GAME_SOURCE_ASSETS="${ARG_SOURCE_ASSETS}"
    GAME_INSTALLED_DATA="${ARG_INSTALLED_DATA}")
endfunction()
