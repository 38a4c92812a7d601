// runtime/launch/launch.cpp: the command line and the data folder, read before the first form exists.
#include "runtime/launch/launch.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "classlib/base/path_text.h"
#include "classlib/base/quote.h"
#include "classlib/forms/backend.h"
#include "classlib/forms/forms.h"
#include "runtime/loop/options.h"
#include "runtime/os/os.h"
#include "runtime/os/split.h"
#include "runtime/practice/practice.h"
#include "runtime/runtime.h"
#include "runtime/session/session.h"

namespace runtime::launch {
namespace fs = std::filesystem;

namespace {

// One option of the command line. An option with an `argument` stores it in `target`; a flag
// with a `flag` sets it; any other ends the command line with `action`.
struct Option {
    const char* name;      // long name, without the dashes
    char shortName;        // 0 for none
    const char* argument;  // the value's name in the help text; nullptr for a flag
    std::string Settings::*target;
    bool Settings::*flag;
    Parsed::Action action;
    const char* help;
};

const Option kOptions[] = {
    {"data", 0, "DIR", &Settings::dataDir, nullptr, Parsed::Run, "read the bitmaps from DIR"},
    {"record", 0, "FILE", &Settings::record, nullptr, Parsed::Run, "write the session to FILE as a replay script"},
    {"playback", 0, "FILE", &Settings::playback, nullptr, Parsed::Run, "play the replay script FILE, then play on"},
    {"dev", 0, nullptr, nullptr, &Settings::dev, Parsed::Run,
     "reload changed bitmaps while playing; F5 reload, F3 block map, Pause and . to step"},
    {"controls", 0, "FILE", &Settings::controls, nullptr, Parsed::Run,
     "read the keys and gamepad layout from FILE instead of the player's controls file"},
    {"practice", 0, nullptr, nullptr, &Settings::practice, Parsed::Run,
     "hold Backspace to go back in time; F6 marks a save point, F7 returns to it"},
    {"speed", 0, "PERCENT", &Settings::speed, nullptr, Parsed::Run,
     "run the game's clock at PERCENT of its pace: 10 to 100, to 800 with --playback"},
    {"help", 'h', nullptr, nullptr, nullptr, Parsed::Help, "show this help and exit"},
    {"version", 0, nullptr, nullptr, nullptr, Parsed::Version, "show the version and exit"},
};

const Option* FindLong(const std::string& name) {
    for (const Option& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

const Option* FindShort(char name) {
    for (const Option& option : kOptions)
        if (option.shortName != 0 && name == option.shortName) return &option;
    return nullptr;
}

Parsed Fail(std::string error) {
    Parsed parsed;
    parsed.action = Parsed::Error;
    parsed.error = std::move(error);
    return parsed;
}

// The program's name without its folder, split at the system's own separators (either slash on
// Windows).
std::string BaseName(const std::string& path) { return classlib::TextOf(classlib::PathOf(path).filename()); }

bool Holds(const fs::path& folder, const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(folder / file, ec);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

Parsed ParseCommandLine(const std::vector<std::string>& args) {
    Parsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size()) return Fail("unexpected argument '" + args[i + 1] + "'");
            break;
        }
        const Option* option = nullptr;
        std::string shownName;  // as the user wrote it, for messages
        std::string value;
        bool hasInlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const auto equals = arg.find('=');
            shownName = arg.substr(0, equals);
            option = FindLong(shownName.substr(2));
            if (option == nullptr) return Fail("unrecognized option '" + shownName + "'");
            if (equals != std::string::npos) {
                if (option->argument == nullptr) return Fail("option '" + shownName + "' doesn't allow an argument");
                value = arg.substr(equals + 1);
                hasInlineValue = true;
            }
        } else if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            shownName = arg;
            option = FindShort(arg[1]);
            if (option == nullptr) return Fail(std::string("invalid option -- '") + arg[1] + "'");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail("unrecognized option '" + arg + "'");
        } else {
            return Fail("unexpected argument '" + arg + "'");
        }

        if (option->flag != nullptr) {
            parsed.settings.*(option->flag) = true;
            continue;
        }
        if (option->argument == nullptr) {
            parsed.action = option->action;
            return parsed;
        }
        if (!hasInlineValue) {
            if (i + 1 >= args.size()) return Fail("option '" + shownName + "' requires an argument");
            value = args[++i];
        }
        if (value.empty()) return Fail("option '" + shownName + "' requires a non-empty argument");
        parsed.settings.*(option->target) = value;
    }
    if (const std::string& speed = parsed.settings.speed; !speed.empty()) {
        const unsigned fastest = parsed.settings.playback.empty() ? kFastestPlay : kFastestWatch;
        if (speed.size() > 4 || speed.find_first_not_of("0123456789") != std::string::npos)
            return Fail("--speed takes a percentage, a whole number from " + std::to_string(kSlowestSpeed) + " to " +
                        std::to_string(fastest) + ", got " + Quote(speed, 20));
        const auto percent = static_cast<unsigned>(std::stoul(speed));
        if (percent < kSlowestSpeed || percent > fastest)
            return Fail("--speed takes " + std::to_string(kSlowestSpeed) + " to " + std::to_string(fastest) +
                        (fastest == kFastestPlay ? " (to " + std::to_string(kFastestWatch) + " with --playback)" : "") +
                        ", got " + speed);
        parsed.settings.speedPercent = percent;
    }
    return parsed;
}

std::string Usage(const ProgramInfo& program, const std::string& invokedAs) {
    std::string text = "Usage: " + invokedAs + " [OPTION]...\n" + program.summary + "\n\nOptions:\n";
    for (const Option& option : kOptions) {
        std::string left = option.shortName != 0 ? std::string("  -") + option.shortName + ", " : "      ";
        left += std::string("--") + option.name;
        if (option.argument != nullptr) left += std::string(" ") + option.argument;
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + option.help + "\n";
    }
    text +=
        "\nWithout --data the bitmaps are looked for in the working directory, then in the\n"
        "source tree a build was made from, then in the installed data folder.\n"
        "F12 in the window saves a screenshot in the pictures folder.\n"
        "With --dev a bitmap saved while the game runs is reloaded at once (on Linux);\n"
        "F5 reloads them all, F3 shows the block map, Pause stops and . steps one tick.\n"
        "With --practice, holding Backspace (or the pad's back button) takes the game\n"
        "back a tick at a time, down to the start; F6 marks a save point and F7 goes back\n"
        "to it, as often as wanted; F4 shows the tick, the time and the keys held;\n"
        "F8 and F9 make the game slower and faster.\n"
        "While --playback plays: Space pauses and goes on, Right steps a tick while paused,\n"
        "Up and Down play faster and slower, Left held goes back, Home and End go to the\n"
        "start and the end, Enter (or the pad's Start) takes the game over from there.\n"
        "Keys and gamepad buttons can be bound to the game's keys, and a key made to\n"
        "toggle (tap to hold, tap again to let go), in the controls file,\n" +
        os::PlayerControlsFileShown(program.package) + ".\n";
    return text;
}

std::vector<Candidate> DataCandidates(const ProgramInfo& program, const Settings& settings, const fs::path& workingDir,
                                      const fs::path& exeDir) {
    if (!settings.dataDir.empty()) return {{workingDir / classlib::PathOf(settings.dataDir), "given with --data"}};
    std::vector<Candidate> candidates{{workingDir, "the working directory"}};
    if (!exeDir.empty() && !program.buildDir.empty() && !program.sourceAssets.empty() &&
        SameFolder(exeDir, program.buildDir))
        candidates.push_back({program.sourceAssets, "the source tree of this build"});
    if (!exeDir.empty() && !program.installedData.empty())
        candidates.push_back({(exeDir / program.installedData).lexically_normal(), "the installed data folder"});
    return candidates;
}

const Candidate* FindDataFolder(const ProgramInfo& program, const std::vector<Candidate>& candidates) {
    for (const Candidate& candidate : candidates)
        if (Holds(candidate.folder, program.firstBitmap)) return &candidate;
    return nullptr;
}

std::string NoDataMessage(const ProgramInfo& program, const std::vector<Candidate>& candidates,
                          const std::string& invokedAs) {
    std::string text = "cannot find the game's bitmaps (" + program.firstBitmap + " and the rest). Looked in:\n";
    for (const Candidate& candidate : candidates)
        text += "  " + classlib::ShownPath(classlib::TextOf(candidate.folder)) + " (" + candidate.why + ")\n";
    text += "Name the folder that holds them with --data DIR, or start " + Escape(invokedAs, 200) + " in it.";
    return text;
}

namespace {

// The player's controls, from --controls FILE or the controls file of their own: a line that
// can't be read, or that binds a key the window keeps (with `dev` and `practice`, their keys
// too), is named and skipped, a --controls file that can't be read ends the start (status 2,
// with `refusal` saying why). With `practice` the pad's back button rewinds unless the file
// says otherwise. The path is kept whole, to read it again after the change of folder.
int ReadControls(const std::string& file, const std::string& package, bool dev, bool practice, const std::string& invokedAs,
                 const os::Output& err, std::string& refusal) {
    std::error_code ec;
    const fs::path given = file.empty() ? fs::path{} : fs::absolute(classlib::PathOf(file), ec);
    const fs::path path = file.empty() ? os::PlayerControlsFile(package) : given;
    std::vector<std::string> warnings;
    Bindings bindings = LoadBindings(file.empty() ? std::string{} : classlib::TextOf(path), path, warnings, refusal,
                                     WindowKeys(dev, practice), practice);
    for (const std::string& warning : warnings) err(invokedAs + ": " + warning + "\n");
    if (!refusal.empty()) return 2;
    loop::StartOptions().bindings = std::move(bindings);
    loop::StartOptions().controlsFile = classlib::TextOf(path);
    return 0;
}

// Ends a start that was refused: `lines` (each a message) on the console, each after the
// program's name, and where the player may see no console, in a box too.
int Refuse(int status, const ProgramInfo& program, const std::string& invokedAs, const std::string& lines,
           const os::Output& err) {
    for (const std::string& line : os::Split(lines)) err(invokedAs + ": " + line + "\n");
    if (os::StartRefusalsNeedABox()) backend::ShowErrorBox(program.title, lines);
    return status;
}

// The messages session::Start wrote, each line after the program's name, without that name.
std::string WithoutName(const std::string& lines, const std::string& invokedAs) {
    std::string out;
    for (std::string line : os::Split(lines)) {
        if (line.rfind(invokedAs + ": ", 0) == 0) line.erase(0, invokedAs.size() + 2);
        out += (out.empty() ? "" : "\n") + line;
    }
    return out;
}

}  // namespace

namespace {
const ProgramInfo* g_running = nullptr;
}  // namespace

const ProgramInfo* Running() { return g_running; }

int Start(const std::vector<std::string>& argv, const ProgramInfo& program, const fs::path& exeDir, const os::Output& out,
          const os::Output& err) {
    g_running = &program;
    const std::string invokedAs = argv.empty() ? program.name : BaseName(argv.front());
    const Parsed parsed =
        ParseCommandLine(argv.empty() ? std::vector<std::string>{} : std::vector<std::string>(argv.begin() + 1, argv.end()));
    switch (parsed.action) {
        case Parsed::Help: out(Usage(program, invokedAs)); return 0;
        case Parsed::Version: out(program.name + " " + program.version + "\n"); return 0;
        case Parsed::Error: err(invokedAs + ": " + parsed.error + "\n" + Usage(program, invokedAs)); return 2;
        case Parsed::Run: break;
    }

    std::error_code ec;
    const fs::path workingDir = fs::current_path(ec);
    const std::vector<Candidate> candidates = DataCandidates(program, parsed.settings, workingDir, exeDir);
    const Candidate* found = FindDataFolder(program, candidates);
    if (found != nullptr) {
        // The session's files are named from where the program was started: open them first.
        const session::Options files{parsed.settings.record, parsed.settings.playback, parsed.settings.practice};
        std::string said;
        session::Started started;
        const int status = session::Start(
            files, program.name + " " + program.version, invokedAs, [&said](std::string_view text) { said += text; },
            started);
        if (status != 0) return Refuse(status, program, invokedAs, WithoutName(said, invokedAs), err);
        if (!said.empty()) err(said);
        loop::Options& options = loop::StartOptions();
        options.playback = std::move(started.playback);
        options.record = std::move(started.record);
        if (parsed.settings.practice && Application != nullptr)
            practice::Practice::Start(*Application, options.record, 50, practice::Practice::kWindowKeepsTicks);
        std::string refusal;
        if (ReadControls(parsed.settings.controls, program.package, parsed.settings.dev, parsed.settings.practice, invokedAs,
                         err, refusal) != 0)
            return Refuse(2, program, invokedAs, refusal, err);
        fs::current_path(found->folder, ec);
        options.dev = parsed.settings.dev;
        options.speed = parsed.settings.speedPercent;
        PixelReads::Enabled = parsed.settings.dev;  // for the block-map view, from the first read
        if (!ec) return -1;
        return Refuse(1, program, invokedAs,
                      "cannot change into '" + classlib::ShownPath(classlib::TextOf(found->folder)) + "': " + ec.message(),
                      err);
    }
    const std::string message = NoDataMessage(program, candidates, invokedAs);
    err(invokedAs + ": " + message + "\n");
    backend::ShowErrorBox(program.title, message);
    return 1;
}

void IgnoreWriteSignals() {
    // A full disk, a file size limit or a pipe whose reader left is then a failed write, which
    // each writer reports in its own words, not the end of the game. Windows raises neither.
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

namespace {

// Writes each piece to `console` (stdout or stderr) at once: standard error writes at once anyway, and standard
// output is flushed so that the help or the version is out before the program ends.
os::Output Console(std::FILE* console) {
    return [console](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), console);
        std::fflush(console);
    };
}

}  // namespace

int Start(int argc, char** argv, const ProgramInfo& program) {
    IgnoreWriteSignals();
    const std::vector<std::string> args = os::Arguments(argc, argv);
    return Start(args, program, os::ProgramDir(args.empty() ? "" : args.front()), Console(stdout), Console(stderr));
}

}  // namespace runtime::launch
