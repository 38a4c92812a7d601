// runtime/launch/launch.h: start-up work done before the first form exists: the command line (--help,
// --version, --data DIR, --record FILE, --playback FILE, --dev,
// --controls FILE, --practice) and the choice of the data folder,
// which becomes the working directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/os/os.h"
#include "runtime/runtime.h"

namespace runtime::launch {

// Who the program is and where its data may lie. Filled by the program's main() from its build
// settings; nothing here knows which program it is.
struct ProgramInfo {
    std::string package;  // the package name: the player's own folders are named after it
    std::string name;     // the installed command name, shown by --version
    std::string version;
    std::string summary;        // one line, shown by --help
    std::string title;          // caption of the error box
    std::string firstBitmap;    // the first file the form opens: a folder holding it is a data folder
    std::string buildDir;       // where the build put the program; empty for none
    std::string sourceAssets;   // the assets/ folder of the source tree that build came from
    std::string installedData;  // the installed data folder, relative to the program's own folder
};

// What the command line asked for. A new option adds a field here and a row to the option
// table in launch.cpp.
struct Settings {
    std::string dataDir{};        // --data DIR; empty when not given
    std::string record{};         // --record FILE
    std::string playback{};       // --playback FILE
    bool dev = false;             // --dev: the developer keys and the live reload of the bitmaps
    std::string controls{};       // --controls FILE: the player's controls from FILE
    bool practice = false;        // --practice: going back in time and a save point
    std::string speed{};          // --speed PERCENT, as given
    unsigned speedPercent = 100;  // and as read
};

// The outcome of reading the command line.
struct Parsed {
    enum Action { Run, Help, Version, Error } action = Run;
    Settings settings;
    std::string error;  // for Error: one line, without the program's name
};

// Reads the arguments after the program's name. Long options in GNU style ("--data DIR" or
// "--data=DIR"), "-h" for --help, "--" ends the options; the programs take no operands.
Parsed ParseCommandLine(const std::vector<std::string>& args);

// The --help text of `invokedAs` (the name the program was started by).
std::string Usage(const ProgramInfo& program, const std::string& invokedAs);

// One folder that may hold the bitmaps, with why it is looked at ("the working directory", ...).
struct Candidate {
    std::filesystem::path folder;
    std::string why;
};

// The folders to look in, in order: --data alone when given; else the working directory, the
// source tree's assets/ when the program runs from the build folder it was built in, and the
// installed data folder beside the program. `exeDir` is the folder of the running executable
// (empty when unknown).
std::vector<Candidate> DataCandidates(const ProgramInfo& program, const Settings& settings,
                                      const std::filesystem::path& workingDir, const std::filesystem::path& exeDir);

// The first candidate holding the program's first bitmap; nullptr when none does.
const Candidate* FindDataFolder(const ProgramInfo& program, const std::vector<Candidate>& candidates);

// The report when no candidate holds the bitmaps: every folder tried, and what to do.
std::string NoDataMessage(const ProgramInfo& program, const std::vector<Candidate>& candidates,
                          const std::string& invokedAs);

// Everything above, for main() to call before WinMain: reads argv, prints help, version or an
// error, and otherwise changes into the data folder. Returns -1 when the program should go on,
// else the exit status to end it with: 0 after --help or --version, 2 for a bad command line,
// 1 when no data folder holds the bitmaps (also shown in the backend's error box).
int Start(int argc, char** argv, const ProgramInfo& program);

// The program Start started, or null before it: for what the page asks of the program.
const ProgramInfo* Running();

// Makes SIGPIPE and SIGXFSZ harmless, so that writing to a pipe nobody reads or past a file
// size limit fails like any write. Called by Start and by the replay tools' start.
void IgnoreWriteSignals();

// Start with its inputs and outputs passed in, for the tests: `out` hears the help and the version, `err` the
// rest; the real start hands on standard output and standard error.
int Start(const std::vector<std::string>& argv, const ProgramInfo& program, const std::filesystem::path& exeDir,
          const os::Output& out, const os::Output& err);

}  // namespace runtime::launch
