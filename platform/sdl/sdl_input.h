// platform/sdl/sdl_input.h: SDL's game-controller and touch-button events, and the page's controls
// panel, as the loop's events (runtime/loop/loop.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "runtime/input/input.h"
#include "runtime/loop/loop.h"

namespace platform::sdl {

// Called by the page's touch buttons (through web_input.cpp), from the browser's event
// handlers: queues a press or release of the button standing for `vk` for the window's loop.
void PushTouchButton(std::uint16_t vk, bool down);
// Queues a re-read of the player's controls file, after the page's controls panel wrote it.
void PushControlsChanged();
// Queues a paint of the whole picture, as after the window was exposed: the page asks for one
// when the canvas may have lost what it showed (a resize, full screen, the tab shown again).
void PushExposed();

// The devices of one window: opens game controllers as they are plugged in (none at start is
// the normal case) and closes them when pulled out, and turns their buttons and sticks into the
// loop's button events. The backend hands it every event; it takes the device events and leaves
// the rest.
class InputDevices {
public:
    InputDevices();
    ~InputDevices();
    // Starts SDL's game controllers; the pads already plugged in then come as added. Called by
    // the loop once the first picture is up, so that probing the devices doesn't delay it.
    void Start();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Pads, stick directions, touch buttons, a re-read of the controls: true when `e` was one
    // of these; the loop's events it made, with the modifiers `shift` held now, are appended to
    // `out`.
    bool Handle(const SDL_Event& e, TShiftState shift, std::vector<InputEvent>& out);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        AxisButtons axes[SDL_CONTROLLER_AXIS_MAX];
    };
    void Axis(int pad, int axis, int value, TShiftState shift, std::vector<InputEvent>& out);

    std::map<SDL_JoystickID, Pad> pads_;
    bool started_ = false;
};

}  // namespace platform::sdl
