// tools/replay/replay.h: the headless driver shared by game-replay and pedrow-replay. It starts
// the program the way the program starts itself, with a script set to play: the headless
// backend's message loop plays it through the same player as --playback, and a trace observer
// prints one JSON line of the world after each event (or compares the lines with an expected
// trace, or writes the picture after each event as PNG files).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/draw/compositor.h"
#include "classlib/forms/forms.h"
#include "trace_compare.h"

namespace replay {

// The program's own part: its start-up (the one its main() runs once the command line is read,
// which creates the form and runs the message loop) and its world described as the JSON
// members that follow "event", "key" and "t" (no braces, no leading comma).
struct Program {
    std::function<int()> start;
    std::function<std::string()> trace_fields;
};

// What the command line asks for:
// `NAME SCRIPT [--frames DIR] [--shot FILE] [--expect FILE] [--dev-view] [--final-timeline]
// [--cut-at TICK]`.
struct Options {
    std::string name;  // the tool's name, for messages
    std::string script;
    std::string frames;     // folder for one PNG per event; empty for none
    std::string shot;       // PNG of the last picture; empty for none
    std::string expect;     // expected trace to compare with; empty to print the trace
    bool dev_view = false;  // the pictures with the --dev block-map view over them
    // Print, in place of the trace, the keys and ticks as they stand after every practice
    // line: a plain script that plays to the same end.
    bool final_timeline = false;
    // Print, in place of the trace, the script a take-over at the script's `cut_at`-th tick
    // records first: the recording up to there, as a plain script. -1 for none.
    long cut_at = -1;
};

// Reads the arguments; on a bad command line writes the usage to stderr and returns nothing.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& argv);

// What a run produced, for Report.
struct Outcome {
    int status = 0;                 // the exit status when the run could not start (bad script, no folder)
    bool write_failed = false;      // a frame could not be written
    bool created_whole = false;     // the program's scene was built without a failed load
    int program_status = 0;         // what the program's start-up returned: nonzero when an error ended it
    TraceComparer comparer;         // with --expect: the trace compared as it was made
    std::string expect_error;       // with --expect: why the expected trace could not be read whole
    classlib::Framebuffer last_picture;  // with --frames or --shot: the picture after the last event
};

// Plays the script into the program and traces it. Called once per process: it starts the
// program's one application.
Outcome Run(const Options& options, const Program& program);

// Writes --shot, compares with --expect and returns the exit status: 0 when all is well, 1 for a
// failed write or a trace that differs, 2 for a bad script or expected file (also one with a line
// over 64 KiB or more than 2^26 lines), 3 when the scene
// was not built whole or an error ended the program.
int Report(const Options& options, Outcome& outcome);

// The whole tool: ParseCommandLine, Run, Report.
int Main(int argc, char** argv, const Program& program);

}  // namespace replay
