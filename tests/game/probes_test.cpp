// tests/game/probes_test.cpp: reading the block map under the probes, and the ground scan.
#include <vector>

#include "level_fixture.h"

namespace game_test {
namespace {

using ProbeTest = LevelTest;

TEST_F(ProbeTest, EachProbeReadsItsOwnPointLessTheLiftAndLoweredByBelow) {
    Picture map = Map(100, 100);
    for (int k = 0; k < 6; k++) {
        const Point p = ProbeAt(k, 40, 30);
        map.At(p.x, p.y) = static_cast<TColor>(0x010101 * (k + 1));
    }
    map.At(54, 83) = 0x123456;  // probe 3 lowered by 5
    Start(map);
    Place(40, 30);
    for (int k = 0; k < 6; k++) EXPECT_EQ(ProbeColour(k, 0), static_cast<TColor>(0x010101 * (k + 1))) << k;
    EXPECT_EQ(ProbeColour(3, 5), 0x123456u);
    // Reads follow the anchor at the moment of the call.
    Place(41, 30);
    EXPECT_EQ(ProbeColour(3, 0), ColourAir);
}

TEST_F(ProbeTest, ReadsOffThePictureOnEverySideGiveTheInvalidColour) {
    Start(Map(60, 100));
    // Feet probe left of, right of, above and below the 60 x 100 map, then just inside.
    const Point anchors[] = {{-15, 20}, {46, 20}, {20, -49}, {20, 52}};
    for (const Point& a : anchors) {
        Place(a.x, a.y);
        EXPECT_EQ(ProbeColour(3, 0), 0xFFFFFFFFu) << a.x << "," << a.y;
    }
    Place(-14, 51);  // feet at (0, 99)
    EXPECT_EQ(ProbeColour(3, 0), ColourAir);
}

struct Column {
    const char* name;
    std::vector<TColor> below;  // the feet probe's pixel and those under it, top first
    int distance;
};

class GroundDistanceTest : public LevelTest, public ::testing::WithParamInterface<Column> {};

// The hero at (20, 20) has his feet probe at (34, 68); the map ends at row 68 + below.size().
TEST_P(GroundDistanceTest, CountsAirAndGreyDownToTheFirstOtherPixel) {
    const Column& c = GetParam();
    Picture map = Map(60, 68 + static_cast<int>(c.below.size()));
    for (std::size_t i = 0; i < c.below.size(); i++) map.At(34, 68 + static_cast<int>(i)) = c.below[i];
    Start(map);
    Place(20, 20);
    EXPECT_EQ(GroundDistance(), c.distance);
}

const TColor A = ColourAir, G = ColourGrey;
INSTANTIATE_TEST_SUITE_P(
    Level, GroundDistanceTest,
    ::testing::Values(
        Column{"OnGround", {kGround, A}, 0}, Column{"OnSolid", {ColourSolid}, 0},
        Column{"AirThenGround", {A, A, A, kGround, A}, 3}, Column{"GreyCountsAsAir", {G, A, G, G, ColourSolid}, 4},
        Column{"LedgeStops", {A, A, ColourLedge}, 2}, Column{"AlarmStops", {A, ColourAlarm}, 1},
        // Colours match exactly: 201, 200, 200 is not grey.
        Column{"AlmostGreyStops", {A, 0xC8C8C9}, 1}, Column{"AlmostWhiteStops", {A, A, 0xFEFFFF}, 2},
        // No ground in the picture: the scan ends at the first row below it.
        Column{"AirToTheBottomEdge", {A, G, A, A, A}, 5}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProbeTest, GroundDistanceIsZeroWithTheFeetOffThePicture) {
    Start(Map(60, 100));
    for (const Point& a : {Point{-15, 20}, Point{46, 20}, Point{20, -49}, Point{20, 52}}) {
        Place(a.x, a.y);
        EXPECT_EQ(GroundDistance(), 0) << a.x << "," << a.y;
    }
}

}  // namespace
}  // namespace game_test
