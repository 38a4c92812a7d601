// tests/runtime/loop_test.cpp: the loop's routing, without a window: sequences of the backend's
// events and what reaches the form, the practice (through its recording) and the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "classlib/base/keys.h"
#include "classlib/draw/error_box.h"
#include "classlib/forms/forms.h"
#include "runtime/input/bindings.h"
#include "runtime/loop/loop.h"
#include "runtime/practice/clock.h"
#include "runtime/practice/practice.h"
#include "runtime/session/playback.h"
#include "runtime/session/script.h"

using namespace classlib;
using namespace runtime;

namespace routed {

// The form's handlers capture nothing and write through this pointer, so it must point at a live
// vector before the first event is dispatched. Each test sets it before making the form and puts
// it back to null after deleting the form.
std::vector<std::string>* log = nullptr;

class TRoutedForm : public TForm {
public:
    using TForm::TForm;
    TTimer* Timer1 = nullptr;
};
TRoutedForm* RoutedForm = nullptr;

// The tests don't call this themselves: after CreateForm(RoutedForm) alone the handlers below are
// in place. Without them the form would hear nothing and the expected logs would lack their
// "tick", "down" and "up" lines.
void ReadFormResource(TRoutedForm& form) {
    // The timer is given the form as its owner, and the tests delete the form alone.
    form.Timer1 = new TTimer(&form);
    // The times in the sequences rest on this interval: a loop started at 0 ticks at 100, 200, 300
    // and so on.
    form.Timer1->Interval = 100;
    form.Timer1->OnTimer = [](TObject*) { log->push_back("tick"); };
    // KeyName writes the key by name, while the recording's lines give keys such as F11 by number:
    // one press of F11 reads "rec press 122" and then "down F11". A letter such as D looks the
    // same in both.
    form.OnKeyDown = [](TObject*, Word& key, TShiftState) { log->push_back("down " + KeyName(key)); };
    form.OnKeyUp = [](TObject*, Word& key, TShiftState) { log->push_back("up " + KeyName(key)); };
}

}  // namespace routed

namespace {

using routed::RoutedForm;

// The window as the loop sees it: what it was asked to do goes to the log.
struct LoggingHost : Host {
    // Points at the same vector as the form's handlers, so the log also shows the order between
    // window, form and recording.
    std::vector<std::string>* log = nullptr;
    bool overlay = false;
    void ToggleFullscreen() override { log->push_back("window: full screen"); }
    void SaveScreenshot(const Overlay& over) override {
        log->push_back(over ? "window: screenshot with overlay" : "window: screenshot");
    }
    // An empty Overlay means off. Every call is logged, changed or not, so a loop that set the
    // overlay again on each turn would fail the comparison with extra lines.
    void SetOverlay(Overlay over) override {
        overlay = static_cast<bool>(over);
        log->push_back(overlay ? "window: overlay on" : "window: overlay off");
    }
    // No modifier is reported as held; a sequence that needs one puts it on the event itself, as
    // Down(VK_RETURN, ssAlt) does for Alt+Enter.
    TShiftState Shift() const override { return 0; }
};

// One step of a sequence: the backend's events at a time, or the clock moved on to a time.
struct Step {
    // Counted from the loop's start at 0, not from the step before, so the steps of a case stand
    // in rising order. A tick that fell due between two steps runs when the later one is taken.
    std::uint64_t at;
    std::vector<InputEvent> events{};
    bool openBox = false;  // an error box opens first (a reload that failed, say)
};

// A keyboard event names its key in vk and leaves the source at its default. With repeat set it
// stands for a key held down: the form hears it as another press, but F12 held down gives no
// second screenshot.
InputEvent Key(std::uint16_t vk, bool down, TShiftState shift = 0, bool repeat = false) {
    InputEvent e{InputEvent::Key};
    e.vk = vk;
    e.down = down;
    e.shift = shift;
    e.repeat = repeat;
    return e;
}
InputEvent Down(std::uint16_t vk, TShiftState shift = 0) { return Key(vk, true, shift); }
InputEvent Up(std::uint16_t vk) { return Key(vk, false); }
// A pad event carries no key: which one it gives is up to the bindings, D for DpadRight and
// Backspace for Back under practice. Press and release are built with the same source, so the
// release belongs to the same input.
InputEvent Pad(PadControl control, bool down) {
    InputEvent e{InputEvent::Button};
    e.source = {InputSource::Pad, 7, static_cast<std::uint16_t>(control)};
    e.down = down;
    return e;
}

// The cases name their fields, and C++ wants such names in the order of declaration, so a new
// field has to be placed with the table below in mind. Fields left out keep the defaults given
// here.
struct Case {
    const char* name = "";
    // Decides whose keys F3, Pause and Period are: the developer's when set, otherwise the form
    // hears them like others.
    bool dev = false;
    // Chooses the practice bindings and also starts the practice, which the loop alone does not
    // do.
    bool practice = false;
    std::vector<session::Event> script{};                              // played back when not empty
    bool errorBox = false;                                             // a box open from the start
    std::vector<std::pair<std::uint16_t, std::uint16_t>> keysBound{};  // keyboard key, the key it gives
    std::vector<Step> steps{};
    // The whole log in order, compared exactly, so an event that should reach nobody is tested by
    // its absence.
    std::vector<std::string> expected{};  // the form's log, the window's, and "rec" for the recording
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each case gets its own log, host and form, but Application, the practice and the window's error
// boxes outlive it and have to be put back by hand.
class LoopRouting : public ::testing::TestWithParam<Case> {
protected:
    LoopRouting() {
        routed::log = &log;
        host.log = &log;
        // The application is shared by the tests, so ticks counted by an earlier one would
        // otherwise carry over.
        Application->RestoreTickCount(0);
        Application->CreateForm(RoutedForm);
    }
    ~LoopRouting() override {
        // The loop goes first, since it was given references to the form and the host and a
        // recorder that writes to this fixture.
        loop.reset();
        // Runs after cases without practice too. A practice left active, like an error box left
        // open, would reach into the next case, so the boxes are closed with Escape until none is
        // open.
        practice::Practice::Stop();
        while (WindowErrorBoxes().IsOpen()) WindowErrorBoxes().KeyDown(VK_ESCAPE);
        delete RoutedForm;
        RoutedForm = nullptr;
        routed::log = nullptr;
    }

    // Sets up the options, then the practice and the box, then the loop, and plays the steps until
    // they are used up or the loop ends.
    std::vector<std::string> Run(const Case& c) {
        Options options;
        options.dev = c.dev;
        options.bindings = Bindings(c.practice);
        // Added to the standard bindings, not in place of them: with R bound to Backspace, both
        // keys rewind.
        for (const auto& [key, gives] : c.keysBound) options.bindings.BindKey(key, gives);
        options.record = [this](const session::Event& e) { log.push_back("rec " + session::Line(e)); };
        if (!c.script.empty()) options.playback = std::make_unique<ScriptPlayer>(c.script);
        // Has to come before the options are moved into the loop, as it takes the recorder out of
        // them. Practice and loop thus write to one log.
        if (c.practice) practice::Practice::Start(*Application, options.record);
        // Pushed before the loop exists, to test a box that is open at its very start; openBox in
        // a step covers one that appears later.
        if (c.errorBox) WindowErrorBoxes().Push("Game", "Cannot open file x.bmp");
        loop = std::make_unique<Loop>(*Application, *RoutedForm, std::move(options), host);
        Loop::Turn turn = loop->Start(0);
        for (const Step& step : c.steps) {
            // Once closed, the loop gets no further steps. In "ClosingEndsTheLoop" the step at 100
            // is not taken, and the D that follows Close within the step at 10 is not heard
            // either.
            if (!turn.running) break;
            if (step.openBox) WindowErrorBoxes().Push("Game", "Cannot open file x.bmp");
            turn = loop->Step(step.at, step.events);
        }
        if (!turn.running) log.push_back("loop: ended");
        // Returns a copy, so whatever the teardown might still log is not part of the comparison.
        return log;
    }

    std::vector<std::string> log;
    LoggingHost host;
    std::unique_ptr<Loop> loop;
};

TEST_P(LoopRouting, EventsReachWhereTheyBelong) {
    const Case& c = GetParam();
    EXPECT_EQ(Run(c), c.expected) << c.name;
}

// VK_F1 + 2 is F3, and so on. A "tick" with no "rec tick" before it is one played again or played
// by a script. In "RewindingStopsWhenTheLastInputGivingItComesUp" ticks 1 and 2 run at 100 and 200
// and R starts the rewind at 210. Backspace comes up at 230 with R still down, so the rewind goes
// on; at 300 it goes back to tick 1, played again as a lone "tick", and R's release at 310 writes
// "rewind 1".
const Case kCases[] = {
    {.name = "PlayerKeysAndTicksReachTheForm",
     .steps = {{10, {Down('D')}}, {100, {}}, {150, {Key('D', true, 0, true), Up('D')}}},
     .expected = {"rec press D", "down D", "rec tick", "tick", "rec press D", "down D", "rec release D", "up D"}},
    {.name = "FullScreenKeysActAndTheFormStillHearsThem",
     .steps = {{10, {Down(VK_F11), Up(VK_F11), Down(VK_RETURN, ssAlt), Up(VK_RETURN), Down(VK_RETURN), Up(VK_RETURN)}}},
     .expected = {"window: full screen", "rec press 122", "down F11", "rec release 122", "up F11", "window: full screen",
                  "rec press 13", "down Enter", "rec release 13", "up Enter", "rec press 13", "down Enter", "rec release 13",
                  "up Enter"}},
    {.name = "TheScreenshotKeyIsNeverTheForms",
     .steps = {{10, {Down(VK_F12), Key(VK_F12, true, 0, true), Up(VK_F12)}}},
     .expected = {"window: screenshot"}},
    {.name = "WithoutDevTheDevelopersKeysAreThePlayers",
     .steps = {{10, {Down(VK_F1 + 2), Up(VK_F1 + 2), Down(VK_PAUSE), Up(VK_PAUSE)}}},
     .expected = {"rec press 114", "down F3", "rec release 114", "up F3", "rec press 19", "down Pause", "rec release 19",
                  "up Pause"}},
    {.name = "DevKeysAreKeptWithTheirReleases",
     .dev = true,
     .steps = {{10, {Down(VK_F1 + 2), Up(VK_F1 + 2)}}, {20, {Down(VK_F12), Up(VK_F12)}}, {30, {Down(VK_F1 + 2)}}},
     .expected = {"window: overlay on", "window: screenshot with overlay", "window: overlay off"}},
    {.name = "PauseStopsTheTicksAndTheStepKeyStepsOnlyWhilePaused",
     .dev = true,
     .steps = {{10, {Down(VK_OEM_PERIOD), Up(VK_OEM_PERIOD)}},
               {20, {Down(VK_PAUSE), Up(VK_PAUSE)}},
               {500, {}},
               {510, {Down(VK_OEM_PERIOD), Key(VK_OEM_PERIOD, true, 0, true), Up(VK_OEM_PERIOD)}},
               {520, {Down(VK_PAUSE), Up(VK_PAUSE)}},
               {620, {}}},
     .expected = {"rec press 190", "down Period", "rec release 190", "up Period", "rec tick", "tick", "rec tick", "tick",
                  "rec tick", "tick"}},
    {.name = "HoldingRewindGoesBackAndTheFormHearsNothingOfIt",
     .practice = true,
     .steps = {{10, {Down('D')}}, {100, {}}, {200, {}}, {210, {Down(VK_BACK)}}, {300, {}}, {400, {}}, {410, {Up(VK_BACK)}}},
     // Going back plays the ticks to the one shown again, heard by no recording.
     .expected = {"rec press D", "down D", "rec tick", "tick", "rec tick", "tick", "tick", "rec rewind 2", "rec press D",
                  "down D"}},
    {.name = "AReleaseDuringRewindIsMatchedOnceItEnds",
     .practice = true,
     .steps = {{10, {Down('D')}}, {100, {}}, {110, {Down(VK_BACK)}}, {150, {Up('D')}}, {200, {}}, {210, {Up(VK_BACK)}}},
     .expected = {"rec press D", "down D", "rec tick", "tick", "rec rewind 1"}},
    {.name = "ThePadsBackButtonRewindsUnderPractice",
     .practice = true,
     .steps = {{50, {}}, {100, {}}, {110, {Pad(PadControl::Back, true)}}, {200, {}}, {210, {Pad(PadControl::Back, false)}}},
     .expected = {"rec tick", "tick", "rec rewind 1"}},
    {.name = "RewindingStopsWhenTheLastInputGivingItComesUp",
     .practice = true,
     .keysBound = {{'R', VK_BACK}},
     .steps = {{100, {}},
               {200, {}},
               {210, {Down('R')}},
               {220, {Down(VK_BACK)}},
               {230, {Up(VK_BACK)}},
               {300, {}},
               {310, {Up('R')}}},
     .expected = {"rec tick", "tick", "rec tick", "tick", "tick", "rec rewind 1"}},
    {.name = "ThePadAndTheKeyboardHoldRewindTogether",
     .practice = true,
     .steps = {{100, {}},
               {110, {Pad(PadControl::Back, true)}},
               {120, {Down(VK_BACK)}},
               {130, {Pad(PadControl::Back, false)}},
               {200, {}},
               {210, {Up(VK_BACK)}}},
     .expected = {"rec tick", "tick", "rec rewind 1"}},
    {.name = "AReturnUnderAnErrorBoxGivesTheFormNoPresses",
     .practice = true,
     .steps = {{5, {Down(VK_F1 + 5), Up(VK_F1 + 5)}},
               {10, {Down('D')}},
               {100, {}},
               {150, {}, true},
               {160, {Down(VK_F1 + 6), Up(VK_F1 + 6)}},
               {170, {Up('D')}}},
     .expected = {"rec savepoint", "rec press D", "down D", "rec tick", "tick", "rec return"}},
    {.name = "TheClockKeyShowsTheClock",
     .practice = true,
     .steps = {{10, {Down(VK_F1 + 3), Up(VK_F1 + 3)}}, {20, {Down(VK_F1 + 3), Up(VK_F1 + 3)}}},
     .expected = {"window: overlay on", "window: overlay off"}},
    {.name = "SavePointAndReturnAreWritten",
     .practice = true,
     .steps = {{100, {}}, {110, {Down(VK_F1 + 5), Up(VK_F1 + 5)}}, {200, {}}, {210, {Down(VK_F1 + 6), Up(VK_F1 + 6)}}},
     .expected = {"rec tick", "tick", "rec savepoint", "rec tick", "tick", "tick", "rec return"}},
    {
        .name = "AnOpenErrorBoxTakesThePressesButNotAnEarlierKeysRelease",
        .steps = {{10, {Down('D')}}, {20, {}, true}, {30, {Down('A'), Up('A'), Up('D')}}},
        .expected = {"rec press D", "down D", "rec release D", "up D"},
    },
    {.name = "TheBoxIsModalFromTheStart",
     .errorBox = true,
     .steps = {{10, {Down('D'), Up('D')}}, {100, {}}},
     .expected = {"rec tick", "tick"}},
    {.name = "APlayingScriptHoldsThePlayerBackButNotTheWindowsKeys",
     .script =
         {{session::Event::Press, 'D'}, {session::Event::Tick}, {session::Event::Release, 'D'}, {session::Event::Tick}},
     .steps = {{10, {Down('A'), Down(VK_F11)}}, {100, {}}, {200, {}}, {210, {Up('A')}}, {300, {}}},
     // The recording is written once the script is over, up to there; then as it comes.
     .expected = {"window: full screen", "down D", "tick", "up D", "tick", "rec press D", "rec tick", "rec release D",
                  "rec tick", "rec release A", "up A", "rec tick", "tick"}},
    {.name = "PadButtonsGiveTheirBoundKeysAndComeUpWhenTheFocusGoes",
     .steps = {{10, {Pad(PadControl::DpadRight, true)}}, {20, {{InputEvent::FocusLost}}}},
     .expected = {"rec press D", "down D", "rec release D", "up D"}},
    {.name = "ClosingWhileGoingBackWritesHowFar",
     .practice = true,
     .steps = {{100, {}}, {200, {}}, {210, {Down(VK_BACK)}}, {300, {}}, {310, {{InputEvent::Close}}}},
     .expected = {"rec tick", "tick", "rec tick", "tick", "tick", "rec rewind 1", "loop: ended"}},
    {.name = "ClosingEndsTheLoop",
     .steps = {{10, {{InputEvent::Close}, Down('D')}}, {100, {}}},
     .expected = {"loop: ended"}},
};

// The case's name becomes part of the test's name, so googletest wants it unique, not empty and
// made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Loop, LoopRouting, ::testing::ValuesIn(kCases), [](const auto& test) {
    return std::string(test.param.name);
});

// The clock line shows the keys the form holds, a playing script's too, during and after it.
TEST(LoopClock, ShowsTheKeysAScriptHolds) {
    // Not compared with anything here, but the form's handlers write to it as the script plays.
    std::vector<std::string> log;
    routed::log = &log;
    Overlay shown;
    struct ClockHost : LoggingHost {
        Overlay* shown = nullptr;
        // Keeps the overlay instead of logging it, so that the test can draw with it as the window
        // would.
        void SetOverlay(Overlay over) override { *shown = std::move(over); }
    } clockHost;
    clockHost.log = &log;
    clockHost.shown = &shown;
    Application->RestoreTickCount(0);
    Application->CreateForm(RoutedForm);
    practice::Practice::Start(*Application);
    {
        // The block ends the loop before the practice is stopped and the form deleted, the order
        // the fixture above keeps too.
        Options options;
        // The script presses D and does not release it, so the key stays held past the script's
        // last tick, with the player having pressed nothing but F4.
        options.playback = std::make_unique<ScriptPlayer>(
            std::vector<session::Event>{{session::Event::Press, 'D'}, {session::Event::Tick}});
        Loop loop(*Application, *RoutedForm, std::move(options), clockHost);
        loop.Start(0);
        loop.Step(10, {Down(VK_F1 + 3), Up(VK_F1 + 3)});
        for (const std::uint64_t at : {100, 200}) {
            loop.Step(at, {});
            ASSERT_TRUE(shown);
            Framebuffer drawn(200, 40, 0);
            // Both pictures start from the same blank one, so they can differ just by what is
            // drawn on them.
            Framebuffer expected = drawn;
            shown(drawn);
            // The text is checked by drawing it a second time: at 100 ms the line is "tick 1
            // 0:00.1  keys D", and another tick, time or key would give other pixels.
            practice::DrawClock(expected, practice::ClockLine(Application->TickCount(), {'D'}));
            EXPECT_EQ(drawn.pixels, expected.pixels) << "at " << at << " ms, tick " << Application->TickCount();
        }
    }
    practice::Practice::Stop();
    delete RoutedForm;
    RoutedForm = nullptr;
    routed::log = nullptr;
}

// The loop asks for a turn when the next tick falls due, and with --dev at least every 50 ms for
// the folder watch; none at all while paused with nothing else waiting.
TEST(LoopTurns, WakesForTheNextTickAndNoLater) {
    std::vector<std::string> log;
    routed::log = &log;
    LoggingHost host;
    host.log = &log;
    Application->CreateForm(RoutedForm);
    {
        // Without dev there is no folder watch to wake for, so wakeAt shows the tick's time alone.
        Loop loop(*Application, *RoutedForm, Options{}, host);
        EXPECT_EQ(loop.Start(1000).wakeAt, 1100u);
        // Too early for the tick due at 1100: nothing runs and the wake time stays.
        EXPECT_EQ(loop.Step(1040, {}).wakeAt, 1100u);
        EXPECT_EQ(loop.Step(1130, {}).wakeAt, 1200u);  // late: one tick, the next on the old beat
        // Three calls gave a single tick, the one due at 1100 and run at 1130.
        EXPECT_EQ(log, std::vector<std::string>{"tick"});
    }
    {
        // At half the pace (--speed 50) a tick every 200 ms: five a second.
        Options slow;
        slow.speed = 50;
        Loop loop(*Application, *RoutedForm, std::move(slow), host);
        // 100 ms at 50 percent makes 200 ms, counted from this loop's own start and not from where
        // the one before it stopped.
        EXPECT_EQ(loop.Start(1000).wakeAt, 1200u);
        EXPECT_EQ(loop.Step(1200, {}).wakeAt, 1400u);
    }
    delete RoutedForm;
    RoutedForm = nullptr;
    routed::log = nullptr;
}

}  // namespace
