// runtime/input/bindings.h: which key each keyboard key and gamepad control gives the form, and the
// player's controls file that changes it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/base/keys.h"
#include "runtime/input/kept_keys.h"
#include "runtime/runtime.h"

namespace runtime::input {

// The controls of a gamepad, in the order of SDL's game-controller buttons, then each stick's
// four directions and the two triggers, which the loop turns into held buttons.
enum class PadControl : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStickLeft,
    LeftStickRight,
    LeftStickUp,
    LeftStickDown,
    RightStickLeft,
    RightStickRight,
    RightStickUp,
    RightStickDown,
    LeftTrigger,
    RightTrigger,
    Count
};
inline constexpr std::size_t kPadControlCount = static_cast<std::size_t>(PadControl::Count);

// A pad control's name in the controls file ("a", "dpright", "leftx+", ...), and back.
std::string_view PadControlName(PadControl control);
std::optional<PadControl> PadControlFromName(std::string_view name);

// A key's name in the controls file ("A", "7", "Left", "Space", "F5", "Numpad4", ...), and back,
// by the virtual-key code it gives. Names are read without regard to case.
std::string KeyName(std::uint16_t vk);
std::optional<std::uint16_t> KeyFromName(std::string_view name);

// The most of a controls file that is read: a real one is a few hundred bytes.
inline constexpr long kMaxControlsBytes = 64 * 1024;
// The most warnings one controls file gives; the lines after them are only counted.
inline constexpr std::size_t kMaxControlsWarnings = 10;

// A keyboard key the window takes for itself before the bindings are asked, which a controls
// file can't bind: `use` says what the key does, for the warning. `toggles` says whether the
// key may still be set to toggle: --practice's keys are taken from the merged inputs too, so a
// toggled one works from a pad, a touch button or a bound key.
struct ReservedKey {
    std::uint16_t vk;
    const char* use;
    bool toggles = false;
};

// The keys the window keeps that a controls file may not rebind, from the one table of them
// (runtime/input/kept_keys.h): with --dev (`dev`) and --practice (`practice`) theirs too.
// Called by the start-up and the loop before they read a controls file.
std::vector<ReservedKey> WindowKeys(bool dev, bool practice = false);

// What reaches the form for each input. Keyboard keys give their own code unless bound; pad
// controls give nothing unless bound, and the default layout binds the game's keys.
class Bindings {
public:
    // The default layout: d-pad and left stick left/right walk (A/D), shoulders climb (Q/E),
    // the bottom face button knifes (F), the left and right face buttons face left/right (S/W).
    // With `practice` (--practice) the pad's back button also goes back in time (Backspace).
    Bindings() : Bindings(false) {}
    explicit Bindings(bool practice);

    // The key the form gets for a keyboard key; 0 for a key bound to nothing.
    std::uint16_t ForKey(std::uint16_t vk) const;
    // The key the form gets for a pad control; 0 for none.
    std::uint16_t ForPad(PadControl control) const;

    // Bind an input to `vk`, or to nothing with 0.
    void BindKey(std::uint16_t key, std::uint16_t vk);
    void BindPad(PadControl control, std::uint16_t vk);

    // Whether the form's key `vk` toggles: one press of any input giving it holds it, the next
    // lets it go. Asked by the merger at each press; set by the controls file's "toggle KEY".
    bool Toggles(std::uint16_t vk) const;
    void SetToggle(std::uint16_t vk, bool on);

    // Reads a controls file's text into this layout: each line "key NAME = KEY" or
    // "pad NAME = KEY" (KEY "none" unbinds), or "toggle KEY" (the form's key KEY toggles), '#'
    // starts a comment, a byte-order mark before the first line is ignored. A line that can't be
    // read, or that binds or toggles one of the `reserved` keys (toggles only where they may), is
    // skipped, and a message naming `fileName` and its line number is added to `warnings`: the
    // first kMaxControlsWarnings of them, then one line "… and N more".
    void Read(std::string_view text, const std::string& fileName, std::vector<std::string>& warnings,
              const std::vector<ReservedKey>& reserved = {});

private:
    std::map<std::uint16_t, std::uint16_t> keys_;  // rebound keyboard keys only
    std::array<std::uint16_t, kPadControlCount> pads_{};
    std::vector<std::uint16_t> toggles_;  // the form's keys that toggle, a few at most
};

// Loads the bindings for a start from the controls file: `file` when given (--controls), where a
// file that can't be read is an error returned in `error`; else the default file if there is
// one, where it is a warning and the default layout is used. The file's lines apply over the
// default layout, with `practice` --practice's. Only a regular file of at most kMaxControlsBytes
// is read, opened without waiting (a named pipe never holds the start); the message says why a
// file is refused. Bad lines, and lines binding a `reserved` key, go to `warnings`. Called by the start-up before it changes into the data folder, and by the SDL
// backend when the page's controls panel rewrote the file.
Bindings LoadBindings(const std::string& file, const std::filesystem::path& defaultFile, std::vector<std::string>& warnings,
                      std::string& error, const std::vector<ReservedKey>& reserved = {}, bool practice = false);

}  // namespace runtime::input
