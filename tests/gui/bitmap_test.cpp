// tests/gui/bitmap_test.cpp: bitmap files of every layout read back exactly; bad files refused
// with the platform's messages.
#include <gtest/gtest.h>

#include "gui/bitmap.h"
#include "gui/forms.h"
#include "support/test_bitmaps.h"

using namespace testing_support;

namespace {

// A 5 x 3 picture whose every pixel differs from its neighbours, so a flipped row, a
// swapped channel or a shifted column shows.
Picture Sample(int colours) {
    const std::uint32_t all[] = {0xFFFFFF, 0x000000, 0xC8C828, 0x9696FF, 0xC8C8C8, 0x0000FF, 0x00FF00, 0xFF0000};
    // Five columns leave padding in the rows of each depth below 32 bits, since BMP rows fill up
    // to four bytes: at 24 bits, 15 bytes of colour take 16.
    Picture p(5, 3, 0);
    // With 8 colours the index rises by 1 per column and 2 per row, so row 1 starts at entry 2 and
    // (4, 2) wraps from 8 to entry 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) p.at(x, y) = all[(x + 2 * y) % colours];
    return p;
}

struct Layout {
    const char* name;
    int bpp;
    bool top_down;
    // At most 8, the entries Sample has, and no more than bpp bits can index: 2 for the mono
    // layout.
    int colours;
};

class BitmapLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(BitmapLayouts, ReadBackExactlyAndInvalidOutside) {
    ScratchDir dir;
    const Layout l = GetParam();
    const Picture p = Sample(l.colours);
    WriteBytes("p.bmp", EncodeBmp(p, l.bpp, l.top_down));

    gui::TImage image(nullptr);
    image.Picture->LoadFromFile("p.bmp");
    ASSERT_EQ(image.Picture->Graphic().Width(), 5);
    ASSERT_EQ(image.Picture->Graphic().Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.Canvas->Pixels[x][y], p.pixels[static_cast<std::size_t>(y) * 5 + x])
                << "at " << x << "," << y;
    // Unchecked, x = 5 in row 0 would land on the first pixel of row 1, so each axis needs its own
    // bound. The expected value has its top byte set and so differs from white, 0xFFFFFF.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {5, 3}, {-100000, 7}})
        EXPECT_EQ(image.Canvas->Pixels[x][y], 0xFFFFFFFFu) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapLayouts,
                         ::testing::Values(Layout{"mono", 1, false, 2}, Layout{"nibble", 4, false, 8},
                                           Layout{"byte", 8, false, 8}, Layout{"rgb", 24, false, 8},
                                           Layout{"rgbx", 32, false, 8}, Layout{"topdown24", 24, true, 8},
                                           Layout{"topdown8", 8, true, 8}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BitmapFiles, TransparentColourIsTheBottomLeftPixelAsShown) {
    ScratchDir dir;
    Picture p(3, 2, 0x00FF00);
    p.at(0, 1) = 0xFF00FF;
    // The bottom row is stored first in a bottom-up file and last in a top-down one; the key
    // colour must come from the row shown at the bottom in both.
    for (bool top_down : {false, true}) {
        WriteBytes("k.bmp", EncodeBmp(p, 24, top_down));
        EXPECT_EQ(gui::LoadBitmapFile("k.bmp").TransparentColor(), 0xFF00FFu) << top_down;
    }
}

TEST(BitmapFiles, MissingFileNamesTheFile) {
    ScratchDir dir;
    try {
        gui::TPicture picture;
        picture.LoadFromFile("lezem/left/1newl.bmp");
        FAIL() << "no exception";
    } catch (const gui::Exception& e) {
        EXPECT_EQ(e.Message, "Cannot open file lezem/left/1newl.bmp");
    }
}

TEST(BitmapFiles, DamagedFilesAreNotValid) {
    ScratchDir dir;
    const auto good = EncodeBmp24(Sample(8));
    // Copies the good file and overwrites bytes from offset `at`, numbers low byte first. The
    // range must lie inside the file, as nothing checks it. Eight bytes at 18 replace both width
    // and height.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        auto b = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    auto truncated = good;
    // A row ends in one padding byte here, so losing 10 bytes cuts into real pixels.
    truncated.resize(good.size() - 10);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"bad magic", with(0, {'X', 'M'})},
        {"truncated pixels", truncated},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"unknown compression", with(30, {9, 0, 0, 0})},
        {"huge", with(18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00})},  // 100000 x 100000
        {"zero width", with(18, {0, 0, 0, 0})},
        {"odd depth", with(28, {7, 0})},
        {"unknown header size", with(14, {41, 0, 0, 0})},
        {"pixel data past the end", with(10, {0xFF, 0xFF, 0, 0})},
    };
    for (const auto& [name, bytes] : cases) {
        WriteBytes("bad.bmp", bytes);
        try {
            gui::LoadBitmapFile("bad.bmp");
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << name << ": accepted";
        } catch (const gui::Exception& e) {
            EXPECT_EQ(e.Message, "Bitmap image is not valid") << name;
        }
    }
}

TEST(BitmapFiles, AFolderIsNotAFile) {
    ScratchDir dir;
    // Some systems let a folder be opened and fail only on reading; the message must still be the
    // one for a file that cannot be opened, not the one for bad contents.
    std::filesystem::create_directory("lezem");
    try {
        gui::LoadBitmapFile("lezem");
        FAIL() << "no exception";
    } catch (const gui::Exception& e) {
        EXPECT_EQ(e.Message, "Cannot open file lezem");
    }
}

}  // namespace
