// platform/sdl/web_display.cpp: the web page's display: the window is the page's canvas, its surface
// copied into the canvas as it is, and errors appear as a message on the page.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "platform/platform.h"
#include "platform/sdl/display.h"

namespace platform::sdl {
namespace {

// The page defines Module.showError to put the message in front of the player; without it
// (the program loaded by something other than our page) the browser's console has it.
// The body is JavaScript: not for clang-format.
// clang-format off
EM_JS(void, ShowOnPage, (const char* title, const char* message), {
    const t = UTF8ToString(title);
    const m = UTF8ToString(message);
    if (typeof Module.showError === 'function') Module.showError(t, m);
    else console.error(t + ': ' + m);
});
// The page's hook for a recording watched or no longer, when it has one.
EM_JS(void, TellPageWatching, (int watching), {
    if (typeof Module.watching === 'function') Module.watching(watching !== 0);
});
// The page's hook for the window being open, when it has one.
EM_JS(void, TellPageWindowOpened, (), {
    if (typeof Module.windowOpened === 'function') Module.windowOpened();
});
// Gives the program its next turn (game_turn) once input reaches the page or `ms` milliseconds
// pass (never by time when negative). The turn comes one task after the input's event, once
// SDL's own handlers have queued it. The page's other ways into the program (its touch buttons,
// its controls panel) start with such an event too; anything else that must wake the program at
// once dispatches "game-wake" on window.
EM_JS(void, TurnAtInputOr, (int ms), {
    const types = ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointercancel', 'pointermove', 'touchstart',
                   'touchend', 'touchcancel', 'click', 'change', 'focus', 'blur', 'resize', 'visibilitychange',
                   'fullscreenchange', 'gamepadconnected', 'gamepaddisconnected', 'game-wake'];
    let timer = ms >= 0 ? setTimeout(done, ms) : 0;
    function done() {
        clearTimeout(timer);
        for (const type of types) removeEventListener(type, wake, true);
        _game_turn();
    }
    function wake() {
        clearTimeout(timer);
        timer = setTimeout(done, 0);
    }
    for (const type of types) addEventListener(type, wake, true);
});
// clang-format on

// A pad is read by polling (browsers send no event for its buttons): with one plugged in the
// program looks at least this often, a frame at 60 Hz.
constexpr int kPadPollMs = 16;

// The window's turns, between the browser's own tasks: each turn is one task, and in between the
// page waits as the desktop waits in SDL, for input or the time the loop asked for.
std::unique_ptr<Turns> g_turns;
bool g_opened = false;

void AwaitTurn(std::uint64_t wakeAt) {
    int ms = -1;
    if (wakeAt != UINT64_MAX) {
        const std::uint64_t now = SDL_GetTicks64();
        ms = wakeAt <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(wakeAt - now, 1000));
    }
    if (SDL_NumJoysticks() > 0 && (ms < 0 || ms > kPadPollMs)) ms = kPadPollMs;
    TurnAtInputOr(ms);
}

}  // namespace

void WindowOpened() { TellPageWindowOpened(); }

void SetWindowIcon(SDL_Window*, const IconResource&) {}

void ShowWatching(bool watching) { TellPageWatching(watching ? 1 : 0); }

void Drive(std::unique_ptr<Turns> turns) {
    g_turns = std::move(turns);
    g_opened = false;
    TurnAtInputOr(0);
}

}  // namespace platform::sdl

// The page's call for the window's next turn (TurnAtInputOr); the first opens the window. A fault
// that leaves the loop ends it as on the desktop, where the program's start then shows it with
// the window gone.
extern "C" EMSCRIPTEN_KEEPALIVE void game_turn() {
    using platform::sdl::g_turns;
    if (!g_turns) return;
    std::optional<std::uint64_t> next;
    std::exception_ptr failure;
    try {
        if (platform::sdl::g_opened) {
            next = g_turns->Turn(nullptr);
        } else {
            platform::sdl::g_opened = true;
            next = g_turns->Open();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (next && !failure) {
        platform::sdl::AwaitTurn(*next);
        return;
    }
    g_turns.reset();
    SDL_Quit();
    if (failure) classlib::Application->RunHandler([&] { std::rethrow_exception(failure); });
}

namespace platform::sdl {

void NoDisplay(const TForm& form, const std::string& why) {
    const std::string message = "Cannot open the game window: " + why;
    std::fprintf(stderr, "%s\n", message.c_str());
    ShowOnPage(form.Caption.c_str(), message.c_str());
    std::exit(1);
}

namespace {

// The window's surface goes into a 2D canvas as it is: no WebGL needed, no filtering, and the
// page can read the very pixels back. The canvas holds the picture at 1:1 on every screen and
// the page scales it: SDL's high-density canvas would be larger than the surface it is given,
// which would fill only its corner.
bool InitVideo() {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

void PrepareDisplay() { InitVideo(); }

void OpenDisplay(const TForm& form) {
    if (!InitVideo()) NoDisplay(form, SDL_GetError());
}

void ShowError(const std::string& title, const std::string& message, SDL_Window*) {
    ShowOnPage(title.c_str(), message.c_str());
}

}  // namespace platform::sdl
