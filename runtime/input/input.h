// runtime/input/input.h: every input device's presses and releases turned into the key events the form
// sees, after the player's bindings, with the original platform's repeat rule.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/input/bindings.h"
#include "runtime/runtime.h"

namespace runtime::input {

// One physical input: a keyboard key (by the code it gives unbound), a control of one pad, or
// an on-screen touch button (by the key it stands for).
struct InputSource {
    enum Kind : std::uint8_t { Key, Pad, Touch } kind = Key;
    int device = 0;          // the pad's instance id; 0 for keys and touch buttons
    std::uint16_t code = 0;  // the key's code, the PadControl, or the touch button's key

    bool operator==(const InputSource&) const = default;
};

// A key event for the form: a press (repeat false), a repeat while held, or a release.
struct KeyEvent {
    std::uint16_t vk = 0;
    bool down = false;
    bool repeat = false;

    bool operator==(const KeyEvent&) const = default;
};

// A stick axis turned into two held directions, with hysteresis: a direction is pressed past
// kPressAt and released only under kReleaseAt, so a stick resting near the edge doesn't chatter.
class AxisButtons {
public:
    static constexpr int kPressAt = 16000;
    static constexpr int kReleaseAt = 12000;
    // The new state for `value` (-32768..32767): -1 negative held, 1 positive held, 0 neither.
    int Update(int value);
    int State() const { return state_; }

private:
    int state_ = 0;
};

// Merges the inputs into key events. Several inputs bound to one key give one press (when the
// first goes down) and one release (when the last comes up). Only the key pressed last
// repeats: the keyboard's own repeats pass for it, and a held pad or touch button repeats as a
// held key does on the original platform, after 500 ms and then every 33 ms. A key the
// bindings toggle is latched by a press of any input giving it and let go by the next press,
// the inputs' releases doing nothing: the form hears it as if held all that while, and it
// repeats at the pad's pace whatever the keyboard does. Called by the window's loop for each
// device event and on each turn for the repeats that are due.
class InputMerger {
public:
    static constexpr std::uint64_t kFirstRepeatMs = 500;
    static constexpr std::uint64_t kRepeatEveryMs = 33;

    explicit InputMerger(Bindings controls = {}) : controls_(std::move(controls)) {}
    void SetBindings(Bindings controls) { controls_ = std::move(controls); }
    const Bindings& GetControls() const { return controls_; }

    // An input went down or came up at `nowMs`. Appends the key events it makes to `out`.
    void Press(const InputSource& source, std::uint64_t nowMs, std::vector<KeyEvent>& out);
    void Release(const InputSource& source, std::vector<KeyEvent>& out);
    // The keyboard's own repeat of a held key.
    void KeyRepeat(std::uint16_t key, std::vector<KeyEvent>& out);
    // Releases every input of one pad (unplugged), or every touch button or keyboard key
    // (device -1), or everything (focus lost): the keys they held come up, and so do the
    // latched keys they latched.
    void ReleaseDevice(InputSource::Kind kind, int device, std::vector<KeyEvent>& out);
    void ReleaseAll(std::vector<KeyEvent>& out);

    // The repeat due by `nowMs`, if any: at most one per call, however late.
    void Due(std::uint64_t nowMs, std::vector<KeyEvent>& out);
    // When the next repeat is due; UINT64_MAX when none is.
    std::uint64_t NextDue() const;

private:
    struct Held {
        InputSource source;
        std::uint16_t vk;
    };
    std::uint16_t Target(const InputSource& source) const;
    bool IsHeld(std::uint16_t vk) const;
    bool HeldByKeyboard(std::uint16_t vk) const;
    bool IsLatched(std::uint16_t vk) const;
    void Latch(const InputSource& source, std::uint16_t vk, std::uint64_t nowMs, std::vector<KeyEvent>& out);
    void Up(std::size_t index, std::vector<KeyEvent>& out);
    void Unlatch(std::size_t index, std::vector<KeyEvent>& out);
    void Gone(std::uint16_t vk, std::vector<KeyEvent>& out);

    Bindings controls_;
    std::vector<Held> held_;
    std::vector<Held> latched_;      // toggled keys held on, each with the input that latched it
    std::uint16_t last_ = 0;         // the key pressed last, while held
    std::uint64_t next_repeat_ = 0;  // for a pad or touch key: when it repeats next
};

}  // namespace runtime::input
