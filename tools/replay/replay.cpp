// tools/replay/replay.cpp: the replay tools' command line, the run with its trace observer, and
// the report: the trace printed or compared, the frame files and the exit status.
#include "replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "classlib/base/path_text.h"
#include "classlib/base/quote.h"
#include "classlib/forms/forms.h"
#include "runtime/dev/dev_view.h"
#include "runtime/launch/launch.h"
#include "runtime/loop/options.h"
#include "runtime/os/file_io.h"
#include "runtime/os/os.h"
#include "runtime/os/png_file.h"
#include "runtime/practice/practice.h"
#include "runtime/session/playback.h"
#include "runtime/session/script.h"

using namespace classlib;
using namespace runtime;

namespace replay {
namespace {

using runtime::session::Event;

const char* KindName(Event::Kind kind) {
    switch (kind) {
        case Event::Press: return "press";
        case Event::Release: return "release";
        case Event::Rewind: return "rewind";
        case Event::SavePoint: return "savepoint";
        case Event::Return: return "return";
        default: return "tick";
    }
}

bool WritePng(const classlib::Framebuffer& fb, const std::string& path) {
    return runtime::WritePng(fb.pixels.data(), fb.width, fb.height, path);
}

// The expected trace, read a line at a time as the trace is made. Its lines and its length
// are bounded, so that /dev/zero or an endless stream is refused rather than read for good.
class ExpectedTrace {
public:
    static constexpr std::size_t kMaxLineBytes = 1 << 16;
    static constexpr std::size_t kMaxLines = std::size_t{1} << 26;

    explicit ExpectedTrace(const std::string& path) : opened_(file_.Open(path)) {}
    bool Opened() const { return opened_; }

    // The next line, without its newline; false at the end or after an error (see Error()).
    // A read that fails ends the trace where it stopped.
    bool Next(std::string& line) {
        if (ended_) return false;
        bool whole = false;
        if (lines_in_.Next(line, whole) != runtime::os::LineSplitter::Line) {
            ended_ = true;
            return false;
        }
        if (line.size() > kMaxLineBytes)
            return Fail("line " + std::to_string(lines_ + 1) + " is longer than " + std::to_string(kMaxLineBytes) +
                        " bytes");
        if (++lines_ > kMaxLines) return Fail("more than " + std::to_string(kMaxLines) + " lines");
        return true;
    }

    // How many lines are left, read to the end (within the same bounds).
    std::size_t CountRest() {
        std::size_t rest = 0;
        for (std::string line; Next(line);) ++rest;
        return rest;
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string why) {
        error_ = std::move(why);
        ended_ = true;
        return false;
    }

    runtime::os::InputFile file_;
    bool opened_;
    runtime::os::LineSplitter lines_in_{file_, kMaxLineBytes, runtime::os::LineSplitter::Ends::Newline};
    std::size_t lines_ = 0;
    bool ended_ = false;
    std::string error_;
};

// Hears each event the player delivers and writes its trace line, and its frame.
class Tracer {
public:
    Tracer(const Options& options, const Program& program, Outcome& outcome, ExpectedTrace* expected)
        : options_(options), program_(program), outcome_(outcome), expected_(expected) {}

    void Started() { Emit("create", std::nullopt, TracedEvent{}); }

    void Played(const Event& e, int repeat) {
        TracedEvent source;
        source.script_line = e.line;
        source.repeats = e.kind == Event::Tick ? e.count : 0;
        source.repeat = repeat;
        if (e.kind == Event::Tick) {
            ++ticks_;
            Emit(KindName(e.kind), std::nullopt, source);
        } else if (classlib::IsPractice(e)) {
            ticks_ = static_cast<int>(classlib::Application->TickCount());
            Emit(KindName(e.kind), std::nullopt, source);
        } else {
            Emit(KindName(e.kind), e.key, source);
        }
    }

private:
    void Emit(const char* event, std::optional<int> key, TracedEvent source) {
        const std::string line =
            std::string("{\"event\":\"") + event + "\",\"key\":" + (key ? std::to_string(*key) : "null") +
            ",\"t\":" + std::to_string(ticks_) + "," + program_.trace_fields() + "}";
        if (options_.expect.empty()) {
            if (!options_.final_timeline && options_.cut_at < 0) std::printf("%s\n", line.c_str());
        } else {
            source.json = line;
            std::string want;
            const bool have = expected_ != nullptr && expected_->Next(want);
            outcome_.comparer.Add(source, have ? &want : nullptr);
        }
        if ((options_.frames.empty() || outcome_.write_failed) && options_.shot.empty()) return;
        classlib::Framebuffer& fb = outcome_.last_picture;
        if (const classlib::TForm* form = classlib::Application->MainForm()) {
            classlib::Compose(*form, fb);
            if (options_.dev_view)
                runtime::DrawDevView(*form, fb, runtime::DevStatusLine(*classlib::Application, program_.trace_fields));
        }
        if (!options_.frames.empty() && !outcome_.write_failed) {
            char file[32];
            std::snprintf(file, sizeof file, "%06d.png", frame_);
            if (!WritePng(fb, classlib::TextOf(classlib::PathOf(options_.frames) / file))) {
                // A full disk fails every frame after this one too: one message, no more frames.
                std::cerr << options_.name << ": cannot write frame " << file << "; no more frames written\n";
                outcome_.write_failed = true;
            }
        }
        ++frame_;
    }

    const Options& options_;
    const Program& program_;
    Outcome& outcome_;
    ExpectedTrace* expected_;
    int ticks_ = 0;
    int frame_ = 0;
};

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& argv) {
    const int argc = static_cast<int>(argv.size());
    Options options;
    options.name = argc > 0 ? classlib::TextOf(classlib::PathOf(argv[0]).filename()) : "replay";
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        const std::string& arg = argv[static_cast<std::size_t>(i)];
        if ((arg == "--frames" || arg == "--shot" || arg == "--expect") && i + 1 < argc) {
            (arg == "--frames" ? options.frames
             : arg == "--shot" ? options.shot
                               : options.expect) = argv[static_cast<std::size_t>(++i)];
        } else if (arg == "--dev-view") {
            options.dev_view = true;
        } else if (arg == "--final-timeline") {
            options.final_timeline = true;
        } else if (arg == "--cut-at" && i + 1 < argc) {
            const std::string& tick = argv[static_cast<std::size_t>(++i)];
            ok = !tick.empty() && tick.size() <= 9 && tick.find_first_not_of("0123456789") == std::string::npos;
            if (ok) options.cut_at = std::stol(tick);
        } else if (!arg.empty() && arg[0] != '-' && options.script.empty()) {
            options.script = arg;
        } else {
            ok = false;
        }
    }
    if (ok && !options.script.empty()) return options;
    std::cerr << "usage: " << options.name
              << " SCRIPT [--frames DIR] [--shot FILE] [--expect FILE] [--dev-view] [--final-timeline] [--cut-at TICK]\n";
    return std::nullopt;
}

Outcome Run(const Options& options, const Program& program) {
    Outcome outcome;
    std::string error;
    std::string warning;
    auto events = runtime::session::ReadFile(options.script, error, &warning);
    if (!events) {
        std::cerr << options.name << ": " << error << "\n";
        outcome.status = 2;
        return outcome;
    }
    if (!warning.empty()) std::cerr << options.name << ": warning: " << warning << "\n";
    std::unique_ptr<ExpectedTrace> expected;
    if (!options.expect.empty()) {
        expected = std::make_unique<ExpectedTrace>(options.expect);
        if (!expected->Opened()) {
            std::cerr << options.name << ": cannot read " << classlib::Quote(options.expect, 200) << "\n";
            outcome.status = 2;
            return outcome;
        }
    }
    if (!options.frames.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(classlib::PathOf(options.frames), ec);
        if (ec || !std::filesystem::is_directory(classlib::PathOf(options.frames), ec)) {
            std::cerr << options.name << ": cannot write frames to " << classlib::Quote(options.frames, 200)
                      << (ec ? ": " + ec.message() : ": not a folder") << "\n";
            outcome.status = 1;
            return outcome;
        }
    }

    // The script goes in through the player the window uses for --playback; the headless
    // message loop plays it to its end and the tracer hears each event after the form has.
    classlib::PixelReads::Enabled = options.dev_view;
    Tracer tracer(options, program, outcome, expected.get());
    // The practice lines of any script are followed: a recording made with --practice replays.
    // Only then, or for the final timeline, is the session kept to go back through: a plain
    // script's replay holds nothing of the ticks it played, however many.
    const bool practice = options.final_timeline || std::any_of(events->begin(), events->end(), classlib::IsPractice);
    auto player = std::make_unique<runtime::ScriptPlayer>(std::move(*events));
    if (options.cut_at > player->TotalTicks()) {
        std::cerr << options.name << ": cannot cut at tick " << options.cut_at << ": "
                  << classlib::Quote(options.script, 200) << " has " << player->TotalTicks() << " ticks\n";
        outcome.status = 2;
        return outcome;
    }
    // The cut as a take-over in the window makes it: the recording up to there, a plain script.
    const runtime::ScriptPlayer* playing = player.get();
    std::vector<Event> cut;
    const auto cutHere = [&] {
        cut = practice ? runtime::practice::Practice::Active()->Line().Events() : playing->Played();
    };
    player->OnStarted = [&] {
        tracer.Started();
        if (options.cut_at == 0) cutHere();
    };
    player->OnPlayed = [&](const Event& e, int repeat) {
        tracer.Played(e, repeat);
        if (e.kind == Event::Tick && playing->TicksPlayed() == options.cut_at) cutHere();
    };
    runtime::StartOptions().playback = std::move(player);
    if (practice) runtime::practice::Practice::Start(*classlib::Application);
    outcome.program_status = program.start();
    if (options.final_timeline)
        for (const Event& e : runtime::practice::Practice::Active()->Line().Events())
            std::printf("%s\n", runtime::session::Line(e).c_str());
    if (options.cut_at >= 0)
        for (const Event& e : cut) std::printf("%s\n", runtime::session::Line(e).c_str());
    std::fflush(stdout);

    if (expected) {
        outcome.comparer.AddExpectedOnly(expected->CountRest());
        if (!expected->Error().empty())
            outcome.expect_error = classlib::Quote(options.expect, 200) + ": " + expected->Error();
    }

    const classlib::TForm* form = classlib::Application->MainForm();
    outcome.created_whole = form != nullptr && form->CreatedWhole;
    return outcome;
}

int Report(const Options& options, Outcome& outcome) {
    if (outcome.status != 0) return outcome.status;
    bool failed = outcome.write_failed;
    if (!options.shot.empty() && !WritePng(outcome.last_picture, options.shot)) {
        std::cerr << options.name << ": cannot write " << classlib::Quote(options.shot, 200) << "\n";
        failed = true;
    }
    if (!options.expect.empty()) {
        if (!outcome.expect_error.empty()) {
            std::cerr << options.name << ": " << outcome.expect_error << "\n";
            return 2;
        }
        // The script's lines are read again for the report, up to the one it names.
        const auto script_line = [&options](int n) {
            std::ifstream lines(classlib::PathOf(options.script));
            std::string line;
            for (int i = 0; i < n; ++i)
                if (!std::getline(lines, line)) return std::string();
            return line;
        };
        const std::string report =
            outcome.comparer.Report(script_line, classlib::TextOf(classlib::PathOf(options.script).filename()),
                                    classlib::TextOf(classlib::PathOf(options.expect).filename()));
        if (!report.empty()) {
            std::cerr << report << "an intended change? tools/replay/update-expected rewrites the expected traces\n";
            return 1;
        }
        std::cout << outcome.comparer.Events() << " events match " << options.expect << "\n";
    }
    // A scene that stopped at a failed load, or a run that an error ended, is not the program's
    // run: the trace shows what there was, but it must not pass for a good one.
    if (outcome.program_status != 0) {
        std::cerr << options.name << ": the program stopped at an error (see the error above)\n";
        return 3;
    }
    if (!outcome.created_whole) {
        std::cerr << options.name << ": the scene was not built whole (see the error above)\n";
        return 3;
    }
    return failed ? 1 : 0;
}

int Main(int argc, char** argv, const Program& program) {
    runtime::os::PrepareConsole();  // on Windows: traces and frames' messages keep "\n" as it is
    runtime::launch::IgnoreWriteSignals();
    // The arguments as the system has them, in UTF-8: on Windows its wide ones, so that a script
    // named in any characters is found.
    const std::optional<Options> options = ParseCommandLine(runtime::os::Arguments(argc, argv));
    if (!options) return 2;
    Outcome outcome = Run(*options, program);
    return Report(*options, outcome);
}

}  // namespace replay
