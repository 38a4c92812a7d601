// runtime/loop/loop.h: the one loop every backend drives: it routes the backend's events to the
// form, the practice, the developer's tools and the error box, plays a script, fires the timers
// and says when it next wants to run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/draw/compositor.h"
#include "classlib/forms/forms.h"
#include "classlib/forms/scrollbar.h"
#include "classlib/forms/timer_clock.h"
#include "runtime/input/input.h"
#include "runtime/input/kept_keys.h"
#include "runtime/loop/options.h"
#include "runtime/os/file_watch.h"
#include "runtime/practice/practice.h"
#include "runtime/practice/timeline.h"
#include "runtime/runtime.h"

namespace runtime::loop {

// One of a backend's own events, in the library's terms. A backend turns each of its events
// into one of these and hands them to Step.
struct InputEvent {
    enum Kind : std::uint8_t {
        Key,              // a keyboard key went down, repeated or came up: vk, down, repeat, shift
        Button,           // a pad control or a touch button went down or came up: source, down, shift
        DeviceGone,       // every input of one pad, or of every pad or touch button (device -1), came up
        FocusLost,        // the window lost the keyboard: every input held comes up
        ControlsChanged,  // the player's controls file was rewritten (the page's panel)
        MouseDown,        // the left button at client pixel (x, y); inside false on the bars around it
        MouseMove,        // the mouse at client pixel (x, y), inside the picture or not
        MouseUp,          // the left button came up
        Wheel,            // the wheel turned x steps right and y up; Shift in shift turns it sideways
        Close,            // the window was closed: the loop ends
    } kind;
    std::uint16_t vk = 0;  // Key: the key's own code, before the player's bindings
    bool down = false;
    bool repeat = false;  // Key: the keyboard's own repeat of a held key
    TShiftState shift = 0;
    InputSource source{};  // Button; DeviceGone: its kind and device
    int x = 0, y = 0;
    bool inside = true;
};

// Drawn over the picture: the block-map view, the clock line.
using Overlay = std::function<void(Framebuffer&)>;

// What the loop asks of the backend that drives it.
class Host {
public:
    virtual ~Host() = default;
    // F11, Alt+Enter: full screen and back.
    virtual void ToggleFullscreen() = 0;
    // F12: the picture as shown, with `overlay` drawn over it when set, saved as a file.
    virtual void SaveScreenshot(const Overlay& overlay) = 0;
    // What to draw over the picture from now on; unset for nothing.
    virtual void SetOverlay(Overlay overlay) = 0;
    // The modifiers held now: the shift state of the key events the loop makes itself (a held
    // button's repeats, the keys matched after going back).
    virtual TShiftState Shift() const = 0;
};

// A host with nothing to show and nothing held: the window's own keys have nowhere to act. The
// headless backend's, and the tests' and benchmarks' that drive a loop themselves.
class NoDisplay : public Host {
public:
    void ToggleFullscreen() override {}
    void SaveScreenshot(const Overlay&) override {}
    void SetOverlay(Overlay) override {}
    TShiftState Shift() const override { return 0; }
};

class Loop {
public:
    // The loop of `form`, the application's main form, with the start-up's options. `host` is
    // the backend, which outlives the loop. Created by a backend's message loop once its display
    // is up.
    Loop(TApplication& app, TForm& form, Options options, Host& host);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // What one turn leaves: whether the loop goes on, and when it next wants a turn whatever
    // comes (UINT64_MAX: only when an event comes).
    struct Turn {
        bool running = true;
        std::uint64_t wakeAt = UINT64_MAX;
    };

    // Starts the developer's tools and the timers' clock at `nowMs`. Called once, before the
    // first Step.
    Turn Start(std::uint64_t nowMs);

    // One turn at `nowMs` (milliseconds on the backend's clock): the events given, then at this
    // tick boundary the changed bitmaps, then the held buttons' repeats, then every timer due.
    // Called by the backend after it has waited for events or for the time last returned.
    Turn Step(std::uint64_t nowMs, const std::vector<InputEvent>& events);

    // One tick of the script as fast as it goes, every active timer firing once for it; false
    // once the script is over (it delivers what follows its last tick first). Called by the
    // headless backend, which has no clock of its own.
    bool PlayScriptTick();

    // What the window draws over the picture now, for the backend's painting; unset for nothing.
    bool HasOverlay() const { return view_ || clock_ || (Watching() && watch_shown_); }
    void DrawOverlay(Framebuffer& fb) const;

    // Whether a recording is being watched (--playback, until it ends or is taken over), and
    // the clock's pace now (percent of its own; 0 as fast as it goes). For the tests and the page.
    bool Watching() const { return ScriptPlaying(); }
    unsigned Speed() const { return speed_; }

    // The paces a watcher steps through, slowest first; 0 is as fast as the machine goes.
    static constexpr unsigned kWatchSpeeds[] = {kSlowestSpeed, 25, 50, kFastestPlay, 200, 400, kFastestWatch, 0};

private:
    void Handle(const InputEvent& e, std::uint64_t nowMs);
    void HandleKey(const InputEvent& e, std::uint64_t nowMs);
    bool HandleDevKey(KeptAction action);
    bool HandlePracticeKey(std::uint16_t vk, bool down, bool repeat);
    void Deliver(const std::vector<KeyEvent>& events, TShiftState shift);
    void DeliverScript(const Event& e, TTimer* timer);
    void MatchHeldKeys();
    void UpdateOverlay();
    void StartDev();
    void NoteChanges(const std::vector<std::string>& files);
    void Reload(const std::vector<std::string>& files);
    void ReloadControls();
    void Tick(TTimer& timer);
    bool ScriptPlaying() const { return options_.playback && options_.playback->Playing(); }
    // Watched as fast as it goes, neither paused nor going back: a run of ticks at every turn.
    bool FlatOut() const { return Watching() && speed_ == 0 && !watch_paused_ && !watch_back_; }
    void Heard(const Event& e);
    void MatchFormTo(const std::vector<std::uint16_t>& held);
    void StepSpeed(int by);
    // Watching (runtime/loop/watching.cpp).
    void HandleWatchKey(KeptAction action, bool down, bool repeat);
    void PlayOneTick();
    void WatchGoTo(long tick);
    void TakeOver();
    void RecordFromHere();

    TApplication& app_;
    TForm& form_;
    Options options_;
    Host& host_;
    EventHeard heard_;  // the practice timeline and the recording, told of each event the form gets
    ScrollBarMouse scroll_mouse_;
    TimerClock timers_;
    InputMerger merger_;
    bool running_ = true;
    std::vector<std::uint16_t> form_held_;    // keys whose press the form saw and not yet their release
    std::vector<std::uint16_t> player_held_;  // keys held now, whether or not the form heard them
    // --practice
    practice::Practice* practice_ = practice::Practice::Active();
    bool rewinding_ = false;  // the rewind key held
    bool clock_ = false;      // the clock line shown
    // --dev
    std::unique_ptr<FolderWatch> watch_;
    std::vector<std::string> pending_;          // changed files waiting for the next tick boundary
    std::vector<std::uint16_t> dev_keys_held_;  // pressed for a dev action, their release kept too
    bool paused_ = false;
    bool view_ = false;
    // --speed, the practice's speed keys and the watcher's
    unsigned speed_ = 100;
    // watching a recording
    std::unique_ptr<practice::Timeline> watch_line_;  // without practice, the world at the start
    bool watch_paused_ = false;
    bool watch_back_ = false;     // the back key held
    bool watch_shown_ = false;    // the progress line shown: the transport was used
    bool recording_live_ = true;  // events go to the recording as they come
};

}  // namespace runtime::loop
