// tests/runtime/os_test.cpp: what the build's own system answers for the program's folder, the
// player's files and the local time, and the program named in its messages whichever slash the
// system writes, on Linux and, in the Windows build, under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/launch/launch.h"
#include "runtime/os/file_io.h"
#include "runtime/os/os.h"
#include "support/output.h"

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
        std::string out, err;
        EXPECT_EQ(runtime::launch::Start({c.argv0, "--bogus"}, program, {}, testing_support::Into(out),
                                         testing_support::Into(err)),
                  2);
        EXPECT_EQ(err.rfind(c.named, 0), 0u) << c.argv0 << ": " << err;
    }
}

}  // namespace
