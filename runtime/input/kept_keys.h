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
    FullScreen,  // full screen and back; the form hears the key too, as it always has
    Screenshot,  // a PNG of the picture
    DevView,     // --dev: the block-map view on and off
    Reload,      // --dev: every picture read again
    Pause,       // --dev: the timers stopped and started again
    Step,        // --dev: one tick, only while paused
    Rewind,      // --practice: going back while held
    Clock,       // --practice: the clock line on and off
    SavePoint,   // --practice: the present tick marked
    Return,      // --practice: back to the marked tick
};

// When the window keeps a key.
enum class KeptWhen : std::uint8_t { Always, Dev, Practice };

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
    {VK_F1 + 2, false, KeptAction::DevView, KeptWhen::Dev, "block-map key under --dev", false},
    {VK_F1 + 4, false, KeptAction::Reload, KeptWhen::Dev, "reload key under --dev", false},
    {VK_PAUSE, false, KeptAction::Pause, KeptWhen::Dev, "pause key under --dev", false},
    {VK_OEM_PERIOD, false, KeptAction::Step, KeptWhen::Dev, nullptr, false},
    {kRewindKey, false, KeptAction::Rewind, KeptWhen::Practice, "rewind key under --practice", true},
    {kClockKey, false, KeptAction::Clock, KeptWhen::Practice, "clock key under --practice", false},
    {kSavePointKey, false, KeptAction::SavePoint, KeptWhen::Practice, "save-point key under --practice", false},
    {kReturnKey, false, KeptAction::Return, KeptWhen::Practice, "return key under --practice", false},
};

// The kept key `vk` (with Alt held or not) stands for with --dev (`dev`) and --practice
// (`practice`), or null. Called by the loop for each keyboard key.
const KeptKey* FindKeptKey(std::uint16_t vk, bool alt, bool dev, bool practice);

// The kept key for `action`. Called by the loop for the practice keys that come through the
// merger (a pad button, a touch button or a bound key giving one).
const KeptKey& KeptKeyFor(KeptAction action);

}  // namespace runtime::input
