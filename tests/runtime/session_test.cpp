// tests/runtime/session_test.cpp: what a recording hears, how a script is played at the timer's pace,
// and what start-up refuses before the window opens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/forms/forms.h"
#include "runtime/loop/loop.h"
#include "runtime/session/playback.h"
#include "runtime/session/session.h"
#include "support/output.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace listening {

std::vector<std::string>* log = nullptr;

class TListeningForm : public TForm {
public:
    using TForm::TForm;
    TTimer* Timer1 = nullptr;
};
TListeningForm* ListeningForm = nullptr;
bool fail_create = false;

void ReadFormResource(TListeningForm& form) {
    form.Timer1 = new TTimer(&form);
    form.Timer1->Interval = 100;
    form.Timer1->OnTimer = [](TObject*) { log->push_back("tick"); };
    form.OnCreate = [](TObject*) {
        if (fail_create) throw Exception("Cannot open file x.bmp");
    };
    form.OnKeyDown = [](TObject*, Word& key, TShiftState) { log->push_back("down " + std::to_string(key)); };
    form.OnKeyUp = [](TObject*, Word& key, TShiftState) { log->push_back("up " + std::to_string(key)); };
}

}  // namespace listening

namespace {

using listening::ListeningForm;
using session::Event;

std::string Describe(const Event& e) {
    return e.kind == Event::Tick ? "tick" : std::string(e.kind == Event::Press ? "down " : "up ") + std::to_string(e.key);
}

class Session : public ::testing::Test {
protected:
    Session() {
        listening::log = &log;
        listening::fail_create = false;
        ::testing::internal::CaptureStderr();
        Application->CreateForm(ListeningForm);
        ::testing::internal::GetCapturedStderr();
    }
    ~Session() override {
        loop.reset();
        delete ListeningForm;
        ListeningForm = nullptr;
        listening::log = nullptr;
    }
    // The loop's turn when the timer falls due, with what session::Start made (the loop starts
    // at the first).
    void DueTick() {
        if (!loop) {
            loop::Options options;
            options.playback = std::move(started.playback);
            options.record = started.record;
            loop = std::make_unique<Loop>(*Application, *ListeningForm, std::move(options), host);
            loop->Start(now);
        }
        now += ListeningForm->Timer1->Interval;
        loop->Step(now, {});
    }
    NoDisplay host;
    session::Started started;
    std::unique_ptr<Loop> loop;
    std::uint64_t now = 0;
    std::vector<std::string> log;
};

// The recording hook hears exactly what the handlers get, in their order, each just before it.
TEST_F(Session, TheFormEventHookHearsEveryEventBeforeItsHandler) {
    const EventHeard heard = [this](const Event& e) { log.push_back("heard " + Describe(e)); };
    Application->DispatchKeyDown('D', 0, heard);
    Application->DispatchKeyDown('D', 0, heard);
    Application->DispatchTimer(*ListeningForm->Timer1, heard);
    Application->DispatchKeyUp(16, 0, heard);
    EXPECT_EQ(log, (std::vector<std::string>{"heard down 68", "down 68", "heard down 68", "down 68", "heard tick", "tick",
                                             "heard up 16", "up 16"}));
}

TEST_F(Session, NothingIsHeardFromAFormWhoseCreationFailed) {
    delete ListeningForm;
    listening::fail_create = true;
    ::testing::internal::CaptureStderr();
    Application->CreateForm(ListeningForm);
    ::testing::internal::GetCapturedStderr();
    const EventHeard heard = [this](const Event& e) { log.push_back("heard " + Describe(e)); };
    Application->DispatchKeyDown('D', 0, heard);
    Application->DispatchTimer(*ListeningForm->Timer1, heard);
    EXPECT_TRUE(log.empty());
}

// Each due tick plays the script's keys up to its next tick, and that tick is the loop's; keys
// after the last tick come with the next due tick; then the script is over and says so once.
TEST_F(Session, PlaybackFeedsOneScriptTickPerDueTick) {
    std::vector<long> ended;
    started.playback = std::make_unique<ScriptPlayer>(
        std::vector<Event>{{Event::Press, 'D'},
                           {Event::Tick, 0, 2},
                           {Event::Release, 'D'},
                           {Event::Press, 'A'},
                           {Event::Tick},
                           {Event::Release, 'A'}},
        [&](long ticks) { ended.push_back(ticks); });
    const ScriptPlayer* player = started.playback.get();
    std::vector<std::vector<std::string>> per_tick;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(player->Playing() || i >= 3) << i;
        log.clear();
        DueTick();
        per_tick.push_back(log);
    }
    EXPECT_EQ(per_tick, (std::vector<std::vector<std::string>>{
                            {"down 68", "tick"}, {"tick"}, {"up 68", "down 65", "tick"}, {"up 65", "tick"}, {"tick"}}));
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(ended, std::vector<long>{3});
}

// A script ending on a tick is over as soon as that tick is taken, and is reported at the next.
TEST_F(Session, PlaybackEndingOnATickReportsAtTheNextOne) {
    std::vector<long> ended;
    started.playback =
        std::make_unique<ScriptPlayer>(std::vector<Event>{{Event::Tick, 0, 2}}, [&](long t) { ended.push_back(t); });
    const ScriptPlayer* player = started.playback.get();
    DueTick();
    EXPECT_TRUE(player->Playing());
    DueTick();
    EXPECT_FALSE(player->Playing());
    EXPECT_TRUE(ended.empty());
    DueTick();
    DueTick();
    EXPECT_EQ(ended, std::vector<long>{2});
    EXPECT_EQ(log, std::vector<std::string>(4, "tick"));
}

// Without a window the message loop plays the whole script at once, and an observer hears each
// event after the form has: the start first (even for a script with no events), each key, and
// each tick of a "tick N" line with its place in the run. Keys after the last tick still come.
TEST_F(Session, TheHeadlessLoopPlaysTheScriptToItsEndForAnObserver) {
    struct Case {
        std::vector<Event> script;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{}, {"started"}},
        {{{Event::Press, 'D', 1, 1}, {Event::Tick, 0, 2, 2}, {Event::Release, 'D', 1, 3}},
         {"started", "down 68", "heard down 68 line 1", "tick", "heard tick line 2 (1 of 2)", "tick",
          "heard tick line 2 (2 of 2)", "up 68", "heard up 68 line 3"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto player = std::make_unique<ScriptPlayer>(c.script);
        player->OnStarted = [this] { log.push_back("started"); };
        player->OnPlayed = [this](const Event& e, int repeat) {
            std::string heard = "heard " + Describe(e) + " line " + std::to_string(e.line);
            if (e.kind == Event::Tick) heard += " (" + std::to_string(repeat) + " of " + std::to_string(e.count) + ")";
            log.push_back(heard);
        };
        StartOptions().playback = std::move(player);
        Application->Run();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(StartOptions().playback) << "the loop took the script";
    }
}

using testing_support::ReadText;

// Start-up: a bad script or an unwritable recording is refused with one line naming it, and a
// bad script leaves an existing file of the recording's name alone.
TEST_F(Session, StartRefusesABadScriptOrAnUnwritableRecording) {
    testing_support::ScratchDir dir;
    std::ofstream("bad.script", std::ios::binary) << "press D\ntick 3\nwalk right\n";
    std::ofstream("old.script", std::ios::binary) << "tick 7\n";
    std::ofstream("practice.script", std::ios::binary) << "press D\ntick 3\nrewind 2\n";
    std::ofstream("mine.script", std::ios::binary) << "# game-level 1.0.0, recorded yesterday\npress D\ntick 3\n";
    std::ofstream("notes.txt", std::ios::binary) << "my notes\n";
    std::ofstream("Part1_2.bmp", std::ios::binary) << "BM\x36\x10";
    struct Case {
        session::Options options;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"old.script", "bad.script"},
         2,
         "game: bad.script: line 3: unknown command 'walk' (press, release, tick, rewind, savepoint or return)\n"},
        {{"", "practice.script"}, 2, "game: practice.script: line 3: 'rewind 2' needs --practice\n"},
        {{"", "missing.script"}, 2, "game: missing.script: cannot read the script\n"},
        {{"no/such/folder/rec.script", ""}, 1, "game: cannot write the recording no/such/folder/rec.script: "},
        {{"mine.script", "mine.script"}, 2, "game: --playback and --record name the same file, 'mine.script': "},
        {{"./mine.script", "mine.script"}, 2, "game: --playback and --record name the same file"},
        {{"notes.txt", ""}, 2, "game: notes.txt is not a recording (its first line is not a recording's header)"},
        {{"Part1_2.bmp", "mine.script"}, 2, "game: Part1_2.bmp is not a recording"},
        {{"bad\x1b[31m/x", ""}, 1, "game: cannot write the recording bad\\x1b[31m/x: "},
#ifndef _WIN32
        {{"", "nobody-writes"}, 2, "game: nobody-writes: nothing came through the pipe (nobody writes to it)\n"},
#endif
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo("nobody-writes", 0600), 0);  // Windows has no named pipes in its folders
#endif
    for (const Case& c : cases) {
        std::string err;
        session::Started refused;
        EXPECT_EQ(session::Start(c.options, "game-level 1.0.0", "game", testing_support::Into(err), refused), c.status);
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_FALSE(refused.playback);
        EXPECT_FALSE(refused.record);
    }
    EXPECT_EQ(ReadText("old.script"), "tick 7\n");
    EXPECT_EQ(ReadText("mine.script"), "# game-level 1.0.0, recorded yesterday\npress D\ntick 3\n");
    EXPECT_EQ(ReadText("notes.txt"), "my notes\n");
    EXPECT_EQ(ReadText("Part1_2.bmp"), "BM\x36\x10");
}

// A script cut off inside its last line plays what is whole, with a warning; the recording of
// an earlier session is written over once the new one starts.
TEST_F(Session, ACutScriptPlaysWithAWarningAndAnEarlierRecordingIsReplaced) {
    testing_support::ScratchDir dir;
    std::ofstream("cut.script", std::ios::binary) << "press D\ntick 2\nrele";
    std::ofstream("earlier.script", std::ios::binary) << "# game-level 1.0.0, recorded yesterday\ntick 9\n";
    std::string err;
    ASSERT_EQ(
        session::Start({"earlier.script", "cut.script"}, "game-level 1.0.0", "game", testing_support::Into(err), started), 0)
        << err;
    EXPECT_EQ(err, "game: warning: cut.script: line 3 is cut off ('rele' with no line end); played up to line 2\n");
    EXPECT_EQ(ReadText("earlier.script"), "# game-level 1.0.0, recorded yesterday\ntick 9\n");
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) DueTick();
    ::testing::internal::GetCapturedStderr();
    const std::string recorded = ReadText("earlier.script");
    EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), "press D\ntick 3\n");
}

// Playing a script while recording gives back the script: what the form received.
TEST_F(Session, PlayingWhileRecordingRecordsTheScript) {
    testing_support::ScratchDir dir;
    std::ofstream("in.script", std::ios::binary) << "# a walk\npress D\npress D\ntick 3\nrelease D\ntick\npress 53\n";
    std::string err;
    ASSERT_EQ(session::Start({"out.script", "in.script"}, "game-pedrow 2.1", "pedrow", testing_support::Into(err), started),
              0)
        << err;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) DueTick();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "pedrow: played in.script to its end (4 ticks); the keyboard is yours again\n");
    const std::string recorded = ReadText("out.script");
    EXPECT_EQ(recorded.rfind("# game-pedrow 2.1, recorded ", 0), 0u) << recorded;
    EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), "press D\npress D\ntick 3\nrelease D\ntick\npress 53\ntick 2\n");
}

}  // namespace
