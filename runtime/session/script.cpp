// runtime/session/script.cpp: session scripts parsed from text, and events written back as script lines.
#include "runtime/session/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>

#include "classlib/base/quote.h"
#include "runtime/os/file_io.h"
#include "classlib/base/path_text.h"
#include "runtime/runtime.h"

namespace runtime::session {
namespace {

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

// Splits bytes into lines as they come, without holding more than one line: LF, CRLF and a
// lone CR end a line. A line is cut after kMaxLineBytes + 1 bytes, enough to refuse it.
class LineSplitter {
public:
    // Puts up to `size` bytes at `into`; returns how many, 0 at the end, -1 on a read error.
    using Fill = std::function<long(char* into, std::size_t size)>;
    explicit LineSplitter(Fill fill) : fill_(std::move(fill)) {}

    enum Result { Line, End, Failed };
    // The next line without its end; `ended` is false for a last line the input stops inside.
    Result Next(std::string& line, bool& ended) {
        line.clear();
        ended = false;
        for (;;) {
            const int c = Get();
            if (c == kFailed) return Failed;
            if (c == kEnd) return line.empty() && !any_ ? End : (any_ = false, Line);
            any_ = true;
            if (c == '\n' || c == '\r') {
                if (c == '\r' && Peek() == '\n') Get();
                ended = true;
                any_ = false;
                return Line;
            }
            line += static_cast<char>(c);
            if (line.size() > kMaxLineBytes) {
                ended = true;  // too long, whether or not it ends: refused as such
                any_ = false;
                return Line;
            }
        }
    }
    std::size_t BytesRead() const { return total_; }

private:
    static constexpr int kEnd = -1, kFailed = -2;
    int Get() {
        const int c = Peek();
        if (c >= 0) ++at_;
        return c;
    }
    int Peek() {
        if (at_ == size_) {
            if (done_) return kEnd;
            const long n = fill_(buffer_, sizeof buffer_);
            if (n < 0) return kFailed;
            if (n == 0) {
                done_ = true;
                return kEnd;
            }
            at_ = 0;
            size_ = static_cast<std::size_t>(n);
            total_ += size_;
        }
        return static_cast<unsigned char>(buffer_[at_]);
    }

    Fill fill_;
    char buffer_[1 << 16];
    std::size_t at_ = 0, size_ = 0, total_ = 0;
    bool done_ = false;
    bool any_ = false;  // bytes of the current line were read (it may be empty but ended)
};

// One line's event, if it has one; false with `why` for a bad line.
bool ParseLine(std::string line, int number, std::vector<Event>& events, std::string& why) {
    auto fail = [&](const std::string& what) {
        why = what;
        return false;
    };
    if (line.size() > kMaxLineBytes) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes: " + Quote(line));
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // The first three words; a third one is too many.
    std::string words[3];
    std::size_t count = 0;
    for (std::size_t at = 0; count < 3;) {
        const auto start = line.find_first_not_of(" \t\v\f\r\n", at);
        if (start == std::string::npos) break;
        at = line.find_first_of(" \t\v\f\r\n", start);
        words[count++] = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) break;
    }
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
            if (argument.size() > 7 || argument.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(argument) < 1)
                return fail("expected a tick count of at least 1 after 'tick', got " + Quote(argument));
            e.count = std::stoi(argument);
        }
        events.push_back(e);
    } else if (command == "rewind") {
        Event e{Event::Rewind};
        e.line = number;
        if (argument.empty() || argument.size() > 9 || argument.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(argument) < 1)
            return fail("expected a tick count of at least 1 after 'rewind', got " + Quote(argument));
        e.count = std::stoi(argument);
        events.push_back(e);
    } else if (command == "savepoint" || command == "return") {
        if (!argument.empty()) return fail("'" + command + "' takes no argument, got " + Quote(argument));
        Event e{command == "savepoint" ? Event::SavePoint : Event::Return};
        e.line = number;
        events.push_back(e);
    } else {
        return fail("unknown command " + Quote(command) + " (press, release or tick)");
    }
    return true;
}

enum class Outcome { Parsed, BadLine, ReadFailed };

Outcome ParseLines(LineSplitter& in, std::vector<Event>& events, std::string& error, std::string* warning) {
    std::string line;
    bool ended = false;
    std::size_t number = 0;
    for (;;) {
        const auto result = in.Next(line, ended);
        if (result == LineSplitter::End) return Outcome::Parsed;
        if (result == LineSplitter::Failed) return Outcome::ReadFailed;
        if (++number > kMaxScriptLines) {
            error = "more than " + std::to_string(kMaxScriptLines) + " lines";
            return Outcome::BadLine;
        }
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
        std::string why;
        if (ParseLine(line, static_cast<int>(number), events, why)) continue;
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
    std::size_t at = 0;
    LineSplitter in([&](char* into, std::size_t size) {
        const std::size_t n = std::min(size, text.size() - at);
        std::memcpy(into, text.data() + at, n);
        at += n;
        return static_cast<long>(n);
    });
    std::vector<Event> events;
    if (ParseLines(in, events, error, warning) != Outcome::Parsed) return std::nullopt;
    return events;
}

std::optional<std::vector<Event>> ReadFile(const std::string& path, std::string& error, std::string* warning) {
    if (warning != nullptr) warning->clear();
    // The name as given, with any byte that does not print escaped.
    const std::string named = classlib::ShownPath(path, 200) + (path.size() > 200 ? "..." : "");
    // Opened without waiting: a named pipe nobody writes to would hold the open for good.
    const int fd = ::open(path.c_str(), O_RDONLY | os::kNoWait | os::kPrivate);
    if (fd < 0) {
        error = named + ": cannot read the script";
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = named + ": cannot read the script";
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = named + ": a folder, not a script";
        return std::nullopt;
    }
    // Reads wait again from here: a pipe's writer may be slower than the reader.
    os::WaitAgain(fd);
    LineSplitter in([fd](char* into, std::size_t size) {
        for (;;) {
            const ssize_t n = os::Read(fd, into, size);
            if (n >= 0 || errno != EINTR) return static_cast<long>(n);
        }
    });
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
    if (S_ISFIFO(st.st_mode) && in.BytesRead() == 0) {
        error = named + ": nothing came through the pipe (nobody writes to it)";
        return std::nullopt;
    }
    if (warning != nullptr && !warning->empty()) *warning = named + ": " + *warning;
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
        case Event::Rewind: return "rewind " + std::to_string(event.count);
        case Event::SavePoint: return "savepoint";
        case Event::Return: return "return";
        default: return event.count == 1 ? "tick" : "tick " + std::to_string(event.count);
    }
}

}  // namespace runtime::session
