// runtime/os/file_watch.cpp: the folder watch on inotify; on other platforms, none.
#include "runtime/os/file_watch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include "runtime/runtime.h"
#endif

namespace runtime::os {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// Editors and the generator write a new file and move it over the old one, so both a file
// closed after writing and one moved in count as a change. The folder itself going away
// (moved, removed, its file system unmounted) ends its watch; the watch then waits for a
// folder at the same path, as when a fresh copy of the data is put in place of the old one.
class InotifyWatch final : public FolderWatch {
public:
    explicit InotifyWatch(int fd) : fd_(fd) {}
    ~InotifyWatch() override { ::close(fd_); }

    bool Add(const std::string& folder, std::string& error) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), kMask);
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
                if (folder == folders_.end()) continue;
                if (event->mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED)) {
                    Lost(folder);
                    continue;
                }
                if (event->len == 0) continue;
                const std::string file = folder->second + "/" + event->name;
                if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
            }
        }
        WatchAgain();
        return files;
    }

    std::vector<std::string> News() override {
        std::vector<std::string> news;
        news.swap(news_);
        return news;
    }

private:
    static constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVE_SELF | IN_DELETE_SELF;

    // A folder moved away keeps its watch where it went: drop it, and wait for the path.
    void Lost(std::map<int, std::string>::iterator folder) {
        ::inotify_rm_watch(fd_, folder->first);  // fails harmlessly when the kernel ended it already
        news_.push_back("the watch on " + folder->second +
                        " was lost (moved or removed); watching it again once it is back, F5 reloads meanwhile");
        lost_.push_back(folder->second);
        folders_.erase(folder);
    }

    // The lost folders that are back at their path are watched again. What changed while
    // nobody watched is not known: F5 reloads it.
    void WatchAgain() {
        for (auto it = lost_.begin(); it != lost_.end();) {
            const int wd = ::inotify_add_watch(fd_, it->c_str(), kMask | IN_ONLYDIR);
            if (wd < 0) {
                ++it;
                continue;
            }
            folders_[wd] = *it;
            news_.push_back("watching " + *it + " again; F5 reloads what changed before");
            it = lost_.erase(it);
        }
    }

    int fd_;
    std::map<int, std::string> folders_;
    std::vector<std::string> lost_;  // folders gone from their path, looked for on every call
    std::vector<std::string> news_;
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

}  // namespace runtime::os
