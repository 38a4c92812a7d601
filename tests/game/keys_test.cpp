// tests/game/keys_test.cpp: what the press and release of each key do to the motion state.
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

struct KeyPress {
    HeroState before;
    Word key;
    HeroState after;
};

class KeyDownTest : public LevelTest, public ::testing::WithParamInterface<KeyPress> {};

TEST_P(KeyDownTest, PressSetsTheStateOfItsKeyFromAnyStateAndNothingElse) {
    const KeyPress& c = GetParam();
    Start();
    Place(300, 300);  // far from the enemy and from any ledge
    heroState = c.before;
    heroFrame = 3;
    Press(c.key);
    EXPECT_EQ(heroState, c.after);
    EXPECT_EQ(heroFrame, 3);
    EXPECT_EQ(heroX, 300);
    EXPECT_EQ(heroY, 300);
    EXPECT_EQ(VisiblePoses(), (Poses{MercLeftHold}));
}

INSTANTIATE_TEST_SUITE_P(
    Level, KeyDownTest,
    ::testing::Values(KeyPress{WalkLeft, 'W', StandRight}, KeyPress{ClimbRight, 'S', StandLeft},
                      KeyPress{KillRightToLeft, 'D', WalkRight}, KeyPress{ClimbLeft, 'A', WalkLeft},
                      // Keys without a press action, and E, Q, F where their tests fail.
                      KeyPress{WalkRight, VK_SPACE, WalkRight}, KeyPress{WalkLeft, VK_SHIFT, WalkLeft},
                      KeyPress{WalkLeft, 'X', WalkLeft}, KeyPress{WalkRight, VK_LEFT, WalkRight},
                      // 100 is the numeric keypad's 4, not a lower-case 'd'.
                      KeyPress{StandLeft, Word{'d'}, StandLeft}, KeyPress{WalkRight, 'E', WalkRight},
                      KeyPress{WalkRight, 'Q', WalkRight}, KeyPress{WalkRight, 'F', WalkRight}));

struct KeyRelease {
    HeroState held;
    Word key;
    HeroState after;
};

class KeyUpTest : public LevelTest, public ::testing::WithParamInterface<KeyRelease> {};

TEST_P(KeyUpTest, EveryReleaseStandsTheHeroLeftForAAndQRightForTheRest) {
    const KeyRelease& c = GetParam();
    Start();
    Place(300, 300);
    heroState = c.held;
    heroFrame = 4;
    Release(c.key);
    EXPECT_EQ(heroState, c.after);
    EXPECT_EQ(heroFrame, 4);
    EXPECT_EQ(heroY, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Level, KeyUpTest,
    ::testing::Values(KeyRelease{WalkRight, 'D', StandRight}, KeyRelease{WalkLeft, 'A', StandLeft},
                      KeyRelease{StandLeft, 'S', StandRight}, KeyRelease{StandLeft, 'W', StandRight},
                      KeyRelease{ClimbRight, 'E', StandRight}, KeyRelease{ClimbLeft, 'Q', StandLeft},
                      KeyRelease{ClimbLeft, 'E', StandRight}, KeyRelease{KillLeftToRight, 'F', StandRight},
                      // A release ends a motion whose key is still held.
                      KeyRelease{WalkRight, VK_SPACE, StandRight}, KeyRelease{WalkLeft, VK_SHIFT, StandRight},
                      KeyRelease{ClimbRight, VK_LEFT, StandRight}, KeyRelease{WalkRight, 'A', StandLeft}));

TEST_F(LevelTest, HeldWalkLastsUntilAnyReleaseAndPressingAnotherStateTakesOver) {
    Start();
    Place(300, 300);
    Press('D');
    Tick(2);
    Press('D');  // auto-repeat
    Tick();
    EXPECT_EQ(heroX, 330);
    Release(VK_SHIFT);
    Tick(2);
    EXPECT_EQ(heroX, 330);
    Press('A');
    Tick();
    EXPECT_EQ(heroX, 320);
    Press('S');
    Tick();
    EXPECT_EQ(heroX, 320);
    EXPECT_EQ(VisibleHero(), (Cells{{StandLeft, 1}}));  // seven ticks in all
}

}  // namespace
}  // namespace game_test
