// runtime/loop/loop.cpp: one turn of the loop: routing the backend's events, the tick boundary's
// work (reloads), the held buttons' repeats and the timers' ticks.
#include "runtime/loop/loop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "classlib/draw/error_box.h"
#include "runtime/dev/dev_view.h"
#include "runtime/dev/live_reload.h"
#include "runtime/input/kept_keys.h"
#include "runtime/practice/clock.h"
#include "runtime/runtime.h"

namespace runtime::loop {

namespace {
// With a folder watch the loop wants a turn at least this often to look at it.
constexpr std::uint64_t kWatchPollMs = 50;
// Watched as fast as it goes: the recording's ticks played at each turn.
constexpr int kFlatOutTicks = 250;
}  // namespace

Loop::Loop(TApplication& app, TForm& form, Options options, Host& host)
    : app_(app), form_(form), options_(std::move(options)), host_(host), merger_(options_.bindings), speed_(options_.speed) {
    heard_ = [this](const Event& e) { Heard(e); };
    // A recording watched is recorded only once it is taken over or over: the watcher may go
    // back and forth in it, and the recording is then what led to the world taken over.
    recording_live_ = !options_.playback;
    if (options_.playback) {
        if (practice_ != nullptr) {
            practice_->SetRecord({});
        } else {
            // Without practice only the start is kept, to play the recording again from there.
            watch_line_ = std::make_unique<practice::Timeline>(app_);
            watch_line_->Begin();
        }
    }
}

Loop::~Loop() = default;

Loop::Turn Loop::Start(std::uint64_t nowMs) {
    if (options_.dev) StartDev();
    return Step(nowMs, {});
}

Loop::Turn Loop::Step(std::uint64_t nowMs, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (!running_) break;
        Handle(e, nowMs);
    }
    if (!running_) return {false, UINT64_MAX};
    // Changed bitmaps come in here, between two ticks, never in the middle of one.
    if (watch_) {
        NoteChanges(watch_->Changed());
        for (const std::string& news : watch_->News()) std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), news.c_str());
    }
    if (!pending_.empty()) Reload(std::exchange(pending_, {}));
    // A held pad or touch button repeats as a held key does.
    std::vector<KeyEvent> repeats;
    merger_.Due(nowMs, repeats);
    Deliver(repeats, host_.Shift());
    // At most one tick per timer, however late we are; watched as fast as it goes, a run of the
    // recording's ticks at every turn, the picture shown after each run.
    if (FlatOut()) {
        for (int i = 0; i < kFlatOutTicks && Watching(); ++i) PlayOneTick();
    } else {
        for (TTimer* t : timers_.TakeDue(nowMs)) Tick(*t);
    }
    // The timers stop while paused and while a watcher's run is played flat out; going back
    // while watching, at the clock's own pace at the least.
    const bool stopped = paused_ || (Watching() && !watch_back_ && (watch_paused_ || speed_ == 0));
    timers_.Watch(stopped ? std::vector<TTimer*>{} : app_.ActiveTimers(), nowMs, speed_ == 0 ? kFastestPlay : speed_);
    std::uint64_t next = std::min(timers_.NextDeadline(), merger_.NextDue());
    if (watch_) next = std::min(next, nowMs + kWatchPollMs);
    if (FlatOut()) next = nowMs;
    return {running_, next};
}

bool Loop::PlayScriptTick() {
    if (!options_.playback) return false;
    return options_.playback->PlayTick([this](const Event& e) { DeliverScript(e, nullptr); });
}

void Loop::Heard(const Event& e) {
    if (practice_ != nullptr) practice_->Note(e);
    else if (options_.record && recording_live_) options_.record(e);
}

// A script's event: a key or a practice line, or its tick, which fires `timer` (every active
// timer when null, at the headless pace).
void Loop::DeliverScript(const Event& e, TTimer* timer) {
    const auto key = static_cast<Word>(e.key);
    switch (e.kind) {
        case Event::Tick:
            if (timer != nullptr) {
                app_.DispatchTimer(*timer, heard_);
            } else {
                for (TTimer* t : app_.ActiveTimers()) app_.DispatchTimer(*t, heard_);
            }
            break;
        // The form holds the script's keys as it holds the player's: the clock line shows them,
        // and they are the form's still once the script is over.
        case Event::Press:
            if (std::find(form_held_.begin(), form_held_.end(), key) == form_held_.end()) form_held_.push_back(key);
            app_.DispatchKeyDown(key, 0, heard_);
            break;
        case Event::Release:
            form_held_.erase(std::remove(form_held_.begin(), form_held_.end(), key), form_held_.end());
            app_.DispatchKeyUp(key, 0, heard_);
            break;
        default:
            // Refused at the start unless practising.
            if (practice_ != nullptr) practice_->Apply(e);
            break;
    }
}

// One tick of `timer`: going back while the rewind key is held, else the script's next tick
// while a script plays, else the timer's own. Once the script is over the ticks are the game's
// own again.
void Loop::Tick(TTimer& timer) {
    if (rewinding_) {
        practice_->StepBack();
        return;
    }
    if (watch_back_ && Watching()) {
        WatchGoTo(options_.playback->TicksPlayed() - 1);
        return;
    }
    if (options_.playback && options_.playback->PlayTick([&](const Event& e) { DeliverScript(e, &timer); })) {
        // The recording's last tick: the game is the player's from here, recorded from where it stands.
        if (!Watching()) RecordFromHere();
        return;
    }
    RecordFromHere();
    app_.DispatchTimer(timer, heard_);
}

void Loop::Handle(const InputEvent& e, std::uint64_t nowMs) {
    std::vector<KeyEvent> events;
    switch (e.kind) {
        case InputEvent::Close:
            // The recording ends where the window ended: going back while it closed is written,
            // and a recording watched is written up to where it stood.
            if (rewinding_) {
                rewinding_ = false;
                practice_->EndRewind();
            }
            RecordFromHere();
            running_ = false;
            return;
        case InputEvent::Key: HandleKey(e, nowMs); return;
        case InputEvent::Button:
            // Watching, the pad's Start button takes the recording over, as Enter does, and the
            // page's touch buttons for the transport's keys work them.
            if (Watching() && e.source.kind == InputSource::Pad &&
                e.source.code == static_cast<std::uint16_t>(PadControl::Start)) {
                if (e.down) TakeOver();
                return;
            }
            if (const KeptKey* kept = FindKeptKey(e.source.code, false, false, false, Watching());
                e.source.kind == InputSource::Touch && kept != nullptr && kept->when == KeptWhen::Watching) {
                HandleWatchKey(kept->action, e.down, false);
                return;
            }
            if (e.down) merger_.Press(e.source, nowMs, events);
            else merger_.Release(e.source, events);
            Deliver(events, e.shift);
            return;
        case InputEvent::DeviceGone:
            merger_.ReleaseDevice(e.source.kind, e.source.device, events);
            Deliver(events, e.shift);
            return;
        case InputEvent::FocusLost:
            // The keyboard's held keys came up already (the backend's own reset); what is left
            // are the pads, the touch buttons and the keys the keyboard latched.
            merger_.ReleaseDevice(InputSource::Pad, -1, events);
            merger_.ReleaseDevice(InputSource::Touch, -1, events);
            merger_.ReleaseDevice(InputSource::Key, -1, events);
            Deliver(events, 0);
            return;
        case InputEvent::ControlsChanged: ReloadControls(); return;
        // Mouse clicks go to an open error box, else to the scroll bars; the form takes none.
        case InputEvent::MouseDown:
            if (!e.inside) return;
            if (WindowErrorBoxes().Click(e.x, e.y, form_.Width, form_.Height)) return;
            scroll_mouse_.Press(form_, e.x, e.y);
            return;
        case InputEvent::MouseMove: scroll_mouse_.Move(form_, e.x, e.y); return;  // a dragged thumb follows outside too
        case InputEvent::MouseUp: scroll_mouse_.Release(); return;
        case InputEvent::Wheel: {
            if (WindowErrorBoxes().IsOpen()) return;
            int dx = e.x, dy = e.y;
            if (e.shift & ssShift) dx -= dy, dy = 0;  // Shift turns the wheel sideways
            scroll_mouse_.Wheel(form_, dx, dy);
            return;
        }
    }
}

// Keyboard keys: the window's own keys first, then the form's through the merger, which applies
// the player's bindings and lets only the key pressed last repeat.
void Loop::HandleKey(const InputEvent& e, std::uint64_t nowMs) {
    const bool down = e.down;
    const std::uint16_t vk = e.vk;
    const KeptKey* kept = FindKeptKey(vk, (e.shift & ssAlt) != 0, options_.dev, practice_ != nullptr, Watching());
    const KeptAction action = kept != nullptr ? kept->action : KeptAction::FullScreen;
    if (kept != nullptr && action == KeptAction::FullScreen && down && !e.repeat) host_.ToggleFullscreen();
    if (kept != nullptr && action == KeptAction::Screenshot) {  // never the form's
        if (down && !e.repeat)
            host_.SaveScreenshot(HasOverlay() ? Overlay([this](Framebuffer& fb) { DrawOverlay(fb); }) : Overlay{});
        return;
    }
    if (kept != nullptr && kept->when == KeptWhen::Watching) {
        HandleWatchKey(action, down, e.repeat);
        return;
    }
    if (options_.dev) {
        // A key that starts a dev action never reaches the form, and neither does its release.
        const bool devKey = kept != nullptr && kept->when == KeptWhen::Dev;
        const auto held = std::find(dev_keys_held_.begin(), dev_keys_held_.end(), vk);
        if (down) {
            if (devKey && (!e.repeat || action == KeptAction::Step) && HandleDevKey(action)) {
                if (held == dev_keys_held_.end()) dev_keys_held_.push_back(vk);
                return;
            }
            if (held != dev_keys_held_.end()) return;
        } else if (held != dev_keys_held_.end()) {
            dev_keys_held_.erase(held);
            return;
        }
    }
    // The practice keys go through the merger like the form's, so that a key held from two
    // inputs (Backspace and a key bound to it, or the pad's back button) stops going back only
    // when the last of them comes up; their merged events come to the practice in Deliver.
    const InputSource source{InputSource::Key, 0, vk};
    std::vector<KeyEvent> events;
    if (!down) merger_.Release(source, events);
    else if (e.repeat) merger_.KeyRepeat(vk, events);
    else merger_.Press(source, nowMs, events);
    Deliver(events, e.shift);
}

// --dev's own keys, kept from the form: reload every picture, show the block map, stop and
// restart the timers, step one tick while they are stopped. False for the step key while the
// timers run: it is the player's then.
bool Loop::HandleDevKey(KeptAction action) {
    switch (action) {
        case KeptAction::Reload: Reload(LoadedPictureFiles()); return true;
        case KeptAction::DevView:
            view_ = !view_;
            UpdateOverlay();
            return true;
        case KeptAction::Pause: paused_ = !paused_; return true;
        case KeptAction::Step:
            if (!paused_) return false;
            PlayOneTick();
            return true;
        default: return false;
    }
}

// --practice's own keys, kept from the form with their releases: the rewind key held goes back
// a tick at each tick, the save-point key marks a save point, the return key returns to it, the
// clock key shows or hides the clock. While a script plays back only the clock works: its keys
// are not the player's. They come from the keyboard's own keys and from any input bound to
// them. True when `vk` was one.
bool Loop::HandlePracticeKey(std::uint16_t vk, bool down, bool repeat) {
    const KeptKey* kept = FindKeptKey(vk, false, false, true);
    if (kept == nullptr || kept->when != KeptWhen::Practice) return false;
    if (kept->action == KeptAction::Clock) {
        if (down && !repeat) {
            clock_ = !clock_;
            UpdateOverlay();
        }
        return true;
    }
    if (repeat || ScriptPlaying()) return true;
    if (kept->action == KeptAction::Slower || kept->action == KeptAction::Faster) {
        if (down) StepSpeed(kept->action == KeptAction::Faster ? 1 : -1);
        return true;
    }
    if (kept->action == KeptAction::Rewind) {
        if (down == rewinding_) return true;
        rewinding_ = down;
        if (!down) {
            practice_->EndRewind();
            MatchHeldKeys();
        }
    } else if (down && !rewinding_) {
        if (kept->action == KeptAction::SavePoint) {
            practice_->MarkSavePoint();
        } else {
            practice_->ReturnToSavePoint();
            MatchHeldKeys();
        }
    }
    return true;
}

// After going back, the form takes as held the keys held at the tick gone back to: it gets the
// releases and presses that bring them to the keys the player holds now.
// While an error box is open the presses are the box's, as every press is: the form gets only the
// releases, and the keys still held reach it when they are pressed again.
void Loop::MatchHeldKeys() {
    const std::vector<int> then = practice_->Line().HeldKeys();
    form_held_.assign(then.begin(), then.end());
    MatchFormTo(player_held_);
}

// The releases and presses that bring the keys the form holds to `held`, in that order.
void Loop::MatchFormTo(const std::vector<std::uint16_t>& held) {
    const TShiftState shift = host_.Shift();
    const bool boxOpen = WindowErrorBoxes().IsOpen();
    const std::vector<std::uint16_t> before = form_held_;
    for (const std::uint16_t key : before) {
        if (std::find(held.begin(), held.end(), key) != held.end()) continue;
        form_held_.erase(std::find(form_held_.begin(), form_held_.end(), key));
        app_.DispatchKeyUp(key, shift, heard_);
    }
    if (boxOpen) return;
    for (const std::uint16_t key : held) {
        if (std::find(form_held_.begin(), form_held_.end(), key) != form_held_.end()) continue;
        form_held_.push_back(key);
        app_.DispatchKeyDown(key, shift, heard_);
    }
}

// The practice's speed keys: the game's clock a step of 10 % slower or faster, from 10 % to its
// own pace.
void Loop::StepSpeed(int by) {
    const int percent = std::clamp(static_cast<int>(speed_ == 0 ? kFastestPlay : speed_) + static_cast<int>(kSpeedStep) * by,
                                   static_cast<int>(kSlowestSpeed), static_cast<int>(kFastestPlay));
    speed_ = static_cast<unsigned>(percent);
    UpdateOverlay();
}

// The merged key events go to an open error box, as the platform's modal box takes the keys;
// else to the form, unless a script is playing back: then the player's keys don't reach the
// form, while the window's own keys (full screen, screenshot) and closing it still work. The
// release of a key the form saw go down reaches the form even while a box is open: else the
// form would hold that key on after the box is closed.
void Loop::Deliver(const std::vector<KeyEvent>& events, TShiftState shift) {
    for (const KeyEvent& event : events) {
        // A pad button, touch button or key bound to a practice key works it, as its own key does.
        if (practice_ != nullptr && HandlePracticeKey(event.vk, event.down, event.repeat)) continue;
        const auto player = std::find(player_held_.begin(), player_held_.end(), event.vk);
        if (event.down && player == player_held_.end()) player_held_.push_back(event.vk);
        if (!event.down && player != player_held_.end()) player_held_.erase(player);
        // Going back in time: the form hears the keys held now once the rewind key is let go.
        if (rewinding_) continue;
        const auto held = std::find(form_held_.begin(), form_held_.end(), event.vk);
        if (ErrorBoxes& boxes = WindowErrorBoxes(); boxes.IsOpen() && (event.down || held == form_held_.end())) {
            if (event.down) boxes.KeyDown(event.vk);
            continue;
        }
        if (ScriptPlaying()) continue;
        if (event.down) {
            if (held == form_held_.end()) form_held_.push_back(event.vk);
            app_.DispatchKeyDown(event.vk, shift, heard_);
        } else {
            if (held != form_held_.end()) form_held_.erase(held);
            app_.DispatchKeyUp(event.vk, shift, heard_);
        }
    }
}

// What the window draws over the picture: the block-map view, then the clock.
void Loop::UpdateOverlay() {
    if (HasOverlay()) host_.SetOverlay([this](Framebuffer& fb) { DrawOverlay(fb); });
    else host_.SetOverlay(nullptr);
}

void Loop::DrawOverlay(Framebuffer& fb) const {
    if (view_) DrawDevView(form_, fb, DevStatusLine(app_, options_.describeWorld));
    // Watching, the progress line takes the clock's place: it says what the clock says and more.
    if (Watching() && watch_shown_) {
        practice::DrawClock(fb, practice::ProgressLine(static_cast<std::uint64_t>(options_.playback->TicksPlayed()),
                                                       static_cast<std::uint64_t>(options_.playback->TotalTicks()),
                                                       form_held_, speed_, watch_paused_));
        return;
    }
    if (!clock_) return;
    // While going back, the keys held at the tick shown; else those the form holds.
    std::vector<std::uint16_t> held(form_held_);
    if (rewinding_) {
        const std::vector<int> then = practice_->Line().HeldKeys();
        held.assign(then.begin(), then.end());
    }
    practice::DrawClock(fb, practice::ClockLine(app_.TickCount(), held, speed_));
}

// --dev: the pixel-read record for the block-map view, and the watch on the folders the
// pictures came from (none where the platform has no watch: the reload key still reloads).
void Loop::StartDev() {
    PixelReads::Enabled = true;
    std::string error;
    watch_ = WatchFolders(LoadedPictureFolders(), error);
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), error.c_str());
}

// Keeps the changed files some picture was loaded from, for the next tick boundary.
void Loop::NoteChanges(const std::vector<std::string>& files) {
    if (files.empty()) return;
    const std::vector<std::string> loaded = LoadedPictureFiles();
    for (const std::string& file : files)
        if (std::find(loaded.begin(), loaded.end(), file) != loaded.end() &&
            std::find(pending_.begin(), pending_.end(), file) == pending_.end())
            pending_.push_back(file);
}

// A file that will not load keeps its old picture; why is said on the console and in a box over
// the window, and the game goes on. A file failing again while its box is still open or waiting
// gives that box the new reason, so a file written half-way over and over (or the reload key
// pressed on a folder that is gone) never queues up boxes; the console hears only what the
// boxes did not say already.
void Loop::Reload(const std::vector<std::string>& files) {
    for (const ReloadReport& report : ReportFailures(files.size(), ReloadPictures(files)))
        if (WindowErrorBoxes().Push(app_.Title, report.message, report.about))
            std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), report.message.c_str());
    std::fflush(stderr);
}

// The page's controls panel rewrote the player's controls file.
void Loop::ReloadControls() {
    std::vector<std::string> warnings;
    std::string error;
    const bool practice = practice_ != nullptr;
    merger_.SetBindings(LoadBindings({}, options_.controlsFile, warnings, error, WindowKeys(options_.dev, practice),
                                     practice));
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s: %s\n", app_.Title.c_str(), warning.c_str());
}

}  // namespace runtime::loop
