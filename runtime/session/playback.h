// runtime/session/playback.h: a script played into the application in place of the keyboard, one of its
// ticks each time the message loop has a tick to deliver. The window's loop plays it at the
// timer's pace (--playback); the headless loop plays it as fast as it goes (the replay tools).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/session/script.h"

namespace runtime::session {

class ScriptPlayer {
public:
    // `ended` is called once, with the number of ticks played, at the first tick that falls due
    // after the script is used up.
    explicit ScriptPlayer(std::vector<session::Event> events, std::function<void(long ticks)> ended = {});

    // True while the script has events left: the player's keys are then not passed to the form.
    bool Playing() const { return next_ < events_.size(); }

    // The script's ticks played so far, and in all: where a watcher stands in it.
    long TicksPlayed() const { return played_; }
    long TotalTicks() const { return total_; }
    // Back to the script's start, to play it again from there (the watcher going back). Called
    // by the loop, which takes the world back to its start with it.
    void Restart();
    // The script as played so far: its events up to where it stands, a run of ticks cut where
    // it stands in it. What a take-over records first.
    std::vector<session::Event> Played() const;

    // Told of what the player delivers, for a trace of the session. `started` comes once,
    // before anything is delivered (even for an empty script); `played` after each event has
    // reached the form: each key event with repeat 0, and each tick of a "tick N" line with
    // repeat 1 to N. Both unset by default; set before the message loop runs.
    std::function<void()> OnStarted;
    std::function<void(const session::Event& event, int repeat)> OnPlayed;

    // Called by the loop when a tick falls due: hands `deliver` the script's events that come
    // before its next tick (key events and practice lines), then that tick, and returns true.
    // When the script has no tick left, hands over any events after its last one, reports the
    // end, and returns false: the loop's tick is then its own to deliver (the window) or there
    // are no more (the headless loop).
    bool PlayTick(const std::function<void(const Event&)>& deliver);

private:
    void Start();
    void Finish();

    std::vector<session::Event> events_;
    std::function<void(long)> ended_;
    std::size_t next_ = 0;
    long total_ = 0;
    int tick_ = 0;  // ticks already played of the tick event at next_
    long played_ = 0;
    bool started_ = false;
};

}  // namespace runtime::session
