// platform/sdl/sdl_backend.cpp: the window backend's message loop, which turns SDL events and timer
// deadlines into form events (or plays a script instead), and the error boxes drawn in the
// window. The window is sdl_window.cpp; the display check and the boxes shown before the window
// opens belong to the place it shows in (display.h).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/base/keys.h"
#include "runtime/dev/dev_view.h"
#include "runtime/dev/live_reload.h"
#include "classlib/draw/compositor.h"
#include "classlib/draw/error_box.h"
#include "classlib/forms/backend.h"
#include "classlib/forms/forms.h"
#include "classlib/forms/scrollbar.h"
#include "classlib/forms/timer_clock.h"
#include "runtime/input/input.h"
#include "runtime/os/file_watch.h"
#include "runtime/practice/clock.h"
#include "runtime/practice/practice.h"
#include "platform/sdl/display.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"

namespace classlib::backend {
namespace {

using namespace ::runtime;
namespace sdl = ::platform::sdl;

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

// One running loop: the window, the timers' schedules and the input devices.
class Loop {
public:
    Loop(TApplication& app, TForm& form)
        : app_(app), form_(form), window_(form), merger_(app.PlayerBindings), devices_(merger_) {}

    void Run() {
        g_window = window_.Handle();
        if (app_.DevMode) StartDev();
        window_.Paint(true);
        devices_.Start();
        while (running_) {
            SDL_Event e;
            bool got = WaitForEvent(e);
            bool force = false;
            while (got && running_) {
                force |= Handle(e);
                got = SDL_PollEvent(&e) == 1;
            }
            if (!running_) break;
            // Changed bitmaps come in here, between two ticks, never in the middle of one.
            if (watch_) {
                NoteChanges(watch_->Changed());
                for (const std::string& news : watch_->News())
                    std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), news.c_str());
            }
            if (!pending_.empty()) Reload(std::exchange(pending_, {}));
            RepeatHeldButtons();
            FireDueTimers();
            window_.Paint(force);
        }
        g_window = nullptr;
    }

private:
    // Sleeps until the next event or the next timer deadline, whichever comes first.
    // With a folder watch the loop wakes at least this often to look at it.
    static constexpr std::uint64_t kWatchPollMs = 50;

    bool WaitForEvent(SDL_Event& e) {
        const std::uint64_t now = SDL_GetTicks64();
        timers_.Watch(paused_ ? std::vector<TTimer*>{} : app_.ActiveTimers(), now);
        const std::uint64_t next = std::min(timers_.NextDeadline(), merger_.NextDue());
        const std::uint64_t most = watch_ ? kWatchPollMs : 1000;
        if (next == UINT64_MAX && !watch_) return sdl::WaitEvent(e, -1);
        const std::uint64_t wait = next == UINT64_MAX ? most : next > now ? next - now : 0;
        if (wait == 0) return SDL_PollEvent(&e) == 1;
        return sdl::WaitEvent(e, static_cast<int>(std::min<std::uint64_t>(wait, most)));
    }

    // --dev: the pixel-read record for the block-map view, and the watch on the folders the
    // pictures came from (none where the platform has no watch: F5 still reloads).
    void StartDev() {
        PixelReads::Enabled = true;
        std::string error;
        watch_ = WatchFolders(LoadedPictureFolders(), error);
        if (!error.empty()) std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), error.c_str());
    }

    // Keeps the changed files some picture was loaded from, for the next tick boundary.
    void NoteChanges(const std::vector<std::string>& files) {
        if (files.empty()) return;
        const std::vector<std::string> loaded = LoadedPictureFiles();
        for (const std::string& file : files)
            if (std::find(loaded.begin(), loaded.end(), file) != loaded.end() &&
                std::find(pending_.begin(), pending_.end(), file) == pending_.end())
                pending_.push_back(file);
    }

    // A file that will not load keeps its old picture; why is said on the console and in a box
    // over the window, and the game goes on. A file failing again while its box is still open
    // or waiting gives that box the new reason, so a file written half-way over and over (or
    // F5 pressed on a folder that is gone) never queues up boxes; the console hears only what
    // the boxes did not say already.
    void Reload(const std::vector<std::string>& files) {
        for (const ReloadReport& report : ReportFailures(files.size(), ReloadPictures(files)))
            if (WindowErrorBoxes().Push(app_.Title, report.message, report.about))
                std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), report.message.c_str());
        std::fflush(stderr);
    }

    // One tick of every active timer, now: '.' while paused.
    void Step() {
        for (TTimer* t : app_.ActiveTimers()) Tick(*t);
    }

    // --dev's own keys, kept from the form: F5 reloads every picture, F3 shows the block map,
    // Pause stops and restarts the timers, '.' steps one tick while they are stopped. True when
    // the key was one of them. Called for key presses with --dev.
    bool HandleDevKey(SDL_Keycode sym) {
        if (sym != SDLK_F5 && sym != SDLK_F3 && sym != SDLK_PAUSE && !(sym == SDLK_PERIOD && paused_)) return false;
        switch (sym) {
            case SDLK_F5: Reload(LoadedPictureFiles()); break;
            case SDLK_F3:
                view_ = !view_;
                UpdateOverlay();
                break;
            case SDLK_PAUSE: paused_ = !paused_; break;
            default: Step(); break;
        }
        return true;
    }

    // What the window draws over the picture: the block-map view (F3), then the clock (F4).
    void UpdateOverlay() {
        if (view_ || clock_) window_.SetOverlay([this](Framebuffer& fb) { DrawOverlay(fb); });
        else window_.SetOverlay(nullptr);
    }

    void DrawOverlay(Framebuffer& fb) {
        if (view_) DrawDevView(form_, fb, DevStatusLine(app_));
        if (!clock_) return;
        // While going back, the keys held at the tick shown; else those the form holds.
        std::vector<std::uint16_t> held(form_held_);
        if (rewinding_) {
            const std::vector<int> then = practice_->Line().HeldKeys();
            held.assign(then.begin(), then.end());
        }
        practice::DrawClock(fb, practice::ClockLine(app_.TickCount(), held));
    }

    // --practice's own keys, kept from the form with their releases: Backspace held goes back a
    // tick at each tick, F6 marks a save point, F7 returns to it, F4 shows or hides the clock.
    // While a script plays back only the clock works: its keys are not the player's. They come
    // from the keyboard's own keys and from any input bound to them. True when `vk` was one.
    bool HandlePracticeKey(std::uint16_t vk, bool down, bool repeat) {
        if (!IsPracticeKey(vk)) return false;
        if (vk == kClockKey) {
            if (down && !repeat) {
                clock_ = !clock_;
                UpdateOverlay();
            }
            return true;
        }
        if (repeat || (app_.Playback && app_.Playback->Playing())) return true;
        if (vk == kRewindKey) {
            if (down == rewinding_) return true;
            rewinding_ = down;
            if (!down) {
                practice_->EndRewind();
                MatchHeldKeys();
            }
        } else if (down && !rewinding_) {
            if (vk == kSavePointKey) {
                practice_->MarkSavePoint();
            } else {
                practice_->ReturnToSavePoint();
                MatchHeldKeys();
            }
        }
        return true;
    }

    static bool IsPracticeKey(std::uint16_t vk) {
        return vk == kRewindKey || vk == kClockKey || vk == kSavePointKey || vk == kReturnKey;
    }

    // The practice key of a keyboard key, or 0.
    static std::uint16_t PracticeKeyOf(SDL_Keycode sym) {
        switch (sym) {
            case SDLK_BACKSPACE: return kRewindKey;
            case SDLK_F4: return kClockKey;
            case SDLK_F6: return kSavePointKey;
            case SDLK_F7: return kReturnKey;
            default: return 0;
        }
    }

    // After going back, the form takes as held the keys held at the tick gone back to: it gets
    // the releases and presses that bring them to the keys the player holds now.
    void MatchHeldKeys() {
        const std::vector<int> now(player_held_.begin(), player_held_.end());
        const TShiftState shift = CurrentShift();
        form_held_.assign(player_held_.begin(), player_held_.end());
        for (const practice::Practice::KeyChange& change : practice_->KeysToMatch(now)) {
            if (change.down) app_.DispatchKeyDown(static_cast<Word>(change.key), shift);
            else app_.DispatchKeyUp(static_cast<Word>(change.key), shift);
        }
    }

    // A held pad or touch button repeats as a held key does.
    void RepeatHeldButtons() {
        std::vector<KeyEvent> events;
        merger_.Due(SDL_GetTicks64(), events);
        Deliver(events, CurrentShift());
    }

    // The merged key events go to an open error box, as the platform's modal box takes the
    // keys; else to the form, unless a script is playing back: then the player's keys don't
    // reach the form, while the window's own keys (full screen, screenshot) and closing it
    // still work. The release of a key the form saw go down reaches the form even while a box
    // is open: else the form would hold that key on after the box is closed.
    void Deliver(const std::vector<KeyEvent>& events, TShiftState shift) {
        for (const KeyEvent& event : events) {
            // A pad button, touch button or key bound to a practice key works it, as its own key does.
            if (practice_ != nullptr && HandlePracticeKey(event.vk, event.down, event.repeat)) continue;
            const auto player = std::find(player_held_.begin(), player_held_.end(), event.vk);
            if (event.down && player == player_held_.end()) player_held_.push_back(event.vk);
            if (!event.down && player != player_held_.end()) player_held_.erase(player);
            // Going back in time: the form hears the keys held now once Backspace is let go.
            if (rewinding_) continue;
            const auto held = std::find(form_held_.begin(), form_held_.end(), event.vk);
            if (ErrorBoxes& boxes = WindowErrorBoxes(); boxes.IsOpen() && (event.down || held == form_held_.end())) {
                if (event.down) boxes.KeyDown(event.vk);
                continue;
            }
            if (app_.Playback && app_.Playback->Playing()) continue;
            if (event.down) {
                if (held == form_held_.end()) form_held_.push_back(event.vk);
                app_.DispatchKeyDown(event.vk, shift);
            } else {
                if (held != form_held_.end()) form_held_.erase(held);
                app_.DispatchKeyUp(event.vk, shift);
            }
        }
    }

    // The page's controls panel rewrote the player's controls file.
    void ReloadControls() {
        std::vector<std::string> warnings;
        std::string error;
        const bool practice = practice_ != nullptr;
        merger_.SetBindings(LoadBindings({}, app_.ControlsFile, warnings, error, WindowKeys(app_.DevMode, practice),
                                         practice));
        for (const std::string& warning : warnings) std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), warning.c_str());
    }

    // At most one tick per timer, however late we are. A script played back gives its key
    // events before each of its ticks; once it is over the ticks are the game's own again.
    void FireDueTimers() {
        for (TTimer* t : timers_.TakeDue(SDL_GetTicks64())) Tick(*t);
    }

    // One tick of `timer`: the script's next one while a script plays, else the timer's own.
    void Tick(TTimer& timer) {
        if (rewinding_) {
            practice_->StepBack();
            return;
        }
        const auto deliver = [&] { app_.DispatchTimer(timer); };
        if (!app_.Playback || !app_.Playback->PlayTick(app_, deliver)) deliver();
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
            default: break;
        }
        std::vector<KeyEvent> events;
        if (devices_.ControlsChanged(e)) ReloadControls();
        else if (devices_.Handle(e, SDL_GetTicks64(), events)) Deliver(events, CurrentShift());
        return false;
    }

    bool HandleWindowEvent(const SDL_WindowEvent& w) {
        if (w.event == SDL_WINDOWEVENT_CLOSE) {
            running_ = false;
            return false;
        }
        if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            std::vector<KeyEvent> events;
            devices_.FocusLost(events);
            Deliver(events, 0);
        }
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED || w.event == SDL_WINDOWEVENT_RESIZED) window_.Resized();
        return true;  // exposed, resized, restored: paint again
    }

    // Keyboard keys: the window's own keys first, then the form's through the merger, which
    // applies the player's bindings and lets only the key pressed last repeat.
    void HandleKey(const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        const SDL_Keycode sym = k.keysym.sym;
        if (down && k.repeat == 0 && (sym == SDLK_F11 || (sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT))))
            window_.ToggleFullscreen();
        if (sym == SDLK_F12) {  // the screenshot key, never the form's
            if (down && k.repeat == 0)
                sdl::SaveScreenshot(
                    form_, app_.Title,
                    view_ || clock_ ? [this](Framebuffer& fb) { DrawOverlay(fb); } : std::function<void(Framebuffer&)>{});
            return;
        }
        if (app_.DevMode) {
            // A key that starts a dev action never reaches the form, and neither does its release.
            const auto held = std::find(dev_keys_held_.begin(), dev_keys_held_.end(), sym);
            if (down) {
                if ((k.repeat == 0 || sym == SDLK_PERIOD) && HandleDevKey(sym)) {
                    if (held == dev_keys_held_.end()) dev_keys_held_.push_back(sym);
                    return;
                }
                if (held != dev_keys_held_.end()) return;
            } else if (held != dev_keys_held_.end()) {
                dev_keys_held_.erase(held);
                return;
            }
        }
        // A practice key goes to the practice straight away, before the merger, unless it is
        // toggled: then the merger latches it, and its events come back through Deliver.
        if (const std::uint16_t key = practice_ != nullptr ? PracticeKeyOf(sym) : 0;
            key != 0 && !merger_.GetControls().Toggles(key) && HandlePracticeKey(key, down, k.repeat != 0))
            return;
        const std::uint16_t vk = sdl::VirtualKey(k.keysym);
        const InputSource source{InputSource::Key, 0, vk};
        std::vector<KeyEvent> events;
        if (!down) merger_.Release(source, events);
        else if (k.repeat != 0) merger_.KeyRepeat(vk, events);
        else merger_.Press(source, SDL_GetTicks64(), events);
        Deliver(events, ShiftFromSdl(k.keysym.mod));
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
    InputMerger merger_;
    sdl::InputDevices devices_;
    bool running_ = true;
    std::vector<std::uint16_t> form_held_;    // keys whose press the form saw and not yet their release
    std::vector<std::uint16_t> player_held_;  // keys held now, whether or not the form heard them
    // --practice
    practice::Practice* practice_ = practice::Practice::Active();
    bool rewinding_ = false;  // Backspace held
    bool clock_ = false;      // F4: the clock line shown
    // --dev
    std::unique_ptr<FolderWatch> watch_;
    std::vector<std::string> pending_;        // changed files waiting for the next tick boundary
    std::vector<SDL_Keycode> dev_keys_held_;  // pressed for a dev action, their release kept too
    bool paused_ = false;
    bool view_ = false;
};

}  // namespace

void RunMessageLoop(TApplication& app) {
    TForm* form = app.MainForm();
    if (form == nullptr) return;
    // The page gets a turn between creating the form and opening the window, so that the
    // start is not one long task there (on the desktop this does nothing).
    sdl::Breathe();
    sdl::OpenDisplay(*form);
    {
        Loop loop(app, *form);
        loop.Run();
    }
    SDL_Quit();
}

void PrepareDisplay() { sdl::PrepareDisplay(); }

void Breathe() { sdl::Breathe(); }

void ShowErrorBox(const std::string& title, const std::string& message) {
    // While the loop runs, the box is drawn in the window and the loop goes on: ticks keep
    // coming while it is open. Before that (a failure while the form is created) the display's
    // own box shows it: SDL's on the desktop, a message on the web page.
    if (g_window != nullptr) {
        WindowErrorBoxes().Push(title, message);
        return;
    }
    sdl::ShowError(title, message, g_window);
}

}  // namespace classlib::backend
