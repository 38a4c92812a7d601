// tests/pedrow/walk_test.cpp: the prototype's keys and its walking, scrolling tick.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "pedrow_fixture.h"

namespace pedrow_test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// ---- Keys ------------------------------------------------------------------------------------

struct KeyPress {
    Word before;  // pressed first, to start from another state
    Word key;
    TShiftState shift;
    HeroState expected;
};

void PrintTo(const KeyPress& c, std::ostream* os) {
    *os << "after " << c.before << ", press " << c.key << " shift " << int{c.shift};
}

class KeyDownTest : public PedrowForm, public ::testing::WithParamInterface<KeyPress> {};

TEST_P(KeyDownTest, PressChoosesTheStateAndMovesNothing) {
    const KeyPress& c = GetParam();
    Start();
    Press(c.before);
    Press(c.key, c.shift);
    EXPECT_EQ(heroState, c.expected);
    // A key only chooses; the tick walks.
    EXPECT_EQ(heroFrame, 0);
    ExpectScrolledFor(115);
    ExpectSpritesAt(115, 371);
    EXPECT_EQ(VisibleSprites(), (Cells{{0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(
    Pedrow, KeyDownTest,
    ::testing::Values(KeyPress{'D', 'W', 0, StandRight}, KeyPress{'D', 'S', 0, StandLeft}, KeyPress{'S', 'D', 0, WalkRight},
                      KeyPress{'S', 'A', 0, WalkLeft},
                      // Modifiers held make no difference.
                      KeyPress{'A', 'D', ssShift | ssCtrl, WalkRight}, KeyPress{'D', 'A', ssAlt, WalkLeft},
                      KeyPress{'D', 'S', ssShift, StandLeft},
                      // Keys of the full game, arrows, modifiers and codes of lower-case letters
                      // (100 is the numeric keypad's 4, not 'd') leave the state alone.
                      KeyPress{'D', 'E', 0, WalkRight}, KeyPress{'A', 'Q', 0, WalkLeft}, KeyPress{'S', 'F', 0, StandLeft},
                      KeyPress{'D', VK_LEFT, 0, WalkRight}, KeyPress{'A', VK_SHIFT, ssShift, WalkLeft},
                      KeyPress{'D', Word{'a'}, 0, WalkRight}, KeyPress{'A', Word{'d'}, 0, WalkLeft}));

struct KeyRelease {
    Word held;
    Word released;
    TShiftState shift;
};

void PrintTo(const KeyRelease& c, std::ostream* os) {
    *os << "hold " << c.held << ", release " << c.released << " shift " << int{c.shift};
}

class KeyUpTest : public PedrowForm, public ::testing::WithParamInterface<KeyRelease> {};

TEST_P(KeyUpTest, ReleasingAnyKeyStopsTheWalkUntilANewPress) {
    const KeyRelease& c = GetParam();
    Start();
    Press(c.held);
    Tick();
    const int x = heroX;
    const int frame = heroFrame;
    const Cells shown = VisibleSprites();

    Release(c.released, c.shift);
    EXPECT_EQ(heroState, StandRight);
    Tick(3);
    EXPECT_EQ(heroX, x);
    EXPECT_EQ(heroFrame, frame);
    EXPECT_EQ(VisibleSprites(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Pedrow, KeyUpTest,
    ::testing::Values(KeyRelease{'D', 'D', 0}, KeyRelease{'A', 'A', 0},
                      // The walking key is still held; another key's release stops him anyway.
                      KeyRelease{'D', VK_SHIFT, 0}, KeyRelease{'D', VK_MENU, ssShift}, KeyRelease{'A', VK_CONTROL, 0},
                      KeyRelease{'D', 'X', 0}, KeyRelease{'S', 'S', 0}));

// ---- Standing and the first steps ----------------------------------------------------------

TEST_F(PedrowForm, StandingTicksLeaveTheSceneAsBuilt) {
    Start();
    for (Word key : {Word{0}, Word{'W'}, Word{'S'}}) {
        SCOPED_TRACE(key);
        if (key != 0) Press(key);
        Tick(3);
        EXPECT_EQ(heroFrame, 0);
        ExpectScrolledFor(115);
        ExpectSpritesAt(115, 371);
        EXPECT_EQ(VisibleSprites(), (Cells{{0, 0}}));
    }
}

struct FirstTick {
    Word key;
    int x;  // heroX after the tick
    int row;
};

void PrintTo(const FirstTick& c, std::ostream* os) { *os << "press " << c.key; }

class FirstTickTest : public PedrowForm, public ::testing::WithParamInterface<FirstTick> {};

TEST_P(FirstTickTest, MovesEverySpriteToTheCentredHeightAndShowsFrameOne) {
    const FirstTick& c = GetParam();
    Start();
    Press(c.key);
    Tick();
    EXPECT_EQ(heroFrame, 1);
    EXPECT_EQ(heroY, 196);
    ExpectScrolledFor(c.x);
    ExpectSpritesAt(c.x, 192);
    EXPECT_EQ(VisibleSprites(), (Cells{{c.row, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Pedrow, FirstTickTest,
                         ::testing::Values(FirstTick{'D', 125, WalkRight},
                                           // Walking left from the start only animates.
                                           FirstTick{'A', 115, WalkLeft}));

TEST_F(PedrowForm, WalkFramesRunOneToThreeThenWrapToZero) {
    Start();
    Press('D');
    for (int frame : {1, 2, 3, 0, 1, 2, 3, 0, 1}) {
        Tick();
        EXPECT_EQ(heroFrame, frame);
        EXPECT_EQ(VisibleSprites(), (Cells{{WalkRight, frame}}));
    }
}

TEST_F(PedrowForm, StoppedHeroKeepsHisLastFrameAndTheNextWalkContinuesTheCycle) {
    Start();
    Press('D');
    Tick(2);
    Release('D');
    Tick(3);
    // The last walking picture stays up, where it was; "Sid.bmp" does not come back.
    EXPECT_EQ(VisibleSprites(), (Cells{{WalkRight, 2}}));
    ExpectSpritesAt(135, 192);

    Press('A');
    Tick();
    EXPECT_EQ(heroFrame, 3);
    EXPECT_EQ(VisibleSprites(), (Cells{{WalkLeft, 3}}));
    ExpectScrolledFor(125);
    Release('A');
    Press('D');
    Tick();
    EXPECT_EQ(VisibleSprites(), (Cells{{WalkRight, 0}}));
    ExpectScrolledFor(135);
}

TEST_F(PedrowForm, WalkingLeftFromTheStartPlaysInPlace) {
    // Air all round: nothing but the start position stops him.
    Start();
    Press('A');
    for (int frame : {1, 2, 3, 0, 1}) {
        Tick();
        ExpectScrolledFor(115);
        ExpectSpritesAt(115, 192);
        EXPECT_EQ(VisibleSprites(), (Cells{{WalkLeft, frame}}));
    }
}

// ---- What stops a step -----------------------------------------------------------------------

// A block map of air with one pixel of `colour` at (x, y), unless x < 0.
Picture MapWithPixel(int x, int y, TColor colour, int width = 300, int height = 300) {
    Picture map = AirMap(width, height);
    if (x >= 0) map.At(x, y) = colour;
    return map;
}

struct Blocker {
    const char* name;
    Picture map;
    int stop;  // heroX where the walk ends
};

void PrintTo(const Blocker& c, std::ostream* os) { *os << c.name; }

class WalkRightBlockTest : public PedrowForm, public ::testing::WithParamInterface<Blocker> {};

// Probes going right read (heroX + 77, 284): x = 192, 202, 212, 222, ... for heroX 115, 125, ...
TEST_P(WalkRightBlockTest, StepsWhileTheFeetCornerAheadIsAirAndAnimatesInPlaceAfter) {
    const Blocker& c = GetParam();
    Start(c.map);
    Press('D');
    Tick(10);
    ExpectScrolledFor(c.stop);
    ExpectSpritesAt(c.stop, 192);
    EXPECT_EQ(VisibleSprites(), (Cells{{WalkRight, 2}}));  // ten ticks: frame 10 % 4
}

INSTANTIATE_TEST_SUITE_P(
    Pedrow, WalkRightBlockTest,
    ::testing::Values(
        Blocker{"OpenFloor", AirMap(), 215}, Blocker{"Wall", MapWithPixel(222, kFeetRow, kBlack), 145},
        // Only pure white is air.
        Blocker{"Grey", MapWithPixel(222, kFeetRow, 0xC8C8C8), 145},
        Blocker{"AlmostWhite", MapWithPixel(222, kFeetRow, 0xFEFFFF), 145},
        Blocker{"LedgeColour", MapWithPixel(222, kFeetRow, 0xC8C828), 145},
        // The probe is one pixel: a wall just above or below the feet row is not in the way,
        // nor is one under the box's own corner, short of the 12 px look-ahead.
        Blocker{"WallAboveFeetRow", MapWithPixel(222, kFeetRow - 1, kBlack), 215},
        Blocker{"WallBelowFeetRow", MapWithPixel(222, kFeetRow + 1, kBlack), 215},
        Blocker{"WallUnderBoxCorner", MapWithPixel(210, kFeetRow, kBlack), 215},
        // Past the picture's edges nothing is air.
        Blocker{"RightEdge", AirMap(220, 300), 145}, Blocker{"PictureEndsAboveFeet", AirMap(300, kFeetRow), 115}),
    [](const ::testing::TestParamInfo<Blocker>& param) { return std::string(param.param.name); });

class WalkLeftBlockTest : public PedrowForm, public ::testing::WithParamInterface<Blocker> {};

// Five steps right to heroX 165, then left: probes read (heroX - 12, 284): x = 153, 143, 133 ...
TEST_P(WalkLeftBlockTest, StepsBackWhileTheFeetCornerBehindIsAirButNotPastTheStart) {
    const Blocker& c = GetParam();
    Start(c.map);
    Press('D');
    Tick(5);
    ASSERT_EQ(heroX, 165);
    Release('D');
    Press('A');
    Tick(10);
    ExpectScrolledFor(c.stop);
    ExpectSpritesAt(c.stop, 192);
    EXPECT_EQ(VisibleSprites(), (Cells{{WalkLeft, 3}}));  // fifteen walking ticks
}

INSTANTIATE_TEST_SUITE_P(
    Pedrow, WalkLeftBlockTest,
    ::testing::Values(Blocker{"OpenFloor", AirMap(), 115}, Blocker{"Wall", MapWithPixel(133, kFeetRow, kBlack), 145},
                      Blocker{"Grey", MapWithPixel(133, kFeetRow, 0xC8C8C8), 145},
                      Blocker{"WallAboveFeetRow", MapWithPixel(133, kFeetRow - 1, kBlack), 115},
                      Blocker{"WallUnderBoxCorner", MapWithPixel(145, kFeetRow, kBlack), 115}),
    [](const ::testing::TestParamInfo<Blocker>& param) { return std::string(param.param.name); });

// ---- Scrolling -------------------------------------------------------------------------------

TEST_F(PedrowForm, LevelStaysUnderTheHeroThroughALongWalkRightAndBack) {
    Start(AirMap(700, 300));
    Press('D');
    int x = 115;
    for (int t = 0; t < 40; t++) {
        Tick();
        x += 10;
        ExpectScrolledFor(x);
        EXPECT_EQ(heroSprites[WalkRight][heroFrame]->Left, x);
    }
    Release('D');
    Press('A');
    for (int t = 0; t < 45; t++) {
        Tick();
        x = std::max(115, x - 10);
        ExpectScrolledFor(x);
        EXPECT_EQ(heroSprites[WalkLeft][heroFrame]->Left, x);
    }
    EXPECT_EQ(heroX, 115);
    EXPECT_EQ(levelImage->Left, 0);
}

}  // namespace
}  // namespace pedrow_test
