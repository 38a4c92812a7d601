// runtime/session/script.cpp: session scripts parsed from text, and events written back as script lines.
#include "runtime/session/script.h"

#include <cctype>

#include "classlib/base/quote.h"
#include "runtime/os/file_io.h"
#include "classlib/base/path_text.h"
#include "runtime/runtime.h"

namespace runtime::session {
namespace {

// A single letter of either case gives its uppercase code, so "a" and "A" are both 65. A single
// digit is read as a number: "5" is key 5, not the character code 53.
bool ParseKey(const std::string& word, int& key) {
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) {
        key = std::toupper(static_cast<unsigned char>(word[0]));
        return true;
    }
    // Refuses a missing argument, and keeps the number short enough for stoi: "99999" gets through
    // here and fails the range test at the end, by which time `key` has been written.
    if (word.empty() || word.size() > 5) return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    key = std::stoi(word);
    return key <= 0xFFFF;
}

// One line's event, if it has one; false with `why` for a bad line.
bool ParseLine(std::string line, int number, std::vector<Event>& events, std::string& why) {
    auto fail = [&](const std::string& what) {
        why = what;
        return false;
    };
    // Measured before the comment is cut off, so a long comment counts towards the limit too.
    if (line.size() > kMaxLineBytes) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes: " + Quote(line));
    // A '#' starts a comment anywhere in the line. `line` is this function's own copy, so the
    // caller can still quote the whole line in its warning.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // The first three words; a third one is too many.
    std::string words[3];
    std::size_t count = 0;
    // Looking stops at the third word, which is enough to refuse the line. "press A B" fills all
    // three entries; "press A" leaves the loop when `at` runs off the end, with a count of 2.
    for (std::size_t at = 0; count < 3;) {
        const auto start = line.find_first_not_of(" \t\v\f\r\n", at);
        if (start == std::string::npos) break;
        at = line.find_first_of(" \t\v\f\r\n", start);
        words[count++] = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) break;
    }
    // A blank line or one holding only a comment is good and adds no event, which is how a
    // recording's header lines read back.
    if (count == 0) return true;
    const std::string& command = words[0];
    const std::string& argument = words[1];
    if (count > 2) return fail("too many words: " + Quote(line));
    if (command == "press" || command == "release") {
        Event e{command == "press" ? Event::Press : Event::Release};
        e.line = number;
        if (!ParseKey(argument, e.key))
            return fail("expected a letter A-Z or a virtual-key code 0-65535 after '" + command + "', got " +
                        Quote(argument));
        events.push_back(e);
    } else if (command == "tick") {
        Event e{Event::Tick};
        e.line = number;
        if (!argument.empty()) {
            // The tests run in this order because stoi throws on text without digits and on
            // numbers too big for an int. What reaches it is one to seven digits, and "0" is then
            // refused by value.
            if (argument.size() > 7 || argument.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(argument) < 1)
                return fail("expected a tick count from 1 to " + std::to_string(kMaxTickRun) + " after 'tick', got " +
                            Quote(argument));
            e.count = std::stoi(argument);
        }
        events.push_back(e);
    } else if (command == "rewind") {
        Event e{Event::Rewind};
        e.line = number;
        // Unlike "tick", "rewind" must have a count. Nine digits at most, 999999999, still fit a
        // 32-bit int.
        if (argument.empty() || argument.size() > 9 || argument.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(argument) < 1)
            return fail("expected a tick count from 1 to " + std::to_string(kMaxRewind) + " after 'rewind', got " +
                        Quote(argument));
        e.count = std::stoi(argument);
        events.push_back(e);
    } else if (command == "savepoint" || command == "return") {
        if (!argument.empty()) return fail("'" + command + "' takes no argument, got " + Quote(argument));
        Event e{command == "savepoint" ? Event::SavePoint : Event::Return};
        e.line = number;
        events.push_back(e);
    } else {
        return fail("unknown command " + Quote(command) + " (press, release, tick, rewind, savepoint or return)");
    }
    return true;
}

// BadLine comes with its error text already set; ReadFailed leaves the wording to the caller.
enum class Outcome { Parsed, BadLine, ReadFailed };

// Shared by Parse and ReadFile, which differ only in where the splitter gets its bytes. Events are
// added as lines are read, so after a failure `events` holds those of the lines before it, and
// both callers drop them.
Outcome ParseLines(os::LineSplitter& in, std::vector<Event>& events, std::string& error, std::string* warning) {
    std::string line;
    bool ended = false;
    std::size_t number = 0;
    for (;;) {
        const auto result = in.Next(line, ended);
        if (result == os::LineSplitter::End) return Outcome::Parsed;
        if (result == os::LineSplitter::Failed) return Outcome::ReadFailed;
        // Blank and comment lines count as well. A script of exactly kMaxScriptLines lines is
        // taken; the next line is refused before it is parsed.
        if (++number > kMaxScriptLines) {
            error = "more than " + std::to_string(kMaxScriptLines) + " lines";
            return Outcome::BadLine;
        }
        // Left in place, the mark would stick to the first word and make it an unknown command.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
        std::string why;
        if (ParseLine(line, static_cast<int>(number), events, why)) continue;
        // Only a bad line without a line end is forgiven, and only for a caller that takes
        // warnings; for others it is an error. An unended last line that parses is played like any
        // other, without a warning.
        if (!ended && warning != nullptr) {
            // The writer stopped inside this line: what came before it is whole.
            *warning = "line " + std::to_string(number) + " is cut off (" + Quote(line) +
                       " with no line end); played up to line " + std::to_string(number - 1);
            return Outcome::Parsed;
        }
        error = "line " + std::to_string(number) + ": " + why;
        return Outcome::BadLine;
    }
}

}  // namespace

std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error, std::string* warning) {
    if (warning != nullptr) warning->clear();
    os::LineSplitter in(text, kMaxLineBytes, os::LineSplitter::Ends::AnyEnd);
    std::vector<Event> events;
    if (ParseLines(in, events, error, warning) != Outcome::Parsed) return std::nullopt;
    return events;
}

// Puts the file's name before the messages of ParseLines, which knows only line numbers.
std::optional<std::vector<Event>> ReadFile(const std::string& path, std::string& error, std::string* warning) {
    if (warning != nullptr) warning->clear();
    // The name as given, with any byte that does not print escaped.
    const std::string named = classlib::ShownPath(path, 200) + (path.size() > 200 ? "..." : "");
    // Opened without waiting: a named pipe nobody writes to would hold the open for good.
    os::InputFile file;
    if (!file.Open(path)) {
        error = named + (file.Folder() ? ": a folder, not a script" : ": cannot read the script");
        return std::nullopt;
    }
    os::LineSplitter in(file, kMaxLineBytes, os::LineSplitter::Ends::AnyEnd);
    std::vector<Event> events;
    const Outcome outcome = ParseLines(in, events, error, warning);
    if (outcome == Outcome::ReadFailed) {
        error = named + ": cannot read the script";
        return std::nullopt;
    }
    if (outcome == Outcome::BadLine) {
        error = named + ": " + error;
        return std::nullopt;
    }
    // Asked only after parsing, when the byte count is final. An empty regular file is a valid
    // script with no events; an empty pipe is refused.
    if (file.Pipe() && in.BytesRead() == 0) {
        error = named + ": nothing came through the pipe (nobody writes to it)";
        return std::nullopt;
    }
    if (warning != nullptr && !warning->empty()) *warning = named + ": " + *warning;
    return events;
}

// The reverse of ParseKey: 65 gives "A", while 97 gives "97", since "a" would read back as 65.
std::string KeyText(int key) {
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    return std::to_string(key);
}

// Gives text that ParseLine reads back as the same event, apart from its line number, which is not
// written. The line end is left to the caller.
std::string Line(const Event& event) {
    switch (event.kind) {
        case Event::Press: return "press " + KeyText(event.key);
        case Event::Release: return "release " + KeyText(event.key);
        case Event::Rewind: return "rewind " + std::to_string(event.count);
        case Event::SavePoint: return "savepoint";
        case Event::Return: return "return";
        default: return event.count == 1 ? "tick" : "tick " + std::to_string(event.count);
    }
}

}  // namespace runtime::session
