// runtime/os/file_io.h: the few file calls that the recorder and the script reader (runtime/session/recorder.cpp,
// runtime/session/script.cpp) make by file descriptor and that Windows names otherwise, counts otherwise or
// lacks (on Linux each is the plain POSIX call), and the bounded read of a small file.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#include <sys/locking.h>
#else
#include <sys/file.h>
#endif

#include <cerrno>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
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

#ifdef _WIN32
// The byte TryLock and Unlock lock on Windows, which locks byte ranges and keeps others from
// reading a locked range: one far past any recording's end, so the file stays readable, and
// below 2 GiB, which _locking reaches.
inline constexpr long kLockedByte = 0x7ffffff0;
#endif

// Takes the advisory lock that marks the regular file open on `fd` as a running game's
// recording; it holds until Unlock, or until `fd` is closed or the program ends, however. False
// only when another descriptor holds the lock, in this process or another; a file system
// without locks lets every writer on. Called by the recorder before it empties or writes the
// file.
inline bool TryLock(int fd) {
#ifdef _WIN32
    // _locking locks from the file's position; the recorder sets the position before each write.
    if (::_lseeki64(fd, kLockedByte, SEEK_SET) < 0) return true;
    const bool locked = ::_locking(fd, _LK_NBLCK, 1) == 0 || errno != EACCES;
    ::_lseeki64(fd, 0, SEEK_SET);
    return locked;
#else
    // flock, not fcntl: its lock belongs to the open file, so two descriptors opened apart in one
    // process shut each other out too.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno != EWOULDBLOCK;
    }
    return true;
#endif
}

// Lets go of the lock TryLock took, at once: Windows may take a while to do it on closing.
// Called by the recorder before it closes the file.
inline void Unlock(int fd) {
#ifdef _WIN32
    if (::_lseeki64(fd, kLockedByte, SEEK_SET) >= 0) ::_locking(fd, _LK_UNLCK, 1);
#else
    ::flock(fd, LOCK_UN);
#endif
}

// Reads the whole of the regular file at `path` into `text` when it holds at most `maxBytes`.
// Opened without waiting, so a named pipe in its place holds nobody up, and looked at before it
// is read, so a link to an endless device or a huge file is not read at all. False with `why`
// ("there is no such file", "it is a folder", "it is not a regular file", "it is larger than
// 64 KiB", "permission denied", ...), and `missing` set when there is no file at all. Called for
// the controls file (runtime/input/bindings.cpp) and the desktop's user-dirs file (xdg_dirs.cpp).
bool ReadSmallFile(const std::filesystem::path& path, std::int64_t maxBytes, std::string& text, std::string& why,
                   bool& missing);

}  // namespace runtime::os
