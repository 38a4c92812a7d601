// tests/gui/live_reload_test.cpp: the record of pixels read through Canvas->Pixels, and the
// reload of pictures from changed files, which keeps the old picture when the new file fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gui/forms/forms.h"
#include "gui/dev/live_reload.h"
#include "support/test_bitmaps.h"

namespace {

using gui::PixelReads;
using testing_support::Picture;

struct ReadRecord : ::testing::Test {
    ~ReadRecord() override {
        PixelReads::Enabled = false;
        PixelReads::Clear();
    }
};

TEST_F(ReadRecord, KeptOnlyWhileEnabledAndClearedWhenATickStarts) {
    testing_support::ScratchDir dir;
    testing_support::WriteBmp24("map.bmp", Picture(3, 2, 0x0000FF));
    gui::TImage image(nullptr);
    image.Picture->LoadFromFile("map.bmp");

    PixelReads::Enabled = false;
    EXPECT_EQ(image.Canvas->Pixels[1][1], 0x0000FFu);
    EXPECT_TRUE(PixelReads::Reads.empty());

    PixelReads::Enabled = true;
    EXPECT_EQ(image.Canvas->Pixels[2][0], 0x0000FFu);
    EXPECT_EQ(image.Canvas->Pixels[5][9], 0xFFFFFFFFu);  // outside the picture, noted all the same
    ASSERT_EQ(PixelReads::Reads.size(), 2u);
    EXPECT_EQ(PixelReads::Reads[0].picture, image.Picture.get());
    EXPECT_EQ(PixelReads::Reads[1].x, 5);
    EXPECT_EQ(PixelReads::Reads[1].y, 9);
    EXPECT_NE(std::find(PixelReads::ReadFrom.begin(), PixelReads::ReadFrom.end(), image.Picture.get()),
              PixelReads::ReadFrom.end());

    // A tick starts with an empty record and keeps what it reads itself.
    gui::TTimer timer(nullptr);
    timer.OnTimer = [&](gui::TObject*) { (void)image.Canvas->Pixels[0][1]; };
    gui::Application->DispatchTimer(timer);
    ASSERT_EQ(PixelReads::Reads.size(), 1u);
    EXPECT_EQ(PixelReads::Reads[0].x, 0);
    EXPECT_EQ(PixelReads::Reads[0].y, 1);
}

TEST(LiveReload, TakesAGoodFileAndKeepsTheOldPictureOtherwise) {
    testing_support::ScratchDir dir;
    testing_support::WriteBmp24("tile.bmp", Picture(2, 2, 0x0000FF));
    gui::TPicture first, second, other;
    first.LoadFromFile("tile.bmp");
    second.LoadFromFile("tile.bmp");
    testing_support::WriteBmp24("other.bmp", Picture(1, 1, 0x00FF00));
    other.LoadFromFile("other.bmp");
    const std::string file = (dir.path() / "tile.bmp").string();
    ASSERT_EQ(first.SourceFile(), file);

    const std::vector<std::uint8_t> good = testing_support::EncodeBmp24(Picture(2, 2, 0xFF0000));
    std::vector<std::uint8_t> cut = good;
    cut.resize(40);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // empty: the file is removed
        bool taken;
        std::uint32_t colour;  // what both pictures show afterwards
    } cases[] = {
        {"new pixels", good, true, 0xFF0000},
        {"cut short", cut, false, 0xFF0000},
        {"not a bitmap", {'h', 'e', 'l', 'l', 'o'}, false, 0xFF0000},
        {"gone", {}, false, 0xFF0000},
        {"good again", testing_support::EncodeBmp24(Picture(2, 2, 0x00FFFF)), true, 0x00FFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("tile.bmp");
        if (!c.bytes.empty()) testing_support::WriteBytes("tile.bmp", c.bytes);
        const auto failures = gui::ReloadPictures({file, (dir.path() / "unknown.bmp").string()});
        if (c.taken) {
            EXPECT_TRUE(failures.empty());
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].file, file);
            EXPECT_NE(failures[0].message.find("tile.bmp was not reloaded"), std::string::npos) << failures[0].message;
        }
        EXPECT_EQ(first.Graphic().Pixel(1, 1), c.colour);
        EXPECT_EQ(first.Decoded(), second.Decoded());  // one decoding for both
        EXPECT_EQ(other.Graphic().Pixel(0, 0), 0x00FF00u);
    }

    // The same pixels again leave the picture as it was: nothing to draw anew.
    const auto before = first.Decoded();
    EXPECT_TRUE(gui::ReloadPictures({file}).empty());
    EXPECT_EQ(first.Decoded(), before);
    const auto folders = gui::LoadedPictureFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), dir.path().string()), folders.end());
}

}  // namespace
