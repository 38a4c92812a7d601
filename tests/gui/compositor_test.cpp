// tests/gui/compositor_test.cpp: the client area as the player sees it: drawing order, the
// transparent colour, hidden images, images partly or wholly off the form.
#include <gtest/gtest.h>

#include "gui/compositor.h"
#include "gui/forms.h"
#include "support/test_bitmaps.h"

using namespace testing_support;

namespace {

// Colours have red in the low byte and blue in the high one. kKey is what Add puts at the bottom
// left, which makes it the transparent colour.
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kKey = 0xFF00FF, kGreen = 0x00FF00;

class Scene : public ::testing::Test {
protected:
    Scene() {
        form.Width = 8;
        form.Height = 6;
    }
    // An image of w x h in `fill` whose bottom-left pixel is the key colour.
    gui::TImage* Add(const char* file, int w, int h, std::uint32_t fill, int left, int top, bool transparent) {
        Picture p(w, h, fill);
        p.at(0, h - 1) = kKey;
        WriteBmp24(file, p);
        auto* image = new gui::TImage(&form);
        image->Parent = &form;
        image->Picture->LoadFromFile(file);
        image->Left = left;
        image->Top = top;
        image->AutoSize = true;
        image->Transparent = transparent;
        return image;
    }
    std::uint32_t At(int x, int y) {
        gui::Compose(form, fb);
        return fb.At(x, y);
    }
    ScratchDir dir;
    gui::TForm form{nullptr};
    gui::Framebuffer fb;
};

TEST_F(Scene, EmptyFormShowsItsColour) {
    gui::Compose(form, fb);
    ASSERT_EQ(fb.width, 8);
    ASSERT_EQ(fb.height, 6);
    for (auto c : fb.pixels) EXPECT_EQ(c, gui::clBtnFace);
}

TEST_F(Scene, LaterParentedImagesDrawOver) {
    Add("a.bmp", 4, 4, kRed, 0, 0, false);
    Add("b.bmp", 4, 4, kBlue, 2, 2, false);
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(3, 3), kBlue);
    EXPECT_EQ(At(7, 0), gui::clBtnFace);
}

TEST_F(Scene, ParentOrderNotCreationOrderDecides) {
    auto* below = Add("a.bmp", 4, 4, kRed, 0, 0, false);
    Add("b.bmp", 4, 4, kBlue, 0, 0, false);
    below->Parent = nullptr;
    below->Parent = &form;  // parented again: now on top
    EXPECT_EQ(At(1, 1), kRed);
}

TEST_F(Scene, TransparentLeavesOutTheBottomLeftColour) {
    Add("under.bmp", 8, 6, kGreen, 0, 0, false);
    // At (1, 1) the bottom-left pixel (0, 2) of this 3 x 3 image falls on (1, 3) of the form.
    Add("over.bmp", 3, 3, kBlue, 1, 1, true);
    EXPECT_EQ(At(1, 3), kGreen);  // the over image's bottom-left pixel, left out
    EXPECT_EQ(At(2, 3), kBlue);
    Add("opaque.bmp", 3, 3, kRed, 5, 1, false);
    EXPECT_EQ(At(5, 3), kKey);  // without Transparent the key colour is drawn
}

TEST_F(Scene, HiddenImagesAreNotDrawnButStillRead) {
    auto* image = Add("a.bmp", 4, 4, kRed, 0, 0, false);
    image->Visible = false;
    EXPECT_EQ(At(1, 1), gui::clBtnFace);
    EXPECT_EQ(image->Canvas->Pixels[1][1], kRed);
}

TEST_F(Scene, ImagesOffTheEdgesAreClipped) {
    // At (-3, -2) only column 3 and rows 2 and 3 of the 4 x 4 picture reach the form, as column 0
    // and rows 0 and 1. At (6, 4) only the top-left 2 x 2 pixels of the next one do.
    Add("left.bmp", 4, 4, kRed, -3, -2, false);
    Add("right.bmp", 4, 4, kBlue, 6, 4, false);
    Add("gone.bmp", 4, 4, kGreen, -10, 50, false);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(1, 1), gui::clBtnFace);
    EXPECT_EQ(At(7, 5), kBlue);
    EXPECT_EQ(At(5, 5), gui::clBtnFace);
}

TEST_F(Scene, WithoutAutoSizeTheControlClipsItsPicture) {
    auto* image = Add("a.bmp", 6, 6, kRed, 0, 0, false);
    image->AutoSize = false;
    image->Width = 2;
    image->Height = 2;
    EXPECT_EQ(At(1, 1), kRed);
    // (2, 2) is inside the 6 x 6 picture but outside the 2 x 2 control, so the form's colour
    // shows.
    EXPECT_EQ(At(2, 2), gui::clBtnFace);
}

// The stamp depends on the present state, not on how it was reached: after the image moves to 1
// and back to 0 it equals `before` again.
TEST_F(Scene, StampChangesWithWhatIsDrawnOnly) {
    auto* image = Add("a.bmp", 4, 4, kRed, 0, 0, false);
    auto* hidden = Add("b.bmp", 4, 4, kBlue, 0, 0, false);
    hidden->Visible = false;
    const auto before = gui::SceneStamp(form);
    hidden->Left = 3;  // a hidden image moving changes nothing on screen
    EXPECT_EQ(gui::SceneStamp(form), before);
    image->Left = 1;
    EXPECT_NE(gui::SceneStamp(form), before);
    image->Left = 0;
    EXPECT_EQ(gui::SceneStamp(form), before);
    hidden->Visible = true;
    EXPECT_NE(gui::SceneStamp(form), before);
}

}  // namespace

namespace gui {
void PrintTo(const Placement& p, std::ostream* os) { *os << p.x << "," << p.y << " " << p.w << "x" << p.h; }
}  // namespace gui

namespace {

TEST(FitToWindow, WholeStepsWithBarsAndFractionsOnlyBelowOneToOne) {
    struct Case {
        int win_w, win_h;
        gui::Placement expected;
    };
    const Case cases[] = {
        {835, 480, {0, 0, 835, 480}},        // 1:1, no bars
        {1000, 600, {82, 60, 835, 480}},     // bigger, but not twice: stays 1:1, centred
        {1920, 1080, {125, 60, 1670, 960}},  // maximised: 2x
        {2560, 1440, {27, 0, 2505, 1440}},   // 3x, bars at the sides
        {417, 240, {0, 0, 417, 239}},        // smaller than the field: a fractional fit
        {3000, 481, {1082, 0, 835, 480}},      // height decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(gui::FitToWindow(835, 480, c.win_w, c.win_h), c.expected) << c.win_w << "x" << c.win_h;
}

}  // namespace
