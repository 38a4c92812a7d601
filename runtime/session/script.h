// runtime/session/script.h: the script of a session: key presses, key releases and ticks, one command a line.
// Read by the replay tools and by --playback; written by --record as a session goes on.
//
//   press KEY      KEY: a letter (its capital's code) or a decimal virtual-key code 0-65535
//   release KEY
//   tick [N]       N ticks of the form's timer, 1 when not given
//   rewind N       --practice: back N ticks (to the start at most), the world as it was there
//   savepoint      --practice: mark the present tick
//   return         --practice: back (or on) to the tick marked last, as it was then
//   # ...          a comment, to the end of the line
//
// Lines end with LF, CRLF or a lone CR; a UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classlib/base/event.h"
#include "runtime/runtime.h"

namespace runtime::session {

// The events of a script are the form's own events, with the practice lines.
using Event = classlib::FormEvent;

// The most lines a script may have, and the longest line. The line count bounds what a hostile
// file costs (an event a line at most); a recording stops before it reaches it (over a hundred
// hours of play with a key held), so every recording the programs make reads back.
inline constexpr std::size_t kMaxScriptLines = std::size_t{1} << 24;
inline constexpr std::size_t kMaxLineBytes = 1000;
// The longest run of ticks one "tick N" line holds, and the most one "rewind N" goes back: a
// longer run continues on a new line.
inline constexpr int kMaxTickRun = 9999999;
inline constexpr int kMaxRewind = 999999999;

// Parses a script; on a bad line returns nothing and sets `error` to a message naming it
// ("line 3: unknown command 'click' ..."), with any text of the script quoted by Quote (classlib/base/quote.h).
// With `warning` given, a bad last line that has no line end (a recording cut off by a crash
// or a full disk) is dropped instead, and `warning` says so; otherwise `warning` is left empty.
std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error, std::string* warning = nullptr);

// Reads and parses a script file as it reads it, cutting a last line off as Parse does with
// `warning`. Regular files, devices and pipes are read; a named pipe nobody writes to gives an
// error rather than a wait. On failure (no such file, a folder, unreadable, too many lines, a
// bad line) returns nothing and sets `error` to a message that starts with the file's name,
// escaped; a warning starts with it too.
std::optional<std::vector<Event>> ReadFile(const std::string& path, std::string& error, std::string* warning = nullptr);

// How a key is written: its letter for A-Z, else its decimal code (a digit key '5' is "53",
// since a lone digit would read back as a code).
std::string KeyText(int key);

// One command line for the event, without the newline: "press D", "release 32", "tick 12".
std::string Line(const Event& event);

}  // namespace runtime::session
