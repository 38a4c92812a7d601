// runtime/os/xdg_dirs.h: the user's folders as a freedesktop.org (XDG) desktop names them. POSIX only:
// runtime/os/os_posix.cpp asks it for the pictures folder and the controls file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include "runtime/runtime.h"

namespace runtime::os {

// Reads an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// The user's pictures folder as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR from
// user-dirs.dirs in $XDG_CONFIG_HOME (default ~/.config), else from the environment. When
// neither names an existing folder other than the home folder itself (which marks the folder
// as disabled), `fallback`.
std::filesystem::path PicturesFolder(const Environment& env, const std::filesystem::path& fallback);

// A program's configuration file `name` in its folder `package`: $XDG_CONFIG_HOME/package/name,
// with $HOME/.config in place of an unset or relative XDG_CONFIG_HOME. Empty when neither
// variable gives a folder. `xdgConfigHome` and `home` are the variables' values (null when unset).
std::filesystem::path ConfigFile(const char* xdgConfigHome, const char* home, const std::string& package,
                                 const std::string& name);

}  // namespace runtime::os
