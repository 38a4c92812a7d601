// gui/script.h: the script of a session: key presses, key releases and ticks, one command a line.
// Read by the replay tools and by --playback; written by --record as a session goes on.
//
//   press KEY      KEY: a letter (its capital's code) or a decimal virtual-key code 0-65535
//   release KEY
//   tick [N]       N ticks of the form's timer, 1 when not given
//   # ...          a comment, to the end of the line
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui::script {

struct Event {
    enum Kind { Press, Release, Tick } kind;
    int key = 0;    // virtual-key code for Press and Release
    int count = 1;  // ticks for Tick
    int line = 0;   // the script line it was read from; 0 for an event not read from a script
};

// The longest script file and the longest line a script may have.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxLineBytes = 1000;

// Parses a script; on a bad line returns nothing and sets `error` to a message naming it
// ("line 3: unknown command 'click' ..."), with any text of the script quoted by Quote.
std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error);

// Reads and parses a script file of at most kMaxScriptBytes; on failure (no such file, a folder,
// unreadable, too long, a bad line) returns nothing and sets `error` to a message that starts
// with the file's name, quoted.
std::optional<std::vector<Event>> ReadFile(const std::string& path, std::string& error);

// `raw` in single quotes for a message: bytes outside printable ASCII written as \xNN (\n,
// \t, \\ and \' too), and cut after `limit` bytes with "..." after the closing quote.
std::string Quote(const std::string& raw, std::size_t limit = 60);

// How a key is written: its letter for A-Z, else its decimal code (a digit key '5' is "53",
// since a lone digit would read back as a code).
std::string KeyText(int key);

// One command line for the event, without the newline: "press D", "release 32", "tick 12".
std::string Line(const Event& event);

// Writes a script to a file while a session runs. Every event is written at once and the file is
// flushed, so whatever ends the program, the file holds every event up to the last one seen and
// parses. Consecutive ticks share one "tick N" line: on a seekable file the line is rewritten
// in place as N grows (it only ever gets longer); on a pipe each tick gets its own line.
class Recorder {
public:
    // Creates or empties `path` and writes `header` as comment lines. Returns nullptr and sets
    // `error` when the file can't be written. Called at start-up, before the window opens.
    static std::unique_ptr<Recorder> Open(const std::string& path, const std::string& header, std::string& error);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Called for every event the form receives, in order. A failed write is reported once on
    // stderr; the program goes on.
    void Record(const Event& event);

private:
    Recorder(std::FILE* file, std::string path);
    void Write(const std::string& text);

    std::FILE* file_;
    std::string path_;
    bool seekable_ = false;
    long tick_line_ = -1;  // where the current run of ticks is written; -1 when the last event wasn't a tick
    long ticks_ = 0;       // ticks in that run
    bool failed_ = false;
};

}  // namespace gui::script
