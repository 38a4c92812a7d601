// classlib/forms/picture_cache.cpp: the decoded-picture cache behind TPicture::LoadFromFile, so that a
// scene naming one file for several controls reads and decodes it once.
#include "classlib/forms/picture_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include "classlib/base/exception.h"
#include "classlib/base/path_text.h"
#include "classlib/forms/backend.h"

#ifdef _WIN32
// Last: <windows.h> defines macros (VK_LEFT among them) that would change the headers above.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include "classlib/classlib.h"
#endif

namespace classlib::forms {
namespace {

// What tells one version of a file from another.
struct FileIdentity {
    unsigned long long device, inode;
    long long size;
    long long mtime_s, mtime_ns, ctime_s, ctime_ns;
    bool operator==(const FileIdentity&) const = default;
};

// A file modified this recently may be written again without its times showing it (they are
// kept at the kernel's clock tick, not to the nanosecond), so it is never served from the cache.
// An edit of an older file always gives it a new modification time.
constexpr long long kSettleSeconds = 2;

bool Identify(const std::string& name, FileIdentity& id, bool& settled) {
#ifdef _WIN32
    // Windows's stat has no inode, whole seconds, and a ctime that is when the file was made:
    // the file itself gives its volume and index, and its times to the 100 ns, change time too.
    const HANDLE file = ::CreateFileW(classlib::PathOf(name).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    const bool read = ::GetFileInformationByHandle(file, &info) &&
                      ::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times);
    ::CloseHandle(file);
    if (!read || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    const auto join = [](DWORD high, DWORD low) { return static_cast<unsigned long long>(high) << 32 | low; };
    // Times count 100 ns steps from 1601.
    constexpr long long kStepsPerSecond = 10000000, kSecondsFrom1601To1970 = 11644473600;
    const long long modified = times.LastWriteTime.QuadPart, changed = times.ChangeTime.QuadPart;
    const long long modifiedSeconds = modified / kStepsPerSecond - kSecondsFrom1601To1970;
    id = {info.dwVolumeSerialNumber,
          join(info.nFileIndexHigh, info.nFileIndexLow),
          static_cast<long long>(join(info.nFileSizeHigh, info.nFileSizeLow)),
          modifiedSeconds,
          modified % kStepsPerSecond * 100,
          changed / kStepsPerSecond,
          changed % kStepsPerSecond * 100};
    settled = static_cast<long long>(std::time(nullptr)) - modifiedSeconds >= kSettleSeconds;
#else
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    settled = static_cast<long long>(std::time(nullptr)) - st.st_mtim.tv_sec >= kSettleSeconds;
#endif
    return true;
}

struct Entry {
    FileIdentity id;
    std::weak_ptr<const DecodedPicture> picture;
};

std::mutex g_mutex;
std::map<std::string, Entry> g_entries;  // by resolved path

// The files of the one running preload, by the name the program opens them by.
struct Preloaded {
    enum State { Waiting, Ready, Failed } state = Waiting;
    FileIdentity id{};
    std::shared_ptr<const DecodedPicture> picture;
};
std::mutex g_preload_mutex;
std::condition_variable g_preload_done;
std::map<std::string, Preloaded> g_preloaded;
std::size_t g_taken = 0;

// Decodes one file that Identify found (`known`) as `id`, keeping only what is decoded from a
// settled file.
void DecodeIdentified(const std::string& name, bool known, const FileIdentity& id, bool settled) {
    Preloaded result;
    result.id = id;
    if (known && settled) {
        try {
            result.picture = std::make_shared<const DecodedPicture>(LoadBitmapFile(name));
            result.state = Preloaded::Ready;
        } catch (...) {
            result.state = Preloaded::Failed;  // read again by the form, which reports it
        }
    } else {
        result.state = Preloaded::Failed;
    }
    std::lock_guard lock(g_preload_mutex);
    g_preloaded[name] = std::move(result);
    g_preload_done.notify_all();
}

void DecodeOne(const std::string& name) {
    FileIdentity id{};
    bool settled = false;
    const bool known = Identify(name, id, settled);
    DecodeIdentified(name, known, id, settled);
}

// The worker: decodes each file in turn.
void DecodeAhead(std::vector<std::string> files) {
    for (const std::string& name : files) DecodeOne(name);
    EndDecoderThread();
}

// Without a worker (a browser without threads): each file in turn on this thread.
void DecodeHere(const std::vector<std::string>& files) {
    for (const std::string& name : files) DecodeOne(name);
}

// The picture decoded ahead from `name` as the file `id` now is; null when there is none.
std::shared_ptr<const DecodedPicture> TakePreloaded(const std::string& name, const FileIdentity& id) {
    std::unique_lock lock(g_preload_mutex);
    auto it = g_preloaded.find(name);
    if (it == g_preloaded.end()) return nullptr;
    g_preload_done.wait(lock, [&] { return it->second.state != Preloaded::Waiting; });
    if (it->second.state != Preloaded::Ready || !(it->second.id == id)) return nullptr;
    ++g_taken;
    // Handed over: the picture taking it holds it from now on, and the cache shares it.
    it->second.state = Preloaded::Failed;
    return std::move(it->second.picture);
}

}  // namespace

namespace {

std::shared_ptr<const DecodedPicture> Load(const std::string& name) {
    FileIdentity id{};
    bool settled = false;
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::absolute(classlib::PathOf(name), ec).lexically_normal();
    const bool known = !ec && Identify(name, id, settled);
    if (known && settled) {
        std::lock_guard lock(g_mutex);
        auto it = g_entries.find(classlib::TextOf(resolved));
        if (it != g_entries.end() && it->second.id == id) {
            if (auto shared = it->second.picture.lock()) return shared;
        }
    }
    // Not cached (or not a plain file at all): decoded ahead, or else the reader decides, and
    // throws as it always has.
    std::shared_ptr<const DecodedPicture> decoded = known && settled ? TakePreloaded(name, id) : nullptr;
    if (!decoded) decoded = std::make_shared<const DecodedPicture>(LoadBitmapFile(name));
    if (known && settled) {
        std::lock_guard lock(g_mutex);
        // Forget pictures nobody holds any more, so the table stays as small as the scene.
        for (auto it = g_entries.begin(); it != g_entries.end();)
            it = it->second.picture.expired() ? g_entries.erase(it) : std::next(it);
        g_entries[classlib::TextOf(resolved)] = Entry{id, decoded};
    }
    return decoded;
}

}  // namespace

std::shared_ptr<const DecodedPicture> LoadSharedPicture(const std::string& name) {
    try {
        return Load(name);
    } catch (const std::bad_alloc&) {
        // Out of memory around the decoding itself: the same refusal as a picture too large.
        throw Exception("Bitmap image is not valid", name + ": out of memory");
    }
}

void DecodeBeforeStart(const std::string& name) { DecodeOne(name); }

PicturePreload::PicturePreload(std::vector<std::string> files) {
    // What was decoded before the start (DecodeBeforeStart) stays; the rest is decoded here.
    std::vector<std::string> left;
    {
        std::lock_guard lock(g_preload_mutex);
        std::map<std::string, Preloaded> early = std::exchange(g_preloaded, {});
        g_taken = 0;
        for (const std::string& name : files) {
            const auto it = early.find(name);
            if (it != early.end() && it->second.state != Preloaded::Waiting) {
                g_preloaded[name] = std::move(it->second);
            } else {
                g_preloaded[name];
                left.push_back(name);
            }
        }
    }
    if (left.empty()) return;
    try {
        worker_ = std::thread(DecodeAhead, left);
    } catch (const std::system_error&) {
        DecodeHere(left);
    }
}

PicturePreload::~PicturePreload() {
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(g_preload_mutex);
    g_preloaded.clear();
}

std::size_t PicturePreload::Taken() const {
    std::lock_guard lock(g_preload_mutex);
    return g_taken;
}

}  // namespace classlib::forms
