// runtime/session/session.h: recording the session to a script and playing a script back in the window,
// set up at start-up, before the window opens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/os/os.h"
#include "runtime/runtime.h"
#include "runtime/session/playback.h"
#include "runtime/session/script.h"

namespace runtime::session {

struct Options {
    std::string record;     // --record FILE; empty when not given
    std::string playback;   // --playback FILE; empty when not given
    bool practice = false;  // --practice: the script may hold practice lines
};

// What Start made: the script to play back (null for none) and the recording's hook (unset for
// none), for the loop's options.
struct Started {
    std::unique_ptr<ScriptPlayer> playback;
    std::function<void(const Event&)> record;
};

// Reads the script to play back, then opens the recording, into `started`: the recording is to
// hear every event the form receives, the script to feed the loop. Returns 0,
// or after writing a one-line error to `err` the exit status to end with: 2 when the script
// can't be read or has a bad line (the line is named, as by the replay tools), 1 when the
// recording can't be written. `recordedBy` (program and version) heads the recording; messages
// start with `invokedAs`. Called by the start-up code before the form is created and before it
// changes into the data folder: relative names are taken from the folder the program was
// started in. Also 2: the same file for both, or a recording that would write over a file that
// is not a recording; a script with a practice line (rewind, savepoint, return) without
// `practice`, the line named. A script cut off inside its last line plays up to there, with a warning.
int Start(const Options& options, const std::string& recordedBy, const std::string& invokedAs, const os::Output& err,
          Started& started);

// Why the script `path` can't be watched by the program called `name`, or empty when it can: the
// reader's own words for a file it refuses, and a recording whose header ("# NAME VERSION,
// recorded ...") names another program is one of that program's. Called by the page before it
// opens a recording the player chose.
std::string RefusalToWatch(const std::string& path, const std::string& name);

}  // namespace runtime::session
