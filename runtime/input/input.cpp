// runtime/input/input.cpp: merging every device's inputs into the form's key events, with repeats.
#include "runtime/input/input.h"

#include <algorithm>
#include <cstdint>
#include "runtime/runtime.h"

namespace runtime::input {

int AxisButtons::Update(int value) {
    if (value >= kPressAt) state_ = 1;
    else if (value <= -kPressAt) state_ = -1;
    else if (state_ == 1 && value < kReleaseAt) state_ = 0;
    else if (state_ == -1 && value > -kReleaseAt) state_ = 0;
    return state_;
}

std::uint16_t InputMerger::Target(const InputSource& source) const {
    switch (source.kind) {
        case InputSource::Key: return controls_.ForKey(source.code);
        case InputSource::Pad: return controls_.ForPad(static_cast<PadControl>(source.code));
        case InputSource::Touch: return source.code;
    }
    return 0;
}

bool InputMerger::IsHeld(std::uint16_t vk) const {
    return IsLatched(vk) || std::any_of(held_.begin(), held_.end(), [vk](const Held& h) { return h.vk == vk; });
}

bool InputMerger::IsLatched(std::uint16_t vk) const {
    return std::any_of(latched_.begin(), latched_.end(), [vk](const Held& h) { return h.vk == vk; });
}

bool InputMerger::HeldByKeyboard(std::uint16_t vk) const {
    return std::any_of(held_.begin(), held_.end(),
                       [vk](const Held& h) { return h.vk == vk && h.source.kind == InputSource::Key; });
}

void InputMerger::Press(const InputSource& source, std::uint64_t nowMs, std::vector<KeyEvent>& out) {
    if (std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.source == source; })) return;
    const std::uint16_t vk = Target(source);
    if (vk == 0) return;  // bound to nothing
    // A latched key is let go by the next press even when the bindings no longer toggle it.
    if (IsLatched(vk) || controls_.Toggles(vk)) return Latch(source, vk, nowMs, out);
    const bool first = !IsHeld(vk);
    held_.push_back({source, vk});
    if (!first) return;  // a second input on a held key adds nothing
    out.push_back({vk, true, false});
    last_ = vk;
    next_repeat_ = nowMs + kFirstRepeatMs;
}

// A press on a toggled key: latches it, or lets it go when latched. The input itself is not
// kept as held, so its release and the keyboard's repeats for it find nothing.
void InputMerger::Latch(const InputSource& source, std::uint16_t vk, std::uint64_t nowMs, std::vector<KeyEvent>& out) {
    for (std::size_t i = 0; i < latched_.size(); ++i)
        if (latched_[i].vk == vk) return Unlatch(i, out);
    const bool first = !IsHeld(vk);
    latched_.push_back({source, vk});
    if (!first) return;
    out.push_back({vk, true, false});
    last_ = vk;
    next_repeat_ = nowMs + kFirstRepeatMs;
}

void InputMerger::Up(std::size_t index, std::vector<KeyEvent>& out) {
    const std::uint16_t vk = held_[index].vk;
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    Gone(vk, out);
}

void InputMerger::Unlatch(std::size_t index, std::vector<KeyEvent>& out) {
    const std::uint16_t vk = latched_[index].vk;
    latched_.erase(latched_.begin() + static_cast<std::ptrdiff_t>(index));
    Gone(vk, out);
}

// `vk` lost one of its holders: it comes up unless another input still holds it.
void InputMerger::Gone(std::uint16_t vk, std::vector<KeyEvent>& out) {
    if (IsHeld(vk)) return;
    if (vk == last_) last_ = 0;
    out.push_back({vk, false, false});
}

void InputMerger::Release(const InputSource& source, std::vector<KeyEvent>& out) {
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (held_[i].source == source) return Up(i, out);
}

void InputMerger::KeyRepeat(std::uint16_t key, std::vector<KeyEvent>& out) {
    for (const Held& h : held_)
        if (h.source == InputSource{InputSource::Key, 0, key}) {
            // A latched key repeats at our pace only, the keyboard's being cut off at its release.
            if (h.vk == last_ && !IsLatched(h.vk)) out.push_back({h.vk, true, true});
            return;
        }
}

void InputMerger::ReleaseDevice(InputSource::Kind kind, int device, std::vector<KeyEvent>& out) {
    const auto of = [&](const Held& h) { return h.source.kind == kind && (device == -1 || h.source.device == device); };
    for (std::size_t i = held_.size(); i-- > 0;)
        if (of(held_[i])) Up(i, out);
    for (std::size_t i = latched_.size(); i-- > 0;)
        if (of(latched_[i])) Unlatch(i, out);
}

void InputMerger::ReleaseAll(std::vector<KeyEvent>& out) {
    while (!held_.empty()) Up(held_.size() - 1, out);
    while (!latched_.empty()) Unlatch(latched_.size() - 1, out);
}

std::uint64_t InputMerger::NextDue() const {
    // A key the keyboard holds repeats at the keyboard's own pace, not at ours as well.
    if (last_ == 0 || (HeldByKeyboard(last_) && !IsLatched(last_))) return UINT64_MAX;
    return next_repeat_;
}

void InputMerger::Due(std::uint64_t nowMs, std::vector<KeyEvent>& out) {
    const std::uint64_t due = NextDue();
    if (due == UINT64_MAX || nowMs < due) return;
    out.push_back({last_, true, true});
    // A little late keeps the rhythm; a whole period late (a slow frame) starts it again from
    // now, rather than catching up with a burst.
    next_repeat_ = nowMs - due < kRepeatEveryMs ? due + kRepeatEveryMs : nowMs + kRepeatEveryMs;
}

}  // namespace runtime::input
