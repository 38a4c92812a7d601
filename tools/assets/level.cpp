// tools/assets/level.cpp: the level painter: block-map kinds and paint styles by rectangle, later
// lines over earlier ones, then shading, props, railing and details.
#include "level.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "paint_styles.h"

namespace assets {

namespace {

// Looks the kind up by exact name. The list of known names grows during the search, so when
// nothing matches it is complete: 'lava' gives "unknown block kind 'lava' (air, grey, ledge,
// alarm, solid)". Nothing is returned after Fail, so this relies on Fail not returning.
std::uint32_t KindColour(const Line& l, const std::string& kind) {
    std::string known;
    for (const BlockKind& k : kBlockKinds) {
        if (kind == k.name) return k.colour;
        known += (known.empty() ? "" : ", ") + std::string(k.name);
    }
    Fail(l.where, "unknown block kind '" + kind + "' (" + known + ")");
}

// Draws into columns x0 to x1 - 1 and rows top to bottom - 1. The rail takes the first four rows,
// and posts and balusters start right below it.
void DrawRailing(Image& img, const Sources& s, const Where& w, int x0, int x1, int top, int bottom) {
    const std::uint32_t hi = Colour(s, w, "rail_hi"), body = Colour(s, w, "rail"), dark = Colour(s, w, "outline");
    // Top rail: three rows, posts every 40 px and thin balusters every 10 px hanging from it.
    // Nothing joins them at the bottom, so the picture stays see-through between them.
    for (int x = x0; x < x1; ++x) {
        img.Set(x, top, dark);
        img.Set(x, top + 1, hi);
        img.Set(x, top + 2, body);
        img.Set(x, top + 3, dark);
    }
    for (int x = x0; x < x1; ++x) {
        const int rel = x - x0;
        // The second test closes the right end with a post of its own. A railing 100 px long has
        // posts at offsets 0-2, 40-42, 80-82 and 97-99, and balusters at 5, 15, 25 and so on.
        const bool post = rel % 40 < 3 || rel >= x1 - x0 - 3;
        const bool baluster = rel % 10 == 5;
        if (!post && !baluster) continue;
        for (int y = top + 4; y < bottom; ++y) {
            if (post)
                img.Set(x, y,
                        rel % 40 == 0 || rel == x1 - x0 - 3 ? hi : (rel % 40 == 2 || rel == x1 - x0 - 1 ? dark : body));
            else img.Set(x, y, body);
        }
    }
}

}  // namespace

// Works in passes. The lines are read first: block-map kinds are written at once, but styles are
// only noted per pixel and props only queued. Then each pixel is painted with its final style,
// shading is added from the finished block map, props, rails and details are drawn in source
// order, and the key pixel is set last. Shading and props therefore lie over the painted
// rectangles wherever their lines stand in the block.
LevelOut RenderLevel(const Sources& s, const Block& b) {
    LevelOut out;
    Painter paint(s, b.head.where);
    int W = 0, H = 0;
    std::uint32_t key = kNone;
    bool autoshade = false;
    int detW = 0, detH = 0;
    std::vector<std::string> styleAt;  // per pixel: the style painted last
    std::vector<Rect> rectAt;
    // The pointers refer to lines inside `b.body`, so the block must stay unchanged until the
    // props are drawn.
    std::vector<std::pair<const Line*, int>> props;  // 0 prop, 1 rail, 2 detail
    for (const Line& l : b.body) {
        if (l.tokens.empty()) continue;
        const std::string& k = l.tokens[0];
        auto need = [&]() {
            // W stays 0 until a 'picture' line has been read, and that line rejects sizes below 1,
            // so 0 can stand for "no picture yet".
            if (W == 0) Fail(l.where, "'picture FILE WIDTH HEIGHT' must come first");
        };
        if (k == "picture") {
            ExpectWords(l, 4, 4, "picture FILE WIDTH HEIGHT");
            out.picture = Tok(l, 1);
            W = ToInt(l, 2);
            H = ToInt(l, 3);
            if (W < 1 || H < 1) Fail(l.where, "a picture needs a width and a height of at least 1");
            out.pic = Image(W, H, 0);
            out.block = Image(W, H, kAir);
            styleAt.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), "");
            rectAt.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), Rect{});
        } else if (k == "blockmap") {
            ExpectWords(l, 2, 2, "blockmap FILE");
            out.blockMap = Tok(l, 1);
        } else if (k == "railing") {
            ExpectWords(l, 2, 2, "railing FILE");
            out.railing = Tok(l, 1);
        } else if (k == "details") {  // details FILE WIDTH HEIGHT: an overlay fixed to the window
            ExpectWords(l, 4, 4, "details FILE WIDTH HEIGHT");
            out.details = Tok(l, 1);
            detW = ToInt(l, 2);
            detH = ToInt(l, 3);
        } else if (k == "overlay") {
            ExpectWords(l, 1, 1, "overlay");
            out.overlay = true;
        } else if (k == "autoshade") {
            ExpectWords(l, 1, 1, "autoshade");
            autoshade = true;
        } else if (k == "key") {
            ExpectWords(l, 2, 2, "key COLOUR");
            key = Colour(s, l.where, Tok(l, 1));
        } else if (k == "rect" || k == "block" || k == "paint" || k == "fill") {
            need();
            // 'fill' keeps this full-picture rectangle; the other entries replace it with their
            // own corners.
            Rect r{0, 0, W, H};
            std::string kind, style;
            if (k == "fill") {
                ExpectWords(l, 3, 3, "fill KIND STYLE");
                kind = Tok(l, 1);
                style = Tok(l, 2);
            } else if (k == "paint") {
                ExpectWords(l, 6, 6, "paint STYLE X0 Y0 X1 Y1");
                style = Tok(l, 1);
                r = {ToInt(l, 2), ToInt(l, 3), ToInt(l, 4), ToInt(l, 5)};
            } else {
                if (k == "rect") ExpectWords(l, 7, 7, "rect KIND X0 Y0 X1 Y1 STYLE");
                else ExpectWords(l, 6, 6, "block KIND X0 Y0 X1 Y1");
                kind = Tok(l, 1);
                r = {ToInt(l, 2), ToInt(l, 3), ToInt(l, 4), ToInt(l, 5)};
                if (k == "rect") style = Tok(l, 6);
            }
            if (r.x0 >= r.x1 || r.y0 >= r.y1)
                Fail(l.where, "empty rectangle: X1 must be greater than X0 and Y1 greater than Y0");
            // Only a rectangle with no pixel inside is refused; one that is partly outside is
            // clipped by the loops below. X from -10 to 5 paints columns 0 to 4.
            if (r.x1 <= 0 || r.y1 <= 0 || r.x0 >= W || r.y0 >= H)
                Fail(l.where, "the rectangle (" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ")-(" +
                                  std::to_string(r.x1) + ", " + std::to_string(r.y1) + ") lies wholly outside the " +
                                  std::to_string(W) + " x " + std::to_string(H) + " picture");
            // An empty kind or style means "leave that layer alone": 'paint' changes only the
            // look, 'block' only the block map. The 0 is never written.
            const std::uint32_t kc = kind.empty() ? 0 : KindColour(l, kind);
            // Checked here, while the line is at hand; painting happens after the loop, where only
            // the style's name is left.
            if (!style.empty()) paint.Require(style, l.where);
            for (int y = std::max(0, r.y0); y < std::min(H, r.y1); ++y)
                for (int x = std::max(0, r.x0); x < std::min(W, r.x1); ++x) {
                    const std::size_t i =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
                    if (!kind.empty()) out.block.Set(x, y, kc);
                    if (!style.empty()) {
                        styleAt[i] = style;
                        // Stored unclipped, so the style is given the corners as written even
                        // where the rectangle hangs over the edge.
                        rectAt[i] = r;
                    }
                }
        } else if (k == "prop" || k == "detail") {
            need();
            ExpectWords(l, 4, 5, k + " PART X Y [flip]");
            props.push_back({&l, k == "prop" ? 0 : 2});
        } else if (k == "rail") {
            need();
            ExpectWords(l, 5, 5, "rail X0 X1 TOP FLOOR");
            props.push_back({&l, 1});
        } else
            Fail(l.where, "unknown level entry '" + k +
                              "' (picture, blockmap, railing, details, overlay, autoshade, key, fill, rect, block, "
                              "paint, prop, rail, detail)");
    }
    if (W == 0 || out.blockMap.empty()) Fail(b.head.where, "a level needs 'picture' and 'blockmap'");
    if (key == kNone) Fail(b.head.where, "a level needs 'key COLOUR' for its bottom-left pixel");
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
            // The block map starts as air, but the look has no default: a pixel covered only by
            // 'block' lines still fails here.
            if (styleAt[i].empty())
                Fail(b.head.where, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is never painted");
            out.pic.Set(x, y, paint.At(styleAt[i], x, y, rectAt[i]));
        }
    if (autoshade) {  // light the tops of floors, shade the space under ceilings
        const std::uint32_t hi = paint.C("floor_hi");
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::uint32_t here = out.block.At(x, y);
                const bool open = here == kAir || here == kAlarm;
                // Lights ledge and solid pixels directly under air. Row 0 has nothing above it,
                // alarm above does not count, and pixels styled "crate" keep their own top.
                if (!open && here != kGrey && y > 0 && out.block.At(x, y - 1) == kAir &&
                    styleAt[static_cast<std::size_t>(y) * W + x] != "crate")
                    out.pic.Set(x, y, hi);
                if (open) {
                    // Searches upwards for the nearest solid pixel. The weight given to Mix falls
                    // with distance: 4 of 7 right under the ceiling, then 3, 2 and 1 of 7 on the
                    // fourth row.
                    for (int d = 1; d <= 4; ++d) {
                        if (y - d < 0) break;
                        const std::uint32_t above = out.block.At(x, y - d);
                        if (above == kSolid) {
                            out.pic.Set(x, y, Mix(out.pic.At(x, y), paint.C("outline"), 5 - d, 7));
                            break;
                        }
                        // Grey or a ledge in between ends the search, so a ceiling casts no shade
                        // through it.
                        if (above != kAir && above != kAlarm) break;
                    }
                }
            }
    }
    // The overlays are filled with the palette's "key" colour, which is looked up separately from
    // this level's own `key`.
    if (!out.railing.empty()) out.rail = Image(W, H, paint.C("key"));
    if (!out.details.empty()) out.det = Image(detW, detH, paint.C("key"));
    for (const auto& [l, kind] : props) {
        if (kind == 1) {
            if (out.railing.empty()) Fail(l->where, "'rail' needs a 'railing FILE' line first");
            DrawRailing(out.rail, s, l->where, ToInt(*l, 1), ToInt(*l, 2), ToInt(*l, 3), ToInt(*l, 4));
            continue;
        }
        Image& target = kind == 0 ? out.pic : out.det;
        // Without a 'details' line `target` is an empty picture, so this has to come before the
        // stamping.
        if (kind == 2 && out.details.empty()) Fail(l->where, "'detail' needs a 'details FILE' line first");
        StampEntry(target, s, *l);
    }
    // The transparent colour: the bottom-left pixel, in a colour used nowhere else.
    for (std::uint32_t c : out.pic.pixels)
        if (c == key) Fail(b.head.where, "the key colour is used inside the picture");
    // Must follow the scan above: set earlier, this pixel would itself match the key and every
    // level would fail. Rows run top first, so H - 1 is the bottom one.
    out.pic.Set(0, H - 1, key);
    return out;
}

}  // namespace assets
