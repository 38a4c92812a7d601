// tests/classlib/scrollbar_test.cpp: the form's automatic scroll bars: when they show, what scrolling
// does to the controls, shrinking ranges, painting, and the mouse on the bars.
#include <gtest/gtest.h>

#include "classlib/draw/compositor.h"
#include "classlib/forms/forms.h"
#include "classlib/forms/scrollbar.h"
#include "support/test_bitmaps.h"

using namespace testing_support;

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kKey = 0xFF00FF;
constexpr int kW = 100, kH = 60, kBar = classlib::kScrollBarSize;

class Scrolling : public ::testing::Test {
protected:
    Scrolling() {
        form.Width = kW;
        form.Height = kH;
    }
    classlib::TImage* Add(int w, int h, int left = 0, int top = 0, bool visible = true) {
        const std::string file = "i" + std::to_string(count++) + ".bmp";
        Picture p(w, h, kRed);
        p.At(0, h - 1) = kKey;
        WriteBmp24(file.c_str(), p);
        auto* image = new classlib::TImage(&form);
        image->Parent = &form;
        image->Picture->LoadFromFile(file);
        image->Left = left;
        image->Top = top;
        image->Visible = visible;
        image->AutoSize = true;
        return image;
    }
    ScratchDir dir;
    classlib::TForm form{nullptr};
    int count = 0;
};

TEST_F(Scrolling, ABarShowsWhileAVisibleImageReachesPastAnEdgeAndTakesRoom) {
    struct Case {
        int w, h;
        bool horz, vert;
    };
    const Case cases[] = {
        {kW, kH, false, false},               // exactly the client area
        {kW + 1, kH - kBar, true, false},     // wider; still fits above the bar
        {kW + 1, kH - kBar + 1, true, true},  // wider, and the bar's room makes it too tall
        {kW - kBar, kH + 1, false, true},
        {kW - kBar + 1, kH + 1, true, true},
    };
    for (const auto& c : cases) {
        classlib::TForm f(nullptr);
        f.Width = kW;
        f.Height = kH;
        auto* image = Add(c.w, c.h);
        image->Parent = &f;
        classlib::UpdateScrollBars(f);
        EXPECT_EQ(f.HorzScrollBar.Shown, c.horz) << c.w << "x" << c.h;
        EXPECT_EQ(f.VertScrollBar.Shown, c.vert) << c.w << "x" << c.h;
        const auto l = classlib::LayOutScrollBars(f);
        EXPECT_EQ(l.client_w, kW - (c.vert ? kBar : 0));
        EXPECT_EQ(l.client_h, kH - (c.horz ? kBar : 0));
        image->Parent = nullptr;
    }
    // A hidden image, however big, needs no bar.
    Add(500, 500, 0, 0, false);
    classlib::UpdateScrollBars(form);
    EXPECT_FALSE(form.HorzScrollBar.Shown);
    EXPECT_FALSE(form.VertScrollBar.Shown);
}

TEST_F(Scrolling, ScrollingMovesEveryControlAndStopsAtTheEnd) {
    auto* level = Add(300, kH - kBar);
    auto* hidden = Add(10, 10, 5, 5, false);
    classlib::UpdateScrollBars(form);
    ASSERT_TRUE(form.HorzScrollBar.Shown);
    EXPECT_EQ(form.HorzScrollBar.Range, 300);
    classlib::ScrollTo(form, true, 50);
    EXPECT_EQ(level->Left, -50);
    EXPECT_EQ(hidden->Left, -45);  // hidden controls move too
    classlib::UpdateScrollBars(form);   // the range counts what has been scrolled
    EXPECT_EQ(form.HorzScrollBar.Range, 300);
    classlib::ScrollTo(form, true, 1000);
    EXPECT_EQ(form.HorzScrollBar.Position, 300 - kW);
    EXPECT_EQ(level->Left, kW - 300);
    classlib::ScrollTo(form, true, -5);
    EXPECT_EQ(level->Left, 0);
}

TEST_F(Scrolling, AShrinkingRangeScrollsBack) {
    auto* level = Add(300, kH - kBar);
    classlib::UpdateScrollBars(form);
    classlib::ScrollTo(form, true, 200);  // the end: the level's right edge at the client's
    level->Left -= 30;               // a handler moves it left: the range shrinks by 30
    classlib::UpdateScrollBars(form);
    EXPECT_EQ(form.HorzScrollBar.Position, 170);
    EXPECT_EQ(level->Left, -200);  // its right edge stays at the client's right edge
    level->Left = -1000;           // wholly off to the left: no bar, no scrolling
    classlib::UpdateScrollBars(form);
    EXPECT_FALSE(form.HorzScrollBar.Shown);
    EXPECT_EQ(form.HorzScrollBar.Position, 0);
    EXPECT_EQ(level->Left, -830);
}

TEST_F(Scrolling, BarsArePaintedOverTheImagesAndFollowThePosition) {
    Add(400, kH + 40);
    classlib::UpdateScrollBars(form);
    classlib::Framebuffer fb;
    classlib::Compose(form, fb);
    const auto l = classlib::LayOutScrollBars(form);
    EXPECT_EQ(fb.At(l.client_w - 1, l.client_h - 1), kRed);
    for (int x = 0; x < kW; ++x) EXPECT_NE(fb.At(x, kH - 1), kRed) << x;
    for (int y = 0; y < kH; ++y) EXPECT_NE(fb.At(kW - 1, y), kRed) << y;
    const auto stamp = classlib::SceneStamp(form);
    const int thumb_at = l.horz.thumb.x;
    classlib::ScrollTo(form, true, 150);
    EXPECT_NE(classlib::SceneStamp(form), stamp);
    EXPECT_GT(classlib::LayOutScrollBars(form).horz.thumb.x, thumb_at);
}

TEST_F(Scrolling, FormsTooSmallForArrowsAndThumbStillPaintTheirBars) {
    // Arrows squeezed to a few pixels, thumbs of one or two: every part is cut to what is left.
    auto* image = Add(400, 400);
    for (int size = kBar + 1; size <= 3 * kBar; ++size) {
        classlib::TForm f(nullptr);
        f.Width = size;
        f.Height = size + 3;
        image->Parent = &f;
        classlib::UpdateScrollBars(f);
        ASSERT_TRUE(f.HorzScrollBar.Shown && f.VertScrollBar.Shown) << size;
        classlib::Framebuffer fb;
        classlib::Compose(f, fb);
        EXPECT_EQ(fb.At(size - 1, size + 2), classlib::kFace) << size;  // the square between the bars
        image->Parent = nullptr;
    }
}

TEST_F(Scrolling, MouseArrowsTrackThumbAndWheel) {
    Add(400, kH + 40);
    classlib::UpdateScrollBars(form);
    classlib::ScrollBarMouse mouse;
    auto l = classlib::LayOutScrollBars(form);
    const int max_h = 400 - l.client_w;
    EXPECT_TRUE(mouse.Press(form, l.horz.forward_arrow.x + 2, l.horz.forward_arrow.y + 2));
    EXPECT_EQ(form.HorzScrollBar.Position, form.HorzScrollBar.Increment);
    mouse.Press(form, l.horz.back_arrow.x + 2, l.horz.back_arrow.y + 2);
    EXPECT_EQ(form.HorzScrollBar.Position, 0);
    l = classlib::LayOutScrollBars(form);
    mouse.Press(form, l.horz.thumb.x + l.horz.thumb.w + 1, l.horz.bar.y + 5);  // track after the thumb: a page
    EXPECT_EQ(form.HorzScrollBar.Position, l.client_w * 9 / 10);
    // Drag the thumb to the far end, and beyond.
    l = classlib::LayOutScrollBars(form);
    EXPECT_TRUE(mouse.Press(form, l.horz.thumb.x + 1, l.horz.thumb.y + 1));
    mouse.Move(form, 10000, 0);
    EXPECT_EQ(form.HorzScrollBar.Position, max_h);
    mouse.Release();
    mouse.Move(form, 0, 0);  // released: no more dragging
    EXPECT_EQ(form.HorzScrollBar.Position, max_h);
    // The wheel scrolls the vertical bar first.
    mouse.Wheel(form, 0, -1);
    EXPECT_EQ(form.VertScrollBar.Position, 3 * form.VertScrollBar.Increment);
    mouse.Wheel(form, 0, 5);
    EXPECT_EQ(form.VertScrollBar.Position, 0);
    EXPECT_FALSE(mouse.Press(form, 5, 5));  // the client area is not a bar
}

}  // namespace
