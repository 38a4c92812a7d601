// platform/sdl/sdl_backend.cpp: the window backend's message loop, which turns SDL's events into the
// loop's (runtime/loop/loop.h), waits as long as the loop asks and presents the picture; and the
// error boxes drawn in the window. The window is sdl_window.cpp; the display check and the boxes
// shown before the window opens belong to the place it shows in (display.h).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classlib/draw/error_box.h"
#include "classlib/forms/backend.h"
#include "classlib/forms/forms.h"
#include "platform/platform.h"
#include "platform/sdl/display.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/loop/loop.h"

namespace platform::sdl {
namespace {

SDL_Window* g_window = nullptr;  // the open window, parent of error boxes

TShiftState ShiftFromSdl(Uint16 mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}

// The modifiers held now: the shift state of a pad's or touch button's key events.
TShiftState CurrentShift() { return ShiftFromSdl(static_cast<Uint16>(SDL_GetModState())); }

// One open window driving the loop: SDL's events in, the picture out.
class WindowHost : public Host {
public:
    WindowHost(TApplication& app, TForm& form) : app_(app), form_(form), window_(form) {}

    void Run() {
        g_window = window_.Handle();
        Loop loop(app_, form_, TakeOptions(), *this);
        Loop::Turn turn = loop.Start(SDL_GetTicks64());
        window_.Paint(true);
        devices_.Start();
        bool watching = loop.Watching();
        ShowWatching(watching);
        while (turn.running) {
            std::vector<InputEvent> events;
            bool force = false;
            SDL_Event e;
            bool got = WaitForEvent(e, turn.wakeAt);
            while (got) {
                force |= Translate(e, events);
                got = SDL_PollEvent(&e) == 1;
            }
            turn = loop.Step(SDL_GetTicks64(), events);
            if (turn.running) window_.Paint(force);
            if (loop.Watching() != watching) ShowWatching(watching = loop.Watching());
        }
        g_window = nullptr;
    }

    void ToggleFullscreen() override { window_.ToggleFullscreen(); }
    void SaveScreenshot(const Overlay& overlay) override { sdl::SaveScreenshot(form_, app_.Title, overlay); }
    void SetOverlay(Overlay overlay) override { window_.SetOverlay(std::move(overlay)); }
    TShiftState Shift() const override { return CurrentShift(); }

private:
    // Sleeps until the next event or `wakeAt` on SDL's clock, whichever comes first.
    static bool WaitForEvent(SDL_Event& e, std::uint64_t wakeAt) {
        if (wakeAt == UINT64_MAX) return WaitEvent(e, -1);
        const std::uint64_t now = SDL_GetTicks64();
        if (wakeAt <= now) return SDL_PollEvent(&e) == 1;
        return WaitEvent(e, static_cast<int>(std::min<std::uint64_t>(wakeAt - now, 1000)));
    }

    // SDL's event as the loop's; true when the window must be painted again whether or not the
    // scene changed (exposed, resized, restored).
    bool Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        switch (e.type) {
            case SDL_QUIT: out.push_back({InputEvent::Close}); return false;
            case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, out);
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent key{InputEvent::Key};
                key.vk = VirtualKey(e.key.keysym);
                key.down = e.type == SDL_KEYDOWN;
                key.repeat = e.key.repeat != 0;
                key.shift = ShiftFromSdl(e.key.keysym.mod);
                out.push_back(key);
                return false;
            }
            case SDL_MOUSEBUTTONDOWN: {
                if (e.button.button != SDL_BUTTON_LEFT) return false;
                InputEvent click{InputEvent::MouseDown};
                click.inside = window_.ClientPoint(e.button.x, e.button.y, click.x, click.y);
                out.push_back(click);
                return false;
            }
            case SDL_MOUSEBUTTONUP: out.push_back({InputEvent::MouseUp}); return false;
            case SDL_MOUSEMOTION: {
                InputEvent motion{InputEvent::MouseMove};
                motion.inside = window_.ClientPoint(e.motion.x, e.motion.y, motion.x, motion.y);
                out.push_back(motion);
                return false;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent wheel{InputEvent::Wheel};
                const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                wheel.x = e.wheel.x * flip;
                wheel.y = e.wheel.y * flip;
                wheel.shift = CurrentShift();
                out.push_back(wheel);
                return false;
            }
            default: break;
        }
        devices_.Handle(e, CurrentShift(), out);
        return false;
    }

    bool TranslateWindowEvent(const SDL_WindowEvent& w, std::vector<InputEvent>& out) {
        if (w.event == SDL_WINDOWEVENT_CLOSE) {
            out.push_back({InputEvent::Close});
            return false;
        }
        if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back({InputEvent::FocusLost});
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED || w.event == SDL_WINDOWEVENT_RESIZED) window_.Resized();
        return true;  // exposed, resized, restored: paint again
    }

    TApplication& app_;
    TForm& form_;
    Window window_;
    InputDevices devices_;
};

}  // namespace
}  // namespace platform::sdl

namespace classlib::forms::backend {

void RunMessageLoop(TApplication& app) {
    TForm* form = app.MainForm();
    if (form == nullptr) return;
    // The page gets a turn between creating the form and opening the window, so that the
    // start is not one long task there (on the desktop this does nothing).
    platform::sdl::Breathe();
    platform::sdl::OpenDisplay(*form);
    {
        platform::sdl::WindowHost host(app, *form);
        host.Run();
    }
    SDL_Quit();
}

void PrepareDisplay() { platform::sdl::PrepareDisplay(); }

void Breathe() { platform::sdl::Breathe(); }

void ShowErrorBox(const std::string& title, const std::string& message) {
    // While the loop runs, the box is drawn in the window and the loop goes on: ticks keep
    // coming while it is open. Before that (a failure while the form is created) the display's
    // own box shows it: SDL's on the desktop, a message on the web page.
    if (platform::sdl::g_window != nullptr) {
        WindowErrorBoxes().Push(title, message);
        return;
    }
    platform::sdl::ShowError(title, message, platform::sdl::g_window);
}

}  // namespace classlib::forms::backend
