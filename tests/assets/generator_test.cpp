// tests/assets/generator_test.cpp: the generator refuses a modder's usual mistakes, naming the
// file and line: each case changes one line of a copy of the real sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "generator.h"
#include "support/test_bitmaps.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text; CopyWithOneLineChanged then finds no line to
// change and fails the test.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Copies the real sources into `dir`, replaces the first line of `file` that reads `line`
// (ignoring leading blanks) with `replacement`, and returns that line's number.
int CopyWithOneLineChanged(const fs::path& dir, const std::string& file, const std::string& line,
                           const std::string& replacement) {
    // Working on a copy leaves the real sources untouched.
    fs::copy(ASSET_SOURCES, dir, fs::copy_options::recursive);
    std::istringstream in(ReadText(dir / file));
    std::string out, text;
    int number = 0, changed = 0;
    // Lines count from 1, as in the generator's messages.
    for (int n = 1; std::getline(in, text); ++n) {
        // Only the first match is replaced. The test for a line of nothing but blanks must come
        // first, because substr throws when given npos.
        if (!changed && text.find_first_not_of(' ') != std::string::npos &&
            text.substr(text.find_first_not_of(' ')) == line) {
            // The whole line goes, indentation included, so a replacement brings its own leading
            // blanks.
            text = replacement;
            changed = n;
        }
        out += text + "\n";
        number = n;
    }
    // Fails when the sources were edited and the case no longer fits them. It cannot be an ASSERT,
    // which needs a function returning void.
    EXPECT_NE(changed, 0) << file << " has no line '" << line << "' (of " << number << ")";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // generator reads it.
    std::ofstream(dir / file) << out;
    return changed;
}

// An empty result means that nothing was refused; it cannot begin with a file and line, so the
// case fails.
std::string GenerateError(const fs::path& dir) {
    try {
        assets::GenerateAll(dir);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(AssetGenerator, MistakesAreRefusedWithFileAndLine) {
    struct Case {
        const char* file;
        const char* line;
        const char* replacement;
        const char* message;
    };
    // The second column must repeat the source line exactly, inner runs of blanks included; only
    // leading blanks are ignored. Each replacement makes one mistake: in a sprite 41 wide, for
    // example, x = 60 lies past the last column, 40.
    const Case cases[] = {
        {"hero.txt", "armf 23 22 24 30", "  armz 23 22 24 30", "unknown figure entry 'armz'"},
        {"hero.txt", "armf 23 22 24 30", "  armf 60 22 24 30",
         "'armf' puts a joint at (60, 22), outside the 41 x 52 sprite"},
        {"hero.txt", "armf 23 22 24 30", "  armf 23 22 24 30 7", "too many words"},
        {"hero.txt", "legf 22 40 22 50", "  legf 22 40 22 50 x", "toes point f (forward), b (back), u (up) or d (down)"},
        {"hero.txt", "legf 22 40 22 50", "  legb 22 40 22 50", "a second 'legb' line in this figure"},
        {"hero.txt", "figure Sid.bmp 41 52 hero", "figur Sid.bmp 41 52 hero", "unknown keyword 'figur'"},
        {"level_game.txt", "rect air    20  60 420 228 room", "  rect air 20 60 420 228 room dark", "too many words"},
        {"level_game.txt", "rect grey  255 104 327 117 pipe", "  rect grey 255 104 327 117 pipes",
         "unknown paint style 'pipes'"},
        {"level_game.txt", "rect grey  255 104 327 117 pipe", "  rect grey 900 104 950 117 pipe",
         "the rectangle (900, 104)-(950, 117) lies wholly outside the 835 x 480 picture"},
        {"level_game.txt", "rect grey  255 104 327 117 pipe", "  rect gray 255 104 327 117 pipe",
         "unknown block kind 'gray'"},
        {"level_game.txt", "block ledge 200 168 210 170", "  block ledge 200 168 210", "too few words"},
        {"level_game.txt", "prop lamp 100 60", "  prop lamp 100 60 flop", "'flop' where only 'flip' may stand"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the changes from adding up.
        testing_support::ScratchDir scratch;
        const int line = CopyWithOneLineChanged(scratch.path() / "src", c.file, c.line, c.replacement);
        const std::string error = GenerateError(scratch.path() / "src");
        const std::string where = std::string(c.file) + ":" + std::to_string(line) + ": ";
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the place, in the form "hero.txt:N: ".
        EXPECT_EQ(error.rfind(where, 0), 0u) << c.replacement << "\n  got: " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.replacement << "\n  got: " << error;
    }
}

TEST(AssetGenerator, TheSourcesAsCommittedGenerate) {
    const assets::Generated g = assets::GenerateAll(ASSET_SOURCES);
    // As many files as the checker's merged manifest lists.
    EXPECT_EQ(g.files.size(), 52u);
    EXPECT_GT(g.overlay.width, 835);
    EXPECT_GT(g.sheet.width, 0);
}

}  // namespace
