// tests/game/kills_test.cpp: starting a close kill with F, the kill ticks' clamps, and what the
// release of F settles: the kill's end, the drop and the enemy's fate.
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using KillTest = LevelTest;

// ---- The two kill windows ------------------------------------------------------------------

struct Window {
    const char* name;
    int offset;  // heroX - mercX
    int facing;
    MercState state;
    HeroState expected;  // StandRight: no kill starts
};

class KillWindowTest : public LevelTest, public ::testing::WithParamInterface<Window> {};

TEST_P(KillWindowTest, FStartsAKillOnlyInsideAWindowFacingTheEnemy) {
    const Window& c = GetParam();
    Start();
    mercState = c.state;
    heroFacing = c.facing;
    SetPoses({MercRightHold});
    Place(700 + c.offset, 100);  // the height plays no part
    heroFrame = 3;
    Press('F');
    EXPECT_EQ(heroState, c.expected);
    if (c.expected == StandRight) {
        EXPECT_EQ(heroFrame, 3);
        EXPECT_EQ(VisiblePoses(), (Poses{MercRightHold}));
    } else {
        EXPECT_EQ(heroFrame, 0);
        EXPECT_EQ(VisiblePoses(), Poses{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level, KillWindowTest,
    ::testing::Values(
        Window{"FromRight45", 45, 2, MercAlive, StandRight}, Window{"FromRight46", 46, 2, MercAlive, KillRightToLeft},
        Window{"FromRight79", 79, 2, MercAlive, KillRightToLeft}, Window{"FromRight80", 80, 2, MercAlive, StandRight},
        Window{"FromRightFacingRight", 60, 1, MercAlive, StandRight},
        Window{"FromRightAfterStomp", 60, 2, MercKilledFromAbove, KillRightToLeft},
        Window{"FromRightAfterCloseKill", 60, 2, MercKilledClose, StandRight},
        Window{"FromLeft0", 0, 1, MercAlive, StandRight}, Window{"FromLeft1", -1, 1, MercAlive, KillLeftToRight},
        Window{"FromLeft39", -39, 1, MercAlive, KillLeftToRight}, Window{"FromLeft40", -40, 1, MercAlive, StandRight},
        Window{"FromLeftFacingLeft", -20, 2, MercAlive, StandRight},
        Window{"FromLeftAfterStomp", -20, 1, MercKilledFromAbove, KillLeftToRight},
        Window{"FromLeftAfterCloseKill", -20, 1, MercKilledClose, StandRight}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(KillTest, AtTheStartOnlyTheKillFromTheLeftIsOpen) {
    Start();
    Place(760, 100);
    Press('F');
    EXPECT_EQ(heroState, StandRight);
    Press('A');
    Tick();  // one step left: facing left
    EXPECT_EQ(heroX, 750);
    Press('F');
    EXPECT_EQ(heroState, KillRightToLeft);

    Release('F');
    Place(680, 100);
    heroFacing = 1;
    Press('F');
    EXPECT_EQ(heroState, StandRight);  // killed close: no kill starts again
}

// ---- The kill ticks --------------------------------------------------------------------------

struct Clamp {
    HeroState state;
    Point from;
    Point to;
};

class ClampTest : public LevelTest, public ::testing::WithParamInterface<Clamp> {};

TEST_P(ClampTest, KillTicksLiftTheHeroToTheKillHeightAndNoFurther) {
    const Clamp& c = GetParam();
    Start(Map(800, 500));  // all air: the kill ticks read no probe
    Place(c.from.x, c.from.y);
    heroState = c.state;
    heroFrame = 0;
    SetPoses({});
    Tick();
    EXPECT_EQ(heroX, c.to.x);
    EXPECT_EQ(heroY, c.to.y);
    Tick(7);
    EXPECT_EQ(heroX, c.to.x);
    EXPECT_EQ(heroY, c.to.y);
    EXPECT_EQ(VisibleHero(), (Cells{{c.state, 2}}));  // the kill row plays on: 1..5, 0, 1, 2
    EXPECT_EQ(VisiblePoses(), Poses{});
    EXPECT_FALSE(jumpImage->Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Level, ClampTest,
    ::testing::Values(Clamp{KillRightToLeft, {760, 450}, {760, 406}}, Clamp{KillRightToLeft, {760, 406}, {760, 406}},
                      Clamp{KillRightToLeft, {760, 300}, {760, 300}}, Clamp{KillLeftToRight, {680, 450}, {680, 414}},
                      Clamp{KillLeftToRight, {680, 414}, {680, 414}}, Clamp{KillLeftToRight, {680, 407}, {680, 407}},
                      // Never reached from the key, but the bound is the enemy's X.
                      Clamp{KillLeftToRight, {710, 500}, {700, 414}}));

// ---- Releasing F -----------------------------------------------------------------------------

// A map of air over ground whose top row is `groundRow`; the hero near the enemy has his feet
// probe at heroY + 48.
Picture GroundFrom(int groundRow, TColor ground = kGround) {
    Picture map = Map(800, groundRow + 20);
    Fill(map, {0, groundRow, 800, 20}, ground);
    return map;
}

TEST_F(KillTest, ReleaseEndingAKillFromTheRightKillsTheEnemyEvenOnTheGround) {
    Start(GroundFrom(454));
    heroFacing = 2;
    Place(760, 406);
    Press('F');
    Tick();
    Release('F');
    EXPECT_EQ(heroState, StandRight);
    EXPECT_EQ(heroY, 406);
    EXPECT_EQ(mercState, MercKilledClose);
    EXPECT_EQ(VisiblePoses(), (Poses{MercDead}));
    EXPECT_EQ(mercSprites[MercDead]->Left, 700);  // the next prologue places it
    Tick();
    EXPECT_EQ(mercSprites[MercDead]->Left, 720);
    EXPECT_EQ(mercSprites[MercDead]->Top, 402);
}

TEST_F(KillTest, ReleaseEndingAKillFromTheLeftOnTheGroundLeavesHimAliveAndHidden) {
    Start(GroundFrom(455));
    Place(680, 407);
    Press('F');
    Tick();
    Release('F');
    EXPECT_EQ(mercState, MercAlive);
    EXPECT_EQ(heroY, 407);
    Tick(3);
    EXPECT_EQ(VisiblePoses(), Poses{});
    // The next pose rule shows him again.
    Press('A');
    Tick();
    EXPECT_EQ(VisiblePoses(), (Poses{MercSniperLeft}));
}

struct Drop {
    const char* name;
    MercState before;
    HeroState held;
    TColor ground;
    int dy;
    MercState after;
    int deadLeft;  // after the next tick; 0: the enemy is alive
};

class DropTest : public LevelTest, public ::testing::WithParamInterface<Drop> {};

// The hero stands 30 pixels above ground, far left of the enemy.
TEST_P(DropTest, ReleasingFOverAirDropsTheHeroAndKillsTheEnemyWhereverHeIs) {
    const Drop& c = GetParam();
    Picture map = GroundFrom(128, c.ground);
    if (c.ground == ColourGrey) Fill(map, {0, 98, 800, 30}, ColourGrey);
    Start(map);
    mercState = c.before;
    Place(100, 50);
    heroState = c.held;
    heroFrame = 2;
    Release('F');
    EXPECT_EQ(heroY - 50, c.dy);
    EXPECT_EQ(mercState, c.after);
    EXPECT_EQ(heroFrame, 2);
    EXPECT_EQ(heroState, StandRight);
    if (c.deadLeft != 0) {
        Tick();
        EXPECT_EQ(VisiblePoses(), (Poses{MercDead}));
        EXPECT_EQ(mercSprites[MercDead]->Left, c.deadLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level, DropTest,
    ::testing::Values(Drop{"OverAir", MercAlive, StandRight, kGround, 30, MercKilledClose, 720},
                      Drop{"FromAKillFromTheLeft", MercAlive, KillLeftToRight, kGround, 30, MercKilledClose, 720},
                      Drop{"StompedBecomesClose", MercKilledFromAbove, WalkLeft, kGround, 30, MercKilledClose, 720},
                      // Down to the top of the alarm colour: only air lets him drop.
                      Drop{"OntoAlarm", MercAlive, StandRight, ColourAlarm, 30, MercKilledClose, 720},
                      Drop{"OverGrey", MercAlive, StandRight, ColourGrey, 0, MercAlive, 0},
                      Drop{"OverGreyStomped", MercKilledFromAbove, StandRight, ColourGrey, 0, MercKilledFromAbove, 708}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(KillTest, DropWithNoGroundEndsWithTheFeetOnTheRowBelowThePicture) {
    Start(Map(200, 150));
    Place(100, 50);  // feet at row 98
    Release('F');
    EXPECT_EQ(heroY, 102);
    EXPECT_EQ(mercState, MercKilledClose);
}

TEST_F(KillTest, HoldingFRestartsTheKillAtFrameZeroAndTheCorpseOfAStompReturnsEachTick) {
    Start();
    mercState = MercKilledFromAbove;
    Place(680, 500);
    Press('F');
    EXPECT_EQ(VisiblePoses(), Poses{});
    Tick();
    EXPECT_EQ(VisiblePoses(), (Poses{MercDead}));
    EXPECT_EQ(mercSprites[MercDead]->Left, 708);
    EXPECT_EQ(heroFrame, 1);
    Press('F');
    EXPECT_EQ(heroFrame, 0);
    EXPECT_EQ(VisiblePoses(), Poses{});
    Tick();
    EXPECT_EQ(VisibleHero(), (Cells{{KillLeftToRight, 1}}));
    EXPECT_EQ(heroY, 414);
}

}  // namespace
}  // namespace game_test
