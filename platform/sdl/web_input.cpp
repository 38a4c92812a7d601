// platform/sdl/web_input.cpp: what the page's touch buttons, controls panel and layout call in the program.
#include <emscripten.h>

#include <cstdint>

#include "platform/sdl/sdl_input.h"

// A touch button for the key `vk` went down (1) or came up (0).
extern "C" EMSCRIPTEN_KEEPALIVE void game_touch_button(int vk, int down) {
    if (vk > 0 && vk <= 0xFFFF) platform::sdl::PushTouchButton(static_cast<std::uint16_t>(vk), down != 0);
}

// The panel wrote the player's controls file: read it again before the next key.
extern "C" EMSCRIPTEN_KEEPALIVE void game_controls_changed() { platform::sdl::PushControlsChanged(); }

// The canvas may have lost its picture (resized, full screen, the tab shown again): paint it whole.
extern "C" EMSCRIPTEN_KEEPALIVE void game_repaint() { platform::sdl::PushExposed(); }
