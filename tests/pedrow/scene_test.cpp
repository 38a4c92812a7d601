// tests/pedrow/scene_test.cpp: the prototype's start-up scene, and start-up with a bad bitmap.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "pedrow_fixture.h"

namespace pedrow_test {
namespace {

using SceneTest = PedrowForm;

// Reads the globals that start-up leaves behind, before any key or tick. TearDown clears the image
// pointers but not heroX or heroY, so when several tests share a process these values have to come
// from start-up itself.
TEST_F(SceneTest, HeroStartsStandingWithHisBoxCentredInTheWindow) {
    Start();
    EXPECT_EQ(heroX, 115);
    EXPECT_EQ(heroY, 196);  // (480 - 88) / 2
    EXPECT_EQ(heroState, StandRight);
    EXPECT_EQ(heroFrame, 0);
    EXPECT_EQ(probeInset, 12);
    // The probes are the bottom corners of the 65 x 88 box.
    EXPECT_EQ(probeDX[0], 0);
    // An offset from heroY: 196 + 88 = 284, the row the fixture calls kFeetRow.
    EXPECT_EQ(probeDY[0], 88);
    EXPECT_EQ(probeDX[1], 65);
    EXPECT_EQ(probeDY[1], 88);
}

// The order of Controls() is compared exactly: level, block map, sixteen sprites row by row,
// overlay, 19 in all. The control counts in the BadBitmap table are positions in this same order.
TEST_F(SceneTest, ImagesAreOwnedByTheFormAndStackedLevelBlockSpritesOverlay) {
    // No 5r/6r/5l/6l files are written: only four frames per row are loaded.
    Start();
    std::vector<TControl*> expected = {levelImage, blockMap};
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) expected.push_back(heroSprites[row][column]);
    expected.push_back(detailsImage);

    EXPECT_EQ(Form1->Controls(), expected);
    for (TControl* image : expected) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Owner(), Form1);
    }
    for (int row = 0; row < 4; row++) {
        // The grid has room for more frames than are loaded, so code that walks a whole row has to
        // expect null in columns 4 and 5.
        EXPECT_EQ(heroSprites[row][4], nullptr);
        EXPECT_EQ(heroSprites[row][5], nullptr);
    }
}

TEST_F(SceneTest, LevelAndOverlayShowAtTheOriginOverAHiddenBlockMap) {
    Start();
    struct Expected {
        const char* name;
        TImage* image;
        bool visible;
        bool transparent;
    };
    for (const Expected& e : {Expected{"level", levelImage, true, true}, Expected{"block map", blockMap, false, false},
                              Expected{"overlay", detailsImage, true, true}}) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.image->Left, 0);
        EXPECT_EQ(e.image->Top, 0);
        EXPECT_EQ(e.image->Visible, e.visible);
        EXPECT_TRUE(e.image->AutoSize);
        EXPECT_EQ(e.image->Transparent, e.transparent);
    }
    // The three pictures have different widths in the fixture (40, 300 and 5), so a width shows
    // which file an image loaded.
    EXPECT_EQ(levelImage->Picture->Graphic().Width(), 40);
    EXPECT_EQ(blockMap->Picture->Graphic().Width(), 300);
    EXPECT_EQ(detailsImage->Picture->Graphic().Width(), 5);
}

TEST_F(SceneTest, OnlyTheStandingSpriteShowsAndStillAtTheStartHeightAfterCentring) {
    Start();
    // heroY is already 196, but the sprites stay where they were placed from heroY 375.
    ExpectSpritesAt(115, 371);
    // Row 0, column 0 agrees with the StandRight state and frame 0 that start-up sets.
    EXPECT_EQ(VisibleSprites(), (std::vector<std::pair<int, int>>{{0, 0}}));
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            EXPECT_TRUE(heroSprites[row][column]->AutoSize);
            EXPECT_TRUE(heroSprites[row][column]->Transparent);
        }
}

TEST_F(SceneTest, EachSpriteHoldsItsOwnCopyOfItsFile) {
    Start();
    const char* files[4][4] = {
        {"Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp"},
        {"Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp"},
        {"1r.bmp", "2r.bmp", "3r.bmp", "4r.bmp"},
        {"1l.bmp", "2l.bmp", "3l.bmp", "4l.bmp"},
    };
    std::vector<TImage*> standing;
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            const std::string name = files[row][column];
            // Stays 0 if the name is not in kSpriteFiles; no sprite file has that width, so a
            // misspelt entry in the table above fails the comparison.
            int width = 0;
            for (const SpriteFile& f : kSpriteFiles)
                if (name == f.name) width = f.width;
            SCOPED_TRACE(name);
            EXPECT_EQ(heroSprites[row][column]->Picture->Graphic().Width(), width);
            if (name == "Sid.bmp") standing.push_back(heroSprites[row][column]);
        }
    // Eight separate controls hold "Sid.bmp".
    std::sort(standing.begin(), standing.end());
    // std::unique drops only neighbouring duplicates, hence the sort first. Two rows of four give
    // 8 pointers, and a control shared between two cells would lower the count.
    EXPECT_EQ(std::unique(standing.begin(), standing.end()) - standing.begin(), 8);
}

// A bitmap that cannot be loaded is reported and stops the scene at that image: the image stays
// on the form without a picture and untouched, nothing after it is built, heroY is never centred.
struct BadBitmap {
    const char* file;
    bool damaged;     // present but not a bitmap, rather than missing
    size_t controls;  // images on the form afterwards, the failed one included
    const char* message;
};

// GoogleTest finds this through the namespace of BadBitmap and uses it to show the parameter, for
// example "damaged 2r.bmp".
void PrintTo(const BadBitmap& c, std::ostream* os) { *os << (c.damaged ? "damaged " : "missing ") << c.file; }

class BadBitmapTest : public PedrowForm, public ::testing::WithParamInterface<BadBitmap> {};

TEST_P(BadBitmapTest, SceneStopsAtTheFailedImageAndEventsAreHarmless) {
    const BadBitmap& c = GetParam();
    WriteAssets(AirMap(), c.damaged ? "" : c.file);
    // Has to follow WriteAssets, which would otherwise put a good bitmap back over the damaged
    // one.
    if (c.damaged) testing_support::WriteBytes(c.file, {'B', 'M', 0, 0, 1, 2, 3});
    ::testing::internal::CaptureStderr();
    // Start() would not do here, because it asserts CreatedWhole; CreateForm() only needs Form1 to
    // be set, which holds even when the scene stops early.
    CreateForm();
    const std::string reported = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(reported.find(c.message), std::string::npos) << reported;

    EXPECT_FALSE(Form1->CreatedWhole);
    EXPECT_EQ(heroY, 375);
    ASSERT_EQ(Form1->Controls().size(), c.controls);
    // Building ends at the failed image, so it is the last control on the form.
    auto* failed = dynamic_cast<TImage*>(Form1->Controls().back());
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->Picture->Empty());
    EXPECT_EQ(failed->Left, 0);
    EXPECT_EQ(failed->Top, 0);
    EXPECT_FALSE(failed->AutoSize);
    // With 19 controls the overlay is itself the failed image, so its pointer is left unchecked.
    // In the other cases it was never reached and must still be null.
    if (c.controls < 19) {
        EXPECT_EQ(detailsImage, nullptr);
    }

    // Keys and ticks reach no handler of a half-built form.
    for (Word key : {Word{'D'}, Word{'A'}}) {
        Press(key);
        Tick(3);
        Release(key);
        Tick();
    }
    EXPECT_EQ(heroX, 115);
    EXPECT_EQ(heroState, StandRight);
    EXPECT_EQ(heroFrame, 0);
    // Also read when Part1.bmp is the missing file, so levelImage has to point at its control even
    // though the picture failed to load.
    EXPECT_EQ(levelImage->Left, 0);
}

// Each count is the failed image's place in the build order. For 2r.bmp, at row 2, column 1, that
// is 2 + 2 * 4 + 2 = 12; for 3l.bmp, at row 3, column 2, it is 2 + 3 * 4 + 3 = 17.
INSTANTIATE_TEST_SUITE_P(
    Pedrow, BadBitmapTest,
    ::testing::Values(BadBitmap{"Part1.bmp", false, 1, "Cannot open file Part1.bmp"},
                      BadBitmap{"Part1_block.bmp", false, 2, "Cannot open file Part1_block.bmp"},
                      BadBitmap{"Sid.bmp", false, 3, "Cannot open file Sid.bmp"},
                      BadBitmap{"2r.bmp", true, 12, "Bitmap image is not valid"},
                      BadBitmap{"3l.bmp", false, 17, "Cannot open file 3l.bmp"},
                      BadBitmap{"DETAILS.bmp", false, 19, "Cannot open file DETAILS.bmp"}),
    [](const ::testing::TestParamInfo<BadBitmap>& param) {
        // Test names may not hold a dot, and GoogleTest advises against underscores, so
        // "Part1_block.bmp" becomes "MissingPart1block".
        std::string name = param.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return (param.param.damaged ? "Damaged" : "Missing") + name;
    });

TEST_F(SceneTest, TheStreetsBlockMapOfAnotherSizeIsNamedWithBothSizesOnTheConsole) {
    Application->Title = "Game";
    Start(AirMap(300, 300));  // the level picture is 40 x 30
    ::testing::internal::CaptureStderr();
    // Called after the capture begins, so only its own output is compared, and the exact match
    // allows one warning and nothing else.
    CheckScene();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Game: warning: the block map Part1_block.bmp is 300 x 300 pixels but the level picture "
              "Part1.bmp is 40 x 30; the hero walks by the block map as it is\n");
    // The second round needs a new form, since the block map is read while the form is built. Both
    // sizes are then 40 x 30 and CheckScene stays silent.
    delete Form1;
    Form1 = nullptr;
    Start(AirMap(40, 30));
    ::testing::internal::CaptureStderr();
    CheckScene();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace pedrow_test
