// tests/shell/start_test.cpp: the one start-up the programs and the replay tools share, run with
// the headless backend: it builds the level from the shipped bitmaps, plays the script set on
// the application to its end and returns, with the application set up as the window would be.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "game/World.h"
#include "runtime/loop/options.h"
#include "runtime/session/playback.h"
#include "shell/Project1.h"
#include "shell/Unit1.h"

using namespace classlib;
using namespace runtime;

namespace {

using runtime::session::Event;

TEST(StartProgram, BuildsTheLevelAndPlaysTheScriptWithoutAWindow) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(GAME_ASSETS);
    int startX = 0;
    std::vector<int> xs;
    auto player = std::make_unique<ScriptPlayer>(
        std::vector<Event>{{Event::Press, 'D'}, {Event::Tick, 0, 5}, {Event::Release, 'D'}, {Event::Tick}});
    player->OnStarted = [&] { startX = heroX; };
    player->OnPlayed = [&](const Event& e, int) {
        if (e.kind == Event::Tick) xs.push_back(heroX);
    };
    StartOptions().playback = std::move(player);

    EXPECT_EQ(StartProgram(), 0);
    std::filesystem::current_path(before);

    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_TRUE(Form1->CreatedWhole);
    EXPECT_EQ(Application->Title, "Game");
    EXPECT_NE(Application->Icon, nullptr);
    EXPECT_TRUE(Application->OnFormCreated);
    // Five ticks of walking right, then one standing: the hero moved right and stopped.
    ASSERT_EQ(xs.size(), 6u);
    EXPECT_GT(xs[4], startX);
    EXPECT_EQ(xs[5], xs[4]);
    EXPECT_FALSE(StartOptions().playback) << "the loop took the script";
    Application->OnFormCreated = nullptr;
    delete Form1;
    Form1 = nullptr;
}

}  // namespace
