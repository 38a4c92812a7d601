// tools/assets/sources.h: reads the text sources under assets/src (palette, character-grid parts,
// figure styles, sprite and level blocks) into memory, with the file and line of every entry so
// that each later error can name them. Used by the generator before it renders anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "image.h"
#include "legend.h"

namespace assets {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;  // a transparent pixel inside a part

struct Where {
    std::string file;
    int line = 0;
};

// Throws std::runtime_error "file:line: message".
[[noreturn]] void Fail(const Where& w, const std::string& message);

// One source line: its place, its words (comments after '#' removed) and its text as written.
struct Line {
    Where where;
    std::vector<std::string> tokens;
    std::string raw;
};

// The line's word `i` as a whole number, or its word `i` as written; both fail naming the line.
int ToInt(const Line& l, std::size_t i);
const std::string& Tok(const Line& l, std::size_t i);

// Fails unless the line has from `min` to `max` words; `form` shows how it is written.
void ExpectWords(const Line& l, std::size_t min, std::size_t max, const std::string& form);

// Word `i`, if present, must be the word "flip"; true when it is.
bool FlipWord(const Line& l, std::size_t i);

// A small picture from a character grid; `ax`, `ay` is the point placed at a stamp's position.
struct Part {
    std::string name;
    int w = 0, h = 0, ax = 0, ay = 0;
    std::vector<std::uint32_t> px;  // kNone where transparent
    std::uint32_t At(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
};

struct Block {  // a "keyword ... end" block: its header line and body lines
    Line head;
    std::vector<Line> body;
};

struct Sources {
    std::map<std::string, std::uint32_t> palette;
    std::map<std::string, Part> parts;
    std::map<std::string, Block> styles;
    std::vector<Block> sprites;  // figure, grid and mirror definitions in order of writing
    std::vector<Block> levels;
};

// Reads palette.txt, then every other .txt file of srcDir in name order.
Sources ReadSources(const std::filesystem::path& srcDir);

// The palette colour `name`; fails naming `w` when palette.txt has no such colour.
std::uint32_t Colour(const Sources& s, const Where& w, const std::string& name);

// The part `name`; fails naming `w` when no part has that name.
const Part& GetPart(const Sources& s, const Where& w, const std::string& name);

// Draws part `p` with its anchor at (x, y), mirrored left to right when `flip`.
void Stamp(Image& img, const Part& p, int x, int y, bool flip = false);

// A "PART X Y [flip]" entry (figure items and stamps, level props) drawn onto `img`.
void StampEntry(Image& img, const Sources& s, const Line& l);

}  // namespace assets
