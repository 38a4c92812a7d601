// gui/script.cpp: session scripts parsed from text, and events written back as script lines.
#include "gui/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/quote.h"

namespace gui::script {
namespace {

// Either case gives the capital's code: "d" and "D" are both 68. `key` may be set even when the
// result is false, as for 70000.
bool ParseKey(const std::string& word, int& key) {
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) {
        key = std::toupper(static_cast<unsigned char>(word[0]));
        return true;
    }
    // Five digits at most keep std::stoi within an int, so it can't throw; a missing argument
    // arrives here as an empty word.
    if (word.empty() || word.size() > 5) return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    key = std::stoi(word);
    return key <= 0xFFFF;
}

}  // namespace


std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error) {
    std::vector<Event> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Sets `error` and yields the empty result in one step, so a bad line drops the events
        // read before it.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // Measured before the comment is cut off, so a long comment counts towards the limit too.
        if (line.size() > kMaxLineBytes)
            return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes: " + Quote(line));
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string command, argument, extra;
        // Blank and comment-only lines make no event but have been counted, so later messages
        // still name the right line.
        if (!(words >> command)) continue;
        // A word that isn't there leaves its string empty: "tick" has no argument, while "tick 3
        // 4" puts "4" in `extra`.
        words >> argument >> extra;
        if (!extra.empty()) return fail("too many words: " + Quote(line));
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
                // The order matters: length and digits are checked first, so std::stoi sees at
                // most 9999999, the longest run the recorder puts on a line. "-1" fails on its
                // sign, "0" on the last test.
                if (argument.size() > 7 || argument.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(argument) < 1)
                    return fail("expected a tick count of at least 1 after 'tick', got " + Quote(argument));
                e.count = std::stoi(argument);
            }
            events.push_back(e);
        } else {
            return fail("unknown command " + Quote(command) + " (press, release or tick)");
        }
    }
    // A script without commands gives an empty list, which is not a failure.
    return events;
}

std::optional<std::vector<Event>> ReadFile(const std::string& path, std::string& error) {
    // The name as given, with any byte that does not print escaped.
    const std::string named = Escape(path, 200) + (path.size() > 200 ? "..." : "");
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = named + ": a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = named + ": cannot read the script";
        return std::nullopt;
    }
    // One byte more than allowed, to tell a script of exactly the limit from a longer one.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail bit as well, so only bad() tells a
    // real read error.
    if (in.bad()) {
        error = named + ": cannot read the script";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = named + ": longer than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    auto events = Parse(text, error);
    if (!events) error = named + ": " + error;
    return events;
}

std::string KeyText(int key) {
    // Capitals only: code 97 is written "97", since "a" would be read back as 65.
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    return std::to_string(key);
}

std::string Line(const Event& event) {
    switch (event.kind) {
        case Event::Press: return "press " + KeyText(event.key);
        case Event::Release: return "release " + KeyText(event.key);
        // A bare "tick" reads back as a count of 1, the default in Event.
        default: return event.count == 1 ? "tick" : "tick " + std::to_string(event.count);
    }
}

}  // namespace gui::script
