// platform/sdl/sdl_backend.cpp: the window backend's message loop, which turns SDL's events into the
// loop's (runtime/loop/loop.h) at each turn the display gives it and presents the picture; and
// the error boxes drawn in the window. The window is sdl_window.cpp; the display check and the boxes
// shown before the window opens belong to the place it shows in (display.h).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// One open window driving the loop: SDL's events in, the picture out. The display opens it when
// it is ready to give it turns (display.h).
class WindowHost : public Host, public Turns {
public:
    WindowHost(TApplication& app, TForm& form) : app_(app), form_(form) {}
    ~WindowHost() override { g_window = nullptr; }

    std::uint64_t Open() override {
        window_.emplace(form_);
        g_window = window_->Handle();
        loop_ = std::make_unique<Loop>(app_, form_, TakeOptions(), *this);
        const Loop::Turn first = loop_->Start(SDL_GetTicks64());
        window_->Paint(true);
        devices_.Start();
        watching_ = loop_->Watching();
        ShowWatching(watching_);
        return first.wakeAt;
    }

    std::optional<std::uint64_t> Turn(const SDL_Event* first) override {
        std::vector<InputEvent> events;
        bool force = false;
        if (first != nullptr) force |= Translate(*first, events);
        SDL_Event e;
        while (SDL_PollEvent(&e) == 1) force |= Translate(e, events);
        const Loop::Turn turn = loop_->Step(SDL_GetTicks64(), events);
        if (!turn.running) return std::nullopt;
        window_->Paint(force);
        if (loop_->Watching() != watching_) ShowWatching(watching_ = loop_->Watching());
        return turn.wakeAt;
    }

    void ToggleFullscreen() override { window_->ToggleFullscreen(); }
    void SaveScreenshot(const Overlay& overlay) override { sdl::SaveScreenshot(form_, app_.Title, overlay); }
    void SetOverlay(Overlay overlay) override { window_->SetOverlay(std::move(overlay)); }
    TShiftState Shift() const override { return CurrentShift(); }

private:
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
                click.inside = window_->ClientPoint(e.button.x, e.button.y, click.x, click.y);
                out.push_back(click);
                return false;
            }
            case SDL_MOUSEBUTTONUP: out.push_back({InputEvent::MouseUp}); return false;
            case SDL_MOUSEMOTION: {
                InputEvent motion{InputEvent::MouseMove};
                motion.inside = window_->ClientPoint(e.motion.x, e.motion.y, motion.x, motion.y);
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
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED || w.event == SDL_WINDOWEVENT_RESIZED) window_->Resized();
        return true;  // exposed, resized, restored: paint again
    }

    TApplication& app_;
    TForm& form_;
    std::optional<Window> window_;
    InputDevices devices_;
    std::unique_ptr<Loop> loop_;
    bool watching_ = false;
};

}  // namespace
}  // namespace platform::sdl

namespace classlib::forms::backend {

void RunMessageLoop(TApplication& app) {
    TForm* form = app.MainForm();
    if (form == nullptr) return;
    platform::sdl::OpenDisplay(*form);
    platform::sdl::Drive(std::make_unique<platform::sdl::WindowHost>(app, *form));
}

void PrepareDisplay() { platform::sdl::PrepareDisplay(); }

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
