// gui/sdl/screenshot.h: the screenshot key: the form's client area, at its own size, saved as a
// PNG in the user's pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gui/forms.h"

namespace gui::sdl {

// Reads an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The user's pictures folder as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR from
// user-dirs.dirs in $XDG_CONFIG_HOME (default ~/.config), else from the environment. When
// neither names an existing folder other than the home folder itself (which marks the folder
// as disabled), `fallback`.
std::filesystem::path PicturesFolder(const Environment& env, const std::filesystem::path& fallback);

// A path in `folder` named after `title` and the time `when`, that names no existing file:
// "<title> 2024-05-01 12-34-56.png", then "<title> 2024-05-01 12-34-56 (2).png" and so on.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::string& title,
                                     const std::tm& when);

// Writes the form's picture to a new file in the pictures folder, or in the folder the program
// was started in when there is none or it can't be written, and prints the path on stderr.
// Called by the SDL message loop when F12 is pressed. Returns the path; empty on failure, which
// is reported on stderr too.
std::string SaveScreenshot(const TForm& form, const std::string& title);

}  // namespace gui::sdl
