// runtime/os/os_windows.cpp: the Windows side of runtime/os/os.h: the module's own file name, the known folders
// (Pictures, the roaming application data), localtime_s, and a windowed program's console.
// <windows.h> stays in this file: its VK_* macros would clash with classlib/base/keys.h.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// after windows.h, which they need
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/os/file_io.h"
#include "runtime/os/os.h"
#include "runtime/runtime.h"

namespace runtime::os {
namespace fs = std::filesystem;
namespace {

// A folder Windows keeps for the user, such as FOLDERID_Pictures; empty when it names none.
fs::path KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    fs::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

// Points `stream` at the console when the program was given no handle for it (a windowed
// program started from a terminal); a stream the parent redirected keeps its file or pipe.
void ReachConsole(DWORD which, std::FILE* stream, const char* mode) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        std::FILE* reopened = nullptr;
        freopen_s(&reopened, which == STD_INPUT_HANDLE ? "CONIN$" : "CONOUT$", mode, stream);
    }
}

// `wide` in UTF-8.
std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

bool StartRefusalsNeedABox() { return true; }

fs::path ProgramDir(const std::string&) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // cut short: a longer path than MAX_PATH
    }
}

fs::path PlayerControlsFile(const std::string& package) {
    if (package.empty()) return {};
    const fs::path appData = KnownFolder(FOLDERID_RoamingAppData);
    return appData.empty() ? fs::path{} : appData / package / "controls";
}

std::string PlayerControlsFileShown(const std::string& package) { return "%APPDATA%\\" + package + "\\controls"; }

fs::path PicturesFolder(const fs::path& fallback) {
    const fs::path pictures = KnownFolder(FOLDERID_Pictures);
    std::error_code ec;
    return !pictures.empty() && fs::is_directory(pictures, ec) ? pictures : fallback;
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

void PrepareConsole() {
    // A windowed program has no console of its own: --help, --version and the errors go to the
    // terminal it was started from, if any.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        ReachConsole(STD_INPUT_HANDLE, stdin, "r");
        ReachConsole(STD_OUTPUT_HANDLE, stdout, "w");
        ReachConsole(STD_ERROR_HANDLE, stderr, "w");
    }
    // "\n" stays "\n": traces and recordings read the same as on Linux.
    for (std::FILE* stream : {stdout, stderr})
        if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
}

namespace {
// The byte TryLock and Unlock lock: Windows locks byte ranges and keeps others from reading a
// locked range, so one far past any recording's end keeps the file readable.
constexpr DWORD kLockedByteLow = 0x7ffffff0;
}  // namespace

bool TryLock(int fd) {
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED at{};
    at.Offset = kLockedByteLow;
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
    // A file system that has no locks lets every writer on; a lock held elsewhere, or any
    // answer we don't know (Wine's C library once left errno at 0 here), keeps this one off.
    const DWORD why = ::GetLastError();
    return why == ERROR_NOT_SUPPORTED || why == ERROR_INVALID_FUNCTION;
}

void Unlock(int fd) {
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE) return;
    OVERLAPPED at{};
    at.Offset = kLockedByteLow;
    ::UnlockFileEx(file, 0, 1, 0, &at);
}

}  // namespace runtime::os
