// tests/runtime/recorder_test.cpp: what the recorder writes as a session goes on: the header, runs
// of ticks folded, a file that reads back whole at every moment and at the reader's limit of lines
// (on pipes, at a file size limit and beside another game: recorder_posix_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/session/recorder.h"
#include "runtime/session/script.h"
#include "support/script_events.h"
#include "support/test_bitmaps.h"

namespace {

using runtime::session::Event;
using testing_support::FoldedTicks;
using testing_support::ReadText;
using testing_support::ScriptText;

TEST(Recorder, WritesTheHeaderThenEachEventFoldingRunsOfTicks) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = runtime::session::Recorder::Open("session.script", "game 1.0.0, recorded today\nsecond line", error);
    ASSERT_TRUE(recorder) << error;
    const std::vector<Event> session = {
        {Event::Tick}, {Event::Tick},       {Event::Press, 'D'},   {Event::Press, 'D'},  // an auto-repeat
        {Event::Tick}, {Event::Press, '5'}, {Event::Release, 'D'}, {Event::Tick, 0, 9}, {Event::Tick}, {Event::Release, 16}};
    for (const Event& e : session) recorder->Record(e);
    EXPECT_EQ(ReadText("session.script"), "# game 1.0.0, recorded today\n# second line\n"
                                          "tick 2\npress D\npress D\ntick\npress 53\nrelease D\ntick 10\nrelease 16\n");
}

// The file is flushed as it grows: read at any moment, as after a kill, it parses and holds
// every event so far, with the ticks counted exactly.
TEST(Recorder, TheFileParsesAndIsCompleteAfterEveryEvent) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = runtime::session::Recorder::Open("live.script", "pedrow 1.0.0", error);
    ASSERT_TRUE(recorder) << error;
    std::vector<Event> so_far;
    const Event pattern[] = {{Event::Press, 'A'}, {Event::Tick}, {Event::Tick}, {Event::Release, 'A'}, {Event::Tick}};
    for (int i = 0; i < 40; ++i) {
        // Long runs of ticks too, so the count line grows from "tick" to "tick 10" and beyond.
        const Event e = i >= 20 && i < 35 ? Event{Event::Tick} : pattern[i % 5];
        recorder->Record(e);
        so_far.push_back(e);
        const auto read = runtime::session::Parse(ReadText("live.script"), error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(ScriptText(*read), ScriptText(FoldedTicks(so_far))) << "after event " << i;
    }
}

// A session far longer than anyone plays with a key held (here 80 minutes: a press at each of
// 30 auto-repeats a second, a tick at each of 20 ticks) records a file the reader takes whole.
TEST(Recorder, ALongSessionWithAKeyHeldReadsBack) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = runtime::session::Recorder::Open("long.script", "game 1.0.0, recorded today", error);
    ASSERT_TRUE(recorder) << error;
    std::vector<Event> session;
    for (int second = 0; second < 80 * 60; ++second)
        for (int i = 0; i < 50; ++i) session.push_back(i % 5 < 3 ? Event{Event::Press, 'D'} : Event{Event::Tick});
    for (const Event& e : session) recorder->Record(e);
    recorder.reset();
    EXPECT_GT(std::filesystem::file_size("long.script"), std::size_t{1} << 20);
    const auto read = runtime::session::ReadFile("long.script", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(ScriptText(*read), ScriptText(FoldedTicks(session)));
}

// A recording stops before the reader's limit of lines, so it still reads back; one message.
TEST(Recorder, StopsOneLineShortOfTheReadersLimit) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = runtime::session::Recorder::Open("full.script", "game", error, 6);
    ASSERT_TRUE(recorder) << error;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) recorder->Record(i % 2 ? Event{Event::Tick} : Event{Event::Press, 'W'});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "cannot write the recording full.script: it holds the most lines a script may have (6); "
                    "recording stopped\n");
    EXPECT_EQ(ReadText("full.script"), "# game\npress W\ntick\npress W\ntick\npress W\n");
}

// The file is made when the session starts (the first event), not before: a start that fails
// leaves an earlier recording of the name as it was, and creates nothing.
TEST(Recorder, TheFileIsWrittenOnlyOnceTheSessionStarts) {
    testing_support::ScratchDir dir;
    std::ofstream("earlier.script", std::ios::binary) << "# game 1.0.0, recorded yesterday\ntick 7\n";
    std::string error;
    {
        auto recorder = runtime::session::Recorder::Open("earlier.script", "game", error);
        ASSERT_TRUE(recorder) << error;
        auto fresh = runtime::session::Recorder::Open("fresh.script", "game", error);
        ASSERT_TRUE(fresh) << error;
    }
    EXPECT_EQ(ReadText("earlier.script"), "# game 1.0.0, recorded yesterday\ntick 7\n");
    EXPECT_FALSE(std::filesystem::exists("fresh.script"));
    auto recorder = runtime::session::Recorder::Open("earlier.script", "game", error);
    recorder->Record(Event{Event::Tick});
    EXPECT_EQ(ReadText("earlier.script"), "# game\ntick\n");
}

// Two games recording to one file: the second never empties or writes it. It is refused at the
// start when the file exists (the first holds its lock from its own start), else it stops at its
// first event when the first created the file since; the first's recording comes through
// whole, and once the first is gone the file may be recorded to again. On Windows, under Wine
// too, where the C library's lock once failed without saying why and let the second in.
TEST(Recorder, ASecondGameRecordingToTheSameFileNeitherEmptiesNorWritesIt) {
    testing_support::ScratchDir dir;
    const std::string earlier = "# game-level 1.0.0, recorded yesterday\ntick 7\n";
    const std::string refused = "cannot write the recording same.script: it is being recorded by another running game";
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "over an earlier recording" : "into a new file");
        std::filesystem::remove("same.script");
        if (exists) std::ofstream("same.script", std::ios::binary) << earlier;
        std::string error;
        auto first = runtime::session::Recorder::Open("same.script", "first", error);
        ASSERT_TRUE(first) << error;
        auto second = runtime::session::Recorder::Open("same.script", "second", error);
        if (exists) {
            EXPECT_FALSE(second);
            EXPECT_EQ(error, refused);
            EXPECT_EQ(ReadText("same.script"), earlier);  // nothing recorded yet: nothing lost
        } else {
            ASSERT_TRUE(second) << error;
        }
        first->Record(Event{Event::Press, 'D'});
        first->Record(Event{Event::Tick});
        if (second) {
            ::testing::internal::CaptureStderr();
            second->Record(Event{Event::Tick});
            second->Record(Event{Event::Release, 'D'});
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), refused + "; recording stopped\n");
        }
        first->Record(Event{Event::Tick, 0, 2});
        first->Record(Event{Event::Release, 'D'});
        second.reset();
        first.reset();
        EXPECT_EQ(ReadText("same.script"), "# first\npress D\ntick 3\nrelease D\n");

        // The lock went with the first game.
        auto next = runtime::session::Recorder::Open("same.script", "next", error);
        ASSERT_TRUE(next) << error;
        next->Record(Event{Event::Tick});
        next.reset();
        EXPECT_EQ(ReadText("same.script"), "# next\ntick\n");
    }
}

}  // namespace
