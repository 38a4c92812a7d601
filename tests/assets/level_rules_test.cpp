// tests/assets/level_rules_test.cpp: the checker's level rules (wall thickness where the wall
// probes read, hole width, floor thickness) on small block maps drawn by the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_rules.h"

namespace {

constexpr std::uint32_t kAir = 0xFFFFFF, kGrey = 0xC8C8C8, kSolid = 0x000000;

struct Fill {
    int x0, y0, x1, y1;
    std::uint32_t colour;
};

// A 160 x 120 block map of air with a 20 px solid floor whose top is row 100, then `fills`.
classlib::Bitmap Map(const std::vector<Fill>& fills) {
    const int w = 160, h = 120;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h), kAir);
    auto fill = [&](const Fill& f) {
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x) px[static_cast<std::size_t>(y * w + x)] = f.colour;
    };
    fill({0, 100, w, h, kSolid});
    for (const Fill& f : fills) fill(f);
    return classlib::Bitmap(w, h, px);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(LevelRules, EachBrokenRuleIsNamedWithItsRectangle) {
    struct Case {
        const char* what;
        std::vector<Fill> fills;
        std::string expected;  // the one report line, after "m.bmp: "
    };
    const std::vector<Case> cases = {
        {"a 3 px pillar standing on the floor",
         {{60, 40, 63, 100, kSolid}},
         "pixels (60, 40)-(62, 99): a wall 3 px thick, read by the hero's wall probes on row 66 (walking on row 100)"},
        {"a 9 px wall", {{60, 40, 69, 100, kSolid}}, "pixels (60, 40)-(68, 99): a wall 9 px thick"},
        {"a 5 px hole in the floor",
         {{70, 100, 75, 120, kAir}},
         "pixels (70, 100)-(74, 119): a hole 5 px wide in the floor on row 100"},
        {"a 9 px hole of grey",
         {{70, 100, 79, 110, kGrey}},
         "pixels (70, 100)-(78, 109): a hole 9 px wide in the floor on row 100"},
        {"a 1 px shelf in the air", {{20, 70, 140, 71, kSolid}}, "pixels (20, 70)-(139, 70): a floor 1 px thick"},
        {"a 1 px floor over a pocket", {{30, 101, 60, 110, kAir}}, "pixels (30, 100)-(59, 100): a floor 1 px thick"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = assets::CheckLevelRules("m.bmp", Map(c.fills));
        ASSERT_EQ(found.size(), 1u) << c.what << ":\n" << Join(found);
        EXPECT_EQ(found[0].rfind("m.bmp: " + c.expected, 0), 0u) << c.what << ":\n" << found[0];
    }
}

TEST(LevelRules, ShapesThatKeepTheRulesPass) {
    const std::vector<std::pair<const char*, std::vector<Fill>>> cases = {
        {"a 10 px wall", {{60, 40, 70, 100, kSolid}}},
        {"a 10 px hole", {{70, 100, 80, 120, kAir}}},
        {"a 2 px shelf", {{20, 70, 140, 72, kSolid}}},
        {"a 2 px floor over a pocket", {{30, 102, 60, 110, kAir}}},
        // Too high for the wall probes of a hero on the floor (row 100 - 34 = 66 is below it).
        {"a thin stub hanging from the ceiling", {{0, 0, 160, 10, kSolid}, {60, 10, 63, 60, kSolid}}},
        // Thin, but out of reach: no floor 34 px below within a step of it.
        {"a thin pillar far from any floor",
         {{0, 60, 160, 120, kAir}, {0, 110, 20, 120, kSolid}, {140, 0, 143, 20, kSolid}}},
        // Walls at the picture's edge and a grey grate are no thin walls or floors.
        {"a grey grate and wide edge walls",
         {{0, 0, 12, 100, kSolid}, {148, 0, 160, 100, kSolid}, {40, 70, 100, 72, kGrey}}},
    };
    for (const auto& [what, fills] : cases) EXPECT_EQ(Join(assets::CheckLevelRules("m.bmp", Map(fills))), "") << what;
}

}  // namespace
