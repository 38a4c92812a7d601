// classlib/forms/timer_clock.h: when timers' ticks fall due. Ticks are coalesced: however late the loop
// gets round to a timer, it fires once, and missed ticks are not made up.
#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include "classlib/classlib.h"

namespace classlib::forms {

class TTimer;

class TickSchedule {
public:
    // Called when a timer starts being watched, or its interval changed, at time `now`
    // (milliseconds). An interval of 0 never falls due.
    TickSchedule(unsigned interval_ms, std::uint64_t now)
        : interval_(interval_ms), deadline_(interval_ms == 0 ? UINT64_MAX : now + interval_ms) {}

    bool Due(std::uint64_t now) const { return now >= deadline_; }
    std::uint64_t Deadline() const { return deadline_; }
    unsigned Interval() const { return static_cast<unsigned>(interval_); }

    // Called by the loop when it delivers the tick at `now`: the next one falls due one interval
    // after this deadline, or one interval from now if that moment has already passed.
    void Fired(std::uint64_t now) {
        if (interval_ == 0) return;
        deadline_ += interval_;
        if (deadline_ <= now) deadline_ = now + interval_;
    }

private:
    std::uint64_t interval_;
    std::uint64_t deadline_;
};

// The schedules of a form's running timers, kept in step with their Enabled and Interval.
// Called by a window backend's message loop: Watch before it sleeps, Due after it wakes.
class TimerClock {
public:
    // Starts watching the timers given (the application's active timers) and forgets the rest,
    // the clock running at `percent` of its own pace (50: each interval twice as long). A timer
    // whose Interval or pace changed starts over: its next tick falls one new interval from now.
    void Watch(const std::vector<TTimer*>& timers, std::uint64_t now, unsigned percent = 100);

    // The earliest deadline of the watched timers, UINT64_MAX if none will ever fall due.
    std::uint64_t NextDeadline() const;

    // The timers due at `now`, in creation order, each marked as fired.
    std::vector<TTimer*> TakeDue(std::uint64_t now);

private:
    std::vector<std::pair<TTimer*, TickSchedule>> schedules_;
};

}  // namespace classlib::forms
