// tools/assets/overlay.cpp: the README's level picture (block map overlaid, ruler, legend) and the
// labelled sprite sheet, with the tiny font both write in.
#include "overlay.h"

#include <cctype>

#include "paint_styles.h"

namespace assets {

namespace {

// 3 x 5 glyphs, rows top first, '1' for ink.
const char* Glyph(char c) {
    // Each glyph is one string of 15 characters that DrawText reads at index row * 3 + column: the
    // digit 1, "010110010010111", is the rows 010, 110, 010, 010, 111. The entries must stay in
    // character order, since the lookup below is plain subtraction from '0', 'A' or 'a'.
    static const char* const digits[10] = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
    static const char* const capitals[26] = {
        "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111", "111100110100100",
        "011100101101011", "101101111101101", "111010010010111", "001001001101010", "101101110101101", "100100100100111",
        "101111111101101", "110101101101101", "010101101101010", "110101110100100", "010101101110011", "110101110101101",
        "011100010001110", "111010010010010", "101101101101111", "101101101101010", "101101111111101", "101101010101101",
        "101101010010010", "111001010100111"};
    static const char* const small[26] = {
        "000011101101011", "100110101101110", "000011100100011", "001011101101011", "000010111100011", "011100110100100",
        "000011101011110", "100110101101101", "010000010010010", "001000001101010", "100101110110101", "010010010010011",
        "000111111101101", "000110101101101", "000010101101010", "000110101110100", "000011101011001", "000101110100100",
        "000011110011110", "010111010010011", "000101101101011", "000101101101010", "000101101111111", "000101010010101",
        "000101011001110", "000111011110111"};
    // The ctype functions are undefined for negative values, which a plain char can hold for bytes
    // above 127, so they are given the unsigned value.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isdigit(u)) return digits[c - '0'];
    if (std::isupper(u)) return capitals[c - 'A'];
    if (std::islower(u)) return small[c - 'a'];
    switch (c) {
        case '.': return "000000000000010";
        case '_': return "000000000000111";
        case '/': return "001001010100100";
        case '-': return "000000111000000";
        case '(': return "010100100100010";
        case ')': return "010001001001010";
        case ',': return "000000000010100";
        case ':': return "000010000010000";
        case '+': return "000010111010000";
        default: return "000000000000000";
    }
}

// How the overlay shows block-map colour `b` over picture colour `c`, inside a region or on
// its edge. Solid rock is shaded, the rarer colours are shown at full strength.
std::uint32_t Tinted(std::uint32_t b, std::uint32_t c, bool edge) {
    // An edge pixel takes no picture colour: rock gets a white outline, any other colour its own
    // shade taken two thirds of the way to black, so it stands out from its inside.
    if (edge) return b == kSolid ? Rgb(255, 255, 255) : Mix(b, 0, 2, 3);
    // Inside rock the picture still shows, mixed halfway with a dark blue-grey; the other colours
    // replace it.
    return b == kSolid ? Mix(c, Rgb(40, 40, 60), 1, 2) : b;
}

}  // namespace

// A character without a glyph draws nothing but still takes its place, so the text after it keeps
// its position.
int DrawText(Image& img, int x, int y, const std::string& text, std::uint32_t colour, int scale) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char* g = Glyph(text[k]);
        // A character takes 4 columns, 3 for the glyph and 1 blank, each `scale` pixels wide.
        const int ox = x + static_cast<int>(k) * 4 * scale;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (g[j * 3 + i] == '1')
                    classlib::Fill(img, {ox + i * scale, y + j * scale, scale, scale}, colour);
    }
    // The blank column after the last character is counted too: three characters at scale 2 return
    // 24, though their ink can reach only 22 pixels.
    return static_cast<int>(text.size()) * 4 * scale;
}

// The legend is laid out before anything is drawn, because its number of rows sets the height of
// the image. The block map, and the railing when there is one, are read at the picture's own
// coordinates, so they must cover its full size.
Image Overlay(const LevelOut& lv) {
    const int W = lv.pic.width, H = lv.pic.height;
    const int margin = 14;
    struct Entry {
        std::uint32_t colour;
        const char* text;
    };
    static const Entry legend[] = {
        {kAir, "air: open space"},
        {kGrey, "grey: ground only walking left"},
        {kLedge, "ledge: E or Q climbs here"},
        {kAlarm, "alarm: 3 touches and he fires"},
        {kSolid, "solid: wall and floor"},
    };
    // Lay the legend out in rows of at most the picture's width.
    const int scale = 2, rowH = 8 * scale, swatch = 5 * scale;
    // Holds one position for each legend entry, in the same order; the drawing loop at the end
    // uses one index for both.
    std::vector<std::pair<int, int>> at;  // top-left of each entry, relative to the legend
    int x = 0, rows = 1;
    for (const Entry& e : legend) {
        // Swatch, gap of 4, text at 8 pixels a character, then 16 before the next entry: "air:
        // open space" has 15 characters and takes 10 + 4 + 120 + 16 = 150.
        const int w = swatch + 4 + static_cast<int>(std::string(e.text).size()) * 4 * scale + 16;
        // On a picture 835 wide the first three entries take 150 + 270 + 230 = 650; the alarm's
        // 262 would pass the edge, so it starts a second row. Testing x > 0 keeps an entry wider
        // than the picture from leaving an empty row before it.
        if (x > 0 && x + w > W) {
            x = 0;
            ++rows;
        }
        at.push_back({x, (rows - 1) * rowH});
        x += w;
    }
    const int legendTop = H + margin + 6;
    Image out(W + margin, legendTop + rows * rowH + 2, Rgb(255, 255, 255));

    for (int y = 0; y < H; ++y)
        for (int x2 = 0; x2 < W; ++x2) {
            std::uint32_t c = lv.pic.At(x2, y);
            // The railing's bottom-left pixel gives its transparent colour. It is drawn before the
            // tint, so block colours lie over it.
            if (!lv.rail.pixels.empty() && lv.rail.At(x2, y) != lv.rail.At(0, H - 1)) c = lv.rail.At(x2, y);
            const std::uint32_t b = lv.block.At(x2, y);
            if (b != kAir) {
                bool edge = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x2 + dx, ny = y + dy;
                    // Neighbours outside the picture are skipped, so a region cut off by the
                    // border gets no outline there.
                    if (nx >= 0 && ny >= 0 && nx < W && ny < H && lv.block.At(nx, ny) != b) edge = true;
                }
                c = Tinted(b, c, edge);
            }
            out.Set(x2 + margin, y + margin, c);
        }
    // Ruler: a tick every 10 px, a longer one every 50, numbers every 100.
    const auto tick = [](int along) { return along % 50 == 0 ? 5 : 2; };
    // Ticks end at the picture's edge and grow outwards into the margin: a long one covers rows 9
    // to 13, clear of the numbers in rows 1 to 5.
    for (int x2 = 0; x2 < W; x2 += 10) classlib::Fill(out, {x2 + margin, margin - tick(x2), 1, tick(x2)}, 0);
    for (int y = 0; y < H; y += 10) classlib::Fill(out, {margin - tick(y), y + margin, tick(y), 1}, 0);
    // Three digits are 11 pixels wide, so starting 5 to the left centres them on their tick.
    for (int x2 = 100; x2 < W; x2 += 100) DrawText(out, x2 + margin - 5, 1, std::to_string(x2), 0, 1);
    for (int y = 100; y < H; y += 100) {
        const std::string t = std::to_string(y);
        for (std::size_t k = 0; k < t.size(); ++k)  // digits stacked, read top to bottom
            DrawText(out, 1, y + margin - 8 + static_cast<int>(k) * 6, t.substr(k, 1), 0, 1);
    }
    // Legend: a swatch as the overlay shows each colour (edge and inside), then its meaning.
    const std::uint32_t sample = Rgb(128, 128, 128);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const int lx = margin + at[i].first, ly = legendTop + at[i].second;
        const std::uint32_t b = legend[i].colour;
        // The full square is drawn first and the inner one over it, leaving an outline 1 pixel
        // wide. Air is never tinted in the picture, so its swatch is plain white in a dark frame.
        classlib::Fill(out, {lx, ly, swatch, swatch}, b == kAir ? Rgb(40, 40, 60) : Tinted(b, sample, true));
        classlib::Fill(out, {lx + 1, ly + 1, swatch - 2, swatch - 2},
                       b == kAir ? Rgb(255, 255, 255) : Tinted(b, sample, false));
        DrawText(out, lx + swatch + 4, ly, legend[i].text, 0, scale);
    }
    return out;
}

Image Sheet(const std::vector<std::pair<std::string, const Image*>>& sprites) {
    const int scale = 3, cell = 354, label = 14;
    const int cols = 10;
    // Rounds up, so a part-filled last row gets its space: 23 sprites give (23 + 9) / 10 = 3 rows.
    const int rows = (static_cast<int>(sprites.size()) + cols - 1) / cols;
    Image out(cols * cell, rows * cell, Rgb(96, 104, 112));
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        const Image& im = *sprites[k].second;
        // A sprite's bottom-left pixel gives its transparent colour; pixels equal to it are
        // skipped below.
        const std::uint32_t key = im.At(0, im.height - 1);
        const int ox = static_cast<int>(k % cols) * cell + 4, oy = static_cast<int>(k / cols) * cell + 4;
        DrawText(out, ox, oy, sprites[k].first, Rgb(255, 255, 255), 2);
        const int top = oy + label;
        // A lighter panel, 1 pixel larger on each side, shows the sprite's full extent,
        // transparent parts included. It must be drawn before the pixels.
        classlib::Fill(out, {ox - 1, top - 1, im.width * scale + 2, im.height * scale + 2}, Rgb(120, 128, 136));
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const std::uint32_t c = im.At(x, y);
                if (c == key) continue;
                classlib::Fill(out, {ox + x * scale, top + y * scale, scale, scale}, c);
            }
    }
    return out;
}

}  // namespace assets
