// tests/assets/check_test.cpp: the asset checker on tiny bitmaps written by the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check.h"
#include "manifest.h"
#include "support/test_bitmaps.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Picture;
using testing_support::ScratchDir;
using testing_support::WriteBmp24;

constexpr std::uint32_t kKey = 0xFF00FF;  // magenta, 0x00BBGGRR
// Also 0x00BBGGRR, so this is RGB(160, 80, 32); it only has to differ from the key.
constexpr std::uint32_t kFigure = 0x2050A0;

// A picture with the key colour all round and a solid figure in the middle.
Picture Sprite(int w, int h) {
    Picture p(w, h, kKey);
    // The rectangle is x, y, width, height: for a 6 x 8 sprite it covers columns 1-4 and rows 1-6.
    // The border left over includes the bottom-left pixel, which decides the transparent colour.
    Fill(p, {1, 1, w - 2, h - 2}, kFigure);
    return p;
}

// A complete, valid asset folder: tiny sprites, the game's level at 835 x 480.
void WriteValidSet(const fs::path& dir) {
    // The tests below start from this set and then spoil one thing, so the problems they count
    // come from that change alone.
    for (const std::string& name : assets::AllManifestFiles()) {
        if (name == "Part1_2.bmp" || name == "Part1_block2.bmp") {
            Picture p(835, 480, 0xFFFFFF);
            if (name == "Part1_2.bmp") {
                Fill(p, {0, 0, 835, 480}, 0x808080);
                // The bottom-left pixel sets the transparent colour. Without one of its own, the
                // all-grey level would be wholly transparent and reported as showing nothing.
                p.At(0, 479) = 0x030201;
            } else Fill(p, {0, 400, 835, 80}, 0x000000);
            WriteBmp24(dir / name, p);
        } else if (name == "Part1_block.bmp") {
            // Must stay the size of Part1.bmp below, 12 x 10, since the checker compares the two.
            WriteBmp24(dir / name, Picture(12, 10, 0xFFFFFF));
        } else if (name == "Part1.bmp") {
            Picture p(12, 10, 0x808080);
            // Row 9 is the bottom row here; the odd pixel serves the same end as in the larger
            // level.
            p.At(0, 9) = 0x030201;
            WriteBmp24(dir / name, p);
        } else {
            WriteBmp24(dir / name, Sprite(6, 8));
        }
    }
}

// All the words must stand in one and the same line; words spread over two reports do not count.
// The match is by plain substring, so "1 pixel" is also found in "21 pixels".
bool Mentions(const std::vector<std::string>& lines, const std::vector<std::string>& words) {
    for (const std::string& l : lines) {
        bool all = true;
        for (const std::string& w : words) all = all && l.find(w) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(AssetCheck, ManifestsHaveTheSpecifiedSizes) {
    EXPECT_EQ(assets::GameManifest().size(), 49u);
    EXPECT_EQ(assets::PedrowManifest().size(), 12u);
    EXPECT_EQ(assets::AllManifestFiles().size(), 52u);
    // Entry 41 of 49, the first of the last eight. With the check of the last entry it pins the
    // order of the list as well as its length.
    EXPECT_EQ(assets::GameManifest()[assets::GameManifest().size() - 8], "merc_left_fire.bmp");
    EXPECT_EQ(assets::GameManifest().back(), "merc_sniper_left.bmp");
}

TEST(AssetCheck, ValidSetPasses) {
    ScratchDir dir;
    // The baseline for the tests that expect an exact number of problems: the untouched set must
    // give none.
    WriteValidSet(dir.path());
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(AssetCheck, WrongColourInBlockMapNamesFileAndPixel) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    Picture map(835, 480, 0xFFFFFF);
    // The legend is matched exactly, with no tolerance. The report gives red first, so 0xC8C8C9
    // appears as RGB(201, 200, 200).
    map.At(3, 2) = 0xC8C8C9;  // grey but for one unit of red (0x00BBGGRR): an "other" colour
    WriteBmp24(dir.path() / "Part1_block2.bmp", map);
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"Part1_block2.bmp", "pixel (3, 2)", "RGB(201, 200, 200)", "legend"})) << Join(problems);
}

TEST(AssetCheck, ManyWrongColoursAreCountedAfterTheFirstFew) {
    std::vector<std::uint32_t> px(20 * 3, 0xFFFFFF);
    // Indexes 20-39 are the whole of row 1 in a picture 20 wide, so 20 pixels are wrong and the
    // first is (0, 1).
    for (int x = 0; x < 20; ++x) px[static_cast<std::size_t>(20 + x)] = 0x123456;
    const std::vector<std::string> problems = assets::CheckBlockMapColours("m.bmp", classlib::Bitmap(20, 3, px));
    // One line for each pixel up to the limit, then one for the rest: 20 wrong pixels with "15
    // more" means 5 named, 6 lines in all.
    ASSERT_EQ(problems.size(), static_cast<std::size_t>(assets::kReportLimit + 1)) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"m.bmp", "pixel (0, 1)"}));
    EXPECT_TRUE(Mentions(problems, {"m.bmp", "15 more pixels"})) << Join(problems);
}

TEST(AssetCheck, LegendColoursPass) {
    // One pixel of each accepted colour; in RGB the third is (40, 200, 200) and the fourth (255,
    // 150, 150).
    const std::vector<std::uint32_t> px = {0xFFFFFF, 0xC8C8C8, 0xC8C828, 0x9696FF, 0x000000};
    EXPECT_TRUE(assets::CheckBlockMapColours("m.bmp", classlib::Bitmap(5, 1, px)).empty());
}

TEST(AssetCheck, SizeMismatchNamesBothFiles) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    // Only the width differs, 10 against 12, and the pair gives a single problem that names both
    // files.
    WriteBmp24(dir.path() / "Part1_block.bmp", Picture(10, 10, 0xFFFFFF));
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"Part1_block.bmp", "10 x 10", "Part1.bmp", "12 x 10"})) << Join(problems);
}

TEST(AssetCheck, MissingFileIsNamedWithItsProgram) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    fs::remove(dir.path() / "lezem/left/3newl.bmp");
    // Both programs use this file, yet its absence is reported once, with both named; the other
    // file belongs to the game alone.
    fs::remove(dir.path() / "4r.bmp");
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    ASSERT_EQ(problems.size(), 2u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"lezem/left/3newl.bmp", "missing", "game"})) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"4r.bmp", "missing", "game and pedrow"})) << Join(problems);
}

TEST(AssetCheck, WrongLetterCaseIsMissingAndSaysSo) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    // By way of another name: Wine keeps a file's letter case on a rename that changes only it.
    fs::rename(dir.path() / "Sidl.bmp", dir.path() / "renamed.bmp");
    // The checker has to compare the name as stored: on a file system that ignores letter case,
    // opening "Sidl.bmp" would still succeed.
    fs::rename(dir.path() / "renamed.bmp", dir.path() / "sidl.bmp");
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"Sidl.bmp", "missing", "'sidl.bmp'", "letter case"})) << Join(problems);
}

TEST(AssetCheck, DamagedFileCannotBeLoaded) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    // The signature is right but the header breaks off after five bytes, so the file is found and
    // then fails to decode.
    testing_support::WriteBytes(dir.path() / "merc_dead.bmp", {'B', 'M', 1, 2, 3});
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"merc_dead.bmp", "cannot be loaded", "not valid"})) << Join(problems);
}

TEST(AssetCheck, TransparentColourLeakingIntoTheFigureNamesFileAndPixel) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    Picture p = Sprite(7, 7);
    // The figure covers 1-5 both ways, so (3, 3) is its centre and no path of key pixels leads
    // from there to the edge.
    p.At(3, 3) = kKey;  // a hole in the figure, enclosed on all four sides
    WriteBmp24(dir.path() / "Sid.bmp", p);
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"Sid.bmp", "pixel (3, 3)", "RGB(255, 0, 255)", "1 pixel"})) << Join(problems);
}

TEST(AssetCheck, TransparencyFollowsTheBottomLeftPixel) {
    // The key is whatever the bottom-left pixel holds: here green, so the magenta pixel in the
    // middle is an ordinary visible colour and the green pixel enclosed by blue leaks.
    std::vector<std::uint32_t> px(5 * 5, 0x00FF00);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) px[static_cast<std::size_t>(y * 5 + x)] = 0xFF0000;
    // Index 12 is pixel (2, 2), the centre of the blue square: the one leak expected.
    px[2 * 5 + 2] = 0x00FF00;
    // Index 6 is pixel (1, 1), a corner of the square. A checker with magenta built in as the key
    // would report this pixel instead.
    px[1 * 5 + 1] = kKey;
    const std::vector<std::string> problems = assets::CheckTransparency("x.bmp", classlib::Bitmap(5, 5, px));
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"x.bmp", "pixel (2, 2)", "RGB(0, 255, 0)"})) << Join(problems);
}

TEST(AssetCheck, OpenShapesAndBorderRegionsDoNotLeak) {
    // A comb (a rail with bars hanging from it): the gaps reach the bottom edge.
    std::vector<std::uint32_t> px(9 * 6, kKey);
    // The rail fills row 1 and cuts row 0 off from the bottom-left pixel. Row 0 still passes
    // because it touches the border itself.
    for (int x = 0; x < 9; ++x) px[static_cast<std::size_t>(9 + x)] = kFigure;
    // Bars in columns 1, 3, 5 and 7 divide the bottom edge, so the gaps between them are open to
    // the outside only through their own border pixels.
    for (int y = 2; y < 6; ++y)
        for (int x = 1; x < 9; x += 2) px[static_cast<std::size_t>(y * 9 + x)] = kFigure;
    EXPECT_TRUE(assets::CheckTransparency("comb.bmp", classlib::Bitmap(9, 6, px)).empty());
}

TEST(AssetCheck, PictureWithNothingVisibleIsReported) {
    // The bottom-left pixel has the colour of all the others, so the whole picture is transparent.
    const std::vector<std::uint32_t> px(4 * 4, kKey);
    EXPECT_TRUE(Mentions(assets::CheckTransparency("e.bmp", classlib::Bitmap(4, 4, px)), {"e.bmp", "nothing shows"}));
}

TEST(AssetCheck, GameLevelMustFillTheWindow) {
    ScratchDir dir;
    WriteValidSet(dir.path());
    Picture pic(800, 480, 0x808080);
    pic.At(0, 479) = 0x030201;
    WriteBmp24(dir.path() / "Part1_2.bmp", pic);
    // Shrunk along with the level, so the two still match each other and what is wrong is their
    // size against the window's.
    WriteBmp24(dir.path() / "Part1_block2.bmp", Picture(800, 480, 0xFFFFFF));
    const std::vector<std::string> problems = assets::CheckAssetDir(dir.path());
    EXPECT_TRUE(Mentions(problems, {"Part1_2.bmp", "800 x 480", "835 x 480"})) << Join(problems);
    EXPECT_TRUE(Mentions(problems, {"Part1_block2.bmp", "800 x 480", "835 x 480"})) << Join(problems);
}

}  // namespace
