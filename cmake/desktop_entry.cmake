# cmake/desktop_entry.cmake: writes one menu entry at install time, with the command's path
# quoted as the desktop entry rules ask. Included by the install code of cmake/install.cmake
# with PROGRAM_PATH (absolute path of the installed command), DESKTOP (the file to write),
# TEMPLATE (dist/program.desktop.in), MENU_NAME, SUMMARY and GAME_PACKAGE set.

# An Exec argument holding a reserved character goes in double quotes, with ", `, $ and \
# escaped by a backslash inside them; % is a field code anywhere and is doubled.
set(exec_arg "${PROGRAM_PATH}")
string(REPLACE "%" "%%" exec_arg "${exec_arg}")
if(exec_arg MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec_arg "${exec_arg}")
  set(exec_arg "\"${exec_arg}\"")
endif()
# Then the value is a string of the file, where a backslash is written twice.
string(REPLACE "\\" "\\\\" EXEC "${exec_arg}")

message(STATUS "Installing: ${DESKTOP}")
configure_file("${TEMPLATE}" "${DESKTOP}" @ONLY)
