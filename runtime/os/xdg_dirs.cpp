// runtime/os/xdg_dirs.cpp: the user's pictures folder as the XDG user-dirs file names it.
#include "runtime/os/xdg_dirs.h"

#include <cstdint>
#include <system_error>

#include "runtime/os/file_io.h"
#include "runtime/os/split.h"
#include "runtime/runtime.h"

namespace runtime::os {
namespace fs = std::filesystem;
namespace {

// The most of user-dirs.dirs that is read: the real file is a few hundred bytes.
constexpr std::int64_t kMaxUserDirsBytes = 64 * 1024;

// The text of `file` when it is a regular file of at most kMaxUserDirsBytes; else empty. Opened
// without waiting, so a named pipe in its place can't hold the message loop, and looked at
// before it is read, so a link to an endless device is not read at all.
std::string ReadSmallFile(const fs::path& file) {
    std::string text, why;
    bool missing = false;
    return os::ReadSmallFile(file, kMaxUserDirsBytes, text, why, missing) ? text : std::string{};
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file (shell syntax: NAME="value", the value
// absolute or starting with $HOME), or nullopt when the file doesn't set it.
std::optional<std::string> PicturesFromUserDirs(const fs::path& file, const std::string& home) {
    std::optional<std::string> found;
    for (const std::string& line : Split(ReadSmallFile(file))) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        static const std::string kName = "XDG_PICTURES_DIR=";
        if (line.compare(start, kName.size(), kName) != 0) continue;
        std::string raw = line.substr(start + kName.size());
        if (const auto end = raw.find_last_not_of(" \t\r"); end != std::string::npos) raw.erase(end + 1);
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) value += raw[++i];
            else value += raw[i];
        }
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        found = value;  // the last assignment wins, as when the shell reads the file
    }
    return found;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

fs::path PicturesFolder(const Environment& env, const fs::path& fallback) {
    const char* home_env = env("HOME");
    const std::string home = home_env != nullptr ? home_env : "";
    const char* config = env("XDG_CONFIG_HOME");
    const fs::path config_home = config != nullptr && *config != '\0' ? fs::path(config) : fs::path(home) / ".config";
    std::optional<std::string> pictures;
    if (!home.empty() || (config != nullptr && *config != '\0'))
        pictures = PicturesFromUserDirs(config_home / "user-dirs.dirs", home);
    if (!pictures) {
        if (const char* from_env = env("XDG_PICTURES_DIR"); from_env != nullptr) pictures = from_env;
    }
    if (!pictures || pictures->empty()) return fallback;
    const fs::path folder(*pictures);
    if (!folder.is_absolute() || !IsFolder(folder)) return fallback;
    if (!home.empty() && SameFolder(folder, home)) return fallback;
    return folder;
}

fs::path ConfigFile(const char* xdgConfigHome, const char* home, const std::string& package, const std::string& name) {
    fs::path base;
    if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute()) base = xdgConfigHome;
    else if (home != nullptr && *home != '\0') base = fs::path(home) / ".config";
    else return {};
    return base / package / name;
}

}  // namespace runtime::os
