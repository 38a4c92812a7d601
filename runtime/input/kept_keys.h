// runtime/input/kept_keys.h: the one table of the keys the window keeps for itself, before the
// player's bindings: full screen, the screenshot, the developer's keys and the practice keys.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "classlib/base/keys.h"
#include "runtime/runtime.h"

namespace runtime::input {

// --practice's keys: held, going back in time; the clock; marking the save point; returning to it.
inline constexpr std::uint16_t kRewindKey = VK_BACK, kClockKey = VK_F1 + 3, kSavePointKey = VK_F1 + 5,
                               kReturnKey = VK_F1 + 6;

// What a kept key does, in the loop (runtime/loop/loop.cpp).
enum class KeptAction : std::uint8_t {
    FullScreen,   // full screen and back; the form hears the key too, as it always has
    Screenshot,   // a PNG of the picture
    DevView,      // --dev: the block-map view on and off
    Reload,       // --dev: every picture read again
    Pause,        // --dev: the timers stopped and started again
    Step,         // --dev: one tick, only while paused
    Rewind,       // --practice: going back while held
    Clock,        // --practice: the clock line on and off
    SavePoint,    // --practice: the present tick marked
    Return,       // --practice: back to the marked tick
    Slower,       // --practice: the game's clock a step slower
    Faster,       // --practice: the game's clock a step faster, up to its own pace
    WatchPause,   // watching a recording: pause and go on
    WatchStep,    // watching: one tick on, while paused
    WatchSlower,  // watching: a step slower
    WatchFaster,  // watching: a step faster, up to as fast as it goes
    WatchBack,    // watching: going back while held
    WatchStart,   // watching: back to the start
    WatchEnd,     // watching: on to the end, which ends the watching
    TakeOver,     // watching: the player plays on from the tick showing
};

// When the window keeps a key: always, with --dev, with --practice, or while a recording plays
// back (--playback), when the player's keys don't reach the game anyway.
enum class KeptWhen : std::uint8_t { Always, Dev, Practice, Watching };

struct KeptKey {
    std::uint16_t vk;
    bool alt;  // kept only with Alt held
    KeptAction action;
    KeptWhen when;
    // The key a controls file may not rebind (what it does, for the warning); null for a key
    // the player keeps (Alt+Enter, the step key while not paused).
    const char* reservedAs;
    // The key may be set to toggle: the loop takes the practice keys from the merged inputs, so
    // a latched rewind key goes back until it is tapped again. The keys acting on a press alone
    // (the clock, the save point, the return) would do nothing at every second tap: they can't.
    bool toggles;
};

// Every kept key, in the order a controls file's warnings and the page's panel list them.
inline constexpr KeptKey kKeptKeys[] = {
    {VK_F11, false, KeptAction::FullScreen, KeptWhen::Always, "full-screen key", false},
    {VK_RETURN, true, KeptAction::FullScreen, KeptWhen::Always, nullptr, false},
    {VK_F12, false, KeptAction::Screenshot, KeptWhen::Always, "screenshot key", false},
    {VK_SPACE, false, KeptAction::WatchPause, KeptWhen::Watching, nullptr, false},
    {VK_RIGHT, false, KeptAction::WatchStep, KeptWhen::Watching, nullptr, false},
    {VK_DOWN, false, KeptAction::WatchSlower, KeptWhen::Watching, nullptr, false},
    {VK_UP, false, KeptAction::WatchFaster, KeptWhen::Watching, nullptr, false},
    {VK_LEFT, false, KeptAction::WatchBack, KeptWhen::Watching, nullptr, false},
    {VK_HOME, false, KeptAction::WatchStart, KeptWhen::Watching, nullptr, false},
    {VK_END, false, KeptAction::WatchEnd, KeptWhen::Watching, nullptr, false},
    {VK_RETURN, false, KeptAction::TakeOver, KeptWhen::Watching, nullptr, false},
    {VK_F1 + 2, false, KeptAction::DevView, KeptWhen::Dev, "block-map key under --dev", false},
    {VK_F1 + 4, false, KeptAction::Reload, KeptWhen::Dev, "reload key under --dev", false},
    {VK_PAUSE, false, KeptAction::Pause, KeptWhen::Dev, "pause key under --dev", false},
    {VK_OEM_PERIOD, false, KeptAction::Step, KeptWhen::Dev, nullptr, false},
    {kRewindKey, false, KeptAction::Rewind, KeptWhen::Practice, "rewind key under --practice", true},
    {kClockKey, false, KeptAction::Clock, KeptWhen::Practice, "clock key under --practice", false},
    {kSavePointKey, false, KeptAction::SavePoint, KeptWhen::Practice, "save-point key under --practice", false},
    {kReturnKey, false, KeptAction::Return, KeptWhen::Practice, "return key under --practice", false},
    {VK_F1 + 7, false, KeptAction::Slower, KeptWhen::Practice, "slower key under --practice", false},
    {VK_F1 + 8, false, KeptAction::Faster, KeptWhen::Practice, "faster key under --practice", false},
};

// The kept key `vk` (with Alt held or not) stands for with --dev (`dev`), --practice
// (`practice`) and while a recording plays back (`watching`), or null. Called by the loop for
// each keyboard key.
const KeptKey* FindKeptKey(std::uint16_t vk, bool alt, bool dev, bool practice, bool watching = false);

}  // namespace runtime::input
