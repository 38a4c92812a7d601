// gui/sdl/sdl_backend.cpp: the window backend's message loop, which turns SDL events and timer
// deadlines into form events (or plays a script instead), and SDL's message box for errors. The
// window is sdl_window.cpp.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/backend.h"
#include "gui/compositor.h"
#include "gui/error_box.h"
#include "gui/forms.h"
#include "gui/keys.h"
#include "gui/scrollbar.h"
#include "gui/sdl/screenshot.h"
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

// The value of an environment variable for a message: quoted, bytes that do not print escaped,
// cut to a sane length.
std::string Quoted(const char* value) {
    std::string out = "'";
    const std::string raw = value;
    for (std::size_t i = 0; i < raw.size() && i < 80; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += c >= 0x20 && c < 0x7F && c != '\\' ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return out + (raw.size() > 80 ? "'..." : "'");
}

// Opens SDL's video on the displays the environment names, and only on those: otherwise SDL
// would try every driver in turn (with their own complaints on the console) and end on an
// off-screen one. Ends the program naming the displays when none of them opens.
void OpenNamedDisplays() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool has_x11 = x11 != nullptr && *x11 != '\0', has_wayland = wayland != nullptr && *wayland != '\0';
    SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x11 && has_wayland ? "x11,wayland" : has_x11 ? "x11" : "wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return;
    const std::string x11_named = has_x11 ? "the X display " + Quoted(x11) + " (DISPLAY)" : "";
    const std::string wayland_named = has_wayland ? "the Wayland display " + Quoted(wayland) + " (WAYLAND_DISPLAY)" : "";
    if (has_x11 && has_wayland)
        sdl::NoDisplay("neither " + x11_named + " nor " + wayland_named + " could be opened");
    sdl::NoDisplay((has_x11 ? x11_named : wayland_named) + " could not be opened");
}

TShiftState ShiftFromSdl(Uint16 mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}

void OpenVideo() {
    // Without a display SDL would quietly fall back to an off-screen driver: refuse instead.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested == nullptr || *requested == '\0') {
        if (!DisplayNamed()) sdl::NoDisplay("no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
        OpenNamedDisplays();
    } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        sdl::NoDisplay(SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (requested == nullptr || std::strcmp(requested, driver) != 0))
        sdl::NoDisplay(std::string("only the '") + driver + "' video driver is available");
}

// One running loop: the window, the timers' schedules and the keyboard's repeat state.
class Loop {
public:
    Loop(TApplication& app, TForm& form) : app_(app), form_(form), window_(form) {}

    void Run() {
        g_window = window_.Handle();
        window_.Paint(true);
        while (running_) {
            SDL_Event e;
            bool got = WaitForEvent(e);
            bool force = false;
            while (got && running_) {
                force |= Handle(e);
                got = SDL_PollEvent(&e) == 1;
            }
            if (!running_) break;
            FireDueTimers();
            window_.Paint(force);
        }
        g_window = nullptr;
    }

private:
    // Sleeps until the next event or the next timer deadline, whichever comes first.
    bool WaitForEvent(SDL_Event& e) {
        const std::uint64_t now = SDL_GetTicks64();
        timers_.Watch(app_.ActiveTimers(), now);
        const std::uint64_t next = timers_.NextDeadline();
        if (next == UINT64_MAX) return SDL_WaitEvent(&e) == 1;
        const std::uint64_t wait = next > now ? next - now : 0;
        if (wait == 0) return SDL_PollEvent(&e) == 1;
        // One millisecond more than the deadline needs: SDL counts whole milliseconds and may wake
        // just short of it, which would cost a second wake-up (and event pump) for every tick.
        return SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(wait + 1, 1000))) == 1;
    }

    // At most one tick per timer, however late we are. A script played back gives its key
    // events before each of its ticks.
    void FireDueTimers() {
        for (TTimer* t : timers_.TakeDue(SDL_GetTicks64())) {
            if (app_.Playback) app_.Playback->BeforeTick(app_);
            app_.DispatchTimer(*t);
        }
    }

    // Returns true when the window must be painted again whether or not the scene changed.
    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: running_ = false; return false;
            case SDL_WINDOWEVENT: return HandleWindowEvent(e.window);
            case SDL_KEYDOWN:
            case SDL_KEYUP: HandleKey(e.key); return false;
            case SDL_MOUSEBUTTONDOWN: HandleClick(e.button); return false;
            case SDL_MOUSEBUTTONUP: scroll_mouse_.Release(); return false;
            case SDL_MOUSEMOTION: HandleMotion(e.motion); return false;
            case SDL_MOUSEWHEEL: HandleWheel(e.wheel); return false;
            default: return false;
        }
    }

    bool HandleWindowEvent(const SDL_WindowEvent& w) {
        if (w.event == SDL_WINDOWEVENT_CLOSE) {
            running_ = false;
            return false;
        }
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED || w.event == SDL_WINDOWEVENT_RESIZED) window_.Resized();
        return true;  // exposed, resized, restored: paint again
    }

    void HandleKey(const SDL_KeyboardEvent& k) {
        if (!repeats_.Accept(k)) return;
        const bool down = k.type == SDL_KEYDOWN;
        const SDL_Keycode sym = k.keysym.sym;
        if (down && k.repeat == 0 && (sym == SDLK_F11 || (sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT))))
            window_.ToggleFullscreen();
        if (sym == SDLK_F12) {  // the screenshot key, never the form's
            if (down && k.repeat == 0) sdl::SaveScreenshot(form_, app_.Title);
            return;
        }
        const std::uint16_t vk = sdl::VirtualKey(k.keysym);
        // An open error box takes the keys, as the platform's modal box does.
        if (ErrorBoxes& boxes = WindowErrorBoxes(); boxes.IsOpen()) {
            if (down) boxes.KeyDown(vk);
            return;
        }
        // While a script plays back the player's keys don't reach the form; the window's own
        // keys above (full screen, screenshot) and closing it still work.
        if (app_.Playback && app_.Playback->Playing()) return;
        const TShiftState shift = ShiftFromSdl(k.keysym.mod);
        if (down) app_.DispatchKeyDown(vk, shift);
        else app_.DispatchKeyUp(vk, shift);
    }

    // Mouse clicks go to an open error box, else to the scroll bars; the form takes none.
    void HandleClick(const SDL_MouseButtonEvent& b) {
        if (b.button != SDL_BUTTON_LEFT) return;
        int x = 0, y = 0;
        const bool inside = window_.ClientPoint(b.x, b.y, x, y);
        if (!inside) return;
        if (WindowErrorBoxes().Click(x, y, form_.Width, form_.Height)) return;
        scroll_mouse_.Press(form_, x, y);
    }

    void HandleMotion(const SDL_MouseMotionEvent& m) {
        int x = 0, y = 0;
        window_.ClientPoint(m.x, m.y, x, y);  // a dragged thumb follows outside the picture too
        scroll_mouse_.Move(form_, x, y);
    }

    void HandleWheel(const SDL_MouseWheelEvent& w) {
        if (WindowErrorBoxes().IsOpen()) return;
        const int flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int dx = w.x * flip, dy = w.y * flip;
        if (SDL_GetModState() & KMOD_SHIFT) dx -= dy, dy = 0;  // Shift turns the wheel sideways
        scroll_mouse_.Wheel(form_, dx, dy);
    }

    TApplication& app_;
    TForm& form_;
    sdl::Window window_;
    ScrollBarMouse scroll_mouse_;
    TimerClock timers_;
    sdl::RepeatFilter repeats_;
    bool running_ = true;
};

}  // namespace

void RunMessageLoop(TApplication& app) {
    TForm* form = app.MainForm();
    if (form == nullptr) return;
    OpenVideo();
    {
        Loop loop(app, *form);
        loop.Run();
    }
    SDL_Quit();
}

void ShowErrorBox(const std::string& title, const std::string& message) {
    // While the loop runs, the box is drawn in the window and the loop goes on: ticks keep
    // coming while it is open. Before that (a failure while the form is created) SDL's own
    // box waits for the player.
    if (g_window != nullptr) {
        WindowErrorBoxes().Push(title, message);
        return;
    }
    // The console already has it; the box is for a player at a desktop.
    if (!DisplayNamed()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), g_window);
}

}  // namespace gui::backend
