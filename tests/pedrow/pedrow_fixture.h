// tests/pedrow/pedrow_fixture.h: builds the prototype's form over tiny bitmaps in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classlib/base/keys.h"
#include "pedrow/World.h"
#include "shell/Unit1.h"
#include "support/test_bitmaps.h"

namespace pedrow_test {

using testing_support::Picture;

inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;

// Row of the block map that the walking probes read once FormCreate has centred the hero:
// heroY (480 - 88) / 2 = 196, plus the box height 88.
inline constexpr int kFeetRow = 284;

// Sprite files with a width of their own, so a test can tell which file an image loaded.
struct SpriteFile {
    const char* name;
    int width;
};
inline const std::vector<SpriteFile> kSpriteFiles = {
    {"Sid.bmp", 2}, {"1r.bmp", 3}, {"2r.bmp", 4}, {"3r.bmp", 5},  {"4r.bmp", 6},
    {"1l.bmp", 7},  {"2l.bmp", 8}, {"3l.bmp", 9}, {"4l.bmp", 10},
};

// An all-air block map wide and tall enough for every walk of these tests.
inline Picture AirMap(int width = 300, int height = 300) { return Picture(width, height, kWhite); }

class PedrowForm : public ::testing::Test {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        // The form freed every image; don't let the next test see the old pointers.
        for (auto& row : heroSprites)
            for (auto& sprite : row) sprite = nullptr;
        levelImage = nullptr;
        blockMap = nullptr;
        detailsImage = nullptr;
    }

    // Writes the twelve bitmaps the prototype loads, with `blockMapPicture` as the block map,
    // leaving out `missing` if given.
    void WriteAssets(const Picture& blockMapPicture, const std::string& missing = "") {
        auto write = [&](const std::string& name, const Picture& picture) {
            if (name != missing) testing_support::WriteBmp24(name, picture);
        };
        write("Part1.bmp", Picture(40, 30, 0x336699));
        write("Part1_block.bmp", blockMapPicture);
        for (const SpriteFile& f : kSpriteFiles) write(f.name, Picture(f.width, 3, 0x00FF00));
        write("DETAILS.bmp", Picture(5, 5, 0x0000FF));
    }

    void CreateForm() {
        Application->Initialize();
        Application->CreateForm(Form1);
        ASSERT_NE(Form1, nullptr);
    }

    // Assets with the given block map, then the form.
    void Start(const Picture& blockMapPicture = AirMap()) {
        WriteAssets(blockMapPicture);
        CreateForm();
        ASSERT_TRUE(Form1->CreatedWhole);
    }

    static void Press(Word key, TShiftState shift = 0) { Application->DispatchKeyDown(key, shift); }
    static void Release(Word key, TShiftState shift = 0) { Application->DispatchKeyUp(key, shift); }
    static void Tick(int count = 1) {
        for (int i = 0; i < count; i++) Application->DispatchTimer(*Form1->Timer1);
    }

    // Grid cells (row, column) of the sprites now visible.
    static std::vector<std::pair<int, int>> VisibleSprites() {
        std::vector<std::pair<int, int>> visible;
        for (int row = 0; row < 4; row++)
            for (int column = 0; column < 4; column++)
                if (heroSprites[row][column]->Visible) visible.emplace_back(row, column);
        return visible;
    }

    // Every created sprite stands at (left, top).
    static void ExpectSpritesAt(int left, int top) {
        for (int row = 0; row < 4; row++)
            for (int column = 0; column < 4; column++) {
                SCOPED_TRACE(::testing::Message() << "sprite " << row << "," << column);
                EXPECT_EQ(heroSprites[row][column]->Left, left);
                EXPECT_EQ(heroSprites[row][column]->Top, top);
            }
    }

    // The level picture and the block map scroll together, keeping the level under the hero.
    static void ExpectScrolledFor(int x) {
        EXPECT_EQ(heroX, x);
        EXPECT_EQ(levelImage->Left, 115 - x);
        EXPECT_EQ(blockMap->Left, 115 - x);
        EXPECT_EQ(levelImage->Top, 0);
        EXPECT_EQ(blockMap->Top, 0);
    }

private:
    testing_support::ScratchDir scratch_;
};

}  // namespace pedrow_test
