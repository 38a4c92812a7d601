// tests/platform/screenshot_test.cpp: how the screenshot key names its pictures: the date and time,
// and never over an earlier one (where it puts them: tests/runtime/xdg_dirs_test.cpp).
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/sdl/screenshot.h"
#include "support/test_bitmaps.h"

namespace {

namespace fs = std::filesystem;

TEST(Screenshot, NamesCarryDateAndTimeAndNeverOverwrite) {
    testing_support::ScratchDir dir;
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 4;
    when.tm_mday = 1;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    const fs::path first = platform::sdl::ScreenshotPath(dir.path(), "Game", when);
    EXPECT_EQ(first, dir.path() / "Game 2024-05-01 09-05-07.png");
    std::ofstream(first) << "taken";
    const fs::path second = platform::sdl::ScreenshotPath(dir.path(), "Game", when);
    EXPECT_EQ(second, dir.path() / "Game 2024-05-01 09-05-07 (2).png");
    std::ofstream(second) << "taken";
    EXPECT_EQ(platform::sdl::ScreenshotPath(dir.path(), "Game", when), dir.path() / "Game 2024-05-01 09-05-07 (3).png");
}

}  // namespace
