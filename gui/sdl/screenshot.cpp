// gui/sdl/screenshot.cpp: finding the pictures folder, naming the file and writing the picture.
#include "gui/sdl/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "gui/compositor.h"
#include "gui/png_file.h"
#include "gui/quote.h"

namespace gui::sdl {
namespace fs = std::filesystem;
namespace {

fs::path CurrentFolder() {
    std::error_code ec;
    return fs::current_path(ec);
}

// The folder the program was started in, taken before main() runs: start-up may move into the
// data folder, which is no place for the player's pictures.
const fs::path g_start_folder = CurrentFolder();

// The most of user-dirs.dirs that is read: the real file is a few hundred bytes.
constexpr off_t kMaxUserDirsBytes = 64 * 1024;

// The text of `file` when it is a regular file of at most kMaxUserDirsBytes; else empty. Opened
// without waiting, so a named pipe in its place can't hold the message loop, and looked at
// before it is read, so a link to an endless device is not read at all.
std::string ReadSmallFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxUserDirsBytes) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return text;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file (shell syntax: NAME="value", the value
// absolute or starting with $HOME), or nullopt when the file doesn't set it.
std::optional<std::string> PicturesFromUserDirs(const fs::path& file, const std::string& home) {
    std::istringstream in(ReadSmallFile(file));
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);) {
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

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

fs::path PicturesFolder(const Environment& env, const fs::path& fallback) {
    const char* home_env = env("HOME");
    const std::string home = home_env != nullptr ? home_env : "";
    const char* config = env("XDG_CONFIG_HOME");
    const fs::path config_home =
        config != nullptr && *config != '\0' ? fs::path(config) : fs::path(home) / ".config";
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

fs::path ScreenshotPath(const fs::path& folder, const std::string& title, const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &when);
    const std::string base = (title.empty() ? std::string("Screenshot") : title) + " " + stamp;
    fs::path path = folder / (base + ".png");
    for (int n = 2; Exists(path); ++n) path = folder / (base + " (" + std::to_string(n) + ").png");
    return path;
}

std::string SaveScreenshot(const TForm& form, const std::string& title) {
    Framebuffer fb;
    Compose(form, fb);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const fs::path pictures = PicturesFolder([](const char* name) { return std::getenv(name); }, g_start_folder);
    for (const fs::path& folder : {pictures, g_start_folder}) {
        const fs::path path = ScreenshotPath(folder, title, local);
        if (WritePng(fb.pixels.data(), fb.width, fb.height, path.string())) {
            std::fprintf(stderr, "Screenshot saved: %s\n", Escape(path.string(), 1000).c_str());
            return path.string();
        }
        // A full disk or a file size limit leaves part of a picture: the name was new, so
        // whatever is there is that part.
        std::error_code ec;
        fs::remove(path, ec);
        if (folder == g_start_folder) break;
    }
    std::fprintf(stderr, "Cannot save the screenshot in %s or %s\n", Escape(pictures.string(), 1000).c_str(),
                 Escape(g_start_folder.string(), 1000).c_str());
    return {};
}

}  // namespace gui::sdl
