// platform/sdl/screenshot.h: the screenshot key: the form's client area, at its own size, saved as a
// PNG in the user's pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "classlib/base/paint.h"
#include "classlib/forms/forms.h"
#include "platform/platform.h"

namespace platform::sdl {

// A path in `folder` named after `title` and the time `when`, that names no existing file:
// "<title> 2024-05-01 12-34-56.png", then "<title> 2024-05-01 12-34-56 (2).png" and so on.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::string& title, const std::tm& when);

// Writes the form's picture, with `overlay` drawn over it as the window draws it (the F3 view,
// the clock), to a new file in the player's pictures folder (os::PicturesFolder),
// or in the folder the program was started in when there is none or it can't be written, and
// prints the path on stderr.
// Called by the SDL message loop when F12 is pressed. Returns the path; empty on failure, which
// is reported on stderr too.
std::string SaveScreenshot(const TForm& form, const std::string& title,
                           const std::function<void(Framebuffer&)>& overlay = {});

}  // namespace platform::sdl
