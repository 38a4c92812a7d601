// gui/sdl/sdl_backend.cpp: the window backend's message loop, which turns SDL events and timer
// deadlines into form events, and SDL's message box for errors. The window is sdl_window.cpp.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "gui/backend.h"
#include "gui/compositor.h"
#include "gui/forms.h"
#include "gui/keys.h"
#include "gui/sdl/sdl_keys.h"
#include "gui/sdl/sdl_window.h"
#include "gui/timer_clock.h"

namespace gui::backend {
namespace {

SDL_Window* g_window = nullptr;  // the open window, parent of error boxes

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

TShiftState ShiftFromSdl(Uint16 mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}

}  // namespace

void RunMessageLoop(TApplication& app) {
    TForm* form = app.MainForm();
    if (form == nullptr) return;
    // Without a display SDL would quietly fall back to an off-screen driver: refuse instead.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if ((requested == nullptr || *requested == '\0') && !DisplayNamed())
        sdl::NoDisplay("no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) sdl::NoDisplay(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (requested == nullptr || std::strcmp(requested, driver) != 0))
        sdl::NoDisplay(std::string("only the '") + driver + "' video driver is available");

    {
        sdl::Window window(*form);
        g_window = window.Handle();
        window.Paint(true);

        std::map<TTimer*, TickSchedule> schedules;
        bool running = true;
        while (running) {
            // Watch the timers that are enabled now; forget those that are not.
            const std::uint64_t now = SDL_GetTicks64();
            const auto timers = app.ActiveTimers();
            for (auto it = schedules.begin(); it != schedules.end();)
                it = std::find(timers.begin(), timers.end(), it->first) == timers.end() ? schedules.erase(it)
                                                                                          : std::next(it);
            for (TTimer* t : timers) schedules.try_emplace(t, t->Interval, now);

            // Sleep until the next event or the next deadline, whichever comes first.
            SDL_Event e;
            bool got = false;
            if (schedules.empty()) {
                got = SDL_WaitEvent(&e) == 1;
            } else {
                std::uint64_t next = UINT64_MAX;
                for (auto& [t, s] : schedules) next = std::min(next, s.Deadline());
                const std::uint64_t wait = next > now ? next - now : 0;
                got = wait == 0 ? SDL_PollEvent(&e) == 1
                                : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(wait, 1000))) == 1;
            }
            bool force = false;
            while (got) {
                switch (e.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                        else force = true;  // exposed, resized, restored: paint again
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        const bool down = e.type == SDL_KEYDOWN;
                        const SDL_Keycode sym = e.key.keysym.sym;
                        if (down && e.key.repeat == 0 &&
                            (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                            window.ToggleFullscreen();
                        if (const std::uint16_t vk = sdl::VirtualKey(sym); vk != 0) {
                            const TShiftState shift = ShiftFromSdl(e.key.keysym.mod);
                            if (down) app.DispatchKeyDown(vk, shift);
                            else app.DispatchKeyUp(vk, shift);
                        }
                        break;
                    }
                    default: break;
                }
                if (!running) break;
                got = SDL_PollEvent(&e) == 1;
            }
            if (!running) break;

            // At most one tick per timer, however late we are.
            const std::uint64_t after = SDL_GetTicks64();
            for (auto& [t, s] : schedules) {
                if (!s.Due(after)) continue;
                s.Fired(after);
                app.DispatchTimer(*t);
            }
            window.Paint(force);
        }
        g_window = nullptr;
    }
    SDL_Quit();
}

void ShowErrorBox(const std::string& title, const std::string& message) {
    // The console already has it; the box is for a player at a desktop.
    if (!DisplayNamed()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), g_window);
}

}  // namespace gui::backend
