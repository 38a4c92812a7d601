# Installs both programs the way a Linux game is installed, and packages them: commands with
# names of their own, the bitmaps under share/, menu entries, icons, AppStream metadata, manual
# pages and documentation; CPack turns the same install tree into a .deb and a .tar.gz.
include(GNUInstallDirs)

# Installing and packaging take what is built; tools/package.sh builds just that first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(GAME_BIN_DIR games)
set(GAME_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${GAME_PACKAGE})
set(GAME_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${GAME_PACKAGE})
# Only this relative path is compiled in: the program finds its data beside itself, so any
# prefix and any DESTDIR staging tree work.
file(RELATIVE_PATH GAME_DATA_FROM_BINDIR /${GAME_BIN_DIR} /${GAME_DATA_DIR})

set(dist_out ${CMAKE_BINARY_DIR}/dist)
set(generated_files)

foreach(program game pedrow)
  set(command ${${program}_COMMAND})
  # Who it is, and where it looks for its data: the build folder, the source tree, the
  # installed data folder.
  game_program_identity(${program} ${program} BUILD_DIR "$<TARGET_FILE_DIR:${program}>"
    SOURCE_ASSETS "${CMAKE_SOURCE_DIR}/assets" INSTALLED_DATA "${GAME_DATA_FROM_BINDIR}")

  # Hardened like a Debian build: checked string and memory functions, read-only relocations.
  target_compile_definitions(${program} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
  # The C++ runtime linked in: the parts the program uses, instead of mapping and relocating
  # the whole shared library at every start (what it saves: bench/RESULTS.md).
  # Not under the sanitizers, whose runtime expects the shared one.
  if(NOT GAME_SANITIZE)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()

  # build/game stays build/game; the installed copy gets its own name in games/, where Debian
  # keeps games, and is stripped like an installed target when the install asks for it
  # (cmake --install --strip, CPack).
  install(PROGRAMS $<TARGET_FILE:${program}> DESTINATION ${GAME_BIN_DIR} RENAME ${command})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GAME_BIN_DIR}/${command}\")
    endif()")

  # The menu entry starts the command by its full path, known once the prefix is, quoted for
  # the menu (a prefix may hold spaces) by cmake/desktop_entry.cmake.
  install(CODE "
    set(MENU_NAME \"${${program}_MENU_NAME}\")
    set(SUMMARY \"${${program}_SUMMARY}\")
    set(GAME_PACKAGE ${GAME_PACKAGE})
    get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    set(PROGRAM_PATH \"\${prefix}/${GAME_BIN_DIR}/${command}\")
    set(DESKTOP \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${command}.desktop\")
    set(TEMPLATE \"${CMAKE_SOURCE_DIR}/dist/program.desktop.in\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_entry.cmake\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${DESKTOP}\")")

  configure_file(dist/${command}.6.in ${dist_out}/${command}.6 @ONLY)
  add_custom_command(OUTPUT ${dist_out}/${command}.6.gz
    COMMAND gzip -9 -n -k -f ${dist_out}/${command}.6
    DEPENDS ${dist_out}/${command}.6 VERBATIM)
  list(APPEND generated_files ${dist_out}/${command}.6.gz)
  install(FILES ${dist_out}/${command}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The bitmaps, in the sub-folders the forms name them by; their text sources stay behind.
install(DIRECTORY assets/ DESTINATION ${GAME_DATA_DIR} PATTERN src EXCLUDE)

# The icon, drawn from the programs' own 32 by 32 icon and enlarged by whole steps.
add_executable(icon_png tools/icon/icon_png.cpp)
target_link_libraries(icon_png PRIVATE game_unit platform_headless png_file)
set(icon_sizes 32 64 128)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${dist_out}/icons/${size}x${size}/apps/${GAME_PACKAGE}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND icon_png ${dist_out}/icons ${GAME_PACKAGE} ${icon_sizes}
  DEPENDS icon_png VERBATIM)
list(APPEND generated_files ${icon_files})
install(DIRECTORY ${dist_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

configure_file(dist/metainfo.xml.in ${dist_out}/${GAME_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${dist_out}/${GAME_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Documentation: the player's guide (cmake/player_guide.cmake), the copyright and the changelog.
configure_file(dist/changelog.in ${dist_out}/changelog @ONLY)
add_custom_command(OUTPUT ${dist_out}/changelog.gz
  COMMAND gzip -9 -n -k -f ${dist_out}/changelog
  DEPENDS ${dist_out}/changelog VERBATIM)
list(APPEND generated_files ${dist_out}/changelog.gz)
install(FILES dist/copyright ${dist_out}/changelog.gz DESTINATION ${GAME_DOC_DIR})
include(cmake/player_guide.cmake)
game_install_player_guide(${GAME_DOC_DIR})

add_custom_target(install_files ALL DEPENDS ${generated_files})

# Packages: tools/package.sh (cpack in its build folder) writes both into build-package/.
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME ${GAME_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Game developers")
set(CPACK_PACKAGE_CONTACT ${GAME_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-screen action game and its walking prototype")
set(CPACK_PACKAGE_DESCRIPTION
  "A hero walks, falls, climbs ledges and takes out the one enemy of a
single-screen level, while red alarm zones wait to give him away.
game-level is the full level; game-pedrow is the earlier prototype, in
which the hero walks over a level that scrolls the other way.")
set(CPACK_STRIP_FILES TRUE)
# Installed straight under /usr, so the menu entries name the command's final path.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
