// runtime/os/os.h: what POSIX systems and Windows do differently beyond the file calls of runtime/os/file_io.h:
// where the program and the player's files are, the local time, and the console. Each build
// links one of os_posix.cpp and os_windows.cpp (cmake/sources.cmake picks by the target system).
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace runtime::os {

// Where the start-up's messages go: each call hands on a piece of text, to be written at once and whole. The
// programs' start-up writes to the console's standard output and error (launch::Start), the tests into a string.
using Output = std::function<void(std::string_view text)>;

// The command line in UTF-8: on POSIX systems `argv` as it is; on Windows the wide arguments
// the system keeps, so that a name in any script reaches the program whole whatever the code
// page. Called by launch::Start first.
std::vector<std::string> Arguments(int argc, char** argv);

// Whether a refusal at start-up needs a message box besides its line on the console: on Windows,
// where a windowed program's player sees no console; not on POSIX systems, where a refusal
// ends the command that was typed, at once, on its terminal. Called by launch::Start.
bool StartRefusalsNeedABox();

// The folder holding the running program, asked of the system, with `argv0` (the name the
// program was started by) as the last resort; empty when it can't be found. Called by
// launch::Start to find the data folder installed beside the program.
std::filesystem::path ProgramDir(const std::string& argv0);

// The player's own controls file, read when --controls names none; empty when the system names
// no place for it. Called by launch::Start.
// `package` names the program's own folder there (the package name, given by the program);
// without one there is no such file.
std::filesystem::path PlayerControlsFile(const std::string& package);

// That place as the help text names it. Called by launch::Usage.
std::string PlayerControlsFileShown(const std::string& package);

// The player's pictures folder, or `fallback` when the system names none that exists. Called
// by the window's screenshot key (platform/sdl/screenshot.cpp).
std::filesystem::path PicturesFolder(const std::filesystem::path& fallback);

// The local time of `t`, by the thread-safe call the system has. Called where a recording is
// stamped and a screenshot named.
std::tm LocalTime(std::time_t t);

// Makes the standard streams reach the terminal the program was started from when the system
// gave a windowed program none (Windows), and makes them write "\n" as it is. Called by the
// programs' main() before anything is printed.
void PrepareConsole();

}  // namespace runtime::os
