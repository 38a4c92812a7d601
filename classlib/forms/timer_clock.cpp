// classlib/forms/timer_clock.cpp: keeping the timers' schedules in step with the timers.
#include "classlib/forms/timer_clock.h"

#include <algorithm>

#include "classlib/forms/forms.h"
#include "classlib/classlib.h"

namespace classlib::forms {

void TimerClock::Watch(const std::vector<TTimer*>& timers, std::uint64_t now) {
    std::vector<std::pair<TTimer*, TickSchedule>> kept;
    kept.reserve(timers.size());
    for (TTimer* t : timers) {
        auto old = std::find_if(schedules_.begin(), schedules_.end(), [t](const auto& s) { return s.first == t; });
        if (old != schedules_.end() && old->second.Interval() == t->Interval) kept.push_back(*old);
        else kept.emplace_back(t, TickSchedule(t->Interval, now));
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
        s.Fired(now);
        due.push_back(t);
    }
    return due;
}

}  // namespace classlib::forms
