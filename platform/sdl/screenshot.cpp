// platform/sdl/screenshot.cpp: naming the screenshot file in the pictures folder and writing the picture.
#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <system_error>

#include "classlib/draw/compositor.h"
#include "runtime/os/os.h"
#include "classlib/base/path_text.h"
#include "runtime/os/png_file.h"
#include "platform/platform.h"

namespace platform::sdl {
namespace fs = std::filesystem;
namespace {

fs::path CurrentFolder() {
    std::error_code ec;
    return fs::current_path(ec);
}

// The folder the program was started in, taken before main() runs: start-up may move into the
// data folder, which is no place for the player's pictures.
const fs::path g_start_folder = CurrentFolder();

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

fs::path ScreenshotPath(const fs::path& folder, const std::string& title, const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &when);
    const std::string base = (title.empty() ? std::string("Screenshot") : title) + " " + stamp;
    fs::path path = folder / (base + ".png");
    for (int n = 2; Exists(path); ++n) path = folder / (base + " (" + std::to_string(n) + ").png");
    return path;
}

std::string SaveScreenshot(const TForm& form, const std::string& title, const std::function<void(Framebuffer&)>& overlay) {
    Framebuffer fb;
    Compose(form, fb);
    if (overlay) overlay(fb);
    const std::tm local = os::LocalTime(std::time(nullptr));
    const fs::path pictures = os::PicturesFolder(g_start_folder);
    for (const fs::path& folder : {pictures, g_start_folder}) {
        const fs::path path = ScreenshotPath(folder, title, local);
        if (WritePng(fb.pixels.data(), fb.width, fb.height, classlib::TextOf(path))) {
            std::fprintf(stderr, "Screenshot saved: %s\n", classlib::ShownPath(classlib::TextOf(path)).c_str());
            return classlib::TextOf(path);
        }
        // A full disk or a file size limit leaves part of a picture: the name was new, so
        // whatever is there is that part.
        std::error_code ec;
        fs::remove(path, ec);
        if (folder == g_start_folder) break;
    }
    std::fprintf(stderr, "Cannot save the screenshot in %s or %s\n", classlib::ShownPath(classlib::TextOf(pictures)).c_str(),
                 classlib::ShownPath(classlib::TextOf(g_start_folder)).c_str());
    return {};
}

}  // namespace platform::sdl
