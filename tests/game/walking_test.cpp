// tests/game/walking_test.cpp: walking right and left: sinking, walls, the enemy in the way,
// alarm touches and the enemy's reactions to a step.
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using WalkTest = LevelTest;

// ---- Air and grey under the feet, state by state ----------------------------------------------

struct Underfoot {
    const char* name;
    Word key;       // pressed, and for F released, before the tick
    TColor ground;  // fills the map from the feet probe's row down
    int dy;
    int dx;
    bool jump;
};

class UnderfootTest : public LevelTest, public ::testing::WithParamInterface<Underfoot> {};

// The hero at (40, 30) has his feet probe on row 78 of a 120 x 120 map.
TEST_P(UnderfootTest, EachStateTreatsAirAndGreyInItsOwnWay) {
    const Underfoot& c = GetParam();
    Picture map = Map(120, 120);
    Fill(map, {0, 78, 120, 42}, c.ground);
    Start(map);
    Place(40, 30);
    Press(c.key);
    if (c.key == 'F') {
        Release('F');  // the drop happens on release, before any tick
    } else {
        Tick();
    }
    EXPECT_EQ(heroY - 30, c.dy);
    EXPECT_EQ(heroX - 40, c.dx);
    EXPECT_EQ(jumpImage->Visible, c.jump);
    if (c.jump) {
        EXPECT_EQ(jumpImage->Left, 28);
        EXPECT_EQ(jumpImage->Top, 14);
        EXPECT_EQ(VisibleHero(), Cells{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level, UnderfootTest,
    ::testing::Values(
        // 42 rows to the bottom edge: the fall plan's first step is 8.
        Underfoot{"StandRightAir", 'W', ColourAir, 8, 0, true}, Underfoot{"StandRightGrey", 'W', ColourGrey, 8, 0, true},
        Underfoot{"StandLeftAir", 'S', ColourAir, 2, 0, true}, Underfoot{"StandLeftGrey", 'S', ColourGrey, 2, 0, true},
        Underfoot{"WalkRightAir", 'D', ColourAir, 2, 0, true},
        // Grey before and after the sink: he sinks and still steps.
        Underfoot{"WalkRightGrey", 'D', ColourGrey, 2, 10, true}, Underfoot{"WalkLeftAir", 'A', ColourAir, 2, 0, true},
        Underfoot{"WalkLeftGrey", 'A', ColourGrey, 0, -10, false}, Underfoot{"DropAir", 'F', ColourAir, 42, 0, false},
        Underfoot{"DropGrey", 'F', ColourGrey, 0, 0, false}, Underfoot{"WalkRightGround", 'D', kGround, 0, 10, false},
        Underfoot{"WalkLeftGround", 'A', kGround, 0, -10, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WalkTest, WalkingOverAirSinksEveryTickWithoutAStepAndKeepsTheAnimationGoing) {
    Start(Map(120, 200));
    Place(40, 30);
    heroFacing = 2;
    Press('D');
    for (int i = 1; i <= 4; i++) {
        Tick();
        EXPECT_EQ(heroX, 40);
        EXPECT_EQ(heroY, 30 + 2 * i);
        EXPECT_EQ(heroFrame, i);
    }
    EXPECT_EQ(heroFacing, 2);
}

// ---- What blocks a step ------------------------------------------------------------------------

struct Blocker {
    const char* name;
    Word key;
    Point pixel;  // painted `colour` on a map of air over ground from row 78
    TColor colour;
    bool greyUnderfoot;  // the top two rows of that ground grey, so he sinks first
    int dx;
};

class BlockTest : public LevelTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockTest, OnlySolidAtTheLeadingMiddleProbeStopsAStep) {
    const Blocker& c = GetParam();
    Picture map = Map(120, 120);
    Fill(map, {0, 78, 120, 42}, kGround);
    if (c.greyUnderfoot) Fill(map, {0, 78, 120, 2}, ColourGrey);
    map.At(c.pixel.x, c.pixel.y) = c.colour;
    Start(map);
    Place(40, 30);
    heroFacing = 0;  // neither direction, so a step shows
    Press(c.key);
    Tick();
    EXPECT_EQ(heroX - 40, c.dx);
    EXPECT_EQ(heroFacing, c.dx == 0 ? 0 : (c.dx > 0 ? 1 : 2));
    EXPECT_EQ(heroFrame, 1);  // blocked or not, the walk animates
    if (!c.greyUnderfoot) {
        EXPECT_EQ(VisibleHero(), (Cells{{c.key == 'D' ? WalkRight : WalkLeft, 1}}));
    }
}

// Probe 5 reads (83, 44) and probe 4 (37, 44) for the hero at (40, 30).
INSTANTIATE_TEST_SUITE_P(
    Level, BlockTest,
    ::testing::Values(
        Blocker{"RightWall", 'D', {83, 44}, ColourSolid, false, 0},
        Blocker{"RightLedge", 'D', {83, 44}, ColourLedge, false, 10},
        Blocker{"RightAlarm", 'D', {83, 44}, ColourAlarm, false, 10},
        Blocker{"RightGrey", 'D', {83, 44}, ColourGrey, false, 10},
        Blocker{"RightNearlyBlack", 'D', {83, 44}, 0x000001, false, 10},
        Blocker{"RightWallBelowTheProbe", 'D', {83, 45}, ColourSolid, false, 10},
        // Over grey he sinks 2 first; the wall probe then reads 2 rows lower.
        Blocker{"AfterTheSink", 'D', {83, 46}, ColourSolid, true, 0},
        Blocker{"BeforeTheSink", 'D', {83, 44}, ColourSolid, true, 10},
        Blocker{"LeftWall", 'A', {37, 44}, ColourSolid, false, 0},
        Blocker{"LeftWallIsNoWallForTheRight", 'D', {37, 44}, ColourSolid, false, 10},
        Blocker{"RightWallIsNoWallForTheLeft", 'A', {83, 44}, ColourSolid, false, -10},
        Blocker{"LeftLedge", 'A', {37, 44}, ColourLedge, false, -10}),
    [](const auto& c) { return std::string(c.param.name); });

struct EnemyBlock {
    const char* name;
    Word key;
    int x;
    int y;
    MercState state;
    int dx;
};

class EnemyBlockTest : public LevelTest, public ::testing::WithParamInterface<EnemyBlock> {};

TEST_P(EnemyBlockTest, TheLivingEnemyStopsStepsRightBelowHisLine) {
    const EnemyBlock& c = GetParam();
    Start();
    mercState = c.state;
    Place(c.x, c.y);
    Press(c.key);
    Tick();
    EXPECT_EQ(heroX - c.x, c.dx);
}

INSTANTIATE_TEST_SUITE_P(
    Level, EnemyBlockTest,
    ::testing::Values(EnemyBlock{"Free", 'D', 682, 407, MercAlive, 10}, EnemyBlock{"Blocked", 'D', 683, 407, MercAlive, 0},
                      EnemyBlock{"BlockedRightOfHim", 'D', 900, 407, MercAlive, 0},
                      EnemyBlock{"OnHisLine", 'D', 683, 406, MercAlive, 10},
                      EnemyBlock{"Dead", 'D', 683, 407, MercKilledFromAbove, 10},
                      EnemyBlock{"NeverOnTheWayLeft", 'A', 683, 407, MercAlive, -10}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WalkTest, NothingBoundsTheWalkBeyondThePicture) {
    Start(Map(120, 120, kGround));
    Place(2000, 30);
    Press('D');
    Tick(3);
    EXPECT_EQ(heroX, 2030);
    Place(-500, 30);
    Press('A');
    Tick(2);
    EXPECT_EQ(heroX, -520);
}

// Far out, where nothing is left to see, the walk stops before heroX could overflow. The start
// lies one step inside the bound; the enemy is dead, as when the hero walks off the level.
struct FarWalk {
    const char* name;
    Word key;
    int x;
    int lastX;  // where the walk ends
};

class FarWalkTest : public LevelTest, public ::testing::WithParamInterface<FarWalk> {};

TEST_P(FarWalkTest, StopsOnceFurtherOutThanAnyMapIsLarge) {
    const FarWalk& c = GetParam();
    Start(Map(16, 16, kGround));
    mercState = MercKilledClose;
    Place(c.x, 420);
    Press(c.key);
    Tick();
    EXPECT_EQ(heroX, c.lastX);
    const int facing = heroFacing, frame = heroFrame;
    Tick(3);
    EXPECT_EQ(heroX, c.lastX);
    EXPECT_EQ(heroY, 420);
    EXPECT_EQ(heroFacing, facing);
    EXPECT_EQ(heroFrame, (frame + 3) % 6);  // the walk goes on in place
    EXPECT_EQ(VisibleHero(), (Cells{{c.key == 'D' ? WalkRight : WalkLeft, heroFrame}}));
    // Back the other way he walks again.
    Press(c.key == 'D' ? 'A' : 'D');
    Tick();
    EXPECT_EQ(heroX, c.key == 'D' ? c.lastX - 10 : c.lastX + 10);
}

INSTANTIATE_TEST_SUITE_P(Level, FarWalkTest,
                         ::testing::Values(FarWalk{"Right", 'D', FarOutside - 5, FarOutside + 5},
                                           FarWalk{"RightFromTheBound", 'D', FarOutside, FarOutside + 10},
                                           FarWalk{"Left", 'A', -FarOutside + 5, -FarOutside - 5},
                                           FarWalk{"LeftFromTheBound", 'A', -FarOutside, -FarOutside - 10}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- Alarm touches -----------------------------------------------------------------------------

struct Alarm {
    const char* name;
    int x;  // heroX before the step; heroY is 420
    bool probe1;
    bool probe2;
    int countBefore;
    MercState state;
    int countAfter;
    Poses poses;
};

class AlarmTest : public LevelTest, public ::testing::WithParamInterface<Alarm> {};

TEST_P(AlarmTest, UpperProbesCountTouchesAfterTheStepAndTheThirdMakesTheEnemyFire) {
    const Alarm& c = GetParam();
    // Ground under the feet; alarm pixels where probes 1 and 2 read after the step, and
    // before it, where they must not count.
    Picture map = Map(760, 500);
    Fill(map, {0, 468, 760, 32}, kGround);
    const Point p1 = ProbeAt(1, c.x + 10, 420), p2 = ProbeAt(2, c.x + 10, 420);
    if (c.probe1) map.At(p1.x, p1.y) = ColourAlarm;
    if (c.probe2) map.At(p2.x, p2.y) = ColourAlarm;
    const Point b1 = ProbeAt(1, c.x, 420), b2 = ProbeAt(2, c.x, 420);
    map.At(b1.x, b1.y) = ColourAlarm;
    map.At(b2.x, b2.y) = ColourAlarm;
    Start(map);
    mercState = c.state;
    alarmCount = c.countBefore;
    SetPoses({MercLeftFire});
    Place(c.x, 420);
    Press('D');
    Tick();
    ASSERT_EQ(heroX, c.x + 10);
    EXPECT_EQ(alarmCount, c.countAfter);
    EXPECT_EQ(VisiblePoses(), c.poses);
}

INSTANTIATE_TEST_SUITE_P(
    Level, AlarmTest,
    ::testing::Values(
        // Far left of the enemy: an unalarmed step shows the left hold, an alarmed one skips it.
        Alarm{"NoTouch", 100, false, false, 0, MercAlive, 0, {MercLeftHold}},
        Alarm{"OneTouch", 100, true, false, 0, MercAlive, 1, {MercLeftFire}},
        Alarm{"TwoInOneStep", 100, true, true, 0, MercAlive, 2, {MercLeftFire}},
        Alarm{"ThirdFires", 100, false, true, 2, MercAlive, 0, {MercRightFire}},
        // The third touch comes from probe 1; probe 2 then starts the count again.
        Alarm{"ThirdMidStep", 100, true, true, 2, MercAlive, 1, {MercRightFire}},
        Alarm{"NoTouchKeepsTheCount", 100, false, false, 2, MercAlive, 2, {MercLeftHold}},
        // Dead: counting goes on past 3 and nothing fires.
        Alarm{"DeadCountsOn", 100, true, true, 2, MercKilledClose, 4, {MercDead}},
        // Below the enemy's line the aim rule comes after the fire and replaces it.
        Alarm{"AimReplacesFire", 640, true, false, 2, MercAlive, 0, {MercSniperLeft}}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- The enemy's reactions to a step -----------------------------------------------------------

struct Reaction {
    const char* name;
    Word key;
    int x;  // heroX after the step
    int y;
    MercState state;
    Poses poses;
};

class ReactionTest : public LevelTest, public ::testing::WithParamInterface<Reaction> {};

// No block map under the hero: every probe reads off the picture, so every step is taken.
TEST_P(ReactionTest, RulesTestedAfterTheStepDecideThePose) {
    const Reaction& c = GetParam();
    Start();
    mercState = c.state;
    SetPoses({MercLeftFire});  // a pose no rule shows: an unchanged pose stays visible
    Place(c.key == 'D' ? c.x - 10 : c.x + 10, c.y);
    Press(c.key);
    Tick();
    ASSERT_EQ(heroX, c.x);
    EXPECT_EQ(VisiblePoses(), c.poses);
}

INSTANTIATE_TEST_SUITE_P(
    Level, ReactionTest,
    ::testing::Values(
        Reaction{"RightAimLeft", 'D', 601, 407, MercAlive, {MercSniperLeft}},
        Reaction{"RightAimLeftClosest", 'D', 692, 407, MercAlive, {MercSniperLeft}},
        Reaction{"RightAtMinus100", 'D', 600, 407, MercAlive, {MercLeftFire}},
        Reaction{"RightOnHisLine", 'D', 601, 406, MercAlive, {MercLeftFire}},
        Reaction{"RightFarLeft", 'D', 599, 300, MercAlive, {MercLeftHold}},
        Reaction{"RightAboveHimRightOfHim", 'D', 750, 300, MercAlive, {MercLeftFire}},
        // Past the right edge, but not low enough for the walking-right fire.
        Reaction{"RightPastTheEdgeHigh", 'D', 800, 406, MercAlive, {MercLeftFire}},
        Reaction{"RightDead", 'D', 599, 407, MercKilledFromAbove, {MercDead}},
        Reaction{"LeftAimRight", 'A', 701, 407, MercAlive, {MercSniperRight}},
        Reaction{"LeftAtZero", 'A', 700, 407, MercAlive, {MercLeftFire}},
        Reaction{"LeftAimLeft", 'A', 699, 407, MercAlive, {MercSniperLeft}},
        Reaction{"LeftAtMinus100", 'A', 600, 407, MercAlive, {MercLeftFire}},
        Reaction{"LeftFarLeft", 'A', 599, 407, MercAlive, {MercLeftHold}},
        Reaction{"LeftAimRightAt95", 'A', 795, 407, MercAlive, {MercSniperRight}},
        // Right of 795 the fire is tested after the aim and wins.
        Reaction{"LeftFireOverAim", 'A', 796, 407, MercAlive, {MercRightFire}},
        Reaction{"LeftFireAtAnyHeight", 'A', 796, 100, MercAlive, {MercRightFire}},
        Reaction{"LeftFireAt100", 'A', 800, 407, MercAlive, {MercRightFire}},
        Reaction{"LeftOnHisLine", 'A', 701, 406, MercAlive, {MercLeftFire}},
        Reaction{"LeftDead", 'A', 796, 407, MercKilledClose, {MercDead}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WalkTest, ABlockedStepAppliesNoEnemyRuleAndKeepsTheFacing) {
    Picture map = Map(760, 500);
    Fill(map, {0, 468, 760, 32}, kGround);
    const Point wall = ProbeAt(4, 650, 420);
    map.At(wall.x, wall.y) = ColourSolid;
    Start(map);
    SetPoses({MercLeftFire});
    heroFacing = 1;
    Place(650, 420);
    Press('A');
    Tick(2);
    EXPECT_EQ(heroX, 650);
    EXPECT_EQ(heroFacing, 1);
    EXPECT_EQ(VisiblePoses(), (Poses{MercLeftFire}));
}

TEST_F(WalkTest, TheWalkingRightHoldNeverShowsAnywhere) {
    // Its window 100 < dx < 150 lies right of heroX 800, its bound heroX < 795 left of it.
    // Every start residue, both directions, heights within its band (above 306).
    Start();
    for (int y : {307, 350, 407})
        for (int start = 0; start < 10; start++) {
            Place(900 + start, y);
            Press('A');
            for (int i = 0; i < 25; i++) {
                Tick();
                ASSERT_FALSE(mercSprites[MercRightHold]->Visible) << heroX << "," << y;
            }
            Place(650 + start, y);  // below the enemy's line the walk right stops at 682
            Press('D');
            for (int i = 0; i < 25; i++) {
                Tick();
                ASSERT_FALSE(mercSprites[MercRightHold]->Visible) << heroX << "," << y;
            }
        }
}

TEST_F(WalkTest, StepsSetTheFacingThatTheKillKeyReads) {
    Start();
    Place(300, 100);
    EXPECT_EQ(heroFacing, 1);
    Press('A');
    Tick();
    EXPECT_EQ(heroFacing, 2);
    Press('D');
    Tick();
    EXPECT_EQ(heroFacing, 1);
}

}  // namespace
}  // namespace game_test
