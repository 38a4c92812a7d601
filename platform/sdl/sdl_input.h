// platform/sdl/sdl_input.h: SDL's keyboard, game-controller and touch-button events as inputs of the
// merger (runtime/input/input.h), which turns them into the form's key events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/input/input.h"
#include "platform/platform.h"

namespace platform::sdl {

// Called by the page's touch buttons (through web_input.cpp), from the browser's event
// handlers: queues a press or release of the button standing for `vk` for the window's loop.
void PushTouchButton(std::uint16_t vk, bool down);
// Queues a re-read of the player's controls file, after the page's controls panel wrote it.
void PushControlsChanged();

// The devices of one window's loop: opens game controllers as they are plugged in (none at
// start is the normal case) and closes them when pulled out, and feeds the merger. The loop
// hands it every event; it takes the device events and leaves the rest.
class InputDevices {
public:
    explicit InputDevices(InputMerger& merger);
    ~InputDevices();
    // Starts SDL's game controllers; the pads already plugged in then come as added. Called by
    // the loop once the first picture is up, so that probing the devices doesn't delay it.
    void Start();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Pads, stick directions, touch buttons, a re-read of the controls: true when `e` was one
    // of these; the key events it made are appended to `out`. A controls-changed event is
    // told by ControlsChanged instead, for the loop to read the file again.
    bool Handle(const SDL_Event& e, std::uint64_t nowMs, std::vector<KeyEvent>& out);
    bool ControlsChanged(const SDL_Event& e) const;

    // Pads and touch buttons held when the window loses the focus come up, and every latched
    // key: the keyboard's held keys come up by SDL's own reset, before.
    void FocusLost(std::vector<KeyEvent>& out);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        AxisButtons axes[SDL_CONTROLLER_AXIS_MAX];
    };
    void Axis(int pad, int axis, int value, std::uint64_t nowMs, std::vector<KeyEvent>& out);

    InputMerger& merger_;
    std::map<SDL_JoystickID, Pad> pads_;
    bool started_ = false;
};

}  // namespace platform::sdl
