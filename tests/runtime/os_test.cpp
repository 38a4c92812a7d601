// tests/runtime/os_test.cpp: what the build's own system answers for the program's folder, the
// player's files, names made into paths and the console, on Linux and, in the Windows build, under Wine;
// and the bounded line splitter the script reader and the expected traces share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/launch/launch.h"
#include "runtime/os/file_io.h"
#include "runtime/os/os.h"
#include "classlib/base/path_text.h"
#include "classlib/base/quote.h"

using namespace classlib;
using namespace runtime;

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* kExecutable = "runtime_tests.exe";
#else
constexpr const char* kExecutable = "runtime_tests";
#endif

TEST(Os, ProgramDirIsTheFolderOfTheRunningProgram) {
    // Whatever name it was started by: the system is asked, not the command line.
    const fs::path dir = runtime::os::ProgramDir("no-such-name");
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_regular_file(dir / kExecutable)) << dir.string();
}

TEST(Os, ThePlayersFilesAreInTheUsersFolders) {
    // The folder is named after the package the program gives, not one the library knows.
    const fs::path controls = runtime::os::PlayerControlsFile("some-package");
    ASSERT_FALSE(controls.empty());
    EXPECT_EQ(controls.filename(), "controls");
    EXPECT_EQ(controls.parent_path().filename(), "some-package");
    const fs::path fallback = fs::temp_directory_path() / "no-pictures-here";
#ifdef _WIN32
    // The roaming application data, as %APPDATA% names it; the Pictures folder Wine made.
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_TRUE(fs::equivalent(controls.parent_path().parent_path(), appData));
    const fs::path pictures = runtime::os::PicturesFolder(fallback);
    EXPECT_NE(pictures, fallback);
    EXPECT_TRUE(fs::is_directory(pictures)) << pictures.string();
#else
    // Without user-dirs.dirs or XDG_PICTURES_DIR naming a folder, the fallback.
    ::setenv("XDG_CONFIG_HOME", "/nonexistent-config", 1);
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(runtime::os::PlayerControlsFile("some-package"), fs::path("/nonexistent-config/some-package/controls"));
    EXPECT_EQ(runtime::os::PicturesFolder(fallback), fallback);
#endif
    EXPECT_NE(runtime::os::PlayerControlsFileShown("some-package").find("some-package"), std::string::npos);
}

TEST(Os, LocalTimeIsTheInverseOfMktime) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 17;
    when.tm_hour = 12;
    when.tm_min = 34;
    when.tm_sec = 56;
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    const std::tm back = runtime::os::LocalTime(t);
    EXPECT_EQ(back.tm_year, 2026 - 1900);
    EXPECT_EQ(back.tm_mon, 11);
    EXPECT_EQ(back.tm_mday, 17);
    EXPECT_EQ(back.tm_hour, 12);
    EXPECT_EQ(back.tm_min, 34);
    EXPECT_EQ(back.tm_sec, 56);
}

// The program names itself in its messages without the folder it was started from, whichever
// slash the system writes paths with.
TEST(Os, MessagesNameTheProgramWithoutItsFolder) {
    struct Case {
        const char* argv0;
        const char* named;
    };
    const Case cases[] = {
        {"/usr/games/game-level", "game-level: "},
        {"game-level", "game-level: "},
#ifdef _WIN32
        {"C:\\Program Files\\Game\\game.exe", "game.exe: "},
        {"C:/Games/game.exe", "game.exe: "},
#endif
    };
    const runtime::launch::ProgramInfo program{"game-level", "game-level", "1.0", "A game", "Game", "Part1.bmp", "", "", ""};
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runtime::launch::Start({c.argv0, "--bogus"}, program, {}, out, err), 2);
        EXPECT_EQ(err.str().rfind(c.named, 0), 0u) << c.argv0 << ": " << err.str();
    }
}

// A name in UTF-8 becomes the path of those characters and comes back the same: on Windows,
// where a path is wide characters, too ("été" is three of them, not five).
TEST(Os, NamesBecomePathsOfTheirCharactersAndBack) {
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
TEST(Os, PathsInMessagesShowTheirCharacters) {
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

// Lines as the splitter hands them on, "+" after one that ended, fed the bytes all at once or
// one at a time, so that a "\r\n" or a long line split between two reads is seen whole.
std::vector<std::string> Split(const std::string& text, std::size_t maxLineBytes, os::LineSplitter::Ends ends,
                               std::size_t chunk) {
    std::size_t at = 0;
    os::LineSplitter in(
        [&](char* into, std::size_t size) {
            const std::size_t n = std::min({size, chunk, text.size() - at});
            text.copy(into, n, at);
            at += n;
            return static_cast<long>(n);
        },
        maxLineBytes, ends);
    std::vector<std::string> lines;
    std::string line;
    bool ended = false;
    while (in.Next(line, ended) == os::LineSplitter::Line) lines.push_back(line + (ended ? "+" : ""));
    EXPECT_EQ(in.BytesRead(), text.size());
    return lines;
}

TEST(LineSplitter, EndsLinesAsAskedAndCutsALongOneAfterItsLimit) {
    using Ends = os::LineSplitter::Ends;
    struct Case {
        const char* text;
        Ends ends;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", Ends::AnyEnd, {}},
        {"a\nb", Ends::AnyEnd, {"a+", "b"}},
        {"\n\n", Ends::AnyEnd, {"+", "+"}},
        {"a\r\nb\rc\n", Ends::AnyEnd, {"a+", "b+", "c+"}},
        {"a\r\r\nb", Ends::AnyEnd, {"a+", "+", "b"}},
        // An expected trace ends its lines with "\n" alone: a "\r" is part of the line.
        {"a\r\nb\rc\n", Ends::Newline, {"a\r+", "b\rc+"}},
        {"a\r", Ends::Newline, {"a\r"}},
        // Cut after 4 + 1 bytes, and the rest of it comes as a line of its own.
        {"abcd\nabcdefg\nh", Ends::Newline, {"abcd+", "abcde+", "fg+", "h"}},
        {"abcde", Ends::AnyEnd, {"abcde+"}},
    };
    for (const Case& c : cases)
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16})
            EXPECT_EQ(Split(c.text, 4, c.ends, chunk), c.lines) << Quote(c.text) << " in reads of " << chunk;
}

// A read that fails is not the end of the input: the lines before it come, then the failure.
TEST(LineSplitter, AFailedReadIsNotTheEnd) {
    bool failed = false;
    os::LineSplitter in(
        [&](char* into, std::size_t) {
            if (failed) return -1L;
            failed = true;
            std::string("a\nb").copy(into, 3);
            return 3L;
        },
        10, os::LineSplitter::Ends::AnyEnd);
    std::string line;
    bool ended = false;
    ASSERT_EQ(in.Next(line, ended), os::LineSplitter::Line);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(in.Next(line, ended), os::LineSplitter::Failed);
}

}  // namespace
