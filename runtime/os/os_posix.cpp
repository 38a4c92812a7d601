// runtime/os/os_posix.cpp: the POSIX side of runtime/os/os.h, for Linux and the browser: /proc and $PATH, the
// XDG user folders, localtime_r.
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <system_error>

#include "runtime/os/file_io.h"
#include "runtime/os/os.h"
#include "runtime/os/os_posix.h"
#include "runtime/os/split.h"
#include "runtime/os/xdg_dirs.h"
#include "runtime/runtime.h"

namespace runtime::os {

namespace fs = std::filesystem;

fs::path ExecutableDir(const std::string& argv0, const char* pathVariable, const fs::path& procLink) {
    std::error_code ec;
    if (const fs::path exe = fs::read_symlink(procLink, ec); !ec) return exe.parent_path();
    // No /proc: the name the program was started by, as the shell found it.
    if (argv0.empty()) return {};
    fs::path exe;
    if (argv0.find('/') != std::string::npos) {
        exe = argv0;
    } else {
        for (const std::string& folder : Split(pathVariable != nullptr ? pathVariable : "", ':')) {
            const fs::path candidate = fs::path(folder.empty() ? "." : folder) / argv0;
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.string().c_str(), X_OK) == 0) {
                exe = candidate;
                break;
            }
        }
        if (exe.empty()) return {};
    }
    const fs::path resolved = fs::canonical(exe, ec);
    return ec ? fs::path() : resolved.parent_path();
}

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool StartRefusalsNeedABox() { return false; }

fs::path ProgramDir(const std::string& argv0) { return ExecutableDir(argv0, std::getenv("PATH")); }

fs::path PlayerControlsFile(const std::string& package) {
    if (package.empty()) return {};
    return os::ConfigFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), package, "controls");
}

std::string PlayerControlsFileShown(const std::string& package) {
    return "$XDG_CONFIG_HOME/" + package + "/controls (~/.config/" + package + "/controls)";
}

std::filesystem::path PicturesFolder(const std::filesystem::path& fallback) {
    return os::PicturesFolder([](const char* name) { return std::getenv(name); }, fallback);
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

void PrepareConsole() {}  // the terminal's streams are the program's already

bool TryLock(int fd) {
    // flock, not fcntl: its lock belongs to the open file, so two descriptors opened apart in one
    // process shut each other out too.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Only another lock keeps this one off; a file system without locks lets every writer on.
        return errno != EWOULDBLOCK;
    }
    return true;
}

void Unlock(int fd) { ::flock(fd, LOCK_UN); }

}  // namespace runtime::os
