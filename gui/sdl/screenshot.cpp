// gui/sdl/screenshot.cpp: finding the pictures folder, naming the file and writing the picture.
#include "gui/sdl/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "gui/compositor.h"
#include "gui/png_file.h"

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

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file (shell syntax: NAME="value", the value
// absolute or starting with $HOME), or nullopt when the file doesn't set it.
std::optional<std::string> PicturesFromUserDirs(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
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
            std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str());
            return path.string();
        }
        if (folder == g_start_folder) break;
    }
    std::fprintf(stderr, "Cannot save the screenshot in %s or %s\n", pictures.c_str(), g_start_folder.c_str());
    return {};
}

}  // namespace gui::sdl
