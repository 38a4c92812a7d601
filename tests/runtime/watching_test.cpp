// tests/runtime/watching_test.cpp: watching a recording through the loop, without a window:
// pausing, stepping, going back, to the start and the end, other speeds and the take-over, each
// tick against the same recording played plainly, and what a take-over records.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "classlib/base/keys.h"
#include "classlib/forms/forms.h"
#include "runtime/loop/loop.h"
#include "runtime/practice/practice.h"
#include "runtime/session/playback.h"
#include "runtime/session/script.h"

using namespace classlib;
using namespace runtime;

namespace watched {

// A world of a walker: D held walks right a step a tick, A left; each step shows.
int x = 0;
int dir = 0;

class TWalkForm : public TForm {
public:
    using TForm::TForm;
    TTimer* Timer1 = nullptr;
    TImage* Walker = nullptr;
};
TWalkForm* WalkForm = nullptr;

void ReadFormResource(TWalkForm& form) {
    form.Timer1 = new TTimer(&form);
    form.Timer1->Interval = 100;
    form.Walker = new TImage(&form);
    form.Walker->Parent = &form;
    form.OnCreate = [](TObject*) { x = dir = 0; };
    form.Timer1->OnTimer = [](TObject*) {
        x += dir;
        WalkForm->Walker->Left = x;
    };
    form.OnKeyDown = [](TObject*, Word& key, TShiftState) { dir = key == 'D' ? 1 : key == 'A' ? -1 : dir; };
    form.OnKeyUp = [](TObject*, Word& key, TShiftState) {
        if ((key == 'D' && dir == 1) || (key == 'A' && dir == -1)) dir = 0;
    };
}

}  // namespace watched

namespace {

using session::Event;
using watched::WalkForm;


// The world at a moment: where the walker is, where he goes, the tick.
struct World {
    int x, dir, left;
    std::uint64_t tick;
    bool operator==(const World&) const = default;
};
void PrintTo(const World& w, std::ostream* os) { *os << "x " << w.x << " dir " << w.dir << " tick " << w.tick; }
World Now() { return {watched::x, watched::dir, WalkForm->Walker->Left, Application->TickCount()}; }

// Right for 12 ticks, left for 8, standing for 4: 24 ticks.
const std::vector<Event> kScript = {{Event::Press, 'D'}, {Event::Tick, 0, 12},  {Event::Release, 'D'}, {Event::Press, 'A'},
                                    {Event::Tick, 0, 8}, {Event::Release, 'A'}, {Event::Tick, 0, 4}};

InputEvent Key(std::uint16_t vk, bool down) {
    InputEvent e{InputEvent::Key};
    e.vk = vk;
    e.down = down;
    return e;
}

class Watching : public ::testing::Test {
protected:
    Watching() {
        practice::SetWorld({{&watched::x, sizeof watched::x}, {&watched::dir, sizeof watched::dir}});
        reference = Plain();
    }
    ~Watching() override {
        loop.reset();
        practice::Practice::Stop();
        practice::SetWorld({});
        delete WalkForm;
        WalkForm = nullptr;
    }

    // The world after each tick of the script played plainly, as the replay tool plays it.
    std::vector<World> Plain() {
        Create();
        Options options;
        options.playback = std::make_unique<ScriptPlayer>(kScript);
        NoDisplay none;
        Loop plain(*Application, *WalkForm, std::move(options), none);
        plain.Start(0);
        std::vector<World> worlds{Now()};
        while (plain.PlayScriptTick()) worlds.push_back(Now());
        return worlds;
    }

    void Create() {
        delete WalkForm;
        WalkForm = nullptr;
        Application->RestoreTickCount(0);
        Application->CreateForm(WalkForm);
    }

    // Watches the script from its start at 0 ms, with the practice when `practising`.
    void Watch(bool practising = false) {
        Create();
        Options options;
        options.playback = std::make_unique<ScriptPlayer>(kScript);
        options.record = [this](const Event& e) { recorded += session::Line(e) + "\n"; };
        if (practising) practice::Practice::Start(*Application, options.record);
        loop = std::make_unique<Loop>(*Application, *WalkForm, std::move(options), host);
        loop->Start(0);
    }
    void At(std::uint64_t ms, const std::vector<InputEvent>& events = {}) {
        now = ms;
        loop->Step(ms, events);
    }
    // The clock on by `ms` `times` times, a turn each time (a turn takes one tick at most).
    void On(int times, std::uint64_t ms = 100) {
        for (int i = 0; i < times; ++i) At(now + ms);
    }
    void Press(std::uint64_t ms, std::uint16_t vk) { At(ms, {Key(vk, true), Key(vk, false)}); }
    World Reference(std::uint64_t tick) const { return reference.at(static_cast<std::size_t>(tick)); }

    std::vector<World> reference;
    NoDisplay host;
    std::unique_ptr<Loop> loop;
    std::string recorded;
    std::uint64_t now = 0;
};

// Each tick shows the world the plain play showed at that tick: playing on, paused (the clock
// stops), stepped on while paused, gone back while the back key is held, sent back to the start
// and on again.
TEST_F(Watching, EveryTickIsTheRecordingsAtThatTick) {
    Watch();
    On(5);
    EXPECT_EQ(Now(), Reference(5));
    Press(510, VK_SPACE);
    On(15);
    EXPECT_EQ(Now(), Reference(5)) << "paused";
    Press(now + 10, VK_RIGHT);
    Press(now + 10, VK_RIGHT);
    EXPECT_EQ(Now(), Reference(7)) << "stepped twice";
    Press(now + 10, VK_SPACE);  // on again: the next tick a tick from now
    On(1);
    EXPECT_EQ(Now(), Reference(8));
    At(now + 10, {Key(VK_LEFT, true)});
    On(3);
    EXPECT_EQ(Now(), Reference(5)) << "three ticks back";
    At(now + 10, {Key(VK_LEFT, false)});
    On(1);
    EXPECT_EQ(Now(), Reference(6)) << "on again from there";
    Press(now + 10, VK_HOME);
    EXPECT_EQ(Now(), Reference(0)) << "at the start";
    On(1);
    EXPECT_EQ(Now(), Reference(1));
    EXPECT_TRUE(loop->Watching());
}

// Faster and slower step through the paces: at 200 % a tick every 50 ms, at 50 % every 200 ms,
// as fast as it goes the rest at once; the ticks are the recording's whatever the pace.
TEST_F(Watching, PacesChangeHowOftenTicksComeNotWhatTheyDo) {
    Watch();
    Press(0, VK_UP);
    EXPECT_EQ(loop->Speed(), 200u);
    On(4, 50);
    EXPECT_EQ(Now(), Reference(4));
    Press(now, VK_DOWN);
    Press(now, VK_DOWN);
    EXPECT_EQ(loop->Speed(), 50u);
    On(1);
    EXPECT_EQ(Now(), Reference(4)) << "no tick before 200 ms at half the pace";
    On(1);
    EXPECT_EQ(Now(), Reference(5));
    for (int i = 0; i < 5; ++i) Press(now + 10, VK_UP);
    EXPECT_EQ(loop->Speed(), 0u) << "as fast as it goes";
    On(1, 1);
    EXPECT_FALSE(loop->Watching()) << "the rest at once, to the end";
    EXPECT_EQ(Now(), Reference(24));
}

// The take-over, by Enter, the pad's Start or the page's button for Enter: the rest of the
// recording goes, the player plays on with the keys held now, and the recording holds the
// recording's part up to the tick shown, then the new play.
TEST_F(Watching, ATakeOverRecordsTheRecordingUpToThereThenThePlay) {
    for (const char* how : {"Enter", "the pad's Start", "the touch button"}) {
        SCOPED_TRACE(how);
        recorded.clear();
        Watch();
        now = 0;
        On(3);
        At(310, {Key('A', true)});  // held while watching: the game's once it is taken over
        InputEvent take{InputEvent::Key};
        if (how == std::string("Enter")) {
            take.vk = VK_RETURN;
            take.down = true;
        } else {
            take = {InputEvent::Button};
            take.down = true;
            take.source = how == std::string("the pad's Start")
                              ? InputSource{InputSource::Pad, 3, static_cast<std::uint16_t>(PadControl::Start)}
                              : InputSource{InputSource::Touch, 0, VK_RETURN};
        }
        At(320, {take});
        EXPECT_FALSE(loop->Watching());
        EXPECT_EQ(watched::dir, -1) << "the player's A";
        At(400);
        At(500);
        loop.reset();
        EXPECT_EQ(recorded, "press D\ntick 3\nrelease D\npress A\ntick\ntick\n");
    }
}

// With practice, a take-over records the timeline as it stands: a plain script, without the way
// gone back on; and the world taken over replays from it.
TEST_F(Watching, WithPracticeATakeOverAfterGoingBackRecordsAPlainScript) {
    Watch(true);
    On(6);
    At(610, {Key(VK_LEFT, true)});
    At(710);
    At(810);
    At(820, {Key(VK_LEFT, false)});
    EXPECT_EQ(Now(), Reference(4));
    Press(830, VK_RETURN);
    At(900);
    EXPECT_EQ(recorded, "press D\ntick 4\nrelease D\ntick\n");
}

// Closed while watching, the recording holds what was watched up to there.
TEST_F(Watching, ClosedWhileWatchingTheRecordingEndsThere) {
    Watch();
    On(15);
    At(1510, {{InputEvent::Close}});
    EXPECT_EQ(recorded, "press D\ntick 12\nrelease D\npress A\ntick 3\n");
}

}  // namespace
