// tools/replay/replay.cpp: script parsing, event dispatch, the trace and the frame files.
#include "replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "gui/forms.h"
#include "gui/png_file.h"
#include "gui/script.h"
#include "trace_compare.h"

namespace replay {
namespace {

using gui::script::Event;

const char* KindName(Event::Kind kind) {
    switch (kind) {
        case Event::Press: return "press";
        case Event::Release: return "release";
        default: return "tick";
    }
}

}  // namespace

std::string Pair(int a, int b) { return "[" + std::to_string(a) + "," + std::to_string(b) + "]"; }

std::string VisibleSprites(const std::vector<std::string>& pairs) {
    if (pairs.empty()) return "null";
    if (pairs.size() == 1) return pairs[0];
    std::string list = "[";
    for (std::size_t i = 0; i < pairs.size(); ++i) list += (i ? "," : "") + pairs[i];
    return list + "]";
}

static bool WritePng(const gui::Framebuffer& fb, const std::string& path) {
    return gui::WritePng(fb.pixels.data(), fb.width, fb.height, path);
}

int Main(int argc, char** argv, const Program& program) {
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "replay";
    const std::string usage = "usage: " + name + " SCRIPT [--frames DIR] [--shot FILE] [--expect FILE]\n";
    std::string script_path, frames_dir, shot_path, expect_path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--frames" || arg == "--shot" || arg == "--expect") && i + 1 < argc) {
            (arg == "--frames" ? frames_dir : arg == "--shot" ? shot_path : expect_path) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && script_path.empty()) {
            script_path = arg;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if (script_path.empty()) {
        std::cerr << usage;
        return 2;
    }
    std::string error;
    const auto events = gui::script::ReadFile(script_path, error);
    if (!events) {
        std::cerr << name << ": " << error << "\n";
        return 2;
    }
    std::vector<std::string> expected;
    if (!expect_path.empty()) {
        std::ifstream want(expect_path);
        if (!want) {
            std::cerr << name << ": cannot read " << expect_path << "\n";
            return 2;
        }
        for (std::string line; std::getline(want, line);) expected.push_back(line);
    }
    if (!frames_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(frames_dir, ec);
        if (ec || !std::filesystem::is_directory(frames_dir, ec)) {
            std::cerr << name << ": cannot write frames to " << gui::script::Quote(frames_dir, 200)
                      << (ec ? ": " + ec.message() : ": not a folder") << "\n";
            return 1;
        }
    }

    gui::Application->Initialize();
    gui::Application->Title = "Game";
    program.create_form();

    int ticks = 0;
    int frame = 0;
    bool failed = false;
    gui::Framebuffer fb;
    std::vector<TracedEvent> traced;  // kept for --expect instead of printed
    TracedEvent source;               // where the next event comes from
    auto emit = [&](const char* event, std::optional<int> key) {
        const std::string line = std::string("{\"event\":\"") + event + "\",\"key\":" +
                                 (key ? std::to_string(*key) : "null") + ",\"t\":" + std::to_string(ticks) + "," +
                                 program.trace_fields() + "}";
        if (expect_path.empty()) {
            std::printf("%s\n", line.c_str());
        } else {
            source.json = line;
            traced.push_back(source);
        }
        if (!frames_dir.empty() || !shot_path.empty()) {
            if (const gui::TForm* form = gui::Application->MainForm()) gui::Compose(*form, fb);
            if (!frames_dir.empty()) {
                char file[32];
                std::snprintf(file, sizeof file, "%06d.png", frame);
                if (!WritePng(fb, (std::filesystem::path(frames_dir) / file).string())) {
                    std::cerr << name << ": cannot write frame " << file << "\n";
                    failed = true;
                }
            }
            ++frame;
        }
    };

    emit("create", std::nullopt);
    for (const Event& e : *events) {
        source.script_line = e.line;
        source.repeats = e.kind == Event::Tick ? e.count : 0;
        source.repeat = 0;
        if (e.kind == Event::Tick) {
            for (int i = 0; i < e.count; ++i) {
                source.repeat = i + 1;
                for (gui::TTimer* timer : gui::Application->ActiveTimers()) gui::Application->DispatchTimer(*timer);
                ++ticks;
                emit(KindName(e.kind), std::nullopt);
            }
        } else {
            const auto key = static_cast<gui::Word>(e.key);
            if (e.kind == Event::Press) gui::Application->DispatchKeyDown(key);
            else gui::Application->DispatchKeyUp(key);
            emit(KindName(e.kind), e.key);
        }
    }
    std::fflush(stdout);
    if (!shot_path.empty() && !WritePng(fb, shot_path)) {
        std::cerr << name << ": cannot write " << gui::script::Quote(shot_path, 200) << "\n";
        failed = true;
    }
    if (!expect_path.empty()) {
        std::vector<std::string> script_lines;
        std::ifstream lines(script_path);
        for (std::string line; std::getline(lines, line);) script_lines.push_back(line);
        const std::string report =
            CompareTrace(expected, traced, script_lines, std::filesystem::path(script_path).filename().string(),
                         std::filesystem::path(expect_path).filename().string());
        if (!report.empty()) {
            std::cerr << report << "an intended change? tools/replay/update-expected rewrites the expected traces\n";
            return 1;
        }
        std::cout << traced.size() << " events match " << expect_path << "\n";
    }
    // A scene that stopped at a failed load is not the program's scene: the trace above shows
    // what there was, but the run must not pass for a good one.
    const gui::TForm* form = gui::Application->MainForm();
    if (form == nullptr || !form->CreatedWhole) {
        std::cerr << name << ": the scene was not built whole (see the error above)\n";
        return 3;
    }
    return failed ? 1 : 0;
}

}  // namespace replay
