// tools/assets/paint_styles.cpp: the paint styles, each a small pattern drawn from the pixel's
// position and a hash of it, so the same level always gives the same picture.
#include "paint_styles.h"

#include <algorithm>
#include <cstdlib>

namespace assets {

namespace {

// The arithmetic is unsigned, so overflow wraps and negative coordinates are well defined. The
// shifts fold high bits into the low ones, which matter because callers take small remainders.
// Different seeds keep the patterns independent, and changing a constant or a seed repaints every
// picture that uses it.
std::uint32_t Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int num, int den) {
    // The division drops the fraction: going 1/4 of the way from 200 to 100 gives (200 * 3 + 100)
    // / 4 = 175. `den` must not be zero.
    auto m = [&](int x, int y) { return (x * (den - num) + y * num) / den; };
    return Rgb(m(Red(a), Red(b)), m(Green(a), Green(b)), m(Blue(a), Blue(b)));
}

// Require checks against this list while At compares the names itself, so a new style has to be
// added in both places.
const std::vector<std::string>& Painter::Names() {
    static const std::vector<std::string> names = {
        "rock",  "room",   "shaft", "crate", "lid",    "pipe",  "grate", "catwalk", "floor", "hazard",
        "laser", "sensor", "sky",   "city",  "street", "stone", "water", "brick",   "gate"};
    return names;
}

void Painter::Require(const std::string& style, const Where& w) const {
    if (style.rfind("colour:", 0) == 0) {
        // The lookup is made only for its failure on an unknown colour; the result is dropped.
        // Seven is the length of "colour:".
        Colour(s_, w, style.substr(7));
        return;
    }
    const std::vector<std::string>& names = Names();
    if (std::find(names.begin(), names.end(), style) != names.end()) return;
    std::string list;
    for (const std::string& n : names) list += n + ", ";
    Fail(w, "unknown paint style '" + style + "' (" + list + "colour:NAME)");
}

// Patterns laid out by x and y continue without a break across neighbouring rectangles. Those laid
// out by rx and ry, such as frames and lit top rows, belong to the one rectangle.
std::uint32_t Painter::At(const std::string& style, int x, int y, const Rect& r) const {
    const int rx = x - r.x0, ry = y - r.y0, rw = r.x1 - r.x0, rh = r.y1 - r.y0;
    const std::uint32_t n = Hash(x, y, 7);
    if (style == "rock") {  // concrete blocks, 32 x 16, every other row shifted
        // Odd rows shift by half a block. Pixel (20, 18) is in row 1 with off 16, so x + off is
        // 36: block 1, column 4, on its face. Mortar is tested before the highlight, so it wins
        // where both lines cross.
        const int row = y / 16, off = (row % 2) * 16;
        const int bx = (x + off) / 32;
        if (y % 16 == 15 || (x + off) % 32 == 31) return C("rock_mortar");
        if (y % 16 == 0 || (x + off) % 32 == 0) return C("rock_hi");
        // The shade is hashed from the block's column and row, so a whole block has one tone,
        // while `n` differs per pixel and scatters dark specks.
        const std::uint32_t shade = Hash(bx, row, 3) % 3;
        if (n % 23 == 0) return C("rock_dark");
        return C(shade == 0 ? "rock" : (shade == 1 ? "rock2" : "rock3"));
    }
    if (style == "room" || style == "shaft") {  // wall panels behind the playing space
        const std::string base = style == "room" ? "room" : "shaft";
        const int px = x % 48;
        if (px == 0) return C(base + "_seam");
        if (px == 1) return C(base + "_hi");
        if (y % 96 == 40) return C(base + "_seam");
        if ((px == 4 || px == 43) && (y % 96 == 44 || y % 96 == 88)) return C("rivet");
        return n % 31 == 0 ? C(base + "_hi") : C(base);
    }
    if (style == "crate") {  // wooden crate: frame, planks, one diagonal brace
        if (rx < 4 || ry < 4 || rx >= rw - 4 || ry >= rh - 4)
            return (rx == 0 || ry == 0 || rx == rw - 1 || ry == rh - 1) ? C("outline") : C("crate_frame");
        // Zero lies on a line rising from the bottom left to the top right, and the value grows
        // with the crate's size, so the limits in `span` grow too. For a 40 x 40 crate `d` is 32 *
        // (39 - ry - rx) and `span` is 240: the brace reaches 7 px to each side and its lighter
        // core 2 px.
        const int d = ((rw - 8) * (rh - 1 - ry) - (rh - 8) * rx);
        const int span = (rw + rh) * 3;
        if (d > -span && d < span) return (d > -span / 3 && d < span / 3) ? C("crate_frame") : C("crate_brace");
        if ((ry - 4) % 10 == 9) return C("crate_line");
        return n % 17 == 0 ? C("crate_line") : C("crate");
    }
    if (style == "lid") return ry == 0 ? C("outline") : (ry < 3 ? C("crate_frame") : C("crate_line"));
    if (style == "pipe") {  // a horizontal pipe with flanges
        // The height is split into six bands whatever its size: with 12 rows, row 5 gives 30 / 12
        // = 2, "pipe". The test for rh also avoids a division by zero.
        const int band = rh <= 1 ? 0 : ry * 6 / rh;
        if (x % 40 < 3) return band == 0 ? C("pipe_hi") : C("pipe_dark");
        static const char* const rows[] = {"outline", "pipe_hi", "pipe", "pipe", "pipe_dark", "outline"};
        return C(rows[std::clamp(band, 0, 5)]);
    }
    if (style == "grate") {  // a see-through metal grating over the room behind it
        if (ry == 0) return C("metal_hi");
        if (ry == rh - 1) return C("metal_dark");
        return ((x + ry) % 3 == 0) ? C("metal") : C("grate_gap");
    }
    if (style == "catwalk") {  // a metal floor plate
        if (ry == 0) return C("metal_hi");
        if (ry == rh - 1) return C("outline");
        if (x % 24 == 0) return C("metal_dark");
        if (x % 24 == 3 && ry == rh / 2) return C("rivet");
        return C("metal");
    }
    if (style == "floor") {  // solid floor surface: a lit top over the concrete
        if (ry == 0) return C("floor_hi");
        if (ry == 1) return C("floor");
        // Level coordinates are passed on unchanged, so the blocks here line up with rock painted
        // next to the floor.
        return At("rock", x, y, r);
    }
    if (style == "hazard") return ((x + y) / 3) % 2 ? C("hazard_y") : C("hazard_k");
    if (style == "laser") {     // a vertical laser curtain; beam centred in the rectangle
        // Doubling avoids half pixels: a width of 10 has its centre between columns 4 and 5, both
        // at distance 1 and both core, while a width of 9 has column 4 alone as core.
        const int c2 = rw - 1;  // twice the centre column
        const int d = std::abs(2 * rx - c2);
        // Dividing y by 3 makes the core dim in steps of three rows, about one step in five.
        const bool flicker = Hash(0, y / 3, x / 16) % 5 == 0;
        if (d <= 1) return flicker ? C("laser") : C("laser_core");
        if (d <= 3) return C("laser");
        if (d <= 6) return (y + rx) % 2 ? C("laser_glow") : C("room");
        return C("room");
    }
    if (style == "sensor") {  // a floor sensor strip
        if (ry == 0) return (x % 6 < 3) ? C("laser_core") : C("laser");
        return ry == 1 ? C("laser") : C("metal_dark");
    }
    // pedrow's street
    if (style == "sky") {
        static const char* const bands[] = {"sky1", "sky2", "sky3", "sky4", "sky5", "sky6"};
        const int step = 40;
        // Bands are 40 rows high, and everything from row 200 down stays in the last one.
        int band = std::clamp(y / step, 0, 5);
        const int within = y % step;
        // In the last four rows of a band every other pixel takes the next band's colour, so rows
        // 36 to 39 alternate sky1 and sky2. The band < 5 test keeps the index inside the table.
        if (within >= step - 4 && band < 5 && (x + y) % 2 == 0) band += 1;  // dithered edge
        if (band <= 1 && Hash(x, y, 11) % 97 == 0) return C("star");
        return C(bands[band]);
    }
    if (style == "city") {  // skyline: buildings 30-70 px wide of random height
        int bx = 0, bw = 0, i = 0;
        // Nothing is stored between pixels: each walks the buildings again from level column 0,
        // and the hashed widths come out the same every time. The loop ends because each width is
        // at least 30.
        for (int start = 0;; ++i) {
            const int width = 30 + static_cast<int>(Hash(i, 0, 21) % 41);
            if (x < start + width) {
                bx = start;
                bw = width;
                break;
            }
            start += width;
        }
        // The roof's offset stays below rh - 30, so in a rectangle 130 high it is 0 to 99 and at
        // least 31 rows of building remain. The max with 1 prevents a remainder by zero in low
        // rectangles.
        const int top = r.y0 + static_cast<int>(Hash(i, 1, 21) % static_cast<std::uint32_t>(std::max(1, rh - 30)));
        if (y < top) return At("sky", x, y, r);
        const int wx = x - bx, wy = y - top;
        if (wx == 0 || wx == bw - 1 || wy == 0) return C("bldg_edge");
        // Windows are 3 x 4 px in cells of 7 x 10. The hash takes the cell and not the pixel, so a
        // window is lit or dark as a whole, about one in three lit.
        if (wx % 7 >= 2 && wx % 7 <= 4 && wy % 10 >= 3 && wy % 10 <= 6 && wx < bw - 2)
            return Hash(bx + wx / 7, top + wy / 10, 5) % 3 == 0 ? C("window") : C("window_dark");
        return C(i % 2 ? "bldg" : "bldg2");
    }
    if (style == "street") {
        if (ry < 2) return C("curb_hi");
        if (ry < 6) return C("curb");
        if (ry % 8 == 0 || (x + (ry / 8) * 12) % 24 == 0) return C("pave_line");
        return n % 13 == 0 ? C("pave_line") : C("pave");
    }
    if (style == "stone") {
        const int row = y / 20, off = (row % 2) * 20;
        if (y % 20 == 19 || (x + off) % 40 == 39) return C("stone_mortar");
        if (y % 20 == 0) return C("stone_hi");
        return Hash((x + off) / 40, row, 9) % 2 ? C("stone") : C("stone2");
    }
    if (style == "water") {
        // Every four rows the pattern moves by 7 of its 16 columns, which scatters the glints: in
        // rows 0 to 3 they start at column 0, in rows 4 to 7 at column 9.
        const int phase = (x + (y / 4) * 7) % 16;
        if (ry == 0) return C("water_hi");
        return phase < 2 ? C("water_hi") : (y % 8 < 4 ? C("water") : C("water2"));
    }
    if (style == "brick") {
        const int row = y / 8, off = (row % 2) * 8;
        if (y % 8 == 7 || (x + off) % 16 == 15) return C("brick_mortar");
        return Hash((x + off) / 16, row, 13) % 4 == 0 ? C("brick2") : C("brick");
    }
    if (style == "gate") {
        if (rx < 3 || rx >= rw - 3 || ry < 3) return C("outline");
        if ((ry - 3) % 30 < 4) return C("iron");
        if ((ry - 3) % 30 == 6 && rx % 12 == 6) return C("rivet");
        return rx % 14 == 0 ? C("gate_line") : C("gate");
    }
    if (style.rfind("colour:", 0) == 0) return C(style.substr(7));
    // Fail does not return, so no colour is needed after it. The error names the place given to
    // the constructor.
    Fail(w_, "unknown paint style '" + style + "'");
}

}  // namespace assets
