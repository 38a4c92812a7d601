// tests/game/scene_test.cpp: the level's start values and the scene FormCreate builds, in full
// and cut short by a missing bitmap.
#include <cstring>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using SceneTest = LevelTest;

// The names as the level's asset folder holds them, written out independently of the code.
const char* const kHeroFiles[8][6] = {
    {"Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp"},
    {"Sidl.bmp", "Sidl.bmp", "Sidl.bmp", "Sidl.bmp", "Sidl.bmp", "Sidl.bmp"},
    {"1r.bmp", "2r.bmp", "3r.bmp", "4r.bmp", "5r.bmp", "6r.bmp"},
    {"1l.bmp", "2l.bmp", "3l.bmp", "4l.bmp", "5l.bmp", "6l.bmp"},
    {"lezem/1new.bmp", "lezem/2new.bmp", "lezem/3new.bmp", "lezem/4new.bmp", "lezem/5new.bmp", "lezem/5new.bmp"},
    {"lezem/left/1newl.bmp", "lezem/left/2newl.bmp", "lezem/left/3newl.bmp", "lezem/left/4newl.bmp", "lezem/left/5newl.bmp",
     "lezem/left/5newl.bmp"},
    {"merc_kill/right2left/kill1.bmp", "merc_kill/right2left/kill2.bmp", "merc_kill/right2left/kill3.bmp",
     "merc_kill/right2left/kill4.bmp", "merc_kill/right2left/kill5.bmp", "merc_kill/right2left/kill6.bmp"},
    {"merc_kill/left2right/kill1.bmp", "merc_kill/left2right/kill2.bmp", "merc_kill/left2right/kill3.bmp",
     "merc_kill/left2right/kill4.bmp", "merc_kill/left2right/kill5.bmp", "merc_kill/left2right/kill6.bmp"},
};
// The position is the pose index: entry k is checked against mercSpriteFiles[k] and, in the
// drawing-order test, against mercSprites[k], so the order matters as much as the names.
const char* const kMercFiles[8] = {
    "merc_left_fire.bmp",  "merc_left_hold.bmp",         "merc_dead.bmp",         "merc_right_fire.bmp",
    "merc_right_hold.bmp", "merc_right_hold_motion.bmp", "merc_sniper_right.bmp", "merc_sniper_left.bmp",
};

TEST_F(SceneTest, FileTablesHoldTheNamesZeroPaddedToFortyCharacters) {
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 6; c++) {
            SCOPED_TRACE(::testing::Message() << "hero " << r << "," << c);
            EXPECT_STREQ(heroSpriteFiles[r][c], kHeroFiles[r][c]);
            // EXPECT_STREQ stops at the first zero, so the rest of the slot is walked separately.
            // "Sid.bmp" has 7 characters, which leaves bytes 7 to 39 to be checked as zero.
            const std::size_t length = std::strlen(heroSpriteFiles[r][c]);
            for (std::size_t i = length; i < 40; i++) EXPECT_EQ(heroSpriteFiles[r][c][i], '\0');
        }
    for (int k = 0; k < 8; k++) EXPECT_STREQ(mercSpriteFiles[k], kMercFiles[k]) << k;
}

TEST_F(SceneTest, StartValuesAndProbeOffsets) {
    Start();
    EXPECT_EQ(heroX, 115);
    EXPECT_EQ(heroY, 180);
    EXPECT_EQ(heroWidth, 28);
    EXPECT_EQ(heroHeight, 28);
    EXPECT_EQ(probeLift, 12);
    EXPECT_EQ(heroState, StandRight);
    EXPECT_EQ(fallStep, 0);
    EXPECT_EQ(fallTicks, 0);
    EXPECT_EQ(heroFrame, 0);
    EXPECT_EQ(mercX, 700);
    EXPECT_EQ(mercY, 406);
    EXPECT_EQ(mercState, MercAlive);
    // Entry k of dx and dy together is the offset of probe k. The vertical one is measured before
    // probeLift is taken off: with the hero at (20, 20), probe 3 reads at x = 20 + 14 = 34 and y =
    // 20 + 60 - 12 = 68, the feet position the falling tests rely on.
    const int dx[6] = {-3, 43, -3, 14, -3, 43};
    const int dy[6] = {0, 0, 8, 60, 26, 26};
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(probeDX[k], dx[k]) << k;
        EXPECT_EQ(probeDY[k], dy[k]) << k;
    }
}

TEST_F(SceneTest, RunLongFlagsAreNotTouchedBySceneConstruction) {
    ResetWorld();
    WriteAssets(NoMap());
    // Set after the reset and before the form exists, so that a constructor assigning its own
    // start values to these flags would be caught below.
    behindMerc = 1;
    alarmCount = 2;
    heroFacing = 2;
    Application->CreateForm(Form1);
    // A scene cut short might leave the flags alone merely by stopping early, so the checks below
    // count only for a complete one.
    ASSERT_TRUE(Form1->CreatedWhole);
    EXPECT_EQ(behindMerc, 1);
    EXPECT_EQ(alarmCount, 2);
    EXPECT_EQ(heroFacing, 2);
}

TEST_F(SceneTest, SixtyOneImagesInDrawingOrderEachWithItsOwnBitmap) {
    Start(Map(30, 20));
    struct Expected {
        TImage* image;
        std::string file;
        bool transparent;
    };
    // The list follows creation order, because it is compared with Controls() index by index: 4
    // pictures, 48 hero sprites, 8 enemy poses and the railing make 61. The block map is the one
    // image expected not to be transparent.
    std::vector<Expected> expected = {{levelImage, "Part1_2.bmp", true},
                                      {blockMap, "Part1_block2.bmp", false},
                                      {jumpImage, "prigaem/jumpmain.bmp", true},
                                      {landImage, "1new.bmp", true}};
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 6; c++) expected.push_back({heroSprites[r][c], kHeroFiles[r][c], true});
    for (int k = 0; k < 8; k++) expected.push_back({mercSprites[k], kMercFiles[k], true});
    expected.push_back({railingImage, "Perila.bmp", true});

    // Fatal on a mismatch, since the loop indexes Controls() by the length of the expected list
    // and would run past the end of a shorter scene.
    ASSERT_EQ(Form1->Controls().size(), 61u);
    for (std::size_t i = 0; i < expected.size(); i++) {
        const Expected& e = expected[i];
        SCOPED_TRACE(::testing::Message() << "control " << i + 1 << " " << e.file);
        ASSERT_NE(e.image, nullptr);
        EXPECT_EQ(Form1->Controls()[i], e.image);
        EXPECT_EQ(e.image->Owner(), Form1);
        EXPECT_TRUE(e.image->AutoSize);
        EXPECT_EQ(e.image->Transparent, e.transparent);
        // The block map's width comes from the 30 x 20 map handed to Start, not from the fixture's
        // width for a file name.
        const int width = e.file == "Part1_block2.bmp" ? 30 : FileWidth(e.file);
        EXPECT_EQ(e.image->Picture->Graphic().Width(), width);
    }
    // Shared files are loaded once per control, not shared between controls.
    EXPECT_NE(heroSprites[0][0]->Picture.get(), heroSprites[0][1]->Picture.get());
}

TEST_F(SceneTest, ExactlyFourControlsShowWhereTheLevelStarts) {
    Start();
    std::vector<TControl*> visible;
    for (TControl* control : Form1->Controls())
        if (control->Visible) visible.push_back(control);
    // Comparing whole vectors checks the drawing order too: the level picture lies at the back and
    // the railing in front of the hero and the enemy.
    EXPECT_EQ(visible,
              (std::vector<TControl*>{levelImage, heroSprites[StandRight][0], mercSprites[MercLeftHold], railingImage}));

    for (TImage* image : {levelImage, blockMap, railingImage}) {
        EXPECT_EQ(image->Left, 0);
        EXPECT_EQ(image->Top, 0);
    }
    // These start places do not follow from the hero's. A fall puts the jump picture at heroX -
    // 12, heroY - 16, which would be (103, 164) here, while the landing picture still stands at
    // (102, 116) after a stomp.
    for (TImage* image : {jumpImage, landImage}) {
        EXPECT_EQ(image->Left, 102);
        EXPECT_EQ(image->Top, 116);
    }
    // Sprites are drawn 4 pixels above the logical position: heroY 180 gives 176 here, and mercY
    // 406 gives 402 below.
    ExpectSpritesAt(115, 176);
    for (TImage* pose : mercSprites) {
        EXPECT_EQ(pose->Left, 700);
        EXPECT_EQ(pose->Top, 402);
    }
}

// ---- A bitmap that fails to load ------------------------------------------------------------

struct Cut {
    const char* missing;
    std::size_t controls;  // created, the failing one included
    int mercX;             // 0 when the enemy's variables were never reached
};

class CutShortTest : public LevelTest, public ::testing::WithParamInterface<Cut> {};

TEST_P(CutShortTest, SceneStopsAtTheFailingImageAndTheHandlersStayInert) {
    const Cut& c = GetParam();
    Start(NoMap(), c.missing);
    ASSERT_NE(Form1, nullptr);
    EXPECT_FALSE(Form1->CreatedWhole);
    ASSERT_EQ(Form1->Controls().size(), c.controls);
    // The failing image is already in the control list when its bitmap fails to load, so it is the
    // last entry, with an empty picture.
    auto* failed = dynamic_cast<TImage*>(Form1->Controls().back());
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->Picture->Empty());
    EXPECT_EQ(mercX, c.mercX);
    // The railing is control 61, the last one. When its own bitmap is the missing one, the pointer
    // is already set although the scene is not whole.
    EXPECT_EQ(railingImage == nullptr, c.controls < 61);

    // The platform no longer calls the handlers; nothing moves and nothing crashes.
    const int x = heroX, y = heroY, frame = heroFrame;
    // Each key is held across a timer tick, so a state change made by the key would have a tick in
    // which to act.
    for (Word key : {Word{'D'}, Word{'F'}, Word{'E'}, Word{'Q'}}) {
        Application->DispatchKeyDown(key);
        Application->DispatchTimer(*Form1->Timer1);
        Application->DispatchKeyUp(key);
    }
    // The frame is compared as well as the position because in a whole level it advances even
    // while the hero stands still.
    EXPECT_EQ(heroX, x);
    EXPECT_EQ(heroY, y);
    EXPECT_EQ(heroFrame, frame);
}

// The counts follow creation order: control 52 is the last hero sprite, 4 + 48, and control 55 the
// third enemy pose. Between them mercX goes from 0 to 700, which brackets the point where the
// enemy's variables are set.
INSTANTIATE_TEST_SUITE_P(Level, CutShortTest,
                         ::testing::Values(Cut{"Part1_2.bmp", 1, 0}, Cut{"Part1_block2.bmp", 2, 0},
                                           // heroSprites[2][2] is control 5 + 12 + 2.
                                           Cut{"3r.bmp", 19, 0}, Cut{"merc_kill/left2right/kill6.bmp", 52, 0},
                                           // mercSprites[2] is control 55; the enemy's variables are set by then.
                                           Cut{"merc_dead.bmp", 55, 700}, Cut{"Perila.bmp", 61, 700}));

// ---- A block map of another size ------------------------------------------------------------

TEST_F(SceneTest, ABlockMapOfAnotherSizeIsNamedWithBothSizesOnTheConsole) {
    // The title is the prefix of the expected warnings.
    Application->Title = "Game";
    // The fixture's level picture is 2 x 2.
    const struct {
        Picture map;
        std::string missing;
        std::string warning;
    } cases[] = {
        {Map(30, 20), "",
         "Game: warning: the block map Part1_block2.bmp is 30 x 20 pixels but the level picture "
         "Part1_2.bmp is 2 x 2; the level plays by the block map as it is\n"},
        {Map(2, 3), "",
         "Game: warning: the block map Part1_block2.bmp is 2 x 3 pixels but the level picture "
         "Part1_2.bmp is 2 x 2; the level plays by the block map as it is\n"},
        {Map(2, 2), "", ""},
        {Map(30, 20), "Part1_block2.bmp", ""},  // no block map to compare
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        ::testing::internal::CaptureStderr();
        // Output from building the scene is captured apart, so that the comparison below sees only
        // what CheckScene writes. The first capture has to be collected before the second begins,
        // as googletest allows one stderr capture at a time.
        Start(c.map, c.missing);
        const std::string created = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        CheckScene();
        // An exact match, so the equal-sized map and the missing one must produce no output at
        // all.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning);
        // The level plays on the block map as loaded.
        if (c.missing.empty()) {
            EXPECT_EQ(blockMap->Picture->Graphic().Width(), c.map.width) << created;
        }
        // Start runs again for the next case, so the old form is destroyed and the global cleared
        // first; the last round leaves no dangling pointer behind.
        delete Form1;
        Form1 = nullptr;
    }
}

}  // namespace
}  // namespace game_test
