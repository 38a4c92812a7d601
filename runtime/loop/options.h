// runtime/loop/options.h: what the runtime does around the program, as one value handed from the
// start-up to the loop: the player's controls, --dev, --playback, the recording and practice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/forms/forms.h"
#include "runtime/input/bindings.h"
#include "runtime/runtime.h"
#include "runtime/session/playback.h"
#include "runtime/session/script.h"

namespace runtime::loop {

// The game clock's paces, in percent of its own: the slowest, the fastest to play at and the
// fastest to watch at (--speed's bounds), and the step of the practice's speed keys and of the
// page's setting.
inline constexpr unsigned kSlowestSpeed = 10, kFastestPlay = 100, kFastestWatch = 800, kSpeedStep = 10;

struct Options {
    // --dev: the developer's keys (reload, block-map view, pause and step) and the watch on the
    // bitmaps' folders.
    bool dev = false;
    // The player's controls and the file they came from, read again when the page's controls
    // panel rewrites it (empty: none to read again).
    Bindings bindings;
    std::string controlsFile;
    // --playback: the script fed to the form in place of the player's keys while it lasts.
    std::unique_ptr<ScriptPlayer> playback;
    // --record: told of every event the form receives, and of the practice lines.
    std::function<void(const Event&)> record;
    // The world's state in one line (the replay trace's fields), for the --dev status line; unset,
    // the line shows only the tick.
    std::function<std::string()> describeWorld;
    // --speed: the game's clock at this percentage of its pace (10 to 100; to 800 watching).
    unsigned speed = 100;
};

// The options the start-up is filling in: launch::Start (the command line, the controls file),
// session::Start (the script and the recording) and the program's own start (DescribeWorld).
// The loop takes them when it starts (TakeOptions), leaving the defaults behind.
Options& StartOptions();
Options TakeOptions();

// What the runtime needs of the program beyond its form: its world variables, which practice's
// snapshots copy, and the world described in one line. Called by the program's start before it
// creates the form; practice, when it runs, gets the variables.
void DescribeWorld(std::vector<WorldVariable> variables, std::function<std::string()> describe);

}  // namespace runtime::loop
