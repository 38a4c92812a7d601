// tests/runtime/recorder_posix_test.cpp: the recorder on what only a POSIX system has: pipes, a file
// size limit, a lock held by another game, files it must not write over and paths it can't write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/base/quote.h"
#include "runtime/launch/launch.h"
#include "runtime/session/recorder.h"
#include "runtime/session/script.h"
#include "support/test_bitmaps.h"

namespace {

using runtime::session::Event;
using testing_support::ReadText;

// A pipe can't be rewound: each tick gets its own line, and the script still reads the same.
TEST(Recorder, OnAPipeEachTickHasItsOwnLine) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string error;
    {
        auto recorder = runtime::session::Recorder::Open("/dev/fd/" + std::to_string(fds[1]), "game", error);
        ASSERT_TRUE(recorder) << error;
        for (const Event& e : {Event{Event::Tick}, Event{Event::Tick}, Event{Event::Press, 'W'}, Event{Event::Tick, 0, 2}})
            recorder->Record(e);
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    EXPECT_EQ(text, "# game\ntick\ntick\npress W\ntick\ntick\n");
}

// A file size limit (or a full disk) cuts the recording on a whole line, with one message, and
// the game lives on: SIGXFSZ is ignored as the programs ignore it.
TEST(Recorder, AWriteLimitEndsTheFileOnAWholeLine) {
    testing_support::ScratchDir dir;
    runtime::launch::IgnoreWriteSignals();
    // A header long enough that the limit leaves room for the message in the captured stderr.
    const std::string header(150, '=');
    for (const rlim_t limit : {200, 201, 202, 203, 204, 205, 206, 207}) {
        std::string error;
        auto recorder = runtime::session::Recorder::Open("limited.script", header, error);
        ASSERT_TRUE(recorder) << error;
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 30; ++i) recorder->Record(i % 7 == 3 ? Event{Event::Release, 32} : Event{Event::Tick});
        const std::string said = ::testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &old);
        recorder.reset();
        EXPECT_EQ(said.rfind("cannot write the recording limited.script: File too large; recording stopped\n", 0), 0u)
            << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        const std::string text = ReadText("limited.script");
        EXPECT_LE(text.size(), limit);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << text;
        EXPECT_TRUE(runtime::session::Parse(text, error)) << limit << ": " << error;
    }
}

// A pipe whose reader has gone: one message, and the game plays on (SIGPIPE is ignored).
TEST(Recorder, APipeWithNoReaderLeftStopsTheRecordingOnce) {
    runtime::launch::IgnoreWriteSignals();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string error;
    auto recorder = runtime::session::Recorder::Open("/dev/fd/" + std::to_string(fds[1]), "game", error);
    ASSERT_TRUE(recorder) << error;
    close(fds[0]);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i) recorder->Record(Event{Event::Tick});
    const std::string said = ::testing::internal::GetCapturedStderr();
    recorder.reset();
    close(fds[1]);
    EXPECT_EQ(said, "cannot write the recording /dev/fd/" + std::to_string(fds[1]) + ": Broken pipe; recording stopped\n");
}

TEST(Recorder, OnlyEmptyFilesAndRecordingsAreWrittenOver) {
    testing_support::ScratchDir dir;
    std::ofstream("ours.script") << "# game-level 1.0.0, recorded 2026-01-01 10:00:00\ntick\n";
    std::ofstream("notes.txt") << "my notes\n";
    std::ofstream("Part1_2.bmp") << "BM\x36\x00\x00";
    std::ofstream("empty.script");
    std::ofstream("hash.script") << "# a script written by hand\ntick\n";
    EXPECT_EQ(runtime::session::RefusalToOverwrite("ours.script"), "");
    EXPECT_EQ(runtime::session::RefusalToOverwrite("empty.script"), "");
    EXPECT_EQ(runtime::session::RefusalToOverwrite("missing.script"), "");
    EXPECT_EQ(runtime::session::RefusalToOverwrite("/dev/null"), "");
    for (const std::string name : {"notes.txt", "Part1_2.bmp", "hash.script"})
        EXPECT_EQ(runtime::session::RefusalToOverwrite(name),
                  name + " is not a recording (its first line is not a recording's header): not written over; "
                         "name a new file for --record");
}

TEST(Recorder, AnUnwritableFileIsRefusedAtOnce) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("folder");
    ASSERT_EQ(mkfifo("nobody-reads", 0600), 0);
    for (const std::string path : {"no/such/folder/x.script", "folder", "nobody-reads", "bad\x1b[31m/x"}) {
        std::string error;
        EXPECT_FALSE(runtime::session::Recorder::Open(path, "game", error)) << path;
        EXPECT_EQ(error.rfind("cannot write the recording " + classlib::Escape(path, 200) + ": ", 0), 0u) << error;
    }
    std::string error;
    runtime::session::Recorder::Open("nobody-reads", "game", error);
    EXPECT_EQ(error, "cannot write the recording nobody-reads: nobody reads from the pipe");
}

}  // namespace
