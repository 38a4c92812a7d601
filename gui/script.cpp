// gui/script.cpp: reading and writing session scripts.
#include "gui/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gui::script {
namespace {

// The longest tick count a line may hold; a longer run of ticks continues on a new line.
constexpr long kMaxTickRun = 9999999;

bool ParseKey(const std::string& word, int& key) {
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) {
        key = std::toupper(static_cast<unsigned char>(word[0]));
        return true;
    }
    if (word.empty() || word.size() > 5) return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    key = std::stoi(word);
    return key <= 0xFFFF;
}

}  // namespace

namespace {

// Bytes outside printable ASCII as \xNN (\n, \t and a backslash too), cut after `limit` bytes.
std::string Escape(const std::string& raw, std::size_t limit) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    const std::size_t n = std::min(raw.size(), limit);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else (out += "\\x") += {hex[c >> 4], hex[c & 15]};
    }
    return out;
}

}  // namespace

std::string Quote(const std::string& raw, std::size_t limit) {
    std::string out = "'";
    for (char c : Escape(raw, limit)) {
        if (c == '\'') out += '\\';
        out += c;
    }
    out += "'";
    if (raw.size() > limit) out += "...";
    return out;
}

std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error) {
    std::vector<Event> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (line.size() > kMaxLineBytes)
            return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes: " + Quote(line));
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string command, argument, extra;
        if (!(words >> command)) continue;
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
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    return std::to_string(key);
}

std::string Line(const Event& event) {
    switch (event.kind) {
        case Event::Press: return "press " + KeyText(event.key);
        case Event::Release: return "release " + KeyText(event.key);
        default: return event.count == 1 ? "tick" : "tick " + std::to_string(event.count);
    }
}

// ---- Recorder -------------------------------------------------------------------------------

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, const std::string& header, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<Recorder> recorder(new Recorder(file, path));
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) recorder->Write("# " + line + "\n");
    if (recorder->failed_) {
        error = "cannot write the recording " + path;
        return nullptr;
    }
    return recorder;
}

Recorder::Recorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {
    // A pipe or a terminal can't be rewound: ticks then go one to a line.
    seekable_ = std::ftell(file_) >= 0 && std::fseek(file_, 0, SEEK_END) == 0;
}

Recorder::~Recorder() { std::fclose(file_); }

void Recorder::Write(const std::string& text) {
    if (failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        failed_ = true;
        std::fprintf(stderr, "cannot write the recording %s: %s; recording stopped\n", path_.c_str(),
                     std::strerror(errno));
    }
}

void Recorder::Record(const Event& event) {
    if (event.kind != Event::Tick) {
        tick_line_ = -1;
        Write(Line(event) + "\n");
        return;
    }
    for (int i = 0; i < event.count; ++i) {
        if (tick_line_ >= 0 && ticks_ < kMaxTickRun && std::fseek(file_, tick_line_, SEEK_SET) == 0) {
            ++ticks_;
        } else {
            tick_line_ = seekable_ ? std::ftell(file_) : -1;
            ticks_ = 1;
        }
        Write(Line({Event::Tick, 0, static_cast<int>(ticks_)}) + "\n");
    }
}

}  // namespace gui::script
