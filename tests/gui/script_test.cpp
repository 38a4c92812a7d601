// tests/gui/script_test.cpp: the session script: what the reader accepts, how it names a bad
// line, and what the recorder writes as a session goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/launch.h"
#include "gui/quote.h"
#include "gui/recorder.h"
#include "gui/script.h"
#include "support/test_bitmaps.h"

namespace {

using gui::script::Event;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Events with runs of ticks merged, the form a script is compared in.
std::vector<Event> Folded(const std::vector<Event>& events) {
    std::vector<Event> out;
    for (const Event& e : events) {
        if (e.kind == Event::Tick && !out.empty() && out.back().kind == Event::Tick) out.back().count += e.count;
        else out.push_back(e);
    }
    return out;
}

std::string Text(const std::vector<Event>& events) {
    std::string text;
    for (const Event& e : events) text += gui::script::Line(e) + "\n";
    return text;
}

TEST(Script, ParsesKeysTicksCommentsAndBlankLines) {
    std::string error;
    const auto events = gui::script::Parse("# start\n\npress d\nrelease D  # same key\ntick\ntick 12\npress 32\nrelease 16\n", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 6u);
    EXPECT_EQ((*events)[0].kind, Event::Press);
    EXPECT_EQ((*events)[0].key, 'D');
    EXPECT_EQ((*events)[1].kind, Event::Release);
    EXPECT_EQ((*events)[1].key, 'D');
    EXPECT_EQ((*events)[2].count, 1);
    EXPECT_EQ((*events)[3].count, 12);
    EXPECT_EQ((*events)[4].key, 32);
    EXPECT_EQ((*events)[5].key, 16);
}

TEST(Script, BadLinesNameTheirLineNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tick\njump\n", "line 2: unknown command 'jump'"},
        {"press\n", "line 1: expected a letter"},
        {"press DD\n", "line 1: expected a letter"},
        {"press 70000\n", "line 1: expected a letter"},
        {"press -1\n", "line 1: expected a letter"},
        {"\n\ntick 0\n", "line 3: expected a tick count"},
        {"tick x\n", "line 1: expected a tick count"},
        {"release A B\n", "line 1: too many words"},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(gui::script::Parse(script, error)) << script;
        EXPECT_EQ(error.rfind(message, 0), 0u) << "got: " << error;
    }
}

TEST(Script, ReadFileNamesTheFileInItsErrors) {
    testing_support::ScratchDir dir;
    std::ofstream("bad.script") << "press D\nwalk\n";
    std::string error;
    EXPECT_FALSE(gui::script::ReadFile("bad.script", error));
    EXPECT_EQ(error, "bad.script: line 2: unknown command 'walk' (press, release or tick)");
    EXPECT_FALSE(gui::script::ReadFile("missing.script", error));
    EXPECT_EQ(error, "missing.script: cannot read the script");
}

TEST(Script, BadBytesAreQuotedEscapedAndCut) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"press \x1b[31mX\n", "line 1: expected a letter A-Z or a virtual-key code 0-65535 after 'press', got '\\x1b[31mX'"},
        {"tick \x01\n"s, "line 1: expected a tick count of at least 1 after 'tick', got '\\x01'"},
        {"\0\0\0\n"s, "line 1: unknown command '\\x00\\x00\\x00' (press, release or tick)"},
        {"jump\\'\xff\n", "line 1: unknown command 'jump\\\\\\'\\xff' (press, release or tick)"},
        {std::string(200, 'z') + "\n", "line 1: unknown command '" + std::string(60, 'z') + "'... (press, release or tick)"},
        {std::string(1001, ' ') + "\n", "line 1: longer than 1000 bytes: '" + std::string(60, ' ') + "'..."},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(gui::script::Parse(script, error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    EXPECT_TRUE(gui::script::Parse(std::string(1000, ' ') + "\ntick\n", error)) << error;
}

TEST(Script, ReadFileRefusesFoldersAndEndlessFiles) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("folder");
    std::string error;
    EXPECT_FALSE(gui::script::ReadFile("folder", error));
    EXPECT_EQ(error, "folder: a folder, not a script");
    EXPECT_FALSE(gui::script::ReadFile("/dev/zero", error));
    EXPECT_EQ(error.rfind("/dev/zero: line 1: longer than 1000 bytes: '\\x00", 0), 0u) << error;
    EXPECT_FALSE(gui::script::ReadFile("bad\x1b[31m", error));
    EXPECT_EQ(error, "bad\\x1b[31m: cannot read the script");

    // Up to the limit of lines exactly is a script.
    std::ofstream("full.script") << std::string(gui::script::kMaxScriptLines - 1, '\n') << "tick\n";
    const auto events = gui::script::ReadFile("full.script", error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 1u);
    std::ofstream("over.script") << std::string(gui::script::kMaxScriptLines, '\n') << "tick\n";
    EXPECT_FALSE(gui::script::ReadFile("over.script", error));
    EXPECT_EQ(error, "over.script: more than 16777216 lines");

    // A named pipe nobody writes to is an error at once, not a wait.
    ASSERT_EQ(mkfifo("lonely.fifo", 0600), 0);
    EXPECT_FALSE(gui::script::ReadFile("lonely.fifo", error));
    EXPECT_EQ(error, "lonely.fifo: nothing came through the pipe (nobody writes to it)");
}

// Line ends of every kind, and a byte-order mark before the first line.
TEST(Script, AcceptsEveryLineEndAndAByteOrderMark) {
    const std::string want = "press D\ntick 2\nrelease D\n";
    for (const std::string text : {"press D\ntick 2\nrelease D\n", "press D\r\ntick 2\r\nrelease D\r\n",
                                   "press D\rtick 2\rrelease D\r", "\xEF\xBB\xBFpress D\ntick 2\nrelease D",
                                   "\xEF\xBB\xBFpress D\r\ntick 2\rrelease D\n"}) {
        std::string error;
        const auto events = gui::script::Parse(text, error);
        ASSERT_TRUE(events) << gui::Quote(text) << ": " << error;
        EXPECT_EQ(Text(*events), want) << gui::Quote(text);
        EXPECT_EQ((*events)[2].line, 3) << gui::Quote(text);
    }
    // Line numbers count a CRLF once, and a lone CR as a line end of its own.
    std::string error;
    EXPECT_FALSE(gui::script::Parse("tick\r\n\rwalk\r\n", error));
    EXPECT_EQ(error, "line 3: unknown command 'walk' (press, release or tick)");
}

// A recording cut inside its last line (a crash, kill -9, a full disk) plays up to its last
// whole line with a warning; a bad line that has its line end is still refused.
TEST(Script, ACutLastLineIsDroppedWithAWarning) {
    struct Case {
        std::string text;
        bool reads;
        std::size_t events;
        std::string said;  // the warning, or the error
    };
    const Case cases[] = {
        {"tick 3\npress D\np", true, 2, "line 3 is cut off ('p' with no line end); played up to line 2"},
        {"tick 3\nrelea", true, 1, "line 2 is cut off ('relea' with no line end); played up to line 1"},
        {"tick 3\npress D\ntick 1", true, 3, ""},  // a whole line as far as anyone can tell
        {"tick 3\np\n", false, 0, "line 2: unknown command 'p' (press, release or tick)"},
        {"p\ntick 3\n", false, 0, "line 1: unknown command 'p' (press, release or tick)"},
    };
    for (const Case& c : cases) {
        std::string error, warning;
        const auto events = gui::script::Parse(c.text, error, &warning);
        ASSERT_EQ(events.has_value(), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(events->size(), c.events) << c.text;
            EXPECT_EQ(warning, c.said) << c.text;
        } else {
            EXPECT_EQ(error, c.said) << c.text;
        }
        // Without a place for the warning, as for a script typed in full, a cut line is refused.
        if (!c.said.empty()) {
            EXPECT_FALSE(gui::script::Parse(c.text, error)) << c.text;
        }
    }
    testing_support::ScratchDir dir;
    std::ofstream("cut.script") << "# game\npress D\ntick 4\nrel";
    std::string error, warning;
    const auto events = gui::script::ReadFile("cut.script", error, &warning);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 2u);
    EXPECT_EQ(warning, "cut.script: line 4 is cut off ('rel' with no line end); played up to line 3");
}

// Every key the form can receive is written so that it reads back as the same code: letters as
// letters, digits and everything else by number (a lone "5" would read as code 5).
TEST(Script, EveryKeyCodeReadsBackAsWritten) {
    for (int key = 0; key <= 0xFFFF; ++key) {
        const std::string text = Text({{Event::Press, key}, {Event::Release, key}});
        std::string error;
        const auto events = gui::script::Parse(text, error);
        ASSERT_TRUE(events) << key << ": " << error;
        ASSERT_EQ((*events)[0].key, key) << text;
        ASSERT_EQ((*events)[1].key, key) << text;
    }
    EXPECT_EQ(gui::script::KeyText('D'), "D");
    EXPECT_EQ(gui::script::KeyText('5'), "53");
    EXPECT_EQ(gui::script::KeyText(32), "32");
}

TEST(Recorder, WritesTheHeaderThenEachEventFoldingRunsOfTicks) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = gui::script::Recorder::Open("session.script", "game 1.0.0, recorded today\nsecond line", error);
    ASSERT_TRUE(recorder) << error;
    const std::vector<Event> session = {
        {Event::Tick}, {Event::Tick}, {Event::Press, 'D'}, {Event::Press, 'D'},  // an auto-repeat
        {Event::Tick}, {Event::Press, '5'}, {Event::Release, 'D'}, {Event::Tick, 0, 9}, {Event::Tick},
        {Event::Release, 16}};
    for (const Event& e : session) recorder->Record(e);
    EXPECT_EQ(ReadText("session.script"),
              "# game 1.0.0, recorded today\n# second line\n"
              "tick 2\npress D\npress D\ntick\npress 53\nrelease D\ntick 10\nrelease 16\n");
}

// The file is flushed as it grows: read at any moment, as after a kill, it parses and holds
// every event so far, with the ticks counted exactly.
TEST(Recorder, TheFileParsesAndIsCompleteAfterEveryEvent) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = gui::script::Recorder::Open("live.script", "pedrow 1.0.0", error);
    ASSERT_TRUE(recorder) << error;
    std::vector<Event> so_far;
    const Event pattern[] = {{Event::Press, 'A'}, {Event::Tick}, {Event::Tick}, {Event::Release, 'A'}, {Event::Tick}};
    for (int i = 0; i < 40; ++i) {
        // Long runs of ticks too, so the count line grows from "tick" to "tick 10" and beyond.
        const Event e = i >= 20 && i < 35 ? Event{Event::Tick} : pattern[i % 5];
        recorder->Record(e);
        so_far.push_back(e);
        const auto read = gui::script::Parse(ReadText("live.script"), error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(Text(*read), Text(Folded(so_far))) << "after event " << i;
    }
}

// A pipe can't be rewound: each tick gets its own line, and the script still reads the same.
TEST(Recorder, OnAPipeEachTickHasItsOwnLine) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string error;
    {
        auto recorder = gui::script::Recorder::Open("/dev/fd/" + std::to_string(fds[1]), "game", error);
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

// A session far longer than anyone plays with a key held (here 80 minutes: a press at each of
// 30 auto-repeats a second, a tick at each of 20 ticks) records a file the reader takes whole.
TEST(Recorder, ALongSessionWithAKeyHeldReadsBack) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = gui::script::Recorder::Open("long.script", "game 1.0.0, recorded today", error);
    ASSERT_TRUE(recorder) << error;
    std::vector<Event> session;
    for (int second = 0; second < 80 * 60; ++second)
        for (int i = 0; i < 50; ++i) session.push_back(i % 5 < 3 ? Event{Event::Press, 'D'} : Event{Event::Tick});
    for (const Event& e : session) recorder->Record(e);
    recorder.reset();
    EXPECT_GT(std::filesystem::file_size("long.script"), std::size_t{1} << 20);
    const auto read = gui::script::ReadFile("long.script", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(Text(*read), Text(Folded(session)));
}

// A recording stops before the reader's limit of lines, so it still reads back; one message.
TEST(Recorder, StopsOneLineShortOfTheReadersLimit) {
    testing_support::ScratchDir dir;
    std::string error;
    auto recorder = gui::script::Recorder::Open("full.script", "game", error, 6);
    ASSERT_TRUE(recorder) << error;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) recorder->Record(i % 2 ? Event{Event::Tick} : Event{Event::Press, 'W'});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "cannot write the recording full.script: it holds the most lines a script may have (6); "
                    "recording stopped\n");
    EXPECT_EQ(ReadText("full.script"), "# game\npress W\ntick\npress W\ntick\npress W\n");
}

// A file size limit (or a full disk) cuts the recording on a whole line, with one message, and
// the game lives on: SIGXFSZ is ignored as the programs ignore it.
TEST(Recorder, AWriteLimitEndsTheFileOnAWholeLine) {
    testing_support::ScratchDir dir;
    gui::launch::IgnoreWriteSignals();
    // A header long enough that the limit leaves room for the message in the captured stderr.
    const std::string header(150, '=');
    for (const rlim_t limit : {200, 201, 202, 203, 204, 205, 206, 207}) {
        std::string error;
        auto recorder = gui::script::Recorder::Open("limited.script", header, error);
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
        EXPECT_TRUE(gui::script::Parse(text, error)) << limit << ": " << error;
    }
}

// A pipe whose reader has gone: one message, and the game plays on (SIGPIPE is ignored).
TEST(Recorder, APipeWithNoReaderLeftStopsTheRecordingOnce) {
    gui::launch::IgnoreWriteSignals();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string error;
    auto recorder = gui::script::Recorder::Open("/dev/fd/" + std::to_string(fds[1]), "game", error);
    ASSERT_TRUE(recorder) << error;
    close(fds[0]);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i) recorder->Record(Event{Event::Tick});
    const std::string said = ::testing::internal::GetCapturedStderr();
    recorder.reset();
    close(fds[1]);
    EXPECT_EQ(said, "cannot write the recording /dev/fd/" + std::to_string(fds[1]) + ": Broken pipe; recording stopped\n");
}

// The file is made when the session starts (the first event), not before: a start that fails
// leaves an earlier recording of the name as it was, and creates nothing.
TEST(Recorder, TheFileIsWrittenOnlyOnceTheSessionStarts) {
    testing_support::ScratchDir dir;
    std::ofstream("earlier.script") << "# game 1.0.0, recorded yesterday\ntick 7\n";
    std::string error;
    {
        auto recorder = gui::script::Recorder::Open("earlier.script", "game", error);
        ASSERT_TRUE(recorder) << error;
        auto fresh = gui::script::Recorder::Open("fresh.script", "game", error);
        ASSERT_TRUE(fresh) << error;
    }
    EXPECT_EQ(ReadText("earlier.script"), "# game 1.0.0, recorded yesterday\ntick 7\n");
    EXPECT_FALSE(std::filesystem::exists("fresh.script"));
    auto recorder = gui::script::Recorder::Open("earlier.script", "game", error);
    recorder->Record(Event{Event::Tick});
    EXPECT_EQ(ReadText("earlier.script"), "# game\ntick\n");
}

TEST(Recorder, OnlyEmptyFilesAndRecordingsAreWrittenOver) {
    testing_support::ScratchDir dir;
    std::ofstream("ours.script") << "# game-level 1.0.0, recorded 2026-01-01 10:00:00\ntick\n";
    std::ofstream("notes.txt") << "my notes\n";
    std::ofstream("Part1_2.bmp") << "BM\x36\x00\x00";
    std::ofstream("empty.script");
    std::ofstream("hash.script") << "# a script written by hand\ntick\n";
    EXPECT_EQ(gui::script::RefusalToOverwrite("ours.script"), "");
    EXPECT_EQ(gui::script::RefusalToOverwrite("empty.script"), "");
    EXPECT_EQ(gui::script::RefusalToOverwrite("missing.script"), "");
    EXPECT_EQ(gui::script::RefusalToOverwrite("/dev/null"), "");
    for (const std::string name : {"notes.txt", "Part1_2.bmp", "hash.script"})
        EXPECT_EQ(gui::script::RefusalToOverwrite(name),
                  name + " is not a recording (its first line is not a recording's header): not written over; "
                         "name a new file for --record");
}

TEST(Recorder, AnUnwritableFileIsRefusedAtOnce) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("folder");
    ASSERT_EQ(mkfifo("nobody-reads", 0600), 0);
    for (const std::string path : {"no/such/folder/x.script", "folder", "nobody-reads", "bad\x1b[31m/x"}) {
        std::string error;
        EXPECT_FALSE(gui::script::Recorder::Open(path, "game", error)) << path;
        EXPECT_EQ(error.rfind("cannot write the recording " + gui::Escape(path, 200) + ": ", 0), 0u) << error;
    }
    std::string error;
    gui::script::Recorder::Open("nobody-reads", "game", error);
    EXPECT_EQ(error, "cannot write the recording nobody-reads: nobody reads from the pipe");
}

}  // namespace
