// gui/os/file_watch.cpp: the folder watch on inotify; on other platforms, none.
#include "gui/os/file_watch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#endif

namespace gui {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// Editors and the generator write a new file and move it over the old one, so both a file
// closed after writing and one moved in count as a change.
class InotifyWatch final : public FolderWatch {
public:
    explicit InotifyWatch(int fd) : fd_(fd) {}
    ~InotifyWatch() override { ::close(fd_); }

    bool Add(const std::string& folder, std::string& error) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (wd < 0) {
            error = "cannot watch " + folder + ": " + std::strerror(errno);
            return false;
        }
        folders_[wd] = folder;
        return true;
    }

    std::vector<std::string> Changed() override {
        std::vector<std::string> files;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;  // EAGAIN: nothing more for now
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const auto folder = folders_.find(event->wd);
                if (folder == folders_.end() || event->len == 0) continue;
                const std::string file = folder->second + "/" + event->name;
                if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
            }
        }
        return files;
    }

private:
    int fd_;
    std::map<int, std::string> folders_;
};

}  // namespace

std::unique_ptr<FolderWatch> WatchFolders(const std::vector<std::string>& folders, std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot watch the bitmaps' folder: ") + std::strerror(errno);
        return nullptr;
    }
    auto watch = std::make_unique<InotifyWatch>(fd);
    for (const std::string& folder : folders)
        if (!watch->Add(folder, error)) return nullptr;
    return watch;
}

#else

std::unique_ptr<FolderWatch> WatchFolders(const std::vector<std::string>&, std::string&) { return nullptr; }

#endif

}  // namespace gui
