// gui/playback.cpp: playing a script at the timer's pace.
#include "gui/playback.h"

#include "gui/forms.h"

namespace gui {

ScriptPlayer::ScriptPlayer(std::vector<script::Event> events, std::function<void(long)> ended)
    : events_(std::move(events)), ended_(std::move(ended)) {}

void ScriptPlayer::BeforeTick(TApplication& app) {
    while (Playing()) {
        const script::Event& e = events_[next_];
        if (e.kind == script::Event::Tick) {
            if (ticks_left_ == 0) ticks_left_ = e.count;
            ++played_;
            if (--ticks_left_ == 0) ++next_;
            return;
        }
        ++next_;
        const auto key = static_cast<Word>(e.key);
        if (e.kind == script::Event::Press) app.DispatchKeyDown(key);
        else app.DispatchKeyUp(key);
    }
    // Told at the first tick due after the script's last one, once that has been shown.
    Finish();
}

void ScriptPlayer::Finish() {
    if (!ended_) return;
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(played_);
}

}  // namespace gui
