// runtime/session/recorder.cpp: writing a session's events to a script file as they happen.
#include "runtime/session/recorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "classlib/base/path_text.h"
#include "classlib/base/quote.h"
#include "runtime/os/file_io.h"
#include "runtime/os/split.h"
#include "runtime/runtime.h"

namespace runtime::session {
namespace {

std::string Named(const std::string& path) { return classlib::ShownPath(path, 200) + (path.size() > 200 ? "..." : ""); }

// Why a file locked by another recorder is not written.
constexpr const char* kRecordedElsewhere = "it is being recorded by another running game";

// Writes all of `text` at `offset` (or at the end of a pipe when offset < 0); false on a short
// or failed write, with errno set.
bool WriteAll(int fd, const std::string& text, long offset) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            offset >= 0 ? os::WriteAt(fd, text.data() + done, text.size() - done, offset + static_cast<long>(done))
                        : os::Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Cuts the file back to `length` bytes after a failed write; when even that fails there is
// nothing more to try.
void CutBack(int fd, long length) {
    if (::ftruncate(fd, length) != 0) return;
}

}  // namespace

bool IsRecordingHeader(const std::string& firstLine) {
    return firstLine.rfind("# ", 0) == 0 && firstLine.find(", recorded ") != std::string::npos;
}

std::string RefusalToOverwrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return {};
    os::InputFile file;
    if (!file.Open(path)) return {};  // Open says why it can't be written, if it can't
    char first[200];
    const long n = file.Read(first, sizeof first);
    const std::string text(first, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (IsRecordingHeader(text.substr(0, text.find('\n')))) return {};
    return Named(path) + " is not a recording (its first line is not a recording's header): not written over; "
                         "name a new file for --record";
}

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, const std::string& header, std::string& error,
                                         std::size_t maxLines) {
    const std::string cannot = "cannot write the recording " + Named(path) + ": ";
    std::unique_ptr<Recorder> recorder(new Recorder(path, header, maxLines));
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            error = cannot + std::strerror(EISDIR);
            return nullptr;
        }
        // A pipe or a device: opened now, without waiting for a reader that may never come.
        const int fd = os::Open(path, O_WRONLY | os::kNoWait);
        if (fd < 0) {
            error = cannot + (errno == ENXIO ? std::string("nobody reads from the pipe") : std::strerror(errno));
            return nullptr;
        }
        recorder->fd_ = fd;
        recorder->created_ = true;
        if (const std::string why = recorder->Create(); !why.empty()) {
            error = cannot + why;
            return nullptr;
        }
        return recorder;
    }
    // A regular file, or none yet: made when the session starts; here only whether it can be.
    // By then the program has moved into its data folder: the name is fixed from here.
    std::error_code ec;
    if (const auto absolute = std::filesystem::absolute(classlib::PathOf(path), ec); !ec)
        recorder->open_path_ = classlib::TextOf(absolute);
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        error = cannot + std::strerror(errno);
        return nullptr;
    }
    if (!exists) {
        // Whether the folder takes the file is asked of the folder itself, by making the file
        // and taking it away again: Windows grants writing in a folder by rights that access()
        // does not see, and a refusal is due now, before the window, not at the first tick.
        const int fd = os::Open(path, O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0 && errno != EEXIST) {
            error = cannot + std::strerror(errno);
            return nullptr;
        }
        if (fd >= 0) {
            ::close(fd);
            std::remove(path.c_str());
        }
    }
    // An existing file is opened now, as it is, and locked, so that a second game recording to
    // it is refused here; it is emptied only when the first event comes.
    if (exists) {
        const int fd = os::Open(path, O_WRONLY | os::kNoWait);
        if (fd < 0) {
            error = cannot + std::strerror(errno);
            return nullptr;
        }
        recorder->fd_ = fd;
        if (!recorder->Lock()) {
            error = cannot + kRecordedElsewhere;
            return nullptr;
        }
    }
    return recorder;
}

Recorder::Recorder(std::string path, std::string header, std::size_t maxLines)
    : path_(path), open_path_(std::move(path)), header_(std::move(header)), max_lines_(maxLines) {}

Recorder::~Recorder() {
    if (locked_) os::Unlock(fd_);
    if (fd_ >= 0) ::close(fd_);
}

bool Recorder::Lock() {
    struct stat st {};
    if (locked_ || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return true;
    locked_ = os::TryLock(fd_);
    if (!locked_) {
        ::close(fd_);
        fd_ = -1;
    }
    return locked_;
}

std::string Recorder::Create() {
    // Opened without emptying it: a file another game records to is left whole.
    if (fd_ < 0) {
        fd_ = os::Open(open_path_, O_WRONLY | O_CREAT);
        if (fd_ < 0) return std::strerror(errno);
    }
    if (!Lock()) return kRecordedElsewhere;
    // A pipe or a terminal can't be rewound: ticks then go one to a line.
    struct stat st {};
    const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && ::ftruncate(fd_, 0) != 0) return std::strerror(errno);
    seekable_ = regular && ::lseek(fd_, 0, SEEK_END) >= 0;
    if (seekable_) end_ = static_cast<long>(::lseek(fd_, 0, SEEK_END));
    for (const std::string& line : os::Split(header_))
        if (!Append("# " + line + "\n")) return std::strerror(errno);
    return {};
}

void Recorder::Stop(const std::string& why) {
    stopped_ = true;
    std::fprintf(stderr, "cannot write the recording %s: %s; recording stopped\n", Named(path_).c_str(), why.c_str());
}

bool Recorder::Append(const std::string& text) {
    if (!WriteAll(fd_, text, seekable_ ? end_ : -1)) {
        const int error = errno;
        // Whatever part of the line got in is cut off again: the file ends on a whole line.
        if (seekable_) CutBack(fd_, end_);
        errno = error;
        return false;
    }
    if (seekable_) end_ += static_cast<long>(text.size());
    ++lines_;
    return true;
}

bool Recorder::RewriteTickLine(long ticks) {
    const std::string text = Line({Event::Tick, 0, static_cast<int>(ticks)}) + "\n";
    if (WriteAll(fd_, text, tick_line_)) {
        end_ = tick_line_ + static_cast<long>(text.size());
        return true;
    }
    // The longer line did not fit: the run's line goes back to what it held, which fitted.
    const int error = errno;
    const std::string before = Line({Event::Tick, 0, static_cast<int>(ticks - 1)}) + "\n";
    CutBack(fd_, tick_line_);
    if (!WriteAll(fd_, before, tick_line_)) CutBack(fd_, tick_line_);
    errno = error;
    return false;
}

void Recorder::Record(const Event& event) {
    if (stopped_) return;
    if (!created_) {
        created_ = true;
        if (const std::string why = Create(); !why.empty()) {
            Stop(why);
            return;
        }
    }
    // One line short of the reader's limit at most: beyond, the file would not read back.
    const auto full = [this] {
        if (lines_ < max_lines_) return false;
        Stop("it holds the most lines a script may have (" + std::to_string(max_lines_) + ")");
        return true;
    };
    if (event.kind != Event::Tick) {
        tick_line_ = -1;
        if (!full() && !Append(Line(event) + "\n")) Stop(std::strerror(errno));
        return;
    }
    for (int i = 0; i < event.count && !stopped_;) {
        if (tick_line_ >= 0 && ticks_ < kMaxTickRun) {
            // As many of the run as the line takes, written once.
            const long more = std::min<long>(event.count - i, kMaxTickRun - ticks_);
            ticks_ += more;
            i += static_cast<int>(more);
            if (!RewriteTickLine(ticks_)) Stop(std::strerror(errno));
            continue;
        }
        ++i;
        if (full()) return;
        tick_line_ = seekable_ ? end_ : -1;
        ticks_ = 1;
        if (!Append(Line({Event::Tick, 0, 1}) + "\n")) Stop(std::strerror(errno));
        // On a pipe the next tick opens a line of its own.
        if (!seekable_) tick_line_ = -1;
    }
}

}  // namespace runtime::session
