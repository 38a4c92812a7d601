// tests/gui/replay_script_test.cpp: the replay script language: what it accepts and how it
// reports a bad line.
#include <gtest/gtest.h>

#include "../../tools/replay/replay.h"

namespace {

// Letters are accepted in either case and give the capital's code, a number stands for the key
// code itself, and text after # is dropped even behind a command. Of the eight lines here the
// comment and the blank one give no event, which leaves six.
TEST(ReplayScript, ParsesKeysTicksCommentsAndBlankLines) {
    std::string error;
    const auto events = replay::ParseScript("# start\n\npress d\nrelease D  # same key\ntick\ntick 12\npress 32\nrelease 16\n", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 6u);
    EXPECT_EQ((*events)[0].kind, replay::Event::Press);
    EXPECT_EQ((*events)[0].key, 'D');
    EXPECT_EQ((*events)[1].kind, replay::Event::Release);
    EXPECT_EQ((*events)[1].key, 'D');
    // A tick without a number counts as one.
    EXPECT_EQ((*events)[2].count, 1);
    EXPECT_EQ((*events)[3].count, 12);
    EXPECT_EQ((*events)[4].key, 32);
    EXPECT_EQ((*events)[5].key, 16);
}

TEST(ReplayScript, BadLinesNameTheirLineNumber) {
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
        EXPECT_FALSE(replay::ParseScript(script, error)) << script;
        // rfind from position 0 matches only at the start, so the message must open with the line
        // number but may say more after the listed text.
        EXPECT_EQ(error.rfind(message, 0), 0u) << "got: " << error;
    }
}

}  // namespace
