// tests/game/poses_test.cpp: the pose that each named enemy rule leaves visible.
#include <string>
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

// Two opposite starting sets separate what a rule hides from what it shows: fromAll exposes a pose
// it fails to hide, fromNone one it fails to show.
struct Rule {
    const char* name;
    void (*apply)();
    Poses fromAll;   // visible afterwards when all eight were visible
    Poses fromNone;  // visible afterwards when none was
};

class PoseRuleTest : public LevelTest, public ::testing::WithParamInterface<Rule> {};

// Calls the rule directly with no tick in between, so the visibility seen is the rule's work
// alone.
TEST_P(PoseRuleTest, LeavesItsPoseWhateverWasVisibleBefore) {
    const Rule& c = GetParam();
    Start();
    SetPoses({0, 1, 2, 3, 4, 5, 6, 7});
    c.apply();
    EXPECT_EQ(VisiblePoses(), c.fromAll);
    SetPoses({});
    c.apply();
    EXPECT_EQ(VisiblePoses(), c.fromNone);
    // Poses change only their visibility.
    for (TImage* pose : mercSprites) {
        // The form's starting position still holds for all eight, the corpse included; a tick is
        // what moves that one, to 720 after a close kill.
        EXPECT_EQ(pose->Left, 700);
        EXPECT_EQ(pose->Top, 402);
    }
}

// The Swap rules touch just two poses: from all visible, SwapToLeftHold hides pose 4 and leaves
// the other seven, while from none it shows MercLeftHold alone. The Show rules clear every other
// pose, so both their sets are equal.
INSTANTIATE_TEST_SUITE_P(
    Level, PoseRuleTest,
    ::testing::Values(
        Rule{"ShowCorpse", ShowCorpse, {MercDead}, {MercDead}},
        Rule{"ShowRightFire", ShowRightFire, {MercRightFire}, {MercRightFire}},
        Rule{"ShowSniperLeft", ShowSniperLeft, {MercSniperLeft}, {MercSniperLeft}},
        Rule{"ShowSniperRight", ShowSniperRight, {MercSniperRight}, {MercSniperRight}},
        Rule{"ShowLeftHold", ShowLeftHold, {MercLeftHold}, {MercLeftHold}},
        Rule{"ShowLeftHoldWalkingRight", ShowLeftHoldWalkingRight, {MercLeftHold}, {MercLeftHold}},
        Rule{"ShowRightHold", ShowRightHold, {MercRightHold}, {MercRightHold}},
        Rule{"ShowRightHoldMotion", ShowRightHoldMotion, {MercRightHoldMotion}, {MercRightHoldMotion}},
        Rule{"SwapToLeftHold", SwapToLeftHold, {0, 1, 2, 3, 5, 6, 7}, {MercLeftHold}},
        Rule{"SwapToRightHold", SwapToRightHold, {0, 2, 3, 4, 5, 6, 7}, {MercRightHold}},
        Rule{"HideEnemy", HideEnemy, {}, {}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace game_test
