// tests/classlib/placement_test.cpp: where the form's picture lands in windows of every shape: whole
// steps centred with bars, a fractional fit only below 1:1, nothing in a window of no size; the
// buffer the picture is scaled up in.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "classlib/draw/placement.h"

namespace classlib::base {
static void PrintTo(const Rect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
}  // namespace classlib::base

namespace {

TEST(FitToWindow, WholeStepsWithBarsAndFractionsOnlyBelowOneToOne) {
    struct Case {
        int win_w, win_h;
        classlib::Rect expected;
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
        EXPECT_EQ(classlib::FitToWindow(835, 480, c.win_w, c.win_h), c.expected) << c.win_w << "x" << c.win_h;
    EXPECT_EQ(classlib::FitToWindow(0, 480, 1000, 600), (classlib::Rect{0, 0, 0, 0}));  // nor a field of none
}

// The buffer a picture is scaled up in: a huge window's worth of memory is given back once the
// window is small again, and a window of steady size never reallocates it, whichever rectangles
// are scaled.
TEST(ScaleBuffer, GivesBackAHugeWindowsMemoryAndKeepsItsOwnWhileTheSizeHolds) {
    std::vector<std::uint32_t> buffer;
    const std::size_t huge = std::size_t{3840} * 2160, maximised = std::size_t{1670} * 960;
    classlib::SizeScaleBuffer(buffer, huge, huge);
    ASSERT_GE(buffer.capacity(), huge);

    // Small again: a few dirty rectangles, then the whole picture, as a paint goes.
    classlib::SizeScaleBuffer(buffer, 64 * 64, maximised);
    EXPECT_LE(buffer.capacity(), 2 * maximised);
    EXPECT_EQ(buffer.size(), std::size_t{64 * 64});
    classlib::SizeScaleBuffer(buffer, maximised, maximised);
    const std::uint32_t* kept = buffer.data();
    for (const std::size_t size : {std::size_t{16}, std::size_t{300 * 200}, maximised, std::size_t{1}, maximised}) {
        classlib::SizeScaleBuffer(buffer, size, maximised);
        EXPECT_EQ(buffer.data(), kept) << size;
        EXPECT_EQ(buffer.size(), size);
    }
    // Growing from small rectangles to the whole picture stays within twice the picture.
    std::vector<std::uint32_t> grown;
    for (const std::size_t size : {std::size_t{100}, std::size_t{5000}, maximised / 2 + 1, maximised}) {
        classlib::SizeScaleBuffer(grown, size, maximised);
        const std::uint32_t* now = grown.data();
        classlib::SizeScaleBuffer(grown, size, maximised);
        EXPECT_EQ(grown.data(), now) << size;
    }

    // At 1:1 nothing is scaled: all of it goes.
    classlib::SizeScaleBuffer(buffer, 0, 0);
    EXPECT_EQ(buffer.capacity(), 0u);
}

}  // namespace
