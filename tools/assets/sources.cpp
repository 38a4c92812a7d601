// tools/assets/sources.cpp: the source reader: lines and words, the palette, character grids and
// the "keyword ... end" blocks of the sprite and level files.
#include "sources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assets {

namespace fs = std::filesystem;

void Fail(const Where& w, const std::string& message) {
    throw std::runtime_error(w.file + ":" + std::to_string(w.line) + ": " + message);
}

namespace {

// Blank and comment lines are kept with no words, so callers must test for empty tokens before
// reading the first one.
std::vector<Line> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<Line> lines;
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        // Files with Windows line ends would otherwise keep a '\r' at the end of `raw` where the
        // platform does not remove it.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Line l;
        l.where = {path.filename().string(), n};
        l.raw = text;
        // Without a '#', find gives npos and substr takes the whole line. A '#' cuts the line
        // wherever it stands, so it cannot serve as a grid character.
        std::istringstream ss(text.substr(0, text.find('#')));
        std::string t;
        while (ss >> t) l.tokens.push_back(t);
        lines.push_back(std::move(l));
    }
    return lines;
}

void ReadPalette(const fs::path& path, Sources& s) {
    for (const Line& l : ReadLines(path)) {
        if (l.tokens.empty()) continue;
        if (l.tokens.size() != 4) Fail(l.where, "expected: NAME RED GREEN BLUE");
        const int r = ToInt(l, 1), g = ToInt(l, 2), b = ToInt(l, 3);
        // The range is checked before the three values are packed by Rgb, so the error can name
        // the palette line.
        for (int v : {r, g, b})
            if (v < 0 || v > 255) Fail(l.where, "colour values run from 0 to 255");
        if (s.palette.count(l.tokens[0])) Fail(l.where, "colour '" + l.tokens[0] + "' defined twice");
        s.palette[l.tokens[0]] = Rgb(r, g, b);
    }
}

// Character maps for grids: "chars X=name Y=name ..."; '.' is always transparent.
using CharMap = std::map<char, std::uint32_t>;

CharMap ReadChars(const Sources& s, const std::vector<Line>& lines, const CharMap& inherited) {
    // Working on a copy lets a block add or replace characters for itself without changing the map
    // of the rest of the file.
    CharMap m = inherited;
    m['.'] = kNone;
    for (const Line& l : lines) {
        if (l.tokens.empty() || l.tokens[0] != "chars") continue;
        ExpectWords(l, 2, 1000, "chars X=COLOUR ...");
        for (std::size_t i = 1; i < l.tokens.size(); ++i) {
            const std::string& t = l.tokens[i];
            if (t.size() < 3 || t[1] != '=') Fail(l.where, "expected X=colour, got '" + t + "'");
            // In "K=rock" the character is t[0] and the colour name starts at index 2. A later
            // definition of the same character replaces the earlier one.
            m[t[0]] = Colour(s, l.where, t.substr(2));
        }
    }
    return m;
}

// The pixels of a grid block: `h` rows of `w` characters, each mapped through `m`.
std::vector<std::uint32_t> GridPixels(const Block& b, const CharMap& m, int w, int h) {
    std::vector<std::uint32_t> px;
    int rows = 0;
    for (const Line& l : b.body) {
        // ReadPart has already read the block's "chars" lines, all of them before any row, so one
        // written below the rows colours them as well.
        if (l.tokens.empty() || l.tokens[0] == "chars") continue;
        ExpectWords(l, 1, 1, "one row of characters");
        const std::string& row = l.tokens[0];
        if (static_cast<int>(row.size()) != w)
            Fail(l.where, "grid row has " + std::to_string(row.size()) + " characters, expected " + std::to_string(w));
        for (char c : row) {
            auto it = m.find(c);
            if (it == m.end()) Fail(l.where, std::string("character '") + c + "' has no colour (chars)");
            px.push_back(it->second);
        }
        ++rows;
    }
    // No single row is at fault when the count is wrong, so the error names the block's header.
    if (rows != h) Fail(b.head.where, "grid has " + std::to_string(rows) + " rows, expected " + std::to_string(h));
    return px;
}

// Width and height of at least 1, together with the checks in GridPixels, guarantee w * h pixels,
// which Part::At relies on because it does not check its index. `anchored` is false for grids,
// whose anchor stays at the top-left corner.
Part ReadPart(const Sources& s, const Block& b, const CharMap& fileChars, bool anchored) {
    const Line& l = b.head;
    Part p;
    p.name = Tok(l, 1);
    p.w = ToInt(l, 2);
    p.h = ToInt(l, 3);
    if (p.w < 1 || p.h < 1) Fail(l.where, "a grid needs a width and a height of at least 1");
    if (anchored && l.tokens.size() > 4) {
        p.ax = ToInt(l, 4);
        p.ay = ToInt(l, 5);
    }
    p.px = GridPixels(b, ReadChars(s, b.body, fileChars), p.w, p.h);
    return p;
}

void ReadSourceFile(const fs::path& path, Sources& s) {
    CharMap fileChars;  // a "chars" line outside any block applies to the rest of the file
    std::vector<Line> lines = ReadLines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // This reference keeps naming the header line after `i` has moved on to the block's end.
        const Line& l = lines[i];
        if (l.tokens.empty()) continue;
        const std::string& kw = l.tokens[0];
        if (kw == "chars") {
            // The current map is passed in as the inherited one, so successive "chars" lines add
            // up.
            fileChars = ReadChars(s, {l}, fileChars);
            continue;
        }
        if (kw == "mirror") {
            ExpectWords(l, 3, 5, "mirror FILE SOURCE [WIDTH [DX]]");
            // A mirror has no body and no "end". It joins the same list as figures and grids to
            // keep the order of writing; whether its source exists is not checked here.
            s.sprites.push_back(Block{l, {}});
            continue;
        }
        if (kw == "part") ExpectWords(l, 4, 6, "part NAME WIDTH HEIGHT [ANCHOR_X ANCHOR_Y]");
        else if (kw == "grid") ExpectWords(l, 4, 4, "grid FILE WIDTH HEIGHT");
        else if (kw == "figure") ExpectWords(l, 5, 5, "figure FILE WIDTH HEIGHT STYLE");
        else if (kw == "style" || kw == "level") ExpectWords(l, 2, 2, kw + " NAME");
        else Fail(l.where, "unknown keyword '" + kw + "' (chars, part, grid, style, figure, mirror, level)");
        // ExpectWords allows 4 to 6 words, which would let a lone ANCHOR_X through.
        if (kw == "part" && l.tokens.size() == 5) Fail(l.where, "an anchor needs both ANCHOR_X and ANCHOR_Y");
        Block b;
        b.head = l;
        std::size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            // The first line that begins with "end" closes the block, so blocks cannot be nested
            // and a grid row cannot read "end".
            if (!lines[j].tokens.empty() && lines[j].tokens[0] == "end") break;
            b.body.push_back(lines[j]);
        }
        if (j == lines.size()) Fail(l.where, "'" + kw + "' block has no 'end'");
        ExpectWords(lines[j], 1, 1, "end");
        // Continues at the "end" line, which the loop's own step then passes.
        i = j;
        if (kw == "part") {
            Part p = ReadPart(s, b, fileChars, true);
            if (s.parts.count(p.name)) Fail(l.where, "part '" + p.name + "' defined twice");
            s.parts[p.name] = std::move(p);
        } else if (kw == "style") {
            if (s.styles.count(l.tokens[1])) Fail(l.where, "style '" + l.tokens[1] + "' defined twice");
            s.styles[l.tokens[1]] = b;
        } else if (kw == "level") {
            s.levels.push_back(b);
        } else {
            // A later "chars" line may change the file's map, so waiting until rendering would
            // give wrong colours. The "grid:" prefix keeps these pixels apart from a part of the
            // same name, and the block itself still goes into the sprite list.
            if (kw == "grid") {  // resolve the characters now, with the map in force here
                Part p = ReadPart(s, b, fileChars, false);
                s.parts["grid:" + p.name] = std::move(p);
            }
            s.sprites.push_back(b);
        }
    }
}

}  // namespace

// std::stoi stops at the first character it cannot use, so the count of used characters must equal
// the word's length: "12px" uses 2 of 4 and fails. No digits or a number too large for int throws,
// which leaves `used` at 0 and ends in the same error. A sign is accepted.
int ToInt(const Line& l, std::size_t i) {
    if (i >= l.tokens.size()) Fail(l.where, "missing number in '" + l.raw + "'");
    const std::string& t = l.tokens[i];
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(t, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != t.size() || t.empty()) Fail(l.where, "'" + t + "' is not a whole number");
    return v;
}

// The reference points into the line, so it must not outlive it.
const std::string& Tok(const Line& l, std::size_t i) {
    if (i >= l.tokens.size()) Fail(l.where, "too few words in '" + l.raw + "'");
    return l.tokens[i];
}

// The keyword counts as a word: "part NAME WIDTH HEIGHT" has 4.
void ExpectWords(const Line& l, std::size_t min, std::size_t max, const std::string& form) {
    const std::size_t n = l.tokens.size();
    if (n >= min && n <= max) return;
    Fail(l.where, std::string(n < min ? "too few" : "too many") + " words in '" + l.raw + "': expected '" + form + "'");
}

// A missing word is not an error and means no flip, while any other word fails, so a misspelt
// "flip" is not ignored.
bool FlipWord(const Line& l, std::size_t i) {
    if (l.tokens.size() <= i) return false;
    if (l.tokens[i] != "flip") Fail(l.where, "'" + l.tokens[i] + "' where only 'flip' may stand");
    return true;
}

Sources ReadSources(const fs::path& srcDir) {
    Sources s;
    // The palette has to come first, because "chars" lines look up their colours while the other
    // files are being read.
    ReadPalette(srcDir / "palette.txt", s);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(srcDir))
        if (e.is_regular_file() && e.path().extension() == ".txt" && e.path().filename() != "palette.txt")
            files.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the order of sprites and levels, and
    // the first error reported, the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) ReadSourceFile(p, s);
    return s;
}

std::uint32_t Colour(const Sources& s, const Where& w, const std::string& name) {
    auto it = s.palette.find(name);
    if (it == s.palette.end()) Fail(w, "unknown colour '" + name + "' (not in palette.txt)");
    return it->second;
}

// The reference points into the map of `s` and is valid only while that entry exists.
const Part& GetPart(const Sources& s, const Where& w, const std::string& name) {
    auto it = s.parts.find(name);
    if (it == s.parts.end()) Fail(w, "unknown part '" + name + "'");
    return it->second;
}

void Stamp(Image& img, const Part& p, int x, int y, bool flip) {
    for (int j = 0; j < p.h; ++j)
        for (int i = 0; i < p.w; ++i) {
            const std::uint32_t c = p.At(flip ? p.w - 1 - i : i, j);
            // Flipping mirrors the anchor with the pixels. With w = 5 and ax = 1 the left edge is
            // at x - 1, or x - 3 when flipped, and column 1 lands on x both ways. Transparent
            // pixels leave the image as it was.
            if (c != kNone) img.Set(x - (flip ? p.w - 1 - p.ax : p.ax) + i, y - p.ay + j, c);
        }
}

// The line must have at least one word, since its first word is read to build the expected form.
// That word is the caller's keyword, so the part name is word 1.
void StampEntry(Image& img, const Sources& s, const Line& l) {
    ExpectWords(l, 4, 5, l.tokens[0] + " PART X Y [flip]");
    Stamp(img, GetPart(s, l.where, Tok(l, 1)), ToInt(l, 2), ToInt(l, 3), FlipWord(l, 4));
}

}  // namespace assets
