// gui/timer_clock.h: when a timer's next tick falls due. Ticks are coalesced: however late the
// loop gets round to a timer, it fires once, and missed ticks are not made up.
#pragma once

#include <cstdint>

namespace gui {

class TickSchedule {
public:
    // Called when a timer starts being watched, at time `now` (milliseconds).
    TickSchedule(unsigned interval_ms, std::uint64_t now)
        : interval_(interval_ms == 0 ? 1 : interval_ms), deadline_(now + interval_) {}

    bool Due(std::uint64_t now) const { return now >= deadline_; }
    std::uint64_t Deadline() const { return deadline_; }

    // Called by the loop when it delivers the tick at `now`: the next one falls due one interval
    // after this deadline, or one interval from now if that moment has already passed.
    void Fired(std::uint64_t now) {
        deadline_ += interval_;
        if (deadline_ <= now) deadline_ = now + interval_;
    }

private:
    std::uint64_t interval_;
    std::uint64_t deadline_;
};

}  // namespace gui
