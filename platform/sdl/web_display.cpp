// platform/sdl/web_display.cpp: the web page's display: the window is the page's canvas, its surface
// copied into the canvas as it is, and errors appear as a message on the page.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/display.h"
#include "platform/platform.h"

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
// Sleeps until input reaches the page or `ms` milliseconds pass (for ever when negative). The
// wake comes one task after the input's event, once SDL's own handlers have queued it. The
// page's other ways into the program (its touch buttons, its controls panel) start with such an
// event too; anything else that must wake the program at once dispatches "game-wake" on window.
EM_ASYNC_JS(void, SleepUntilInput, (int ms), {
    await new Promise((resolve) => {
        const types = ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointercancel', 'pointermove', 'touchstart',
                       'touchend', 'touchcancel', 'click', 'change', 'focus', 'blur', 'resize', 'visibilitychange',
                       'fullscreenchange', 'gamepadconnected', 'gamepaddisconnected', 'game-wake'];
        let timer = ms >= 0 ? setTimeout(done, ms) : 0;
        function done() {
            clearTimeout(timer);
            for (const type of types) removeEventListener(type, wake, true);
            resolve();
        }
        function wake() {
            clearTimeout(timer);
            timer = setTimeout(done, 0);
        }
        for (const type of types) addEventListener(type, wake, true);
    });
});
// Gives the browser's waiting tasks a turn and comes back at once: a message to itself, which no
// timer's minimum delay holds back.
EM_ASYNC_JS(void, YieldToPage, (), {
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
});
// clang-format on

// A pad is read by polling (browsers send no event for its buttons): with one plugged in the
// program looks at least this often, a frame at 60 Hz.
constexpr int kPadPollMs = 16;

}  // namespace

void WindowOpened() { TellPageWindowOpened(); }

void ShowWatching(bool watching) { TellPageWatching(watching ? 1 : 0); }

void Breathe() { YieldToPage(); }

bool WaitEvent(SDL_Event& e, int timeoutMs) {
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        if (SDL_PollEvent(&e) == 1) return true;
        int left = -1;
        if (timeoutMs >= 0) {
            const Uint64 gone = SDL_GetTicks64() - start;
            if (gone >= static_cast<Uint64>(timeoutMs)) return false;
            left = timeoutMs - static_cast<int>(gone);
        }
        if (SDL_NumJoysticks() > 0 && (left < 0 || left > kPadPollMs)) left = kPadPollMs;
        SleepUntilInput(left);
    }
}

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
