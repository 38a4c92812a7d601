// tests/game/random_session_test.cpp: long random sessions of key presses, auto-repeat,
// releases and ticks, on the shipped level and on a small random map, checking after every
// event what must always hold.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "support/memory.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ResidentBytes;

const Word kKeys[] = {'W', 'S', 'D', 'A', 'E', 'Q', 'F', VK_SPACE, VK_SHIFT};

class RandomSessionTest : public LevelTest {
protected:
    // Feeds `events` random events; asserts the invariants after each one.
    void Run(std::mt19937& rng, int events) {
        std::vector<Word> held;
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<std::size_t> anyKey(0, std::size(kKeys) - 1);
        MercState lastState = mercState;
        for (int i = 0; i < events; i++) {
            const int roll = percent(rng);
            std::string what;
            if (roll < 55) {
                Tick();
                what = "tick";
            } else if (roll < 88) {
                // Mostly the key already held, repeating; sometimes a new one.
                Word key = kKeys[anyKey(rng)];
                if (!held.empty() && percent(rng) < 60) key = held.back();
                if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
                Press(key);
                what = "press " + std::to_string(key);
            } else {
                // A held key, or one that is not held at all.
                Word key = kKeys[anyKey(rng)];
                if (!held.empty() && percent(rng) < 70) key = held[static_cast<std::size_t>(percent(rng)) % held.size()];
                held.erase(std::remove(held.begin(), held.end(), key), held.end());
                Release(key);
                what = "release " + std::to_string(key);
            }
            SCOPED_TRACE(::testing::Message()
                         << "event " << i << " (" << what << ") at " << heroX << "," << heroY << " state " << heroState);
            const Cells hero = VisibleHero();
            ASSERT_LE(hero.size(), 1u);
            if (jumpImage->Visible) {
                ASSERT_TRUE(hero.empty());
            }
            ASSERT_GE(heroFrame, 0);
            ASSERT_LE(heroFrame, 5);
            ASSERT_TRUE(fallTicks == 0 || (fallTicks >= 2 && fallTicks <= 5)) << fallTicks;
            const bool forward = mercState == lastState || (lastState == MercAlive && mercState == MercKilledFromAbove) ||
                                 (lastState != MercKilledClose && mercState == MercKilledClose);
            ASSERT_TRUE(forward) << lastState << " -> " << mercState;
            lastState = mercState;
            // However long the play, the hero stays where his coordinates cannot overflow.
            ASSERT_GE(heroX, -FarOutside - 200);
            ASSERT_LE(heroX, FarOutside + 200);
            ASSERT_GE(heroY, -FarOutside - 200);
            ASSERT_LE(heroY, 2000);
        }
    }
};

// Makes `dir` the working directory for its lifetime.
class WorkingDir {
public:
    explicit WorkingDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDir() { fs::current_path(previous_); }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

private:
    fs::path previous_;
};

// The shipped level's folder, as the build names it (tests/CMakeLists.txt).
fs::path Assets() { return fs::path(GAME_ASSETS); }

// Rectangles of every legend colour and one other colour over air, around the start.
Picture RandomMap(std::mt19937& rng) {
    const TColor colours[] = {ColourAir, ColourGrey, ColourLedge, ColourAlarm, ColourSolid, kGround, ColourSolid, kGround};
    Picture map = Map(260, 260);
    std::uniform_int_distribution<int> coord(0, 259), size(2, 40);
    std::uniform_int_distribution<std::size_t> colour(0, std::size(colours) - 1);
    for (int i = 0; i < 120; i++) {
        const int x = coord(rng), y = coord(rng);
        const TColor c = colours[colour(rng)];
        const int h = size(rng) / 4 + 1, w = size(rng);
        Fill(map, {x, y, w, h}, c);
    }
    return map;
}

TEST_F(RandomSessionTest, ShippedLevelFromTheStartAndFromAroundTheEnemy) {
    const fs::path assets = Assets();
    ASSERT_TRUE(fs::exists(assets / "Part1_block2.bmp")) << assets;
    // The start, at the crate's two ledges, on the catwalk, over the grate, at the gap, in the
    // corridor and in both kill windows.
    const Point starts[] = {{115, 180}, {165, 180}, {360, 180}, {780, 348}, {730, 348},
                            {810, 348}, {520, 418}, {690, 418}, {760, 418}};
    std::mt19937 rng(20240611);
    for (const Point& start : starts) {
        SCOPED_TRACE(::testing::Message() << "from " << start.x << "," << start.y);
        ResetWorld();
        {
            WorkingDir inAssets(assets);
            Application->CreateForm(Form1);
        }
        ASSERT_TRUE(Form1->CreatedWhole);
        Place(start.x, start.y);
        Run(rng, 8000);
        delete Form1;
        Form1 = nullptr;
        if (HasFatalFailure()) return;
    }
}

TEST_F(RandomSessionTest, SmallRandomMap) {
    std::mt19937 rng(7);
    Start(RandomMap(rng));
    for (int round = 0; round < 5; round++) {
        std::uniform_int_distribution<int> spot(0, 220);
        Place(spot(rng), spot(rng));
        Run(rng, 8000);
        if (HasFatalFailure()) return;
    }
}

// ---- Long play -------------------------------------------------------------------------------

// The measure below stands on the reader: a fresh block, once written, shows in it.
TEST(ResidentMemory, AWrittenBlockShows) {
    const std::int64_t before = ResidentBytes();
    ASSERT_GT(before, 0);
    // Larger than any block the allocator keeps in its heap: fresh pages from the kernel.
    std::vector<char> block(std::size_t{64} << 20);
    std::fill(block.begin(), block.end(), 1);
    volatile char last = block.back();
    (void)last;
    EXPECT_GE(ResidentBytes() - before, std::int64_t{48} << 20);
}

class LongPlayTest : public RandomSessionTest {
protected:
    // A million events on the level built: a warm-up first, so that what the run allocates
    // once (the test's own bookkeeping included) is in place before memory is measured.
    void PlayAMillion(std::mt19937& rng) {
        Run(rng, 20000);
        if (HasFatalFailure()) return;
        const std::int64_t before = ResidentBytes();
        Run(rng, 1000000);
        if (HasFatalFailure()) return;
        const std::int64_t grown = ResidentBytes() - before;
        // The address sanitizer keeps freed blocks in quarantine on purpose: no measure there.
        if (!testing_support::kAddressSanitizer) {
            EXPECT_LT(grown, std::int64_t{4} << 20) << "resident memory grew by " << grown << " bytes";
        }
    }
};

TEST_F(LongPlayTest, AMillionEventsOnTheShippedLevel) {
    ResetWorld();
    {
        WorkingDir inAssets(Assets());
        Application->CreateForm(Form1);
    }
    ASSERT_TRUE(Form1->CreatedWhole);
    std::mt19937 rng(12);
    PlayAMillion(rng);
}

TEST_F(LongPlayTest, AMillionEventsOnASmallRandomMap) {
    std::mt19937 rng(13);
    Start(RandomMap(rng));
    Place(120, 100);
    PlayAMillion(rng);
}

}  // namespace
}  // namespace game_test
