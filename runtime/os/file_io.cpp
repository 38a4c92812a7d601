// runtime/os/file_io.cpp: reading a small file of the player's or the desktop's whole, safely.
#include "runtime/os/file_io.h"

#include <sys/stat.h>

#include <cctype>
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
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

bool ReadSmallFile(const std::filesystem::path& path, std::int64_t maxBytes, std::string& text, std::string& why,
                   bool& missing) {
    const std::string name = classlib::TextOf(path);
    const int fd = ::open(name.c_str(), O_RDONLY | kNoWait | kPrivate);
    if (fd < 0) {
        const int e = errno;
        missing = e == ENOENT;
        struct stat st {};
        // Windows refuses to open a folder as a file, with "permission denied".
        why = ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? "it is a folder" : Reason(e);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = Reason(errno);
        return false;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes / 1024) + " KiB";
    if (S_ISDIR(st.st_mode)) why = "it is a folder";
    else if (!S_ISREG(st.st_mode)) why = "it is not a regular file";
    else if (st.st_size > maxBytes) why = tooLarge;
    if (!why.empty()) return false;
    // One byte past the limit tells a file that grew since it was looked at.
    text.resize(static_cast<std::size_t>(maxBytes) + 1);
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = Read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = Reason(errno);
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

}  // namespace runtime::os
