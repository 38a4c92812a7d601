// runtime/os/file_io.h: the few file calls that the recorder and the readers make by file descriptor and that
// Windows names otherwise, counts otherwise or lacks (on Linux each is the plain POSIX call); the one way a file
// is opened to be read, whole or a line at a time, and the bounded reads of small files and of lines.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include "runtime/runtime.h"

namespace runtime::os {

#ifdef _WIN32
// Windows opens no named pipe that could wait for a writer, keeps a handle from child processes
// with O_NOINHERIT, and writes "\n" as "\r\n" unless the file is binary.
inline constexpr int kNoWait = 0;
inline constexpr int kPrivate = O_NOINHERIT | O_BINARY;
#else
inline constexpr int kNoWait = O_NONBLOCK;
inline constexpr int kPrivate = O_CLOEXEC;
#endif

// Reads and writes on `fd`, opened with kNoWait, wait again from here.
inline void WaitAgain(int fd) {
#ifdef _WIN32
    static_cast<void>(fd);
#else
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
}

#ifdef _WIN32
// Windows counts the bytes of one read or write in an unsigned int: a larger count is cut to
// what fits, and the caller's loop, as after any short read or write, asks for the rest.
inline unsigned Count(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)); }
#endif

// read and write.
inline ssize_t Read(int fd, void* into, std::size_t size) {
#ifdef _WIN32
    return ::_read(fd, into, Count(size));
#else
    return ::read(fd, into, size);
#endif
}

inline ssize_t Write(int fd, const void* data, std::size_t size) {
#ifdef _WIN32
    return ::_write(fd, data, Count(size));
#else
    return ::write(fd, data, size);
#endif
}

// Writes `size` bytes of `data` at `offset` of the file: pwrite, which Windows lacks; there the
// file's position moves, which the recorder, the one writer, never relies on.
inline ssize_t WriteAt(int fd, const void* data, std::size_t size, long offset) {
#ifdef _WIN32
    if (::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return ::_write(fd, data, Count(size));
#else
    return ::pwrite(fd, data, size, offset);
#endif
}

// Takes the advisory lock that marks the regular file open on `fd` as a running game's
// recording; it holds until Unlock, or until `fd` is closed or the program ends, however. False
// when another descriptor holds the lock, in this process or another, and when the system
// fails to say: a game never records over a file it could not lock for a reason it does not
// know. Only a file system that has no locks at all lets every writer on. Called by the
// recorder before it empties or writes the file; one of os_posix.cpp and os_windows.cpp.
bool TryLock(int fd);

// Lets go of the lock TryLock took, at once: Windows may take a while to do it on closing.
// Called by the recorder before it closes the file.
void Unlock(int fd);

// Opens the file named `name` with `flags` (O_RDONLY or O_WRONLY, with O_CREAT, O_EXCL or kNoWait), kept from
// child processes, binary on Windows, made with mode 0666 less the umask. With kNoWait the open itself does not
// wait for a pipe's other end, but reads and writes on the file do. -1 with errno as open leaves it. Called for
// every file the recorder writes (runtime/session/recorder.cpp) and by InputFile.
int Open(const std::string& name, int flags);

// A file opened to be read, and what it turned out to be. Opened without waiting, so a named pipe that nobody
// writes to holds nobody up in the open, and looked at before anything is read, so the caller can refuse a device
// or a huge file unread; a folder is refused here. Reads wait for a pipe's writer. Used by ReadSmallFile, the
// script reader (runtime/session/script.cpp), the recorder's look at a file it would write over and the replay
// tools' expected trace.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens the file named `name` once. False with Why() ("there is no such file", "it is a folder",
    // "permission denied", ...), Missing() when there is no file at all and Folder() for a folder.
    bool Open(const std::string& name);
    const std::string& Why() const { return why_; }
    bool Missing() const { return missing_; }
    bool Folder() const { return folder_; }

    // What the open file is, as it was when opened, and its size then.
    bool Regular() const;
    bool Pipe() const;
    std::int64_t Size() const { return size_; }

    // Puts up to `size` bytes at `into`, an interrupted read tried again: how many, 0 at the end, -1 on an error
    // with Why() saying which.
    long Read(char* into, std::size_t size);

private:
    int fd_ = -1;
    unsigned mode_ = 0;
    std::int64_t size_ = 0;
    bool missing_ = false, folder_ = false;
    std::string why_;
};

// Reads the whole of the regular file at `path` into `text` when it holds at most `maxBytes`: a named pipe, a
// device or a larger file is not read at all. False with `why` ("there is no such file", "it is a folder",
// "it is not a regular file", "it is larger than 64 KiB", "permission denied", ...), and `missing` set when there
// is no file at all. Called for the controls file (runtime/input/bindings.cpp) and the desktop's user-dirs file
// (xdg_dirs.cpp).
bool ReadSmallFile(const std::filesystem::path& path, std::int64_t maxBytes, std::string& text, std::string& why,
                   bool& missing);

// Splits bytes into lines as they come, holding no more than one line, so that an endless stream or a file of
// no line ends costs one line's memory: a line longer than the limit is handed on cut after limit + 1 bytes,
// enough for the caller to refuse it. "\n" ends a line, and with AnyEnd so do "\r\n" and a lone "\r". Used by
// the script reader (runtime/session/script.cpp) and the replay tools' expected trace.
class LineSplitter {
public:
    // Puts up to `size` bytes at `into`; returns how many, 0 at the end, -1 on a read error.
    using Fill = std::function<long(char* into, std::size_t size)>;
    enum class Ends { Newline, AnyEnd };

    LineSplitter(Fill fill, std::size_t maxLineBytes, Ends ends);
    // The lines of `file`, or of `text`, which must outlive the splitter.
    LineSplitter(InputFile& file, std::size_t maxLineBytes, Ends ends);
    LineSplitter(std::string_view text, std::size_t maxLineBytes, Ends ends);

    enum Result { Line, End, Failed };
    // The next line without its end; `ended` is false for a last line the input stops inside. Failed when a
    // read failed; End once the input is over.
    Result Next(std::string& line, bool& ended);
    // How many bytes came in so far.
    std::size_t BytesRead() const { return total_; }

private:
    static constexpr int kEnd = -1, kFailed = -2;
    int Get();
    int Peek();

    Fill fill_;
    std::size_t max_line_bytes_;
    Ends ends_;
    char buffer_[1 << 16];
    std::size_t at_ = 0, size_ = 0, total_ = 0;
    bool done_ = false;
    bool any_ = false;  // bytes of the current line were read (it may be empty but ended)
};

}  // namespace runtime::os
