// tests/game/climbing_test.cpp: the ledge keys, the climb displacement by frame, the gate probe,
// the end of the left climb and the enemy's turns during it.
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using ClimbTest = LevelTest;

// ---- Starting a climb -----------------------------------------------------------------------

struct Ledge {
    const char* name;
    Word key;
    int probe;  // where the colour is painted, for the hero at (40, 30); -1: nowhere
    TColor colour;
    bool starts;
};

class LedgeKeyTest : public LevelTest, public ::testing::WithParamInterface<Ledge> {};

TEST_P(LedgeKeyTest, ClimbStartsOnlyWhereItsUpperProbeReadsTheLedgeColour) {
    const Ledge& c = GetParam();
    Picture map = Map(100, 100);
    if (c.probe >= 0) {
        const Point p = ProbeAt(c.probe, 40, 30);
        map.At(p.x, p.y) = c.colour;
    }
    Start(map);
    Place(40, 30);
    heroState = WalkLeft;
    heroFrame = 2;
    Press(c.key);
    if (c.starts) {
        EXPECT_EQ(heroState, c.key == 'E' ? ClimbRight : ClimbLeft);
        EXPECT_EQ(heroFrame, 5);
    } else {
        EXPECT_EQ(heroState, WalkLeft);
        EXPECT_EQ(heroFrame, 2);
    }
    EXPECT_EQ(heroX, 40);  // the key only chooses; the tick climbs
    EXPECT_EQ(heroY, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Level, LedgeKeyTest,
    ::testing::Values(Ledge{"RightLedge", 'E', 1, ColourLedge, true}, Ledge{"LeftLedge", 'Q', 0, ColourLedge, true},
                      Ledge{"RightKeyLeftLedge", 'E', 0, ColourLedge, false},
                      Ledge{"LeftKeyRightLedge", 'Q', 1, ColourLedge, false}, Ledge{"NearlyLedge", 'E', 1, 0xC8C829, false},
                      Ledge{"Grey", 'E', 1, ColourGrey, false}, Ledge{"Solid", 'Q', 0, ColourSolid, false},
                      Ledge{"Air", 'Q', -1, ColourAir, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ClimbTest, LedgeKeysOffThePictureStartNothing) {
    Start(Map(100, 100, ColourLedge));
    for (const Point& a : {Point{40, 5}, Point{-50, 30}, Point{110, 30}}) {
        Place(a.x, a.y);
        heroState = StandRight;
        Press('E');
        Press('Q');
        EXPECT_EQ(heroState, StandRight) << a.x << "," << a.y;
    }
    Place(40, 30);  // both upper probes inside: each key starts its climb
    Press('E');
    EXPECT_EQ(heroState, ClimbRight);
    Press('Q');
    EXPECT_EQ(heroState, ClimbLeft);
}

// ---- The displacement by frame -----------------------------------------------------------

struct Move {
    HeroState state;
    int frame;
    int dx;
    int dy;
};

class DisplacementTest : public LevelTest, public ::testing::WithParamInterface<Move> {};

// No block map under the hero: the gate probe reads off the picture, so every tick moves.
TEST_P(DisplacementTest, EachTickMovesByTheFrameItFinds) {
    const Move& c = GetParam();
    Start();
    Place(300, 300);
    heroState = c.state;
    heroFrame = c.frame;
    Tick();
    EXPECT_EQ(heroX - 300, c.dx);
    EXPECT_EQ(heroY - 300, c.dy);
    EXPECT_EQ(heroFrame, (c.frame + 1) % 6);
    const bool ends = c.state == ClimbLeft && c.frame == 3;
    EXPECT_EQ(heroState, ends ? StandLeft : c.state);
    EXPECT_EQ(VisibleHero(), (Cells{{ends ? StandLeft : c.state, (c.frame + 1) % 6}}));
    ExpectSpritesAt(heroX, heroY - 4);
}

INSTANTIATE_TEST_SUITE_P(
    Level, DisplacementTest,
    ::testing::Values(Move{ClimbRight, 5, -5, -45}, Move{ClimbRight, 0, 40, -39}, Move{ClimbRight, 1, 75, 0},
                      Move{ClimbRight, 2, 75, 0}, Move{ClimbRight, 3, 76, 0}, Move{ClimbRight, 4, 76, -5},
                      Move{ClimbLeft, 5, -20, -45}, Move{ClimbLeft, 0, -25, -39}, Move{ClimbLeft, 1, -25, 0},
                      Move{ClimbLeft, 2, -25, 0}, Move{ClimbLeft, 3, -24, 0}, Move{ClimbLeft, 4, -26, -5}));

TEST_F(ClimbTest, LeftClimbRunsFiveTicksAndEndsStandingLeftAtFrameFour) {
    Picture map = Map(420, 320, kGround);
    const Point ledge = ProbeAt(0, 400, 300);
    map.At(ledge.x, ledge.y) = ColourLedge;
    Start(map);
    Place(400, 300);
    Press('Q');
    ASSERT_EQ(heroState, ClimbLeft);
    const Point path[] = {{380, 255}, {355, 216}, {330, 216}, {305, 216}, {281, 216}};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(::testing::Message() << "tick " << i + 1);
        Tick();
        EXPECT_EQ(heroX, path[i].x);
        EXPECT_EQ(heroY, path[i].y);
        if (i < 4) {
            EXPECT_EQ(VisibleHero(), (Cells{{ClimbLeft, i}}));
        }
        Press('Q');  // auto-repeat: away from the ledge it restarts nothing
    }
    EXPECT_EQ(heroState, StandLeft);
    EXPECT_EQ(VisibleHero(), (Cells{{StandLeft, 4}}));
    Tick();
    EXPECT_EQ(heroX, 281);
    EXPECT_EQ(heroY, 216);
    EXPECT_EQ(VisibleHero(), (Cells{{StandLeft, 5}}));
}

TEST_F(ClimbTest, RightClimbGoesOnForAsLongAsItIsHeld) {
    Picture map = Map(100, 100, kGround);
    const Point ledge = ProbeAt(1, 40, 30);
    map.At(ledge.x, ledge.y) = ColourLedge;
    Start(map);
    Place(40, 30);
    Press('E');
    Tick(6);
    EXPECT_EQ(heroX, 40 + 337);
    EXPECT_EQ(heroY, 30 - 89);
    EXPECT_EQ(heroState, ClimbRight);
    EXPECT_EQ(heroFrame, 5);
    Tick();
    EXPECT_EQ(heroX, 40 + 332);
    EXPECT_EQ(heroY, 30 - 134);
    EXPECT_EQ(heroState, ClimbRight);
}

TEST_F(ClimbTest, RepeatedKeyAtTheLedgeRestartsTheClimbAtFrameFive) {
    Picture map = Map(100, 100, kGround);
    const Point ledge = ProbeAt(1, 40, 30);
    map.At(ledge.x, ledge.y) = ColourLedge;
    Start(map);
    Place(40, 30);
    Press('E');
    heroFrame = 2;
    Press('E');
    EXPECT_EQ(heroFrame, 5);
}

TEST_F(ClimbTest, GateProbeOnAirHoldsThePlaceButTheFramesRunOn) {
    Start(Map(100, 100));
    Place(40, 30);  // probes 4 and 5 read air
    heroState = ClimbRight;
    heroFrame = 5;
    Tick();
    EXPECT_EQ(heroX, 40);
    EXPECT_EQ(heroY, 30);
    EXPECT_EQ(heroFrame, 0);
    EXPECT_EQ(heroState, ClimbRight);

    // A left climb that finds air in its frame-3 tick does not end there...
    heroState = ClimbLeft;
    heroFrame = 3;
    Tick();
    EXPECT_EQ(heroX, 40);
    EXPECT_EQ(heroState, ClimbLeft);
    EXPECT_EQ(heroFrame, 4);
    // ...and the next moving tick uses frame 4 and carries on.
    Place(-100, 30);
    Tick();
    EXPECT_EQ(heroX, -126);
    EXPECT_EQ(heroY, 25);
    EXPECT_EQ(heroState, ClimbLeft);
}

// ---- The enemy during a climb ------------------------------------------------------------

struct Turn {
    const char* name;
    int x;  // heroX before the tick; the tick runs frame 1 (25 left) unless `frame` says
    int frame;
    MercState state;
    Poses before;
    Poses after;
};

class ClimbLeftEnemyTest : public LevelTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(ClimbLeftEnemyTest, SwapsBeforeTheMoveAndFullRulesAfterIt) {
    const Turn& c = GetParam();
    Start();
    mercState = c.state;
    behindMerc = 1;  // the climb's right hold ignores it
    SetPoses(c.before);
    Place(c.x, 100);  // far above the enemy: the climb's rules have no height condition
    heroState = ClimbLeft;
    heroFrame = c.frame;
    Tick();
    EXPECT_EQ(VisiblePoses(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Level, ClimbLeftEnemyTest,
    ::testing::Values(
        Turn{"AimRightAfterTheMove", 750, 1, MercAlive, {MercLeftHold}, {MercSniperRight}},
        Turn{"AimLeft", 650, 1, MercAlive, {MercLeftHold}, {MercSniperLeft}},
        // The swap alone would leave the aiming pose up; the full rule clears it.
        Turn{"FarLeft", 500, 1, MercAlive, {MercRightHold, MercSniperLeft}, {MercLeftHold}},
        Turn{"RightHoldAtAnyDistance", 1000, 1, MercAlive, {MercLeftHold, MercSniperRight}, {MercRightHold}},
        // Ending at dx 0: only the swap to the right hold, made at dx 25, acts.
        Turn{"SwapRightKeepsOtherPoses", 725, 1, MercAlive, {MercLeftHold, MercSniperLeft}, {MercRightHold, MercSniperLeft}},
        // Ending at dx -100: only the swap to the left hold, made at dx -75, acts.
        Turn{
            "SwapLeftKeepsOtherPoses", 625, 1, MercAlive, {MercRightHold, MercSniperRight}, {MercLeftHold, MercSniperRight}},
        // Ending at dx 100 from dx 125.
        Turn{"SwapRightAtDx100", 825, 1, MercAlive, {MercLeftHold}, {MercRightHold}},
        // The tick that ends the climb still reacts after its move.
        Turn{"EndingTick", 750, 3, MercAlive, {MercLeftHold}, {MercSniperRight}},
        Turn{"Dead", 750, 1, MercKilledFromAbove, {MercLeftHold}, {MercDead}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ClimbTest, ClimbingRightLeavesTheEnemyAlone) {
    Start();
    SetPoses({MercLeftFire});
    Place(650, 500);
    heroState = ClimbRight;
    heroFrame = 1;
    Tick(6);
    EXPECT_EQ(VisiblePoses(), (Poses{MercLeftFire}));
}

// ---- Far outside ---------------------------------------------------------------------------------

// Outside the block map the gate never reads air, so only the far bound stops a right climb.
struct FarClimb {
    const char* name;
    int x, y;          // start, frame 5
    int lastX, lastY;  // where the climb stops moving
};

class FarClimbTest : public LevelTest, public ::testing::WithParamInterface<FarClimb> {};

TEST_P(FarClimbTest, RightClimbStopsMovingOnceFurtherOutThanAnyMapIsLarge) {
    const FarClimb& c = GetParam();
    Start(Map(16, 16, ColourLedge));
    Place(c.x, c.y);
    heroState = ClimbRight;
    heroFrame = 5;
    Tick(3);  // frames 5, 0 and 1: -5, +40 and +75 to the right
    EXPECT_EQ(heroX, c.lastX);
    EXPECT_EQ(heroY, c.lastY);
    Tick(12);
    EXPECT_EQ(heroX, c.lastX);
    EXPECT_EQ(heroY, c.lastY);
    EXPECT_EQ(heroState, ClimbRight);
    EXPECT_EQ(heroFrame, 2);  // the animation goes on in place
}

INSTANTIATE_TEST_SUITE_P(Level, FarClimbTest,
                         ::testing::Values(FarClimb{"Right", FarOutside - 100, 0, FarOutside + 10, -84},
                                           FarClimb{"Up", 0, -FarOutside + 60, 35, -FarOutside - 24},
                                           FarClimb{"RightAtTheBound", FarOutside, 0, FarOutside + 35, -84}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ClimbTest, RightClimbOnAnAllLedgeMapEndsFarOutAndStaysThere) {
    // The whole map is ledge: the gate never reads air, in the map or outside it.
    Start(Map(60, 60, ColourLedge));
    Place(10, 40);
    Press('E');
    ASSERT_EQ(heroState, ClimbRight);
    // About 6 ticks per 337 pixels to the right: the bound is reached in some 18000 ticks.
    Tick(20000);
    EXPECT_GT(heroX, FarOutside - 400);
    EXPECT_LE(heroX, FarOutside + 76);
    EXPECT_GT(heroY, -FarOutside);
    const int x = heroX, y = heroY;
    Tick(600);
    EXPECT_EQ(heroX, x);
    EXPECT_EQ(heroY, y);
    EXPECT_EQ(heroState, ClimbRight);
}

TEST_F(ClimbTest, LeftClimbOnAnAllLedgeMapEndsByItself) {
    Start(Map(60, 60, ColourLedge));
    Place(20, 40);
    Press('Q');
    ASSERT_EQ(heroState, ClimbLeft);
    Tick(5);
    EXPECT_EQ(heroState, StandLeft);
    EXPECT_EQ(heroX, 20 - 119);
    EXPECT_EQ(heroY, 40 - 84);
}

}  // namespace
}  // namespace game_test
