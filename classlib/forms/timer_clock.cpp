// classlib/forms/timer_clock.cpp: keeping the timers' schedules in step with the timers.
#include "classlib/forms/timer_clock.h"

#include <algorithm>

#include "classlib/classlib.h"
#include "classlib/forms/forms.h"

namespace classlib::forms {

// Rebuilds the list in the order of `timers`, carrying over unchanged schedules so that calling
// this before each sleep does not postpone their deadlines.
void TimerClock::Watch(const std::vector<TTimer*>& timers, std::uint64_t now, unsigned percent) {
    std::vector<std::pair<TTimer*, TickSchedule>> kept;
    kept.reserve(timers.size());
    for (TTimer* t : timers) {
        // At 50 percent, 100 ms becomes 200; 0 percent skips the division and leaves the interval
        // unscaled.
        const std::uint64_t paced = percent == 0 ? t->Interval : std::uint64_t{t->Interval} * 100 / percent;
        // Without the floor of 1, 1 ms at 300 percent would round to 0, which never falls due.
        const auto interval = static_cast<unsigned>(t->Interval == 0 ? 0 : std::max<std::uint64_t>(1, paced));
        auto old = std::find_if(schedules_.begin(), schedules_.end(), [t](const auto& s) { return s.first == t; });
        if (old != schedules_.end() && old->second.Interval() == interval) kept.push_back(*old);
        else kept.emplace_back(t, TickSchedule(interval, now));
    }
    schedules_ = std::move(kept);
}

std::uint64_t TimerClock::NextDeadline() const {
    std::uint64_t next = UINT64_MAX;
    for (const auto& [t, s] : schedules_) next = std::min(next, s.Deadline());
    return next;
}

std::vector<TTimer*> TimerClock::TakeDue(std::uint64_t now) {
    std::vector<TTimer*> due;
    for (auto& [t, s] : schedules_) {
        if (!s.Due(now)) continue;
        // With deadline 100, interval 50 and now 230, the next deadline is 280, so one late wake
        // yields one tick.
        s.Fired(now);
        due.push_back(t);
    }
    return due;
}

}  // namespace classlib::forms
