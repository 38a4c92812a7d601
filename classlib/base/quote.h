// classlib/base/quote.h: outside text (file names, script lines, display names) made safe to print in a
// message. Used by every message that shows text the program did not write itself.
#pragma once

#include <cstddef>
#include <string>
#include "classlib/classlib.h"

namespace classlib::base {

// `raw` with bytes outside printable ASCII written as \xNN (\n, \t and a backslash too), cut
// after `limit` bytes; no quotes and no mark of the cut.
std::string Escape(const std::string& raw, std::size_t limit);

// `raw` in single quotes for a message: bytes outside printable ASCII written as \xNN (\n,
// \t, \\ and \' too), and cut after `limit` bytes with "..." after the closing quote.
std::string Quote(const std::string& raw, std::size_t limit = 60);

}  // namespace classlib::base
