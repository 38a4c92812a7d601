# cmake/windows_package.cmake: the Windows programs' resources (icon, version information,
# manifest) and their packages: a zip to unpack anywhere and a 64-bit installer (NSIS), both
# holding game.exe, pedrow.exe, the bitmaps in data\ beside them (where the programs look),
# the player's guide in docs\ (cmake/player_guide.cmake), the licence and the third-party
# notices. tools/package.sh and ./play windows make them with cpack in windows-build/ of the
# build folder.
set(GAME_WINDOWS_ICON "" CACHE FILEPATH "The programs' icon, an .ico file (windows/CMakeLists.txt makes it)")
if(NOT EXISTS "${GAME_WINDOWS_ICON}")
  message(FATAL_ERROR "GAME_WINDOWS_ICON must name the programs' .ico file: build with -DGAME_WINDOWS=ON, which makes it")
endif()
enable_language(RC)

set(ICON ${GAME_WINDOWS_ICON})
set(MANIFEST ${CMAKE_SOURCE_DIR}/windows/program.manifest)
foreach(program game pedrow)
  set(PROGRAM ${program})
  set(MENU_NAME ${${program}_MENU_NAME})
  configure_file(windows/program.rc.in ${CMAKE_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/${program}.rc PROPERTIES OBJECT_DEPENDS "${ICON};${MANIFEST}")
  # A windowed program: no console window beside the game (runtime/os/os_windows.cpp reaches the
  # terminal it was started from). Its bitmaps are in data\ beside it; there is no build tree
  # or installed prefix to look in.
  set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
  game_program_identity(${program} ${program} INSTALLED_DATA data)
  install(TARGETS ${program} RUNTIME DESTINATION .)
endforeach()
# The replay tools: the programs' manifest, so that they open files named beyond ASCII too.
configure_file(windows/tool.rc.in ${CMAKE_BINARY_DIR}/tool.rc @ONLY)
foreach(tool game-replay pedrow-replay)
  target_sources(${tool} PRIVATE ${CMAKE_BINARY_DIR}/tool.rc)
endforeach()
set_source_files_properties(${CMAKE_BINARY_DIR}/tool.rc PROPERTIES OBJECT_DEPENDS ${MANIFEST})
install(DIRECTORY assets/ DESTINATION data PATTERN src EXCLUDE)
install(FILES LICENSE dist/windows/THIRD-PARTY.txt DESTINATION .)
include(cmake/player_guide.cmake)
game_install_player_guide(.)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME ${GAME_PACKAGE})
set(CPACK_PACKAGE_VENDOR "The game-level developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${game_SUMMARY}")
set(CPACK_PACKAGE_FILE_NAME ${GAME_PACKAGE}-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Game)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The zip unpacks into one folder of its name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The installer: 64-bit, into Program Files, with Start-menu entries and an uninstaller.
set(CPACK_NSIS_EXECUTABLE ${CMAKE_SOURCE_DIR}/windows/makensis.sh)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Game")
set(CPACK_NSIS_DISPLAY_NAME "Game ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${ICON})
set(CPACK_NSIS_MUI_UNIICON ${ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME game.exe)
# A Start-menu entry is a file: its name takes no ":".
string(REPLACE ": " " - " pedrow_LINK_NAME "${pedrow_MENU_NAME}")
set(CPACK_NSIS_MENU_LINKS game.exe "${game_MENU_NAME}" pedrow.exe "${pedrow_LINK_NAME}")
set(CPACK_NSIS_MODIFY_PATH OFF)
include(CPack)
