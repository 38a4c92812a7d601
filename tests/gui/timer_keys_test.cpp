// tests/gui/timer_keys_test.cpp: timer ticks on a fake clock, and the key-code table.
#include <gtest/gtest.h>

#include "gui/keys.h"
#include "gui/sdl/sdl_keys.h"
#include "gui/timer_clock.h"

namespace {

// Runs a loop that wakes at the given moments and records when ticks are delivered.
std::vector<std::uint64_t> Deliveries(const std::vector<std::uint64_t>& wakeups) {
    // The interval of 100 is counted from moment 0, so the first tick falls due at 100 and a wake
    // at 50 gets nothing.
    gui::TickSchedule s(100, 0);
    std::vector<std::uint64_t> out;
    for (auto now : wakeups)
        if (s.Due(now)) {
            // Fired takes the real wake time, not the deadline, because the next deadline depends
            // on how late the loop was: after a wake at 130 it is 200, after one at 450 it is 550.
            s.Fired(now);
            out.push_back(now);
        }
    return out;
}

// A wake exactly on the deadline counts as due, so 100, 200, 300 and 400 deliver, while 150 and
// 399 come too early.
TEST(TickSchedule, OnTimeTicksKeepTheirRhythm) {
    EXPECT_EQ(Deliveries({50, 100, 150, 200, 300, 399, 400}), (std::vector<std::uint64_t>{100, 200, 300, 400}));
}

// By 450 the deadlines 100, 200, 300 and 400 have all passed, yet one tick is delivered. The wake
// at 549 gets none, so the rhythm restarts from 450 instead of returning to multiples of 100,
// where 500 would already have been due.
TEST(TickSchedule, ALateLoopGetsOneTickAndNoneMadeUp) {
    // Busy from 90 to 450: one tick then, the next a full interval later.
    EXPECT_EQ(Deliveries({90, 450, 451, 549, 550, 650}), (std::vector<std::uint64_t>{450, 550, 650}));
}

// A tick late by less than one interval keeps the old grid: the deadline 100 is served at 130, and
// the next stays at 200 instead of moving to 230. The wake at 260 is then early for 300.
TEST(TickSchedule, SlightlyLateTickDoesNotDriftTheRhythm) {
    EXPECT_EQ(Deliveries({130, 200, 260, 300}), (std::vector<std::uint64_t>{130, 200, 300}));
}

TEST(KeyCodes, SdlKeysMapToVirtualKeys) {
    const std::vector<std::pair<SDL_Keycode, int>> table = {
        {SDLK_a, 'A'},         {SDLK_d, 'D'},           {SDLK_e, 'E'},         {SDLK_f, 'F'},
        {SDLK_q, 'Q'},         {SDLK_s, 'S'},           {SDLK_w, 'W'},         {SDLK_z, 'Z'},
        {SDLK_0, '0'},         {SDLK_9, '9'},           {SDLK_SPACE, 32},      {SDLK_RETURN, 13},
        {SDLK_ESCAPE, 27},     {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},
        {SDLK_RALT, 18},       {SDLK_LEFT, 37},         {SDLK_UP, 38},         {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},       {SDLK_F1, 0x70},         {SDLK_F11, 0x7A},      {SDLK_F12, 0x7B},
        {SDLK_KP_0, 0x60},     {SDLK_KP_9, 0x69},       {SDLK_TAB, 9},         {SDLK_BACKSPACE, 8},
        {SDLK_UNKNOWN, 0},
    };
    for (auto [sym, vk] : table) EXPECT_EQ(gui::sdl::VirtualKey(sym), vk) << SDL_GetKeyName(sym);
}

}  // namespace
