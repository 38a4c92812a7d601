// tests/runtime/practice_test.cpp: going back in time on a small form: the world and the controls as
// they were at every tick, the practice lines a recording gets, and the keys matched afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/forms/forms.h"
#include "runtime/dev/live_reload.h"
#include "runtime/practice/clock.h"
#include "runtime/practice/practice.h"
#include "runtime/session/script.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace walking {

// A world of two variables: D held walks right, each tick a step; the marker image follows
// the walker and shows on every third step.
int x = 0;
int held = 0;

class TWalkForm : public TForm {
public:
    using TForm::TForm;
    TTimer* Timer1 = nullptr;
    TImage* Marker = nullptr;
};
TWalkForm* WalkForm = nullptr;

void ReadFormResource(TWalkForm& form) {
    form.Timer1 = new TTimer(&form);
    form.Timer1->Interval = 100;
    form.Marker = new TImage(&form);
    form.Marker->Parent = &form;
    form.OnCreate = [](TObject*) {
        x = 0;
        held = 0;
    };
    form.Timer1->OnTimer = [](TObject*) {
        if (held != 0) x = x + 1;
        WalkForm->Marker->Left = x * 2;
        WalkForm->Marker->Visible = x % 3 == 0;
    };
    form.OnKeyDown = [](TObject*, Word& key, TShiftState) {
        if (key == 'D') held = 1;
    };
    form.OnKeyUp = [](TObject*, Word& key, TShiftState) {
        if (key == 'D') held = 0;
    };
}

}  // namespace walking

namespace {

using session::Event;
using walking::WalkForm;

struct State {
    int x, held, left;
    bool visible;
    std::uint64_t ticks;
    bool operator==(const State&) const = default;
};

State Now() {
    return {walking::x, walking::held, WalkForm->Marker->Left, WalkForm->Marker->Visible, Application->TickCount()};
}

class Practice : public ::testing::Test {
protected:
    void Begin(int snapshotEvery) {
        Application->RestoreTickCount(0);
        practice::SetWorld({{&walking::x, sizeof walking::x}, {&walking::held, sizeof walking::held}});
        practice::Practice::Start(*Application, [this](const Event& e) { recorded.push_back(session::Line(e)); },
                                  snapshotEvery);
        Application->CreateForm(WalkForm);
    }
    ~Practice() override {
        practice::Practice::Stop();
        practice::SetWorld({});
        delete WalkForm;
        WalkForm = nullptr;
    }
    static practice::Practice& Active() { return *practice::Practice::Active(); }
    // The form's events as the loop delivers them: the practice hears each first.
    static void Heard(const Event& e) { Active().Note(e); }
    static void Tick() { Application->DispatchTimer(*WalkForm->Timer1, Heard); }
    static void Down(Word key) { Application->DispatchKeyDown(key, 0, Heard); }
    static void Up(Word key) { Application->DispatchKeyUp(key, 0, Heard); }

    std::vector<std::string> recorded;
};

// Played forward with the state kept at every tick, then back one tick at a time to the start:
// every tick shows as it was, whether a snapshot lies on it or ticks are played again from one.
TEST_F(Practice, EveryTickGoneBackToIsAsItWas) {
    for (const int every : {1, 3, 50}) {
        SCOPED_TRACE("a snapshot every " + std::to_string(every) + " ticks");
        Begin(every);
        std::vector<State> seen{Now()};
        for (int t = 1; t <= 40; ++t) {
            if (t % 7 == 1) Down('D');
            if (t % 7 == 5) Up('D');
            Tick();
            seen.push_back(Now());
        }
        for (int t = 39; t >= 0; --t) {
            Active().StepBack();
            ASSERT_EQ(Now(), seen[static_cast<std::size_t>(t)]) << "at tick " << t;
            ASSERT_EQ(Active().Line().Now(), static_cast<std::uint64_t>(t));
        }
        Active().StepBack();  // at the start already
        EXPECT_EQ(Now(), seen[0]);
        practice::Practice::Stop();
        delete WalkForm;
        WalkForm = nullptr;
    }
}

// The operations in a recording: one "rewind N" when Backspace is let go, the save point, the
// return; a return after going back behind the save point goes on to it as it was.
TEST_F(Practice, OperationsAreRecordedAndReturnFindsTheSavePointAsItWas) {
    Begin(4);
    Down('D');
    for (int i = 0; i < 10; ++i) Tick();
    Active().MarkSavePoint();
    const State marked = Now();
    for (int i = 0; i < 5; ++i) Tick();
    for (int i = 0; i < 12; ++i) Active().StepBack();
    Active().EndRewind();
    EXPECT_EQ(Active().Line().Now(), 3u);
    Up('D');
    Tick();
    Active().ReturnToSavePoint();
    EXPECT_EQ(Now(), marked);
    Active().ReturnToSavePoint();  // as often as wanted
    EXPECT_EQ(Now(), marked);
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"press D", "tick",      "tick",      "tick",      "tick",   "tick",  "tick", "tick",
                                        "tick",    "tick",      "tick",      "savepoint", "tick",   "tick",  "tick", "tick",
                                        "tick",    "rewind 12", "release D", "tick",      "return", "return"}));
    // The timeline is what leads to the save point, without the way not taken.
    std::vector<std::string> timeline;
    for (const Event& e : Active().Line().Events()) timeline.push_back(session::Line(e));
    EXPECT_EQ(timeline, (std::vector<std::string>{"press D", "tick 10"}));
}

// A script's practice lines do what the keys do, and are written again to its recording.
TEST_F(Practice, AScriptsPracticeLinesAreCarriedOut) {
    Begin(50);
    Down('D');
    for (int i = 0; i < 6; ++i) Tick();
    Event back{Event::Rewind};
    back.count = 4;
    Active().Apply(back);
    EXPECT_EQ(walking::x, 2);
    back.count = 99;
    Active().Apply(back);
    EXPECT_EQ(Now(), (State{0, 0, 0, true, 0}));
    EXPECT_EQ(recorded.back(), "rewind 99");
}

// A live reload changes the files, not the world: every tick gone back to after it, from a
// snapshot taken before it or not, shows the reloaded picture, and the world is as it was.
TEST_F(Practice, GoingBackKeepsAReloadedPicture) {
    testing_support::ScratchDir dir;
    testing_support::WriteBmp24("marker.bmp", testing_support::Picture(2, 2, 0x00FF0000));
    Begin(3);
    WalkForm->Marker->Picture->LoadFromFile("marker.bmp");
    std::vector<State> seen{Now()};
    Down('D');
    for (int t = 1; t <= 8; ++t) {
        Tick();
        seen.push_back(Now());
    }
    testing_support::WriteBmp24("marker.bmp", testing_support::Picture(3, 1, 0x0000FF00));
    ASSERT_TRUE(runtime::ReloadPictures({WalkForm->Marker->Picture->SourceFile()}).empty());
    const auto reloaded = WalkForm->Marker->Picture->Decoded();
    ASSERT_EQ(reloaded->bitmap.Width(), 3);
    for (int t = 7; t >= 0; --t) {
        Active().StepBack();
        ASSERT_EQ(Now(), seen[static_cast<std::size_t>(t)]) << "at tick " << t;
        ASSERT_EQ(WalkForm->Marker->Picture->Decoded(), reloaded) << "at tick " << t;
    }
}

// A run of ticks longer than a script line holds comes out as the recorder writes it, on lines
// the script reader takes.
TEST_F(Practice, ALongRunOfTicksSplitsIntoLinesTheReaderTakes) {
    Begin(1 << 30);
    Down('D');
    for (int i = 0; i < session::kMaxTickRun + 5; ++i) Active().Line().Note({Event::Tick});
    std::string script;
    for (const Event& e : Active().Line().Events()) script += session::Line(e) + "\n";
    EXPECT_EQ(script, "press D\ntick " + std::to_string(session::kMaxTickRun) + "\ntick 5\n");
    std::string error;
    EXPECT_TRUE(session::Parse(script, error)) << error;
}

// The window keeps a bounded timeline: going back stops at the oldest tick kept, every tick
// back to it is as it was, the keys held there included, and what it keeps stays the same
// however long the session.
TEST_F(Practice, ABoundedTimelineGoesBackToItsOldestTickKept) {
    Application->RestoreTickCount(0);
    practice::SetWorld({{&walking::x, sizeof walking::x}, {&walking::held, sizeof walking::held}});
    practice::Practice::Start(*Application, [this](const Event& e) { recorded.push_back(session::Line(e)); }, 5, 40);
    Application->CreateForm(WalkForm);
    std::vector<State> seen{Now()};
    std::vector<std::vector<int>> heldAt{{}};
    std::size_t keptAt200 = 0;
    for (int t = 1; t <= 400; ++t) {
        if (t % 37 == 1) Down('D');
        if (t % 37 == 20) Up('D');
        Tick();
        seen.push_back(Now());
        heldAt.push_back(Active().Line().HeldKeys());
        if (t == 200) keptAt200 = Active().Line().BytesKept();
    }
    EXPECT_LE(Active().Line().BytesKept(), keptAt200 + keptAt200 / 4);
    const std::uint64_t oldest = Active().Line().Oldest();
    EXPECT_GE(oldest, 400u - 40u - 40u / 4u - 5u);
    EXPECT_LE(oldest, 400u - 40u);
    for (std::uint64_t t = 399; t >= oldest; --t) {
        Active().StepBack();
        ASSERT_EQ(Now(), seen[t]) << "at tick " << t;
        ASSERT_EQ(Active().Line().HeldKeys(), heldAt[t]) << "at tick " << t;
        if (t == 0) break;
    }
    Active().StepBack();  // at the oldest tick kept already
    EXPECT_EQ(Active().Line().Now(), oldest);
    Active().EndRewind();
    EXPECT_EQ(recorded.back(), "rewind " + std::to_string(400 - oldest));
}

// After going back the form takes as held the keys held at that tick: it gets releases for
// those the player no longer holds and presses for those held now, in that order.
TEST_F(Practice, KeysHeldThenAndNowAreMatched) {
    Begin(50);
    Down('D');
    Down('W');
    Tick();
    Up('W');
    Down('S');
    Tick();
    Active().StepBack();
    struct Case {
        std::vector<int> heldNow;
        std::vector<std::pair<int, bool>> changes;
    };
    const Case cases[] = {
        {{}, {{'D', false}, {'W', false}}},
        {{'D', 'W'}, {}},
        {{'A', 'W'}, {{'D', false}, {'A', true}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, bool>> got;
        for (const auto& change : Active().KeysToMatch(c.heldNow)) got.emplace_back(change.key, change.down);
        EXPECT_EQ(got, c.changes);
    }
}

// The clock line: minutes past an hour stay minutes, tenths come from single ticks.
TEST(PracticeClock, SaysTheTickTheTimeAndTheKeys) {
    struct Case {
        std::uint64_t ticks;
        std::vector<std::uint16_t> held;
        std::string line;
    };
    const Case cases[] = {
        {0, {}, "tick 0  0:00.0  keys none"},
        {1234, {'D', 32}, "tick 1234  2:03.4  keys D 32"},
        {36001, {'A'}, "tick 36001  60:00.1  keys A"},
    };
    for (const Case& c : cases) EXPECT_EQ(practice::ClockLine(c.ticks, c.held), c.line);
}

}  // namespace
