// platform/sdl/sdl_input.cpp: game controllers and touch buttons turned into the loop's events.
#include "platform/sdl/sdl_input.h"

#include "platform/platform.h"
#include <cstdio>

namespace platform::sdl {
namespace {

// The event type of the page's touch buttons and controls panel, registered once.
Uint32 PageEventType() {
    // The static makes registration happen once, on the first call; every later call returns the
    // same number, so pushed and handled events compare equal.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Both page messages share one event type, and the event's user code tells them apart.
enum PageEvent : Sint32 { kTouchButton = 1, kControlsChanged = 2 };

void PushPageEvent(Sint32 code, std::uintptr_t vk, std::uintptr_t down) {
    const Uint32 type = PageEventType();
    // SDL returns all ones when it has no event numbers left; the page's messages are then
    // dropped.
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = type;
    e.user.code = code;
    // The numbers travel in the pointer fields themselves. Nothing is allocated, so an event that
    // is never read leaks nothing; Handle casts them back and must not dereference them.
    e.user.data1 = reinterpret_cast<void*>(vk);
    e.user.data2 = reinterpret_cast<void*>(down);
    SDL_PushEvent(&e);
}

// The pad controls of SDL's buttons, in SDL's order.
constexpr PadControl kButtons[] = {
    PadControl::A,
    PadControl::B,
    PadControl::X,
    PadControl::Y,
    PadControl::Back,
    PadControl::Guide,
    PadControl::Start,
    PadControl::LeftStick,
    PadControl::RightStick,
    PadControl::LeftShoulder,
    PadControl::RightShoulder,
    PadControl::DpadUp,
    PadControl::DpadDown,
    PadControl::DpadLeft,
    PadControl::DpadRight,
};

// Each axis's negative and positive direction; the triggers have only the positive one.
struct AxisControls {
    PadControl negative, positive;
    bool hasNegative;
};
// Indexed by SDL's axis number, so the order must stay SDL's. Vertical stick values grow
// downwards, which makes up the negative direction.
constexpr AxisControls kAxes[SDL_CONTROLLER_AXIS_MAX] = {
    {PadControl::LeftStickLeft, PadControl::LeftStickRight, true},
    {PadControl::LeftStickUp, PadControl::LeftStickDown, true},
    {PadControl::RightStickLeft, PadControl::RightStickRight, true},
    {PadControl::RightStickUp, PadControl::RightStickDown, true},
    {PadControl::LeftTrigger, PadControl::LeftTrigger, false},
    {PadControl::RightTrigger, PadControl::RightTrigger, false},
};

// The pad's id is part of the source, so the same button on two pads gives two different sources,
// and a release carries the same source as its press.
InputSource PadSource(SDL_JoystickID pad, PadControl control) {
    return {InputSource::Pad, static_cast<int>(pad), static_cast<std::uint16_t>(control)};
}

InputEvent ButtonEvent(const InputSource& source, bool down, TShiftState shift) {
    InputEvent e{InputEvent::Button};
    e.source = source;
    e.down = down;
    e.shift = shift;
    return e;
}

}  // namespace

void PushTouchButton(std::uint16_t vk, bool down) { PushPageEvent(kTouchButton, vk, down ? 1 : 0); }
void PushControlsChanged() { PushPageEvent(kControlsChanged, 0, 0); }

// Posts a made-up expose event: the message loop answers it by painting even when the scene has
// not changed.
void PushExposed() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
}

InputDevices::InputDevices() { PageEventType(); }

// A failure leaves started_ false, so another call tries again and the destructor does not quit a
// subsystem that never started.
void InputDevices::Start() {
    if (started_) return;
    // Without a controller subsystem (a build without joysticks) the keyboard and touch go on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) started_ = true;
    else std::fprintf(stderr, "Gamepads are not available: %s\n", SDL_GetError());
}

// The controllers must be closed while their subsystem is still running, hence this order.
InputDevices::~InputDevices() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the event was a pad's or the page's, even when it added nothing to `out`.
bool InputDevices::Handle(const SDL_Event& e, TShiftState shift, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Opened once: SDL also announces the pads already there when the subsystem starts.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (controller == nullptr) return true;
            // Here `which` is a device index, but in the removed, button and axis events it is the
            // instance id, so the map is keyed by the id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts the opens of a device: closing the duplicate gives back only that count,
            // and the stored controller stays usable.
            if (pads_.count(id) != 0) SDL_GameControllerClose(controller);
            else pads_[id].controller = controller;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = pads_.find(e.cdevice.which);
            // Sent even for a pad that is not in the map. Control 0 stands for no particular
            // button, as the whole pad went.
            InputEvent gone{InputEvent::DeviceGone};
            gone.source = {InputSource::Pad, static_cast<int>(e.cdevice.which), 0};
            gone.shift = shift;
            out.push_back(gone);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second.controller);
                pads_.erase(it);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // The table covers buttons 0 to 14; higher numbers are swallowed without an event.
            if (e.cbutton.button >= std::size(kButtons)) return true;
            const InputSource source = PadSource(e.cbutton.which, kButtons[e.cbutton.button]);
            out.push_back(ButtonEvent(source, e.type == SDL_CONTROLLERBUTTONDOWN, shift));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: Axis(e.caxis.which, e.caxis.axis, e.caxis.value, shift, out); return true;
        default: break;
    }
    if (e.type == PageEventType() && e.user.code == kTouchButton) {
        const auto vk = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(e.user.data1));
        out.push_back(ButtonEvent({InputSource::Touch, 0, vk}, e.user.data2 != nullptr, shift));
        return true;
    }
    if (e.type == PageEventType() && e.user.code == kControlsChanged) {
        out.push_back({InputEvent::ControlsChanged});
        return true;
    }
    return false;
}

// Turns an axis's position into button presses and releases. A stick thrown from left to right in
// one motion goes from a negative to a positive state: LeftStickLeft is released, then
// LeftStickRight pressed.
void InputDevices::Axis(int pad, int axis, int value, TShiftState shift, std::vector<InputEvent>& out) {
    const auto it = pads_.find(pad);
    // Motion from a pad that was never opened or is already removed is ignored, and the range
    // check guards both axis tables.
    if (it == pads_.end() || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    const AxisControls& controls = kAxes[axis];
    AxisButtons& buttons = it->second.axes[axis];
    // Read before Update, which moves the state on.
    const int before = buttons.State();
    const int after = buttons.Update(controls.hasNegative ? value : std::max(value, 0));
    if (before == after) return;
    const auto direction = [&](int state) { return state < 0 ? controls.negative : controls.positive; };
    if (before != 0) out.push_back(ButtonEvent(PadSource(pad, direction(before)), false, shift));
    if (after != 0) out.push_back(ButtonEvent(PadSource(pad, direction(after)), true, shift));
}

}  // namespace platform::sdl
