// tests/runtime/live_reload_test.cpp: the record of pixels read through Canvas->Pixels, and the
// reload of pictures from changed files, which keeps the old picture when the new file fails;
// what the developer is told of the failures (the watch on the folder: file_watch_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/base/keys.h"
#include "runtime/dev/live_reload.h"
#include "classlib/draw/error_box.h"
#include "classlib/forms/forms.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace {

using classlib::PixelReads;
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
    classlib::TImage image(nullptr);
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
    classlib::TTimer timer(nullptr);
    timer.OnTimer = [&](classlib::TObject*) { (void)image.Canvas->Pixels[0][1]; };
    classlib::Application->DispatchTimer(timer);
    ASSERT_EQ(PixelReads::Reads.size(), 1u);
    EXPECT_EQ(PixelReads::Reads[0].x, 0);
    EXPECT_EQ(PixelReads::Reads[0].y, 1);
}

TEST(LiveReload, TakesAGoodFileAndKeepsTheOldPictureOtherwise) {
    testing_support::ScratchDir dir;
    testing_support::WriteBmp24("tile.bmp", Picture(2, 2, 0x0000FF));
    classlib::TPicture first, second, other;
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
        const auto failures = runtime::ReloadPictures({file, (dir.path() / "unknown.bmp").string()});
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
    EXPECT_TRUE(runtime::ReloadPictures({file}).empty());
    EXPECT_EQ(first.Decoded(), before);
    const auto folders = runtime::LoadedPictureFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), dir.path().string()), folders.end());
}

// A failure a file; several files that all failed, one report about their folder.
TEST(LiveReload, ReportsAFailureAFileOrOneForAFolderWhereAllFailed) {
    const runtime::ReloadFailure a{"/data/a.bmp", "a.bmp was not reloaded: gone"},
        b{"/data/b.bmp", "b.bmp was not reloaded: gone"}, c{"/other/c.bmp", "c.bmp was not reloaded: gone"};
    struct Case {
        const char* name;
        std::size_t tried;
        std::vector<runtime::ReloadFailure> failures;
        std::vector<std::string> about;
        const char* says;  // in the first report
    } cases[] = {
        {"none failed", 3, {}, {}, ""},
        {"the one file tried", 1, {a}, {"/data/a.bmp"}, "a.bmp was not reloaded: gone"},
        {"some of several", 3, {a, b}, {"/data/a.bmp", "/data/b.bmp"}, "a.bmp was not reloaded: gone"},
        {"all of several", 2, {a, b}, {"/data"}, "None of the 2 bitmaps in /data was reloaded. The first: a.bmp"},
        {"all, in two folders", 3, {a, b, c}, {"/data, /other"}, "None of the 3 bitmaps in /data, /other"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto reports = runtime::ReportFailures(k.tried, k.failures);
        ASSERT_EQ(reports.size(), k.about.size());
        for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].about, k.about[i]);
        if (!reports.empty()) {
            EXPECT_EQ(reports[0].message.rfind(k.says, 0), 0u) << reports[0].message;
        }
    }
}

// F5 pressed again and again with the data folder moved away: one box, naming the folder.
TEST(LiveReload, AFolderMovedAwayGivesOneBoxHoweverOftenItIsReloaded) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("data");
    testing_support::WriteBmp24("data/a.bmp", Picture(2, 2, 0x0000FF));
    testing_support::WriteBmp24("data/b.bmp", Picture(2, 2, 0x00FF00));
    classlib::TPicture a, b;
    a.LoadFromFile("data/a.bmp");
    b.LoadFromFile("data/b.bmp");
    std::filesystem::rename("data", "moved");

    classlib::ErrorBoxes boxes;
    for (int f5 = 0; f5 < 21; ++f5) {
        const std::vector<std::string> files = runtime::LoadedPictureFiles();
        ASSERT_EQ(files.size(), 2u);
        for (const runtime::ReloadReport& report : runtime::ReportFailures(files.size(), runtime::ReloadPictures(files)))
            boxes.Push("Game", report.message, report.about);
    }
    EXPECT_EQ(boxes.Waiting(), 1u);
    EXPECT_NE(boxes.Current().message.find((dir.path() / "data").string()), std::string::npos) << boxes.Current().message;
    EXPECT_EQ(a.Graphic().Pixel(0, 0), 0x0000FFu);  // the old pictures stay
}

}  // namespace
