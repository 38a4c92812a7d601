// runtime/os/file_io.cpp: opening files, reading a small file of the player's or the desktop's whole, safely,
// and splitting what a reader reads into bounded lines.
#include "runtime/os/file_io.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <system_error>

#include "classlib/base/path_text.h"
#include "runtime/runtime.h"

namespace runtime::os {

namespace {

// Why a file can't be opened or read, from errno `e`.
std::string Reason(int e) {
    if (e == ENOENT) return "there is no such file";
    if (e == EACCES || e == EPERM) return "permission denied";
#ifdef ELOOP
    if (e == ELOOP) return "its path runs in a loop of symbolic links";
#endif
    std::string text = std::generic_category().message(e);
    // The cast to `unsigned char` matters: `tolower` is undefined for a negative `char`, which a
    // message's first byte can be when it isn't ASCII.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

// The mode counts only when `flags` has O_CREAT. `WaitAgain` runs only on a descriptor that
// opened, so after a failure errno is still the one `open` set.
int Open(const std::string& name, int flags) {
    const int fd = ::open(name.c_str(), flags | kPrivate, 0666);
    if (fd >= 0 && (flags & kNoWait) != 0) WaitAgain(fd);
    return fd;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool InputFile::Open(const std::string& name) {
    fd_ = os::Open(name, O_RDONLY | kNoWait);
    struct stat st {};
    if (fd_ < 0) {
        // Copied at once, since the `stat` below may overwrite errno.
        const int e = errno;
        missing_ = e == ENOENT;
        // Windows refuses to open a folder as a file, with "permission denied".
        folder_ = ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        why_ = folder_ ? "it is a folder" : Reason(e);
        return false;
    }
    // Asked of the descriptor, not of the name, so the answer describes the file that was opened
    // even if the path has been replaced meanwhile.
    if (::fstat(fd_, &st) != 0) {
        why_ = Reason(errno);
        return false;
    }
    mode_ = static_cast<unsigned>(st.st_mode);
    size_ = static_cast<std::int64_t>(st.st_size);
    folder_ = S_ISDIR(st.st_mode);
    if (folder_) why_ = "it is a folder";
    return !folder_;
}

bool InputFile::Regular() const { return S_ISREG(mode_); }
bool InputFile::Pipe() const { return S_ISFIFO(mode_); }

// A short read is handed on as it is; a caller that wants more calls again, as `ReadSmallFile`
// does.
long InputFile::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = os::Read(fd_, into, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        why_ = Reason(errno);
        return -1;
    }
}

// `text` is meaningful only when this returns true: a read that fails or finds too much leaves it
// at its working size.
bool ReadSmallFile(const std::filesystem::path& path, std::int64_t maxBytes, std::string& text, std::string& why,
                   bool& missing) {
    InputFile file;
    if (!file.Open(classlib::TextOf(path))) {
        missing = file.Missing();
        why = file.Why();
        return false;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes / 1024) + " KiB";
    if (!file.Regular()) why = "it is not a regular file";
    else if (file.Size() > maxBytes) why = tooLarge;
    // `why` doubles as the verdict here, so it must come in empty: a reason left from an earlier
    // call would refuse a good file.
    if (!why.empty()) return false;
    // One byte past the limit tells a file that grew since it was looked at.
    text.resize(static_cast<std::size_t>(maxBytes) + 1);
    std::size_t got = 0;
    // Goes by the bytes that arrive, not by `Size()`. With `maxBytes` 65536 the buffer holds
    // 65537: a file of exactly 65536 ends on a read of 0 and passes, one more byte fills the
    // buffer and is refused.
    while (got < text.size()) {
        const long n = file.Read(text.data() + got, text.size() - got);
        if (n < 0) {
            why = file.Why();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > static_cast<std::size_t>(maxBytes)) {
        why = tooLarge;
        return false;
    }
    text.resize(got);
    return true;
}

LineSplitter::LineSplitter(Fill fill, std::size_t maxLineBytes, Ends ends)
    : fill_(std::move(fill)), max_line_bytes_(maxLineBytes), ends_(ends) {}

LineSplitter::LineSplitter(InputFile& file, std::size_t maxLineBytes, Ends ends)
    : LineSplitter([&file](char* into, std::size_t size) { return file.Read(into, size); }, maxLineBytes, ends) {}

// The lambda's own copy of the view is the read position: each call cuts off what it handed out,
// until an empty view yields 0, the end.
LineSplitter::LineSplitter(std::string_view text, std::size_t maxLineBytes, Ends ends)
    : LineSplitter(
          [text](char* into, std::size_t size) mutable {
              const std::size_t n = std::min(size, text.size());
              std::memcpy(into, text.data(), n);
              text.remove_prefix(n);
              return static_cast<long>(n);
          },
          maxLineBytes, ends) {}

// "a\nb" gives "a" with `ended` true, then "b" with `ended` false, then End.
LineSplitter::Result LineSplitter::Next(std::string& line, bool& ended) {
    line.clear();
    ended = false;
    for (;;) {
        const int c = Get();
        if (c == kFailed) return Failed;
        if (c == kEnd) return line.empty() && !any_ ? End : (any_ = false, Line);
        any_ = true;
        if (c == '\n' || (c == '\r' && ends_ == Ends::AnyEnd)) {
            // `Peek` refills the buffer if need be, so a "\r\n" split between two fills is still
            // one line end.
            if (c == '\r' && Peek() == '\n') Get();
            ended = true;
            any_ = false;
            return Line;
        }
        line += static_cast<char>(c);
        // With a limit of 3, "abc\n" passes whole, while "abcd\n" comes back as "abcd" and a
        // further call returns the empty rest as a line of its own.
        if (line.size() > max_line_bytes_) {
            ended = true;  // too long, whether or not it ends: refused as such
            any_ = false;
            return Line;
        }
    }
}

int LineSplitter::Get() {
    const int c = Peek();
    // The end and a failure are negative codes, not bytes, so they don't move the position.
    if (c >= 0) ++at_;
    return c;
}

int LineSplitter::Peek() {
    if (at_ == size_) {
        // Once the end is seen, `fill_` isn't called again; after a failure it is, on the next
        // call.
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
    // Without the cast a byte 0xFF could come out as -1 and be taken for `kEnd`.
    return static_cast<unsigned char>(buffer_[at_]);
}

}  // namespace runtime::os
