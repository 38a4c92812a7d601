// tests/classlib/path_text_test.cpp: names in UTF-8 made into paths and back, and paths shown in
// messages: their characters as they are, anything a terminal would obey escaped, never cut inside
// a character; on Linux and, in the Windows build, under Wine.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "classlib/base/path_text.h"

namespace {

namespace fs = std::filesystem;

// A name in UTF-8 becomes the path of those characters and comes back the same: on Windows,
// where a path is wide characters, too ("été" is three of them, not five).
TEST(PathText, NamesBecomePathsOfTheirCharactersAndBack) {
    const std::string names[] = {"plain.script", "Mes Jeux \xC3\xA9t\xC3\xA9 \xE6\xB8\xB8\xE6\x88\x8F/contr\xC3\xB4les",
                                 "\xF0\x9F\x8E\xAE \xC3\xA9.bmp"};
    for (const std::string& name : names) {
        const fs::path path = classlib::PathOf(name);
        EXPECT_EQ(classlib::TextOf(path), name);
        EXPECT_EQ(classlib::TextOf(path.filename()), name.substr(name.rfind('/') + 1)) << name;
    }
    EXPECT_EQ(classlib::PathOf("\xC3\xA9t\xC3\xA9").u16string(), u"\u00E9t\u00E9");
    EXPECT_EQ(classlib::PathOf("\xE6\xB8\xB8\xE6\x88\x8F").u16string(), u"\u6E38\u620F");
}

// A path in a message: well-formed characters beyond ASCII as they are, anything a terminal
// could take for a command escaped, never cut inside a character, and on Windows the
// backslashes of its folders single, as Windows shows them.
TEST(PathText, PathsInMessagesShowTheirCharacters) {
    struct Case {
        const char* raw;
        std::size_t limit;
        const char* shown;
    };
    const Case cases[] = {
        {"saves/run 1.script", 1000, "saves/run 1.script"},
        {"Mes Jeux \xC3\xA9t\xC3\xA9 \xE6\xB8\xB8\xE6\x88\x8F", 1000, "Mes Jeux \xC3\xA9t\xC3\xA9 \xE6\xB8\xB8\xE6\x88\x8F"},
        {"a\nb\tc", 1000, "a\\nb\\tc"},
        {"\x1B[2J", 1000, "\\x1b[2J"},                    // a terminal's command
        {"\xC2\x85", 1000, "\\xc2\\x85"},                // U+0085, a C1 control
        {"\xFF\xFE", 1000, "\\xff\\xfe"},                // no UTF-8 at all
        {"\xC0\xAF", 1000, "\\xc0\\xaf"},                // an overlong "/"
        {"\xED\xA0\x80", 1000, "\\xed\\xa0\\x80"},        // a UTF-16 surrogate
        {"\xE6\xB8", 1000, "\\xe6\\xb8"},                // a character cut off
        {"a\xC3\xA9", 2, "a"},                          // the limit falls inside "é"
#ifdef _WIN32
        {"C:\\Games\\game.exe", 1000, "C:\\Games\\game.exe"},
#else
        {"a\\b", 1000, "a\\\\b"},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(classlib::ShownPath(c.raw, c.limit), c.shown) << c.raw;
}

}  // namespace
