// runtime/session/session.cpp: --record and --playback hooked to the application.
#include "runtime/session/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>

#include "classlib/base/path_text.h"
#include "classlib/base/quote.h"
#include "runtime/os/file_io.h"
#include "runtime/os/os.h"
#include "runtime/runtime.h"
#include "runtime/session/playback.h"
#include "runtime/session/recorder.h"
#include "runtime/session/script.h"

namespace runtime::session {

namespace {

// True when the two names are one file: the same file when both exist, else the same path.
bool SameFile(const std::string& aName, const std::string& bName) {
    const std::filesystem::path a = classlib::PathOf(aName), b = classlib::PathOf(bName);
#ifdef _WIN32
    // Windows has no inode numbers; the library compares the files' volumes and indexes.
    std::error_code ec;
    // Asking whether two names are one file needs both files on disk, so a recording that does not
    // exist yet goes on to the path comparison at the end.
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
        const bool same = std::filesystem::equivalent(a, b, ec);
        // When the comparison itself fails, `ec` is set and `same` says nothing, so the names are
        // compared instead.
        if (!ec) return same;
    }
#else
    struct stat sa {
    }, sb{};
    // stat follows links, so a symbolic or hard link to the script counts as the script itself:
    // device and inode agree though the names differ.
    if (::stat(aName.c_str(), &sa) == 0 && ::stat(bName.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec;
#endif
    // At least one file is absent or could not be examined. "logs/./run.txt" and "logs/run.txt"
    // still come out equal, because the part that does not exist is normalised as text.
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

}  // namespace

// `started` is filled only at the very end, once script and recording have both succeeded, so a
// non-zero return leaves it as the caller passed it.
int Start(const Options& options, const std::string& recordedBy, const std::string& invokedAs, const os::Output& err,
          Started& started) {
    if (!options.playback.empty() && !options.record.empty() && SameFile(options.playback, options.record)) {
        err(invokedAs + ": --playback and --record name the same file, '" + classlib::ShownPath(options.record, 200) +
            "': the recording would destroy the script as it is played\n");
        return 2;
    }
    // The script first, so that a bad one leaves an existing recording of the same name alone.
    std::unique_ptr<ScriptPlayer> player;
    if (!options.playback.empty()) {
        std::string error;
        std::string warning;
        auto events = session::ReadFile(options.playback, error, &warning);
        if (!events) {
            err(invokedAs + ": " + error + "\n");
            return 2;
        }
        // Without --practice, one practice line refuses the whole script before any of it plays.
        // The first such line is the one named.
        if (!options.practice) {
            const auto practice = std::find_if(events->begin(), events->end(), IsPractice);
            if (practice != events->end()) {
                err(invokedAs + ": " + classlib::ShownPath(options.playback, 200) + ": line " +
                    std::to_string(practice->line) + ": " + Quote(session::Line(*practice)) + " needs --practice\n");
                return 2;
            }
        }
        // Held back until the script is accepted, so a refused script gives its error alone.
        if (!warning.empty()) err(invokedAs + ": warning: " + warning + "\n");
        // The callback runs long after Start has returned, so it keeps its own copies of the
        // program's name and the file name.
        player = std::make_unique<ScriptPlayer>(std::move(*events), [invokedAs, file = options.playback](long ticks) {
            std::fprintf(stderr, "%s: played %s to its end (%ld ticks); the keyboard is yours again\n", invokedAs.c_str(),
                         classlib::ShownPath(file, 200).c_str(), ticks);
        });
    }

    std::shared_ptr<session::Recorder> recorder;
    if (!options.record.empty()) {
        // Asked before Open, so that a file that is not a recording is refused while still
        // untouched.
        if (const std::string refusal = session::RefusalToOverwrite(options.record); !refusal.empty()) {
            err(invokedAs + ": " + refusal + "\n");
            return 2;
        }
        const std::tm local = os::LocalTime(std::time(nullptr));
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        // RefusalToWatch looks for this exact ", recorded " and takes the name up to the first
        // space of `recordedBy`. A change to the wording here must be made there too.
        const std::string header = recordedBy + ", recorded " + stamp;
        std::string error;
        recorder = session::Recorder::Open(options.record, header, error);
        if (!recorder) {
            err(invokedAs + ": " + error + "\n");
            return 1;
        }
    }

    started.playback = std::move(player);
    // The hook shares ownership of the recorder, which therefore lives as long as the hook or a
    // copy of it.
    if (recorder) started.record = [recorder](const session::Event& e) { recorder->Record(e); };
    return 0;
}

std::string RefusalToWatch(const std::string& path, const std::string& name) {
    std::string error;
    if (!session::ReadFile(path, error)) return error;
    // The first line, whole: a recording's header names the program that made it.
    std::string first;
    if (os::InputFile file; file.Open(path)) {
        os::LineSplitter in(file, std::numeric_limits<std::size_t>::max(), os::LineSplitter::Ends::Newline);
        bool ended = false;
        in.Next(first, ended);
    }
    // A file lacking either mark, such as a script written by hand, belongs to no program and may
    // be watched.
    if (first.rfind("# ", 0) != 0 || first.find(", recorded ") == std::string::npos) return {};
    // In "# game 1.2, recorded ..." the first space from index 2 on is at 6, so 4 characters are
    // taken: "game". The mark found above guarantees such a space.
    const std::string by = first.substr(2, first.find(' ', 2) - 2);
    if (by == name) return {};
    return classlib::ShownPath(path, 200) + " is a recording of " + Quote(by, 40) + ", not of " + name;
}

}  // namespace runtime::session
