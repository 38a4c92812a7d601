// tests/game/level_fixture.h: builds the level's form over tiny bitmaps in a scratch folder and
// drives its handlers directly, so that a fault in a handler fails the test instead of being
// shown in an error box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/World.h"
#include "classlib/base/keys.h"
#include "shell/Unit1.h"
#include "support/test_bitmaps.h"

namespace game_test {

using testing_support::Picture;
using Cells = std::vector<std::pair<int, int>>;
using Poses = std::vector<int>;

// Ground that is none of the legend colours: it stops falls, sinks and drops like any floor,
// never blocks a step and lets a climb advance, the same as a read outside the picture.
inline constexpr TColor kGround = 0x505050;

// Where probe k of a hero anchored at (x, y) reads, with the start offsets and probeLift 12.
struct Point {
    int x;
    int y;
};
inline Point ProbeAt(int k, int x, int y) {
    static constexpr int dx[6] = {-3, 43, -3, 14, -3, 43};
    static constexpr int dy[6] = {-12, -12, -4, 48, 14, 14};
    return {x + dx[k], y + dy[k]};
}

inline Picture Map(int width, int height, TColor fill = ColourAir) { return Picture(width, height, fill); }

// A map too small to reach any probe of these tests: every read lies outside it, so the hero
// stands everywhere, walks everywhere and every climb advances.
inline Picture NoMap() { return Picture(1, 1, kGround); }

// Every bitmap of the scene except the block map, each with a width of its own (2 + its
// position in this list) so a test can tell which file an image loaded.
const std::vector<std::string>& SceneFiles();
int FileWidth(const std::string& name);

class LevelTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Puts every world variable back to its program-start value, writes the scene's bitmaps
    // with `blockMap` as the block map (leaving out `missing`), and creates Form1 the way the
    // program does.
    void Start(const Picture& blockMapPicture = NoMap(), const std::string& missing = "");
    static void ResetWorld();
    void WriteAssets(const Picture& blockMapPicture, const std::string& missing = "");

    static void Place(int x, int y) {
        heroX = x;
        heroY = y;
    }
    static void Press(Word key) { Form1->FormKeyDown(Form1, key, 0); }
    static void Release(Word key) { Form1->FormKeyUp(Form1, key, 0); }
    static void Tick(int count = 1) {
        for (int i = 0; i < count; i++) Form1->Timer1Timer(Form1->Timer1);
    }

    // Sets exactly the given enemy poses visible.
    static void SetPoses(const Poses& visible);
    // Indexes of the visible enemy poses, ascending.
    static Poses VisiblePoses();
    // Grid cells (row, column) of the visible hero sprites.
    static Cells VisibleHero();
    // Every hero sprite stands at (left, top).
    static void ExpectSpritesAt(int left, int top);

private:
    testing_support::ScratchDir scratch_;
};

}  // namespace game_test
