// runtime/os/os_posix.h: the POSIX side's own helpers behind runtime/os/os.h, named here for its tests.
#pragma once

#include <filesystem>
#include <string>
#include "runtime/runtime.h"

namespace runtime::os {

// The folder of the running executable: from the kernel's link `procLink`, or without /proc
// from `argv0` (looked up in the folders of `pathVariable`, like the shell, when it has no
// slash). Empty when neither tells. Called by ProgramDir.
std::filesystem::path ExecutableDir(const std::string& argv0, const char* pathVariable,
                                    const std::filesystem::path& procLink = "/proc/self/exe");

}  // namespace runtime::os
