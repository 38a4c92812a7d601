// classlib/base/path_text.h: file names as the program's text holds them (UTF-8, as the command line
// gives them on every system) made into paths and back, and shown in messages. On Windows a path
// is wide characters and std::filesystem's own conversion from char takes each byte as one
// character: "été" would become "Ã©tÃ©". Every conversion between a name and a path goes
// through here instead.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include "classlib/classlib.h"

namespace classlib::base {

// The path named by `utf8`. Called wherever a name from the command line, a file or a message
// becomes a path.
std::filesystem::path PathOf(std::string_view utf8);

// `path` as UTF-8 text, for messages and for the calls that take a name (the C library's, SDL's,
// libpng's). On Windows those take UTF-8 because the programs' manifest makes it the process's
// code page.
std::string TextOf(const std::filesystem::path& path);

// `utf8` (a file name or path) for a message: as Escape shows outside text, with two
// differences: a character beyond ASCII stays as it is when its UTF-8 is well formed, and on
// Windows a backslash, the folders' separator, stays single, as Windows shows paths. Cut after
// `limit` bytes, never inside a character. Called by every message that names a file.
std::string ShownPath(const std::string& utf8, std::size_t limit = 1000);

}  // namespace classlib::base
