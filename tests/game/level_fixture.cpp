// tests/game/level_fixture.cpp: the scene's tiny bitmaps and the form's start for the level tests.
#include "level_fixture.h"

#include <algorithm>

namespace game_test {

// The list is built on the first call and kept for the run. Hero cells may share a file, so
// repeats are dropped to give each name one position. That position sets the bitmap's width, so
// reordering the names changes every expected width.
const std::vector<std::string>& SceneFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> names = {"Part1_2.bmp", "prigaem/jumpmain.bmp", "1new.bmp", "Perila.bmp"};
        for (const auto& row : heroSpriteFiles)
            for (const char* name : row)
                if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        for (const char* name : mercSpriteFiles) names.emplace_back(name);
        return names;
    }();
    return files;
}

// For example, "1new.bmp" at index 2 is 4 pixels wide. A name not in the list gets 2 plus the
// list's size, a width no listed file has.
int FileWidth(const std::string& name) {
    const auto& files = SceneFiles();
    return 2 + static_cast<int>(std::find(files.begin(), files.end(), name) - files.begin());
}

// Runs even when Start failed before a form existed, since deleting a null Form1 does nothing.
void LevelTest::TearDown() {
    delete Form1;
    Form1 = nullptr;
    ResetWorld();  // the form freed every image: no test may see the old pointers
}

// Clears the image pointers without freeing anything, so a form still alive would be left with
// null images behind its handlers.
void LevelTest::ResetWorld() {
    heroX = heroY = heroWidth = heroHeight = probeLift = 0;
    heroState = StandRight;
    fallStep = fallTicks = heroFrame = 0;
    for (int k = 0; k < 6; k++) probeDX[k] = probeDY[k] = 0;
    mercX = mercY = 0;
    mercState = MercAlive;
    behindMerc = 0;
    alarmCount = 0;
    heroFacing = 1;
    levelImage = blockMap = jumpImage = landImage = railingImage = nullptr;
    for (auto& row : heroSprites)
        for (auto& sprite : row) sprite = nullptr;
    for (auto& pose : mercSprites) pose = nullptr;
}

void LevelTest::WriteAssets(const Picture& blockMapPicture, const std::string& missing) {
    for (const std::string& name : SceneFiles())
        if (name != missing) testing_support::WriteBmp24(name, Picture(FileWidth(name), 2, 0x00FF00));
    if (missing != "Part1_block2.bmp") testing_support::WriteBmp24("Part1_block2.bmp", blockMapPicture);
}

// The world is reset and the bitmaps written before the form is created, because creation loads
// the files and fills the image pointers. A failed ASSERT here returns from Start only, not from
// the calling test.
void LevelTest::Start(const Picture& blockMapPicture, const std::string& missing) {
    ResetWorld();
    WriteAssets(blockMapPicture, missing);
    Application->Initialize();
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    if (missing.empty()) {
        ASSERT_TRUE(Form1->CreatedWhole);
    }
}

// Needs a form, because the pose pointers are null after ResetWorld.
void LevelTest::SetPoses(const Poses& visible) {
    for (int k = 0; k < 8; k++) mercSprites[k]->Visible = std::find(visible.begin(), visible.end(), k) != visible.end();
}

Poses LevelTest::VisiblePoses() {
    Poses visible;
    for (int k = 0; k < 8; k++)
        if (mercSprites[k]->Visible) visible.push_back(k);
    return visible;
}

// Cells come out row by row, and tests compare the row with a HeroState and the column with a
// frame, as in {StandLeft, 1}.
Cells LevelTest::VisibleHero() {
    Cells visible;
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 6; c++)
            if (heroSprites[r][c]->Visible) visible.emplace_back(r, c);
    return visible;
}

void LevelTest::ExpectSpritesAt(int left, int top) {
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 6; c++) {
            SCOPED_TRACE(::testing::Message() << "hero sprite " << r << "," << c);
            EXPECT_EQ(heroSprites[r][c]->Left, left);
            EXPECT_EQ(heroSprites[r][c]->Top, top);
        }
}

}  // namespace game_test
