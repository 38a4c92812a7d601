// runtime/session/playback.cpp: playing a script one tick at a time.
#include "runtime/session/playback.h"

#include "classlib/forms/forms.h"
#include "runtime/runtime.h"

namespace runtime::inline session {

ScriptPlayer::ScriptPlayer(std::vector<session::Event> events, std::function<void(long)> ended)
    : events_(std::move(events)), ended_(std::move(ended)) {}

void ScriptPlayer::Start() {
    if (started_) return;
    started_ = true;
    if (OnStarted) OnStarted();
}

bool ScriptPlayer::PlayTick(TApplication& app, const std::function<void()>& deliverTick) {
    Start();
    while (Playing()) {
        const session::Event& e = events_[next_];
        if (e.kind == session::Event::Tick) {
            const int repeat = ++tick_;
            if (tick_ >= e.count) {
                ++next_;
                tick_ = 0;
            }
            ++played_;
            deliverTick();
            if (OnPlayed) OnPlayed(e, repeat);
            return true;
        }
        ++next_;
        const auto key = static_cast<Word>(e.key);
        if (IsPractice(e)) {
            // Refused at the start unless --practice set the hook.
            if (app.OnPracticeEvent) app.OnPracticeEvent(e);
        } else if (e.kind == session::Event::Press) app.DispatchKeyDown(key);
        else app.DispatchKeyUp(key);
        if (OnPlayed) OnPlayed(e, 0);
    }
    // Told at the first tick due after the script's last one, once that has been shown.
    Finish();
    return false;
}

void ScriptPlayer::Finish() {
    if (!ended_) return;
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(played_);
}

}  // namespace runtime::session
