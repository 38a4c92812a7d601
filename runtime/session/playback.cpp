// runtime/session/playback.cpp: playing a script one tick at a time.
#include "runtime/session/playback.h"

#include "runtime/runtime.h"

namespace runtime::session {

// Adds up the tick counts once, so TotalTicks stays the same while PlayTick moves on: "tick 3",
// "press A", "tick 2" gives 5.
ScriptPlayer::ScriptPlayer(std::vector<session::Event> events, std::function<void(long)> ended)
    : events_(std::move(events)), ended_(std::move(ended)) {
    for (const Event& e : events_)
        if (e.kind == Event::Tick) total_ += e.count;
}

// PlayTick leaves next_ on a tick event until its last tick, so a run under way is not among the
// copied events and is added with the ticks done: "tick 5" stopped after two gives "tick 2".
std::vector<Event> ScriptPlayer::Played() const {
    std::vector<Event> played(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
    if (tick_ > 0) played.push_back({Event::Tick, 0, tick_});
    return played;
}

// started_ and ended_ are left as they are, so a replay repeats neither OnStarted nor an end
// already reported.
void ScriptPlayer::Restart() {
    next_ = 0;
    tick_ = 0;
    played_ = 0;
}

void ScriptPlayer::Start() {
    if (started_) return;
    started_ = true;
    if (OnStarted) OnStarted();
}

bool ScriptPlayer::PlayTick(const std::function<void(const Event&)>& deliver) {
    Start();
    while (Playing()) {
        const session::Event& e = events_[next_];
        if (e.kind == session::Event::Tick) {
            // The position moves on before delivery, so Played and TicksPlayed already count this
            // tick when called from a handler.
            const int repeat = ++tick_;
            if (tick_ >= e.count) {
                ++next_;
                tick_ = 0;
            }
            ++played_;
            deliver(e);
            if (OnPlayed) OnPlayed(e, repeat);
            return true;
        }
        ++next_;
        deliver(e);
        if (OnPlayed) OnPlayed(e, 0);
    }
    // Told at the first tick due after the script's last one, once that has been shown.
    Finish();
    return false;
}

void ScriptPlayer::Finish() {
    if (!ended_) return;
    // Cleared before the call, so later ticks report nothing.
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(played_);
}

}  // namespace runtime::session
