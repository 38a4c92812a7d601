// tests/game/tick_test.cpp: the tick's prologue (the dead enemy), the one block per state, and
// the epilogue (sprites, frame, the jump picture standing in for the hero).
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using TickTest = LevelTest;

TEST_F(TickTest, FramesRunFromOneAndEverySpriteFollowsTheHero) {
    Start();
    for (int frame : {1, 2, 3, 4, 5, 0, 1}) {
        Tick();
        EXPECT_EQ(heroFrame, frame);
        EXPECT_EQ(VisibleHero(), (Cells{{StandRight, frame}}));
    }
    ExpectSpritesAt(115, 176);
    Press('D');
    Tick();
    EXPECT_EQ(VisibleHero(), (Cells{{WalkRight, 2}}));  // a new state keeps the frame running
    ExpectSpritesAt(125, 176);
}

TEST_F(TickTest, AClimbKeysFrameFiveShowsFrameZeroAfterTheNextTick) {
    Picture map = Map(200, 200, kGround);
    const Point ledge = ProbeAt(1, 115, 180);
    map.At(ledge.x, ledge.y) = ColourLedge;
    Start(map);
    Tick(2);
    Press('E');
    ASSERT_EQ(heroFrame, 5);
    Tick();
    EXPECT_EQ(VisibleHero(), (Cells{{ClimbRight, 0}}));
    ExpectSpritesAt(110, 131);  // moved by frame 5 of the climb before the sprites were placed
}

// States 4 to 7 leave the jump picture as they find it, and no sprite shows while it is up.
class StandInTest : public LevelTest, public ::testing::WithParamInterface<HeroState> {};

TEST_P(StandInTest, StatesThatNeverFallKeepTheJumpPictureAndHideTheHero) {
    Start();
    jumpImage->Left = 5;
    jumpImage->Top = 6;
    jumpImage->Visible = true;
    Place(300, 300);
    heroState = GetParam();
    Tick(3);
    EXPECT_TRUE(jumpImage->Visible);
    EXPECT_EQ(jumpImage->Left, 5);
    EXPECT_EQ(jumpImage->Top, 6);
    EXPECT_EQ(VisibleHero(), Cells{});
    // The next standing tick on the ground hides it and shows the hero again.
    Release('W');
    Tick();
    EXPECT_FALSE(jumpImage->Visible);
    EXPECT_EQ(VisibleHero().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Level, StandInTest, ::testing::Values(ClimbRight, ClimbLeft, KillRightToLeft, KillLeftToRight));

TEST_F(TickTest, AClimbStartedInMidFallKeepsTheJumpPictureWhereTheFallLeftIt) {
    Picture map = Map(100, 300);
    const Point ledge = ProbeAt(1, 40, 74);  // where probe 1 reads after the first fall step
    map.At(ledge.x, ledge.y) = ColourLedge;
    Start(map);
    Place(40, 30);
    Tick();  // 222 rows to the bottom: steps of 44
    ASSERT_EQ(heroY, 74);
    ASSERT_TRUE(jumpImage->Visible);
    Press('E');
    ASSERT_EQ(heroState, ClimbRight);
    Tick(2);  // the gate probe reads air: the climb holds still
    EXPECT_TRUE(jumpImage->Visible);
    EXPECT_EQ(jumpImage->Left, 28);
    EXPECT_EQ(jumpImage->Top, 14);
    EXPECT_EQ(VisibleHero(), Cells{});
}

struct Corpse {
    MercState state;
    Poses before;
    Poses after;
    int left;
};

class PrologueTest : public LevelTest, public ::testing::WithParamInterface<Corpse> {};

TEST_P(PrologueTest, ADeadEnemyShowsAsHisCorpseAloneEveryTick) {
    const Corpse& c = GetParam();
    Start();
    mercState = c.state;
    for (int i = 0; i < 3; i++) {
        SetPoses(c.before);  // as a rule of the last tick might have left them
        Tick();
        EXPECT_EQ(VisiblePoses(), c.after);
        EXPECT_EQ(mercSprites[MercDead]->Left, c.left);
        EXPECT_EQ(mercSprites[MercDead]->Top, 402);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level, PrologueTest,
    ::testing::Values(Corpse{MercKilledClose, {MercRightFire, MercSniperLeft}, {MercDead}, 720},
                      Corpse{MercKilledFromAbove, {}, {MercDead}, 708},
                      Corpse{MercKilledFromAbove, {0, 1, 2, 3, 4, 5, 6, 7}, {MercDead}, 708},
                      Corpse{MercAlive, {MercRightFire, MercSniperLeft}, {MercRightFire, MercSniperLeft}, 700}));

TEST_F(TickTest, ALeftClimbEndingInATickDoesNotRunTheStandLeftBlockUntilTheNext) {
    Picture map = Map(200, 200);  // air everywhere but under the gate probe
    const Point gate = ProbeAt(4, 100, 100);
    map.At(gate.x, gate.y) = kGround;
    Start(map);
    Place(100, 100);
    heroState = ClimbLeft;
    heroFrame = 3;
    Tick();
    EXPECT_EQ(heroState, StandLeft);
    EXPECT_EQ(heroX, 76);
    EXPECT_EQ(heroY, 100);  // no sink yet, though his feet are over air
    EXPECT_EQ(VisibleHero(), (Cells{{StandLeft, 4}}));
    Tick();
    EXPECT_EQ(heroY, 102);
    EXPECT_TRUE(jumpImage->Visible);
}

}  // namespace
}  // namespace game_test
