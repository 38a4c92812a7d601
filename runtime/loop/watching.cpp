// runtime/loop/watching.cpp: the loop watching a recording (--playback): the transport's keys,
// going back by playing the recording again from its start, and taking it over.
#include <algorithm>
#include <iterator>
#include <utility>

#include "runtime/loop/loop.h"
#include "runtime/runtime.h"

namespace runtime::loop {

// The transport's keys, kept from the form while a recording plays back, with their releases:
// pause and go on, one tick on while paused (repeating while held), slower and faster, back
// while held, to the start and the end, and the take-over. Any of them shows the progress line.
void Loop::HandleWatchKey(KeptAction action, bool down, bool repeat) {
    if (action == KeptAction::WatchBack) {
        watch_back_ = down;
    } else if (down && (!repeat || action == KeptAction::WatchStep)) {
        switch (action) {
            case KeptAction::WatchPause: watch_paused_ = !watch_paused_; break;
            case KeptAction::WatchStep:
                if (watch_paused_) PlayOneTick();
                break;
            case KeptAction::WatchSlower:
            case KeptAction::WatchFaster: {
                // A --speed between the steps steps from the clock's own pace.
                const unsigned* at = std::find(std::begin(kWatchSpeeds), std::end(kWatchSpeeds), speed_);
                if (at == std::end(kWatchSpeeds)) at = std::find(std::begin(kWatchSpeeds), std::end(kWatchSpeeds), kFastestPlay);
                if (action == KeptAction::WatchFaster && std::next(at) != std::end(kWatchSpeeds)) ++at;
                if (action == KeptAction::WatchSlower && at != std::begin(kWatchSpeeds)) --at;
                speed_ = *at;
                break;
            }
            case KeptAction::WatchStart: WatchGoTo(0); break;
            case KeptAction::WatchEnd:
                while (Watching()) PlayOneTick();
                break;
            case KeptAction::TakeOver: TakeOver(); return;
            default: break;
        }
    }
    watch_shown_ = true;
    UpdateOverlay();
}

// One tick of every active timer, now: the step keys (--dev's while paused, the watcher's), and
// a run as fast as it goes.
void Loop::PlayOneTick() {
    for (TTimer* t : app_.ActiveTimers()) Tick(*t);
}

// The world as it was after the recording's `tick`-th tick (0: as the form was created): taken
// back to the start and the recording played again up to there, unseen, heard by no recording.
// Every tick so shows the picture it showed the first time: the form's handlers are
// deterministic, and practice's lines in the recording are played again as they were.
void Loop::WatchGoTo(long tick) {
    ScriptPlayer& player = *options_.playback;
    tick = std::clamp(tick, 0L, player.TicksPlayed());
    if (practice_ != nullptr) practice_->Restart();
    else watch_line_->GoTo(0);
    player.Restart();
    form_held_.clear();
    while (player.TicksPlayed() < tick && player.Playing())
        player.PlayTick([this](const Event& e) { DeliverScript(e, nullptr); });
}

// Where the recording stands now is where the new one starts: what the form received so far is
// written first (a plain script: with practice, its timeline as it stands, without the ways
// gone back on), then every event as it comes. Once only.
void Loop::RecordFromHere() {
    if (recording_live_) return;
    recording_live_ = true;
    if (!options_.record) return;
    const std::vector<Event> played = practice_ != nullptr ? practice_->Line().Events() : options_.playback->Played();
    for (const Event& e : played) options_.record(e);
    if (practice_ != nullptr) practice_->SetRecord(options_.record);
}

// The take-over: the rest of the recording is dropped and the player plays on from the world
// showing, with the keys held now, as after going back in practice.
void Loop::TakeOver() {
    if (!Watching()) return;
    RecordFromHere();
    options_.playback.reset();
    watch_line_.reset();
    watch_paused_ = watch_back_ = watch_shown_ = false;
    if (speed_ == 0 || speed_ > kFastestPlay) speed_ = kFastestPlay;
    UpdateOverlay();
    MatchFormTo(player_held_);
}

}  // namespace runtime::loop
