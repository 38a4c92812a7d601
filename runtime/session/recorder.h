// runtime/session/recorder.h: a session written to a script file as it is played (--record).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/session/script.h"
#include "runtime/runtime.h"

namespace runtime::session {

// Writes a script to a file while a session runs. Every event is written at once, so whatever
// ends the program, the file holds every event up to the last one seen and parses. Consecutive
// ticks share one "tick N" line: on a seekable file the line is rewritten in place as N grows
// (it only ever gets longer); on a pipe each tick gets its own line.
//
// A regular file is created (or emptied) only when the first event comes, that is once the
// window is open and the session really runs: a start that fails leaves an existing file as it
// was. A pipe or a device is opened at once. A regular file is locked for the whole session
// (an existing one from the start, a new one when it is created), and one that another
// running game records to is never emptied or written: refused at the start, or, when that
// game took it since, the recording stops at the first event.
class Recorder {
public:
    // Checks that `path` can be written and opens it when it exists (a pipe, a device, or a
    // regular file, then locked but not yet emptied); `header` goes first in the file as comment
    // lines. Returns nullptr and sets `error` (the name escaped) when it can't be written, is a
    // pipe nobody reads, or another running game records to it. Called at start-up, before the
    // window opens. `maxLines` is what the script reader takes (kept small by the tests): the
    // recording stops before the file reaches it, so the file always reads back.
    static std::unique_ptr<Recorder> Open(const std::string& path, const std::string& header, std::string& error,
                                          std::size_t maxLines = kMaxScriptLines);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Called for every event the form receives, in order. A failed or short write (a full disk,
    // a file size limit, a pipe whose reader left) stops the recording with one message on
    // stderr, the file cut back to its last whole line; the program goes on.
    void Record(const Event& event);

private:
    Recorder(std::string path, std::string header, std::size_t maxLines);
    // Locks the regular file open on fd_ (anything else needs no lock); false, with fd_
    // closed, when another recorder holds it.
    bool Lock();
    // Opens the file if it is not yet, locks and empties it, writes the header; says why not.
    std::string Create();
    void Stop(const std::string& why);
    bool Append(const std::string& text);
    bool RewriteTickLine(long ticks);

    std::string path_;       // as given, for messages
    std::string open_path_;  // made absolute when it is opened later, from another folder
    std::string header_;
    std::size_t max_lines_;
    int fd_ = -1;
    bool seekable_ = false;
    long end_ = 0;         // where the next line goes, on a seekable file
    long tick_line_ = -1;  // where the current run of ticks is written; -1 when the last event wasn't a tick
    long ticks_ = 0;       // ticks in that run
    std::size_t lines_ = 0;
    bool locked_ = false;  // holds the lock of a regular file, taken by Lock
    bool created_ = false;
    bool stopped_ = false;
};

// Why a recording must not be written over the file at `path`: it is not empty and its first
// line is not the header a Recorder writes (so it is somebody's notes, a bitmap, ...). Empty
// when the file may be written: missing, empty, not a regular file, or an earlier recording.
// Called by the start-up before Recorder::Open.
std::string RefusalToOverwrite(const std::string& path);

// True for the first line of a file a Recorder wrote: "# PROGRAM VERSION, recorded WHEN".
bool IsRecordingHeader(const std::string& firstLine);

}  // namespace runtime::session
