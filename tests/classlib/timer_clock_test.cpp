// tests/classlib/timer_clock_test.cpp: when timer ticks fall due on a fake clock: the rhythm kept, a
// late loop given one tick and none made up, a changed interval counted from the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "classlib/forms/forms.h"
#include "classlib/forms/timer_clock.h"

namespace {

// Runs a loop that wakes at the given moments and records when ticks are delivered.
std::vector<std::uint64_t> Deliveries(const std::vector<std::uint64_t>& wakeups) {
    classlib::TickSchedule s(100, 0);
    std::vector<std::uint64_t> out;
    for (auto now : wakeups)
        if (s.Due(now)) {
            s.Fired(now);
            out.push_back(now);
        }
    return out;
}

TEST(TickSchedule, OnTimeTicksKeepTheirRhythm) {
    EXPECT_EQ(Deliveries({50, 100, 150, 200, 300, 399, 400}), (std::vector<std::uint64_t>{100, 200, 300, 400}));
}

TEST(TickSchedule, ALateLoopGetsOneTickAndNoneMadeUp) {
    // Busy from 90 to 450: one tick then, the next a full interval later.
    EXPECT_EQ(Deliveries({90, 450, 451, 549, 550, 650}), (std::vector<std::uint64_t>{450, 550, 650}));
}

TEST(TickSchedule, SlightlyLateTickDoesNotDriftTheRhythm) {
    EXPECT_EQ(Deliveries({130, 200, 260, 300}), (std::vector<std::uint64_t>{130, 200, 300}));
}

TEST(TickSchedule, IntervalZeroIsNeverDue) {
    classlib::TickSchedule s(0, 10);
    EXPECT_FALSE(s.Due(UINT64_MAX - 1));
    EXPECT_EQ(s.Deadline(), UINT64_MAX);
}

// A loop on a fake clock: every millisecond it hands the application's timers to the clock
// and fires what is due; `change` runs at the given moments to alter a timer.
class FakeClockLoop : public ::testing::Test {
protected:
    FakeClockLoop() {
        timer.OnTimer = [this](classlib::TObject*) { fired.push_back(now); };
    }
    void RunUntil(std::uint64_t end, const std::map<std::uint64_t, std::function<void()>>& changes = {}) {
        for (; now <= end; ++now) {
            if (auto c = changes.find(now); c != changes.end()) c->second();
            std::vector<classlib::TTimer*> active;
            if (timer.Enabled) active.push_back(&timer);  // the clock itself must skip Interval 0
            clock.Watch(active, now);
            for (classlib::TTimer* t : clock.TakeDue(now)) t->OnTimer(t);
        }
    }
    classlib::TTimer timer{nullptr};
    classlib::TimerClock clock;
    std::uint64_t now = 0;
    std::vector<std::uint64_t> fired;
};

TEST_F(FakeClockLoop, ANewIntervalTakesEffectFromTheChange) {
    timer.Interval = 100;
    RunUntil(450, {{250, [this] { timer.Interval = 40; }}, {370, [this] { timer.Interval = 100; }}});
    // At 370 the 40 ms tick was due, but the new interval came first and starts over.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{100, 200, 290, 330}));
    fired.clear();
    RunUntil(700);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{470, 570, 670}));
}

TEST_F(FakeClockLoop, IntervalZeroNeverFiresAndANonzeroOneStartsFromTheChange) {
    timer.Interval = 0;
    RunUntil(1000);
    EXPECT_TRUE(fired.empty());
    RunUntil(1300, {{1050, [this] { timer.Interval = 100; }}, {1200, [this] { timer.Interval = 0; }}});
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{1150}));
}

}  // namespace
