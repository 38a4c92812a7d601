// tests/gui/placement_test.cpp: where the form's picture lands in windows of every shape: whole
// steps centred with bars, a fractional fit only below 1:1, nothing in a window of no size.
#include <gtest/gtest.h>

#include <ostream>

#include "gui/draw/placement.h"

namespace gui {
static void PrintTo(const Rect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
}  // namespace gui

namespace {

TEST(FitToWindow, WholeStepsWithBarsAndFractionsOnlyBelowOneToOne) {
    struct Case {
        int win_w, win_h;
        gui::Rect expected;
    };
    const Case cases[] = {
        {835, 480, {0, 0, 835, 480}},        // 1:1, no bars
        {1000, 600, {82, 60, 835, 480}},     // bigger, but not twice: stays 1:1, centred
        {1920, 1080, {125, 60, 1670, 960}},  // maximised: 2x
        {2560, 1440, {27, 0, 2505, 1440}},   // 3x, bars at the sides
        {417, 240, {0, 0, 417, 239}},        // smaller than the field: a fractional fit
        {3000, 481, {1082, 0, 835, 480}},    // height decides
        {0, 600, {0, 0, 0, 0}},              // a window of no size shows nothing
        {1000, -1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gui::FitToWindow(835, 480, c.win_w, c.win_h), c.expected) << c.win_w << "x" << c.win_h;
    EXPECT_EQ(gui::FitToWindow(0, 480, 1000, 600), (gui::Rect{0, 0, 0, 0}));  // nor a field of none
}

}  // namespace
