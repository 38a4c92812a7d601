// gui/os_posix.cpp: the POSIX side of gui/os.h, for Linux and the browser: /proc and $PATH, the
// XDG user folders, localtime_r.
#include <cstdlib>

#include "gui/controls.h"
#include "gui/launch.h"
#include "gui/os.h"
#include "gui/xdg_dirs.h"

namespace gui::os {

std::filesystem::path ProgramDir(const std::string& argv0) {
    return launch::ExecutableDir(argv0, std::getenv("PATH"));
}

std::filesystem::path PlayerControlsFile() {
    return DefaultControlsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

const char* PlayerControlsFileShown() {
    return "$XDG_CONFIG_HOME/game-level/controls (~/.config/game-level/controls)";
}

std::filesystem::path PicturesFolder(const std::filesystem::path& fallback) {
    return xdg::PicturesFolder([](const char* name) { return std::getenv(name); }, fallback);
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

void PrepareConsole() {}  // the terminal's streams are the program's already

}  // namespace gui::os
