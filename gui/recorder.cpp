// gui/recorder.cpp: writing a session's events to a script file as they happen.
#include "gui/recorder.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace gui::script {
namespace {

// The longest tick count a line may hold; a longer run of ticks continues on a new line.
constexpr long kMaxTickRun = 9999999;

}  // namespace

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, const std::string& header, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<Recorder> recorder(new Recorder(file, path));
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) recorder->Write("# " + line + "\n");
    if (recorder->failed_) {
        error = "cannot write the recording " + path;
        return nullptr;
    }
    return recorder;
}

Recorder::Recorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {
    // A pipe or a terminal can't be rewound: ticks then go one to a line.
    seekable_ = std::ftell(file_) >= 0 && std::fseek(file_, 0, SEEK_END) == 0;
}

Recorder::~Recorder() { std::fclose(file_); }

void Recorder::Write(const std::string& text) {
    if (failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        failed_ = true;
        std::fprintf(stderr, "cannot write the recording %s: %s; recording stopped\n", path_.c_str(),
                     std::strerror(errno));
    }
}

void Recorder::Record(const Event& event) {
    if (event.kind != Event::Tick) {
        tick_line_ = -1;
        Write(Line(event) + "\n");
        return;
    }
    for (int i = 0; i < event.count; ++i) {
        if (tick_line_ >= 0 && ticks_ < kMaxTickRun && std::fseek(file_, tick_line_, SEEK_SET) == 0) {
            ++ticks_;
        } else {
            tick_line_ = seekable_ ? std::ftell(file_) : -1;
            ticks_ = 1;
        }
        Write(Line({Event::Tick, 0, static_cast<int>(ticks_)}) + "\n");
    }
}

}  // namespace gui::script
