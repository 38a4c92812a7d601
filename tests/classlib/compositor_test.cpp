// tests/classlib/compositor_test.cpp: the client area as the player sees it: drawing order, the
// transparent colour, hidden images, images anywhere on or off the form (to the ends of int),
// and a kept frame redrawn only where something changed, always equal to a full drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "classlib/draw/compositor.h"
#include "classlib/forms/forms.h"
#include "support/test_bitmaps.h"

using namespace testing_support;

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kKey = 0xFF00FF, kGreen = 0x00FF00;

class Scene : public ::testing::Test {
protected:
    Scene() {
        form.Width = 8;
        form.Height = 6;
    }
    // An auto-sized image on the form at (left, top), showing the bitmap `file`.
    classlib::TImage* Place(const char* file, int left, int top, bool transparent) {
        auto* image = new classlib::TImage(&form);
        image->Parent = &form;
        image->Picture->LoadFromFile(file);
        image->Left = left;
        image->Top = top;
        image->AutoSize = true;
        image->Transparent = transparent;
        return image;
    }
    // The same, with `p` written to `file` first.
    classlib::TImage* AddPicture(const char* file, const Picture& p, int left, int top, bool transparent) {
        WriteBmp24(file, p);
        return Place(file, left, top, transparent);
    }
    // An image of w x h in `fill` whose bottom-left pixel is the key colour.
    classlib::TImage* Add(const char* file, int w, int h, std::uint32_t fill, int left, int top, bool transparent) {
        Picture p(w, h, fill);
        p.At(0, h - 1) = kKey;
        return AddPicture(file, p, left, top, transparent);
    }
    std::uint32_t At(int x, int y) {
        classlib::Compose(form, fb);
        return fb.At(x, y);
    }
    ScratchDir dir;
    classlib::TForm form{nullptr};
    classlib::Framebuffer fb;
};

TEST_F(Scene, EmptyFormShowsItsColour) {
    classlib::Compose(form, fb);
    ASSERT_EQ(fb.width, 8);
    ASSERT_EQ(fb.height, 6);
    for (auto c : fb.pixels) EXPECT_EQ(c, classlib::clBtnFace);
}

TEST_F(Scene, LaterParentedImagesDrawOver) {
    Add("a.bmp", 4, 4, kRed, 0, 0, false);
    Add("b.bmp", 4, 4, kBlue, 2, 2, false);
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(3, 3), kBlue);
    EXPECT_EQ(At(7, 0), classlib::clBtnFace);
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
    Add("over.bmp", 3, 3, kBlue, 1, 1, true);
    EXPECT_EQ(At(1, 3), kGreen);  // the over image's bottom-left pixel, left out
    EXPECT_EQ(At(2, 3), kBlue);
    Add("opaque.bmp", 3, 3, kRed, 5, 1, false);
    EXPECT_EQ(At(5, 3), kKey);  // without Transparent the key colour is drawn
}

TEST_F(Scene, HiddenImagesAreNotDrawnButStillRead) {
    auto* image = Add("a.bmp", 4, 4, kRed, 0, 0, false);
    image->Visible = false;
    EXPECT_EQ(At(1, 1), classlib::clBtnFace);
    EXPECT_EQ(image->Canvas->Pixels[1][1], kRed);
}

TEST_F(Scene, ImagesOffTheEdgesAreClipped) {
    Add("left.bmp", 4, 4, kRed, -3, -2, false);
    Add("right.bmp", 4, 4, kBlue, 6, 4, false);
    Add("gone.bmp", 4, 4, kGreen, -10, 50, false);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(1, 1), classlib::clBtnFace);
    EXPECT_EQ(At(7, 5), kBlue);
    EXPECT_EQ(At(5, 5), classlib::clBtnFace);
}

TEST_F(Scene, WithoutAutoSizeTheControlClipsItsPicture) {
    auto* image = Add("a.bmp", 6, 6, kRed, 0, 0, false);
    image->AutoSize = false;
    image->Width = 2;
    image->Height = 2;
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(2, 2), classlib::clBtnFace);
}

TEST_F(Scene, StampChangesWithWhatIsDrawnOnly) {
    auto* image = Add("a.bmp", 4, 4, kRed, 0, 0, false);
    auto* hidden = Add("b.bmp", 4, 4, kBlue, 0, 0, false);
    hidden->Visible = false;
    const auto before = classlib::SceneStamp(form);
    hidden->Left = 3;  // a hidden image moving changes nothing on screen
    EXPECT_EQ(classlib::SceneStamp(form), before);
    image->Left = 1;
    EXPECT_NE(classlib::SceneStamp(form), before);
    image->Left = 0;
    EXPECT_EQ(classlib::SceneStamp(form), before);
    hidden->Visible = true;
    EXPECT_NE(classlib::SceneStamp(form), before);
}

}  // namespace

// ---- Opaque runs, positions anywhere, redrawing only what changed ----------------------------

namespace {

// Each pixel on the form, the obvious way: every visible image in order, 64-bit offsets.
std::vector<std::uint32_t> Reference(const classlib::TForm& form) {
    const int w = std::max(0, form.Width), h = std::max(0, form.Height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, form.Color & 0xFFFFFF);
    for (const classlib::TControl* control : form.Controls()) {
        const auto* image = dynamic_cast<const classlib::TImage*>(control);
        if (image == nullptr || !image->Visible) continue;
        const classlib::Bitmap& bmp = image->Picture->Graphic();
        const std::uint32_t key = bmp.TransparentColor();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const long long sx = x - static_cast<long long>(image->Left), sy = y - static_cast<long long>(image->Top);
                if (sx < 0 || sy < 0 || sx >= image->DrawWidth() || sy >= image->DrawHeight()) continue;
                const std::uint32_t c = bmp.Pixel(static_cast<int>(sx), static_cast<int>(sy));
                if (!image->Transparent || c != key) out[static_cast<std::size_t>(y) * w + x] = c;
            }
    }
    return out;
}

// A picture whose every pixel tells where it came from, with holes of its transparent colour
// (bottom-left) every `hole` pixels, so a run drawn a pixel off shows.
Picture Patterned(int w, int h, std::uint32_t base, int hole) {
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = (x * 7 + y * 13) % hole == 0 ? kKey : base + static_cast<std::uint32_t>(y * w + x);
    p.At(0, h - 1) = kKey;
    return p;
}

using Runs = Scene;

TEST_F(Runs, RowsOfOpaquePixelsBetweenTheTransparentOnes) {
    Picture p(6, 2, kRed);
    p.At(0, 1) = kKey;  // the key
    p.At(2, 0) = kKey;
    p.At(3, 0) = kKey;
    p.At(5, 1) = kKey;
    WriteBmp24("r.bmp", p);
    classlib::TPicture picture;
    picture.LoadFromFile("r.bmp");
    const classlib::OpaqueRuns runs = classlib::FindOpaqueRuns(picture.Graphic());
    ASSERT_EQ(runs.row_start, (std::vector<std::size_t>{0, 2, 3}));
    const std::pair<int, int> expected[] = {{0, 2}, {4, 2}, {1, 4}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs.runs[i].x, expected[i].first) << i;
        EXPECT_EQ(runs.runs[i].length, expected[i].second) << i;
    }
}

TEST_F(Runs, AnyPositionDrawsWhatLiesOnTheFormAndNothingElse) {
    form.Width = 12;
    form.Height = 9;
    AddPicture("under.bmp", Patterned(12, 9, 0x100000, 5), 0, 0, true);
    auto* image = AddPicture("moving.bmp", Patterned(7, 5, 0x200000, 3), 0, 0, true);
    const int limits[] = {INT_MIN, INT_MIN + 1, -100000, -7, -6, -1, 0, 5, 11, 12, INT_MAX - 7, INT_MAX - 1, INT_MAX};
    for (const int left : limits)
        for (const int top : limits) {
            image->Left = left;
            image->Top = top;
            classlib::Compose(form, fb);
            ASSERT_EQ(fb.pixels, Reference(form)) << left << "," << top;
        }
}

TEST_F(Runs, ComposeMatchesTheObviousDrawingWithAndWithoutTransparency) {
    form.Width = 30;
    form.Height = 20;
    AddPicture("level.bmp", Patterned(30, 20, 0x100000, 11), 0, 0, true);
    AddPicture("opaque.bmp", Patterned(9, 6, 0x300000, 4), 17, 12, false);
    AddPicture("sprite.bmp", Patterned(8, 7, 0x200000, 2), 3, 4, true);
    auto* clipped = AddPicture("big.bmp", Patterned(10, 10, 0x400000, 3), 24, -3, true);
    clipped->AutoSize = false;
    clipped->Width = 4;
    clipped->Height = 8;
    AddPicture("railing.bmp", Patterned(30, 20, 0x500000, 2), 0, 0, true);
    classlib::Compose(form, fb);
    EXPECT_EQ(fb.pixels, Reference(form));
}

// A scene that changes step by step; the kept frame must always be what a full drawing gives,
// and every pixel that changed must lie inside a rectangle the update returned.
class Tracking : public Runs {
protected:
    Tracking() {
        form.Width = 40;
        form.Height = 30;
        level = AddPicture("level.bmp", Patterned(40, 30, 0x100000, 9), 0, 0, true);
        for (int i = 0; i < 4; ++i) {
            const std::string name = "sprite" + std::to_string(i) + ".bmp";
            sprites.push_back(AddPicture(name.c_str(), Patterned(5 + i, 9 - i, 0x200000u * (i + 2), 3 + i), 4 * i, 3 * i,
                                         i % 2 == 0));
        }
        railing = AddPicture("railing.bmp", Patterned(40, 30, 0x700000, 2), 0, 0, true);
    }
    // Updates and checks; returns the rectangles.
    std::vector<classlib::Rect> Step(const char* what) {
        const std::vector<std::uint32_t> before = scene.Frame().pixels;
        const std::vector<classlib::Rect> rects = scene.Update(form);
        const classlib::Framebuffer& frame = scene.Frame();
        EXPECT_EQ(frame.pixels, Reference(form)) << what;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const classlib::Rect& r = rects[i];
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= frame.width && r.y + r.h <= frame.height)
                << what;
            for (std::size_t j = 0; j < i; ++j) {
                const classlib::Rect& o = rects[j];
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                    << what << ": overlap";
            }
        }
        if (before.size() == frame.pixels.size()) {
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    if (before[static_cast<std::size_t>(y) * frame.width + x] == frame.At(x, y)) continue;
                    const bool inside = std::any_of(rects.begin(), rects.end(), [&](const classlib::Rect& r) {
                        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                    });
                    EXPECT_TRUE(inside) << what << ": pixel " << x << "," << y << " changed outside the rectangles";
                }
        }
        return rects;
    }
    static bool Whole(const std::vector<classlib::Rect>& rects) { return rects == std::vector<classlib::Rect>{{0, 0, 40, 30}}; }

    classlib::SceneCompositor scene;
    classlib::TImage* level = nullptr;
    classlib::TImage* railing = nullptr;
    std::vector<classlib::TImage*> sprites;
};

TEST_F(Tracking, TheWholeFrameOnlyWhenTheImagesCannotSayWhatChanged) {
    EXPECT_TRUE(Whole(Step("first frame")));
    EXPECT_TRUE(Step("nothing changed").empty());
    sprites[1]->Visible = false;
    EXPECT_FALSE(Whole(Step("hidden")));
    sprites[1]->Left = 30;
    EXPECT_TRUE(Step("a hidden image moved").empty());
    sprites[0]->Left = sprites[0]->Left;  // set to what it was
    EXPECT_TRUE(Step("set, unchanged").empty());
    scene.Invalidate();
    EXPECT_TRUE(Whole(Step("invalidated")));
    EXPECT_TRUE(Whole(scene.Update(form, 7)));  // the view changed
    EXPECT_TRUE(scene.Update(form, 7).empty());
    form.Color = kGreen;
    EXPECT_TRUE(Whole(Step("form colour")));
    sprites[2]->Parent = nullptr;
    EXPECT_TRUE(Whole(Step("an image left the form")));
    sprites[2]->Parent = &form;
    EXPECT_TRUE(Whole(Step("and came back on top")));
    form.Width = 20;
    EXPECT_EQ(Step("form narrower"), (std::vector<classlib::Rect>{{0, 0, 20, 30}}));
}

TEST_F(Tracking, AMovingSpriteRedrawsWhereItWasAndWhereItIs) {
    Step("first frame");
    sprites[0]->Left += 2;
    const auto rects = Step("moved right by 2");
    ASSERT_EQ(rects.size(), 1u);  // old and new place overlap: one rectangle
    EXPECT_EQ(rects[0], (classlib::Rect{0, 0, 7, 9}));
    sprites[3]->Left = 30;
    sprites[3]->Top = 20;
    sprites[0]->Left = 0;
    EXPECT_EQ(Step("two far apart").size(), 3u);
}

TEST_F(Tracking, ImagesTakingTurnsToShowOnePictureChangeNothing) {
    // Frames of a standing figure loaded from one file, in one place: which of them shows
    // changes every tick, the screen does not. A third image lies between them in drawing order.
    WriteBmp24("stand.bmp", Patterned(6, 8, 0x300000, 4));
    // Settled on disk, so every image gets the one decoded picture.
    std::filesystem::last_write_time("stand.bmp", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    auto add = [&](const char* file) { return Place(file, 10, 10, true); };
    classlib::TImage* first = add("stand.bmp");
    classlib::TImage* second = add("stand.bmp");
    classlib::TImage* between = add("sprite0.bmp");
    classlib::TImage* above = add("stand.bmp");
    between->Visible = false;
    second->Visible = false;
    above->Visible = false;
    Step("first frame");
    first->Visible = false;
    second->Visible = true;
    EXPECT_TRUE(Step("the next frame shows the same picture").empty());
    second->Transparent = false;
    EXPECT_FALSE(Step("drawn without its transparent colour").empty());
    second->Transparent = true;
    Step("transparent again");
    between->Visible = true;
    Step("an image over it");
    second->Visible = false;
    above->Visible = true;
    EXPECT_FALSE(Step("the same picture, now over that image").empty());

    // Frames loaded from two files that hold the same pixels draw the same too; a file of the
    // same size with one pixel changed does not.
    between->Visible = false;
    Step("nothing between");
    Picture changed = Patterned(6, 8, 0x300000, 4);
    changed.At(2, 3) ^= 0x00FF00;
    WriteBmp24("twin.bmp", Patterned(6, 8, 0x300000, 4));
    WriteBmp24("other.bmp", changed);
    classlib::TImage* twin = add("twin.bmp");
    classlib::TImage* other = add("other.bmp");
    twin->Visible = false;
    other->Visible = false;
    Step("two more frames, hidden");
    above->Visible = false;
    twin->Visible = true;
    EXPECT_TRUE(Step("a frame from another file of the same pixels").empty());
    twin->Visible = false;
    other->Visible = true;
    EXPECT_FALSE(Step("a frame of the same size, one pixel changed").empty());
}

TEST_F(Tracking, EveryKindOfChangeInAnyOrderKeepsTheFrameExact) {
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // A few pixels either way, stopping at the ends of int for an image placed far out.
    auto nudge = [&](int& at) {
        at = static_cast<int>(std::clamp<long long>(static_cast<long long>(at) + pick(7) - 3, INT_MIN, INT_MAX));
    };
    const int far[] = {INT_MIN, -50, 39, 45, INT_MAX - 3, INT_MAX};
    Step("first frame");
    for (int step = 0; step < 400; ++step) {
        std::vector<classlib::TImage*> all(sprites);
        all.push_back(level);
        all.push_back(railing);
        classlib::TImage* image = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        std::string what = "step " + std::to_string(step) + ": ";
        switch (pick(8)) {
            case 0:
                nudge(image->Left);
                nudge(image->Top);
                what += "nudged";
                break;
            case 1:
                image->Left = far[pick(6)];
                what += "far left/right";
                break;
            case 2:
                image->Top = far[pick(6)];
                what += "far up/down";
                break;
            case 3:
                image->Left = pick(44) - 2;
                image->Top = pick(34) - 2;
                what += "placed";
                break;
            case 4:
                image->Visible = !image->Visible;
                what += "shown/hidden";
                break;
            case 5:
                image->Transparent = !image->Transparent;
                what += "transparency";
                break;
            case 6:
                image->Picture->LoadFromFile("sprite" + std::to_string(pick(4)) + ".bmp");
                what += "new picture";
                break;
            default:
                image->AutoSize = !image->AutoSize;
                image->Width = pick(12);
                image->Height = pick(12);
                what += "size";
                break;
        }
        Step(what.c_str());
        if (HasFailure()) return;
    }
}

}  // namespace
