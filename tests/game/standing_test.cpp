// tests/game/standing_test.cpp: standing, the fall plan of StandRight, the sink of StandLeft,
// and what the enemy does while the hero falls: right-edge fire, the stomp, turning round.
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using StandTest = LevelTest;

// A 60-pixel-wide shaft: the hero at (20, 20) has his feet probe at (34, 68) and ground lies
// `depth` pixels below it.
Picture Shaft(int depth) {
    Picture map = Map(60, 68 + depth + 10);
    Fill(map, {0, 68 + depth, 60, 10}, kGround);
    return map;
}

void ExpectBetweenTicksPlan() { EXPECT_TRUE(fallTicks == 0 || (fallTicks >= 2 && fallTicks <= 5)) << fallTicks; }

// ---- The fall plan ---------------------------------------------------------------------------

struct Fall {
    int depth;
    std::vector<int> steps;
};

class FallPlanTest : public LevelTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(FallPlanTest, StepsByTheBandAndEndsExactlyOnTheGround) {
    const Fall& c = GetParam();
    Start(Shaft(c.depth));
    Place(20, 20);
    for (std::size_t i = 0; i < c.steps.size(); i++) {
        SCOPED_TRACE(::testing::Message() << "tick " << i + 1);
        const int before = heroY;
        Tick();
        EXPECT_EQ(heroY - before, c.steps[i]);
        // The jump picture stands in for the hero, placed from where he was before the step.
        EXPECT_TRUE(jumpImage->Visible);
        EXPECT_EQ(jumpImage->Left, 8);
        EXPECT_EQ(jumpImage->Top, before - 16);
        EXPECT_EQ(VisibleHero(), Cells{});
        if (i == 0 && c.steps.size() > 1) {
            EXPECT_EQ(fallTicks, static_cast<int>(c.steps.size()));
            EXPECT_EQ(fallStep, c.steps[0]);
        }
        ExpectBetweenTicksPlan();
    }
    EXPECT_EQ(fallTicks, 0);
    EXPECT_EQ(fallStep, 0);
    EXPECT_EQ(heroY, 20 + c.depth);  // on the first pixel that is not air

    // Landed: the next tick hides the jump picture and shows him standing.
    Tick();
    EXPECT_EQ(heroY, 20 + c.depth);
    EXPECT_FALSE(jumpImage->Visible);
    EXPECT_EQ(VisibleHero().size(), 1u);
    EXPECT_EQ(VisibleHero()[0].first, StandRight);
}

INSTANTIATE_TEST_SUITE_P(
    Level, FallPlanTest,
    ::testing::Values(Fall{1, {1}}, Fall{7, {7}}, Fall{9, {9}}, Fall{10, {5, 5}}, Fall{19, {9, 10}}, Fall{20, {6, 6, 8}},
                      Fall{25, {8, 8, 9}}, Fall{29, {9, 9, 11}}, Fall{30, {7, 7, 7, 9}}, Fall{39, {9, 9, 9, 12}},
                      Fall{40, {8, 8, 8, 8, 8}}, Fall{104, {20, 20, 20, 20, 24}}));

TEST_F(StandTest, GreyIsFallenThroughAndTheScanPassesOverIt) {
    Picture map = Shaft(20);
    Fill(map, {0, 73, 60, 8}, ColourGrey);
    Start(map);
    Place(20, 20);
    Tick(3);
    EXPECT_EQ(heroY, 40);
    Tick();
    EXPECT_EQ(heroY, 40);
}

TEST_F(StandTest, OnGroundNothingMovesAndALeftoverPlanIsCleared) {
    Start(Shaft(0));
    Place(20, 20);
    fallStep = 8;
    fallTicks = 3;
    jumpImage->Visible = true;
    Tick();
    EXPECT_EQ(heroY, 20);
    EXPECT_EQ(fallStep, 0);
    EXPECT_EQ(fallTicks, 0);
    EXPECT_FALSE(jumpImage->Visible);
    EXPECT_EQ(VisibleHero(), (Cells{{StandRight, 1}}));
}

TEST_F(StandTest, NoGroundInThePictureEndsWithTheFeetOnTheRowBelowIt) {
    Start(Map(60, 100));
    Place(20, 20);  // feet at row 68: 32 rows of air, four ticks
    Tick(4);
    EXPECT_EQ(heroY, 52);
    EXPECT_EQ(fallTicks, 0);
    Tick(3);
    EXPECT_EQ(heroY, 52);
}

TEST_F(StandTest, FeetOffThePictureCountAsGroundInBothStandingStates) {
    Start(Map(60, 100));
    for (Word key : {Word{'W'}, Word{'S'}})
        for (const Point& a : {Point{-15, 20}, Point{46, 20}, Point{20, -49}, Point{20, 52}}) {
            SCOPED_TRACE(::testing::Message() << char(key) << " at " << a.x << "," << a.y);
            Press(key);
            Place(a.x, a.y);
            Tick();
            EXPECT_EQ(heroY, a.y);
            EXPECT_FALSE(jumpImage->Visible);
        }
}

TEST_F(StandTest, InterruptedPlanCarriesOnWithItsOldStepAndRemeasuresOnlyAtTheEnd) {
    Start(Shaft(40));
    Place(20, 20);
    Tick();  // plan: 5 ticks of 8
    EXPECT_EQ(heroY, 28);
    Press('D');  // walking over air: sinks 2 a tick, the plan waits
    Tick(2);
    EXPECT_EQ(heroY, 32);
    EXPECT_EQ(fallTicks, 5);
    EXPECT_EQ(fallStep, 8);
    Release('D');
    for (int expected : {40, 48, 56}) {
        Tick();
        EXPECT_EQ(heroY, expected);
    }
    Tick();  // fallTicks reaches 1: the rest, measured now
    EXPECT_EQ(heroY, 60);
    EXPECT_EQ(fallTicks, 0);
}

TEST_F(StandTest, ResumedPlanWithTheGroundNearerThanItsStepEndsInsideTheGround) {
    Start(Shaft(40));
    Place(20, 20);
    Tick();
    Press('S');  // StandLeft sinks 2 a tick and keeps the plan
    Tick(14);
    EXPECT_EQ(heroY, 56);  // 4 above the ground
    EXPECT_EQ(fallTicks, 5);
    Release('S');
    Tick();
    EXPECT_EQ(heroY, 64);  // the old step of 8: feet 4 pixels into the ground
    EXPECT_EQ(fallTicks, 4);
    Tick();
    EXPECT_EQ(heroY, 64);
    EXPECT_EQ(fallTicks, 0);
    EXPECT_EQ(fallStep, 0);
}

// ---- StandLeft ---------------------------------------------------------------------------------

TEST_F(StandTest, StandLeftSinksTwoAtATimeThroughAirAndGreyAndKeepsThePlan) {
    Picture map = Shaft(5);
    map.At(34, 70) = ColourGrey;
    Start(map);
    Place(20, 20);
    Press('S');
    fallStep = 7;
    fallTicks = 3;
    for (int expected : {22, 24, 26}) {
        const int before = heroY;
        Tick();
        EXPECT_EQ(heroY, expected);
        EXPECT_TRUE(jumpImage->Visible);
        EXPECT_EQ(jumpImage->Top, before - 16);
    }
    // The odd distance leaves the feet probe one pixel inside the ground.
    Tick();
    EXPECT_EQ(heroY, 26);
    EXPECT_FALSE(jumpImage->Visible);
    EXPECT_EQ(VisibleHero(), (Cells{{StandLeft, 4}}));
    EXPECT_EQ(fallStep, 7);
    EXPECT_EQ(fallTicks, 3);
}

// ---- The enemy while the hero falls -----------------------------------------------------------

// A map wide and deep enough for falls around the enemy: air over a floor whose top row is
// `floorRow`, painted `floor`, `thickness` rows thick.
Picture FloorAt(int floorRow, TColor floor = kGround, int thickness = 20) {
    Picture map = Map(860, floorRow + 40);
    Fill(map, {0, floorRow, 860, thickness}, floor);
    return map;
}

struct Stomp {
    const char* name;
    int x;
    int landY;  // heroY after a one-tick fall from 400
    int thickness;
    MercState before;
    MercState after;
    Poses poses;
    bool land;  // the landing picture shows
};

class StompTest : public LevelTest, public ::testing::WithParamInterface<Stomp> {};

TEST_P(StompTest, ComingDownBelowTheEnemysAnchorWithinHisWidthKillsHim) {
    const Stomp& c = GetParam();
    Start(FloorAt(c.landY + 48, kGround, c.thickness));
    mercState = c.before;
    SetPoses({MercLeftHold});
    Place(c.x, 400);
    Tick();
    EXPECT_EQ(heroY, c.landY);
    EXPECT_EQ(mercState, c.after);
    EXPECT_EQ(VisiblePoses(), c.poses);
    EXPECT_EQ(landImage->Visible, c.land);
    EXPECT_EQ(landImage->Left, 102);
    EXPECT_EQ(landImage->Top, 116);
}

INSTANTIATE_TEST_SUITE_P(
    Level, StompTest,
    ::testing::Values(
        Stomp{"Inside", 701, 407, 20, MercAlive, MercKilledFromAbove, {MercDead}, false},
        Stomp{"RightEdge", 759, 407, 20, MercAlive, MercKilledFromAbove, {MercDead}, false},
        Stomp{"OnHisAnchorX", 700, 407, 20, MercAlive, MercAlive, {MercLeftHold}, false},
        Stomp{"PastHisWidth", 760, 407, 20, MercAlive, MercAlive, {MercLeftHold}, false},
        Stomp{"OnHisAnchorY", 720, 406, 20, MercAlive, MercAlive, {MercLeftHold}, false},
        // The prologue already shows the corpse; a close kill is final.
        Stomp{"AfterCloseKill", 720, 407, 20, MercKilledClose, MercKilledClose, {MercDead}, false},
        Stomp{"AgainAfterStomp", 720, 407, 20, MercKilledFromAbove, MercKilledFromAbove, {MercDead}, false},
        // The look below the feet, by this tick's planning distance of 7, finds air under a
        // thin floor.
        Stomp{"ThinFloor", 720, 407, 1, MercAlive, MercKilledFromAbove, {MercDead}, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(StandTest, StompInMidAirShowsTheCorpseAtOnceAndTheLandingPicture) {
    Start(FloorAt(528));  // feet at 428: a fall of 100, 5 ticks of 20
    Place(720, 380);
    Tick();
    EXPECT_EQ(heroY, 400);
    EXPECT_EQ(mercState, MercAlive);
    Tick();
    EXPECT_EQ(heroY, 420);
    EXPECT_EQ(mercState, MercKilledFromAbove);
    EXPECT_EQ(VisiblePoses(), (Poses{MercDead}));
    EXPECT_EQ(mercSprites[MercDead]->Left, 700);  // moved by the next prologue
    EXPECT_TRUE(landImage->Visible);              // still air under the feet
    Tick();
    EXPECT_EQ(mercSprites[MercDead]->Left, 708);
    EXPECT_EQ(mercSprites[MercDead]->Top, 402);
    Tick(5);
    EXPECT_EQ(heroY, 480);
    EXPECT_EQ(VisiblePoses(), (Poses{MercDead}));
    EXPECT_TRUE(landImage->Visible);  // never hidden again
}

struct RightEdge {
    const char* name;
    int x;
    int landY;
    MercState state;
    bool fires;
};

class RightEdgeFallTest : public LevelTest, public ::testing::WithParamInterface<RightEdge> {};

TEST_P(RightEdgeFallTest, FallingPastTheRightEdgeLowDownMakesTheLivingEnemyFire) {
    const RightEdge& c = GetParam();
    Start(FloorAt(c.landY + 48));
    mercState = c.state;
    SetPoses({MercLeftFire});  // a pose no rule shows, so any change is seen
    Place(c.x, c.landY - 5);
    Tick();
    ASSERT_EQ(heroY, c.landY);
    if (c.fires) {
        EXPECT_EQ(VisiblePoses(), (Poses{MercRightFire}));
    } else {
        EXPECT_EQ(VisiblePoses(), (Poses{c.state == MercAlive ? MercLeftFire : MercDead}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level, RightEdgeFallTest,
    ::testing::Values(RightEdge{"Fires", 796, 401, MercAlive, true}, RightEdge{"AtX795", 795, 401, MercAlive, false},
                      RightEdge{"AtY400", 796, 400, MercAlive, false},
                      RightEdge{"Dead", 796, 401, MercKilledFromAbove, false}),
    [](const auto& c) { return std::string(c.param.name); });

struct Behind {
    const char* name;
    int x;
    int landY;
    TColor floor;
    MercState state;
    int behind;
    Poses poses;
};

class BehindTest : public LevelTest, public ::testing::WithParamInterface<Behind> {};

TEST_P(BehindTest, LandingOnSolidRightOfTheEnemyMarksTheHeroBehindHim) {
    const Behind& c = GetParam();
    Start(FloorAt(c.landY + 48, c.floor));
    mercState = c.state;
    SetPoses({MercLeftFire});
    Place(c.x, c.landY - 5);
    Tick();
    ASSERT_EQ(heroY, c.landY);
    EXPECT_EQ(behindMerc, c.behind);
    EXPECT_EQ(VisiblePoses(), c.poses);
}

INSTANTIATE_TEST_SUITE_P(
    Level, BehindTest,
    ::testing::Values(
        // Landing at heroY 400 stays above the stomp window.
        Behind{"Solid", 701, 400, ColourSolid, MercAlive, 1, {MercRightHoldMotion}},
        Behind{"OnHisX", 700, 400, ColourSolid, MercAlive, 0, {MercLeftFire}},
        Behind{"LeftOfHim", 650, 400, ColourSolid, MercAlive, 0, {MercLeftFire}},
        Behind{"OtherGround", 720, 400, kGround, MercAlive, 0, {MercLeftFire}},
        Behind{"AlarmGround", 720, 400, ColourAlarm, MercAlive, 0, {MercLeftFire}},
        // Dead: the flag is still set; the corpse stays.
        Behind{"Dead", 720, 400, ColourSolid, MercKilledFromAbove, 1, {MercDead}},
        // Both the right-edge fire and the turn apply: the turn comes last and shows.
        Behind{"AlsoPastTheRightEdge", 800, 401, ColourSolid, MercAlive, 1, {MercRightHoldMotion}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(StandTest, StandingOnSolidWithoutFallingMarksNothingAndTheFlagStaysForGood) {
    Start(FloorAt(448, ColourSolid));
    SetPoses({MercLeftFire});
    Place(720, 400);
    Tick(3);
    EXPECT_EQ(behindMerc, 0);
    EXPECT_EQ(VisiblePoses(), (Poses{MercLeftFire}));

    Place(720, 393);
    Tick();
    ASSERT_EQ(heroY, 400);
    EXPECT_EQ(behindMerc, 1);
    Place(100, 400);  // back left of the enemy, on the floor
    Press('D');
    Tick(3);
    Release('D');
    Tick();
    EXPECT_EQ(behindMerc, 1);
}

}  // namespace
}  // namespace game_test
