// tests/classlib/error_box_test.cpp: the in-window error box: drawn over the picture, closed only by
// OK (Enter, Space, Escape or a click on the button), boxes waiting their turn, one box at most
// about one thing.
#include <gtest/gtest.h>

#include <string>

#include "classlib/base/keys.h"
#include "classlib/draw/compositor.h"
#include "classlib/draw/error_box.h"
#include "classlib/draw/text.h"
#include "classlib/forms/forms.h"

namespace {

class ErrorBox : public ::testing::Test {
protected:
    ErrorBox() {
        form.Width = 835;
        form.Height = 480;
    }
    ~ErrorBox() override {
        while (boxes.IsOpen()) boxes.KeyDown(classlib::VK_ESCAPE);
    }
    classlib::ErrorBoxes& boxes = classlib::WindowErrorBoxes();
    classlib::TForm form{nullptr};
    classlib::Framebuffer fb;
};

TEST_F(ErrorBox, DrawnCentredOverThePictureWithItsTitleAndText) {
    classlib::Compose(form, fb);
    const auto plain = fb.pixels;
    const auto stamp = classlib::SceneStamp(form);
    boxes.Push("Game", "Cannot open file Part1.bmp");
    EXPECT_NE(classlib::SceneStamp(form), stamp);
    classlib::Compose(form, fb);
    const classlib::Rect f = boxes.Frame(835, 480);
    EXPECT_NEAR(f.x + f.w / 2, 835 / 2, 1);
    EXPECT_NEAR(f.y + f.h / 2, 480 / 2, 1);
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            if (!f.Contains(x, y)) {
                ASSERT_EQ(fb.At(x, y), plain[y * fb.width + x]) << x << "," << y;
            }

    // The title, drawn exactly as the font draws it, white on the title bar.
    classlib::Framebuffer title(fb.width, fb.height, 0x800000);
    classlib::DrawText(title, f.x + 7, f.y + 7, "Game", 0xFFFFFF);
    for (int y = f.y + 7; y < f.y + 14; ++y)
        for (int x = f.x + 7; x < f.x + 7 + classlib::TextWidth("Game"); ++x)
            EXPECT_EQ(fb.At(x, y), title.At(x, y)) << x << "," << y;
    EXPECT_EQ(boxes.Current().title, "Game");
    EXPECT_EQ(boxes.Current().message, "Cannot open file Part1.bmp");
}

TEST_F(ErrorBox, OnlyOkClosesItAndTheNextBoxFollows) {
    boxes.Push("Game", "first");
    boxes.Push("Game", "second");
    for (std::uint16_t key : {std::uint16_t{'D'}, std::uint16_t{'A'}, classlib::VK_SHIFT, classlib::VK_F11}) boxes.KeyDown(key);
    ASSERT_TRUE(boxes.IsOpen());
    EXPECT_EQ(boxes.Current().message, "first");
    boxes.KeyDown(classlib::VK_RETURN);
    ASSERT_TRUE(boxes.IsOpen());
    EXPECT_EQ(boxes.Current().message, "second");

    const classlib::Rect ok = boxes.OkButton(835, 480);
    EXPECT_TRUE(boxes.Click(ok.x - 3, ok.y, 835, 480));  // on the box, beside OK: taken, stays open
    EXPECT_TRUE(boxes.IsOpen());
    EXPECT_TRUE(boxes.Click(ok.x + 1, ok.y + 1, 835, 480));
    EXPECT_FALSE(boxes.IsOpen());
    EXPECT_FALSE(boxes.Click(ok.x + 1, ok.y + 1, 835, 480));  // no box: the click is the form's
}

// A file that fails to reload over and over keeps one box, saying the latest reason, whether
// that box is open or still waiting; boxes about nothing in particular all queue.
TEST_F(ErrorBox, OneBoxAboutOneThingWithTheLatestReason) {
    EXPECT_TRUE(boxes.Push("Game", "Part1.bmp was not reloaded: cut short", "/data/Part1.bmp"));
    EXPECT_TRUE(boxes.Push("Game", "an exception"));
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(boxes.Push("Game", "Part2.bmp was not reloaded: " + std::to_string(i), "/data/Part2.bmp"));
        EXPECT_TRUE(boxes.Push("Game", "Part1.bmp was not reloaded: " + std::to_string(i), "/data/Part1.bmp"));
    }
    EXPECT_TRUE(boxes.Push("Game", "an exception"));
    const auto stamp = boxes.Stamp();
    EXPECT_FALSE(boxes.Push("Game", "Part2.bmp was not reloaded: 199", "/data/Part2.bmp"));  // said already
    EXPECT_EQ(boxes.Stamp(), stamp);
    EXPECT_EQ(boxes.Waiting(), 4u);

    const char* shown[] = {"Part1.bmp was not reloaded: 199", "an exception", "Part2.bmp was not reloaded: 199",
                           "an exception"};
    for (const char* message : shown) {
        ASSERT_TRUE(boxes.IsOpen());
        EXPECT_EQ(boxes.Current().message, message);
        boxes.KeyDown(classlib::VK_RETURN);
    }
    EXPECT_FALSE(boxes.IsOpen());
    // Closed, the file's box comes again at its next failure.
    EXPECT_TRUE(boxes.Push("Game", "Part1.bmp was not reloaded: 199", "/data/Part1.bmp"));
    EXPECT_TRUE(boxes.IsOpen());
}

TEST_F(ErrorBox, SpaceAndEscapeCloseToo) {
    for (std::uint16_t key : {classlib::VK_SPACE, classlib::VK_ESCAPE}) {
        boxes.Push("Game", "x");
        boxes.KeyDown(key);
        EXPECT_FALSE(boxes.IsOpen()) << key;
    }
}

TEST_F(ErrorBox, LongMessagesWrapInsideTheClientArea) {
    boxes.Push("Game", std::string(200, 'x') + " and some words after a very long one that must wrap as well");
    const classlib::Rect f = boxes.Frame(835, 480);
    EXPECT_GE(f.x, 0);
    EXPECT_LE(f.x + f.w, 835);
    EXPECT_GT(f.h, 100);  // several lines
}

TEST_F(ErrorBox, ABoxWiderThanTheClientAreaIsCutAtItsEdges) {
    form.Width = 120;
    form.Height = 60;
    boxes.Push("Game", "Cannot open file Part1.bmp");
    const classlib::Rect f = boxes.Frame(120, 60);
    ASSERT_GT(f.w, 120);
    ASSERT_GT(f.h, 60);
    classlib::Compose(form, fb);
    EXPECT_EQ(fb.width, 120);
    const classlib::Rect ok = boxes.OkButton(120, 60);
    EXPECT_EQ(fb.At(ok.x + 2, ok.y + 2), classlib::kFace);  // the button, drawn where it falls inside
}

}  // namespace
