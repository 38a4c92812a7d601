// tests/gui/script_test.cpp: the session script: what the reader accepts, how it names a bad
// line, and what the recorder writes as a session goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
    EXPECT_EQ(error, "/dev/zero: longer than 1048576 bytes");
    EXPECT_FALSE(gui::script::ReadFile("bad\x1b[31m", error));
    EXPECT_EQ(error, "bad\\x1b[31m: cannot read the script");

    // Up to the limit exactly is a script.
    std::ofstream("full.script") << std::string(gui::script::kMaxScriptBytes - 5, '\n') << "tick\n";
    const auto events = gui::script::ReadFile("full.script", error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 1u);
    std::ofstream("over.script") << std::string(gui::script::kMaxScriptBytes, '\n') << "tick\n";
    EXPECT_FALSE(gui::script::ReadFile("over.script", error));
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

TEST(Recorder, AnUnwritableFileIsRefusedAtOnce) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("folder");
    for (const std::string path : {"no/such/folder/x.script", "folder"}) {
        std::string error;
        EXPECT_FALSE(gui::script::Recorder::Open(path, "game", error)) << path;
        EXPECT_EQ(error.rfind("cannot write the recording " + path + ": ", 0), 0u) << error;
    }
}

}  // namespace
