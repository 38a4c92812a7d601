// tests/runtime/script_test.cpp: the session script: what the reader accepts, how it names a bad
// line, and each event written as a line that reads back the same (folders, pipes and /dev files:
// script_posix_test.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "classlib/base/quote.h"
#include "runtime/session/script.h"
#include "support/script_events.h"
#include "support/test_bitmaps.h"

namespace {

using runtime::session::Event;
using testing_support::ScriptText;

TEST(Script, ParsesKeysTicksCommentsAndBlankLines) {
    std::string error;
    const auto events =
        runtime::session::Parse("# start\n\npress d\nrelease D  # same key\ntick\ntick 12\npress 32\nrelease 16\n", error);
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
        {"tick\njump\n", "line 2: unknown command 'jump'"}, {"press\n", "line 1: expected a letter"},
        {"press DD\n", "line 1: expected a letter"},        {"press 70000\n", "line 1: expected a letter"},
        {"press -1\n", "line 1: expected a letter"},        {"\n\ntick 0\n", "line 3: expected a tick count"},
        {"tick x\n", "line 1: expected a tick count"},      {"release A B\n", "line 1: too many words"},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(runtime::session::Parse(script, error)) << script;
        EXPECT_EQ(error.rfind(message, 0), 0u) << "got: " << error;
    }
}

TEST(Script, ReadFileNamesTheFileInItsErrors) {
    testing_support::ScratchDir dir;
    std::ofstream("bad.script", std::ios::binary) << "press D\nwalk\n";
    std::string error;
    EXPECT_FALSE(runtime::session::ReadFile("bad.script", error));
    EXPECT_EQ(error, "bad.script: line 2: unknown command 'walk' (press, release, tick, rewind, savepoint or return)");
    EXPECT_FALSE(runtime::session::ReadFile("missing.script", error));
    EXPECT_EQ(error, "missing.script: cannot read the script");
}

TEST(Script, BadBytesAreQuotedEscapedAndCut) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"press \x1b[31mX\n", "line 1: expected a letter A-Z or a virtual-key code 0-65535 after 'press', got '\\x1b[31mX'"},
        {"tick \x01\n"s, "line 1: expected a tick count from 1 to 9999999 after 'tick', got '\\x01'"},
        {"\0\0\0\n"s, "line 1: unknown command '\\x00\\x00\\x00' (press, release, tick, rewind, savepoint or return)"},
        {"jump\\'\xff\n", "line 1: unknown command 'jump\\\\\\'\\xff' (press, release, tick, rewind, savepoint or return)"},
        {std::string(200, 'z') + "\n", "line 1: unknown command '" + std::string(60, 'z') + "'... (press, release, tick, rewind, savepoint or return)"},
        {std::string(1001, ' ') + "\n", "line 1: longer than 1000 bytes: '" + std::string(60, ' ') + "'..."},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(runtime::session::Parse(script, error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    EXPECT_TRUE(runtime::session::Parse(std::string(1000, ' ') + "\ntick\n", error)) << error;
}

// The practice lines read back as written; a count or a word where none belongs is refused.
TEST(Script, PracticeLines) {
    std::string error;
    const auto events = runtime::session::Parse("rewind 12\nsavepoint\nreturn  # back to it\n", error);
    ASSERT_TRUE(events) << error;
    std::string text;
    for (const Event& e : *events) text += runtime::session::Line(e) + "\n";
    EXPECT_EQ(text, "rewind 12\nsavepoint\nreturn\n");
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"rewind\n", "line 1: expected a tick count from 1 to 999999999 after 'rewind', got ''"},
        {"rewind 0\n", "line 1: expected a tick count from 1 to 999999999 after 'rewind', got '0'"},
        {"rewind -3\n", "line 1: expected a tick count from 1 to 999999999 after 'rewind', got '-3'"},
        {"rewind 1234567890\n", "line 1: expected a tick count from 1 to 999999999 after 'rewind', got '1234567890'"},
        {"savepoint 2\n", "line 1: 'savepoint' takes no argument, got '2'"},
        {"return now\n", "line 1: 'return' takes no argument, got 'now'"},
    };
    for (const auto& [script, message] : bad) {
        EXPECT_FALSE(runtime::session::Parse(script, error)) << script;
        EXPECT_EQ(error, message);
    }
}

// Line ends of every kind, and a byte-order mark before the first line.
TEST(Script, AcceptsEveryLineEndAndAByteOrderMark) {
    const std::string want = "press D\ntick 2\nrelease D\n";
    for (const std::string text :
         {"press D\ntick 2\nrelease D\n", "press D\r\ntick 2\r\nrelease D\r\n", "press D\rtick 2\rrelease D\r",
          "\xEF\xBB\xBFpress D\ntick 2\nrelease D", "\xEF\xBB\xBFpress D\r\ntick 2\rrelease D\n"}) {
        std::string error;
        const auto events = runtime::session::Parse(text, error);
        ASSERT_TRUE(events) << classlib::Quote(text) << ": " << error;
        EXPECT_EQ(ScriptText(*events), want) << classlib::Quote(text);
        EXPECT_EQ((*events)[2].line, 3) << classlib::Quote(text);
    }
    // Line numbers count a CRLF once, and a lone CR as a line end of its own.
    std::string error;
    EXPECT_FALSE(runtime::session::Parse("tick\r\n\rwalk\r\n", error));
    EXPECT_EQ(error, "line 3: unknown command 'walk' (press, release, tick, rewind, savepoint or return)");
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
        {"tick 3\np\n", false, 0, "line 2: unknown command 'p' (press, release, tick, rewind, savepoint or return)"},
        {"p\ntick 3\n", false, 0, "line 1: unknown command 'p' (press, release, tick, rewind, savepoint or return)"},
    };
    for (const Case& c : cases) {
        std::string error, warning;
        const auto events = runtime::session::Parse(c.text, error, &warning);
        ASSERT_EQ(events.has_value(), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(events->size(), c.events) << c.text;
            EXPECT_EQ(warning, c.said) << c.text;
        } else {
            EXPECT_EQ(error, c.said) << c.text;
        }
        // Without a place for the warning, as for a script typed in full, a cut line is refused.
        if (!c.said.empty()) {
            EXPECT_FALSE(runtime::session::Parse(c.text, error)) << c.text;
        }
    }
    testing_support::ScratchDir dir;
    std::ofstream("cut.script", std::ios::binary) << "# game\npress D\ntick 4\nrel";
    std::string error, warning;
    const auto events = runtime::session::ReadFile("cut.script", error, &warning);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 2u);
    EXPECT_EQ(warning, "cut.script: line 4 is cut off ('rel' with no line end); played up to line 3");
}

// Every key the form can receive is written so that it reads back as the same code: letters as
// letters, digits and everything else by number (a lone "5" would read as code 5).
TEST(Script, EveryKeyCodeReadsBackAsWritten) {
    for (int key = 0; key <= 0xFFFF; ++key) {
        const std::string text = ScriptText({{Event::Press, key}, {Event::Release, key}});
        std::string error;
        const auto events = runtime::session::Parse(text, error);
        ASSERT_TRUE(events) << key << ": " << error;
        ASSERT_EQ((*events)[0].key, key) << text;
        ASSERT_EQ((*events)[1].key, key) << text;
    }
    EXPECT_EQ(runtime::session::KeyText('D'), "D");
    EXPECT_EQ(runtime::session::KeyText('5'), "53");
    EXPECT_EQ(runtime::session::KeyText(32), "32");
}

}  // namespace
