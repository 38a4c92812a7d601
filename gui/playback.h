// gui/playback.h: a script played into the application in place of the keyboard, at the pace of
// the form's timer. The message loop asks it for the script's events each time a tick falls due.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "gui/script.h"

namespace gui {

class TApplication;

class ScriptPlayer {
public:
    // `ended` is called once, with the number of ticks played, at the first tick that falls due
    // after the script is used up.
    explicit ScriptPlayer(std::vector<script::Event> events, std::function<void(long ticks)> ended = {});

    // True while the script has events left: the player's keys are then not passed to the form.
    bool Playing() const { return next_ < events_.size(); }

    // Called by the message loop when a tick falls due, before it delivers that tick: delivers
    // the script's key events that come before its next tick and uses that tick up, so the loop's
    // tick is the script's. Key events after the script's last tick are delivered here too; the
    // ticks from then on are the program's own.
    void BeforeTick(TApplication& app);

private:
    void Finish();

    std::vector<script::Event> events_;
    std::function<void(long)> ended_;
    std::size_t next_ = 0;
    int ticks_left_ = 0;  // of the tick event at next_, once it has been started
    long played_ = 0;
};

}  // namespace gui
