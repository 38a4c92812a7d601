# cmake/programs.cmake: who each program is, on every system: the package and command names,
# its menu name, one line about it and the first bitmap its form opens (a folder holding that
# file is taken for the data folder), compiled into it for shell/main.cpp. The installs
# (cmake/install.cmake, cmake/windows_package.cmake) and the web build (web/CMakeLists.txt) take
# the same names from here.

# The package: its name is also the name of the data and documentation folders.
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

foreach(program game pedrow)
  target_compile_definitions(${program} PRIVATE
    GAME_PROGRAM_NAME="${${program}_COMMAND}"
    GAME_VERSION="${PROJECT_VERSION}"
    GAME_SUMMARY="${${program}_SUMMARY}"
    GAME_FIRST_BITMAP="${${program}_FIRST_BITMAP}")
endforeach()
