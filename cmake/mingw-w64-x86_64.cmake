# cmake/mingw-w64-x86_64.cmake: the toolchain of the Windows build (64-bit), Debian's mingw-w64
# cross compiler with POSIX threads (std::thread and std::mutex need them). SDL2, libpng and
# GoogleTest are built with it too (tools/setup.sh), into the prefix GAME_WINDOWS_PREFIX that
# the game's own Windows build (windows/CMakeLists.txt) then searches.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GAME_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${GAME_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GAME_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GAME_MINGW_TRIPLET}-windres)

# Headers and libraries of the target only from the mingw-w64 tree and that prefix; programs
# (Wine, the shell) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${GAME_MINGW_TRIPLET} ${GAME_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
