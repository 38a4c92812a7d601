// platform/sdl/web_input.cpp: what the page's touch buttons, controls panel and layout call in the program.
#include <emscripten.h>

#include <cstdint>

#include <string>

#include "classlib/forms/picture_cache.h"
#include "platform/sdl/sdl_input.h"
#include "runtime/launch/launch.h"
#include "runtime/session/session.h"

// Decodes the bitmap at `path` (relative to the program's data folder, the file system's root)
// ahead of the program's start: the page's loader calls it for each of the program's bitmaps, one
// a task, between the runtime's start and the program's.
extern "C" EMSCRIPTEN_KEEPALIVE void game_decode_ahead(const char* path) {
    if (path != nullptr) classlib::forms::DecodeBeforeStart(path);
}

// A touch button for the key `vk` went down (1) or came up (0).
extern "C" EMSCRIPTEN_KEEPALIVE void game_touch_button(int vk, int down) {
    if (vk > 0 && vk <= 0xFFFF) platform::sdl::PushTouchButton(static_cast<std::uint16_t>(vk), down != 0);
}

// The panel wrote the player's controls file: read it again before the next key.
extern "C" EMSCRIPTEN_KEEPALIVE void game_controls_changed() { platform::sdl::PushControlsChanged(); }

// The canvas may have lost its picture (resized, full screen, the tab shown again): paint it whole.
extern "C" EMSCRIPTEN_KEEPALIVE void game_repaint() { platform::sdl::PushExposed(); }

// Why the script at `path` (in the program's file system) can't be watched, or "" when it can:
// the page asks before it starts the program again to watch a recording the player opened.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_refusal_to_watch(const char* path) {
    static std::string refusal;
    const runtime::launch::ProgramInfo* program = runtime::launch::Running();
    refusal = runtime::session::RefusalToWatch(path, program != nullptr ? program->name : "");
    return refusal.c_str();
}
