// gui/recorder.h: a session written to a script file as it is played (--record).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "gui/script.h"

namespace gui::script {

// Writes a script to a file while a session runs. Every event is written at once and the file is
// flushed, so whatever ends the program, the file holds every event up to the last one seen and
// parses. Consecutive ticks share one "tick N" line: on a seekable file the line is rewritten
// in place as N grows (it only ever gets longer); on a pipe each tick gets its own line.
class Recorder {
public:
    // Creates or empties `path` and writes `header` as comment lines. Returns nullptr and sets
    // `error` when the file can't be written. Called at start-up, before the window opens.
    static std::unique_ptr<Recorder> Open(const std::string& path, const std::string& header, std::string& error);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Called for every event the form receives, in order. A failed write is reported once on
    // stderr; the program goes on.
    void Record(const Event& event);

private:
    Recorder(std::FILE* file, std::string path);
    void Write(const std::string& text);

    std::FILE* file_;
    std::string path_;
    bool seekable_ = false;
    long tick_line_ = -1;  // where the current run of ticks is written; -1 when the last event wasn't a tick
    long ticks_ = 0;       // ticks in that run
    bool failed_ = false;
};

}  // namespace gui::script
