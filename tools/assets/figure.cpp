// tools/assets/figure.cpp: the figure renderer: thick outlined segments for the limbs and the
// torso, parts stamped for heads and held items, enclosed gaps closed in the outline colour.
// Only integer and plain double arithmetic without transcendental functions, so the same
// sources give the same bytes everywhere.
#include "figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "border_fill.h"

namespace assets {

namespace {

struct FigureStyle {
    std::uint32_t outline = 0;
    int torsoW = 9;
    std::uint32_t shirt = 0, pants = 0, belt = 0;
    int upperW = 3, foreW = 3, thighW = 5, shinW = 5, bootH = 5;
    std::uint32_t upper[2]{}, fore[2]{}, hand[2]{}, thigh[2]{}, shin[2]{}, boot[2]{};
};

FigureStyle ReadStyle(const Sources& s, const Where& w, const std::string& name) {
    auto it = s.styles.find(name);
    if (it == s.styles.end()) Fail(w, "unknown style '" + name + "'");
    FigureStyle st;
    for (const Line& l : it->second.body) {
        if (l.tokens.empty()) continue;
        const std::string& k = l.tokens[0];
        auto col = [&](std::size_t i) { return Colour(s, l.where, Tok(l, i)); };
        // WIDTH COLOUR [COLOUR_BACK]: the back limb takes the second colour when there is one.
        auto pair = [&](std::uint32_t* dst, std::size_t i) {
            ExpectWords(l, i + 1, i + 2, k + (i == 2 ? " WIDTH" : "") + " COLOUR [COLOUR_OF_THE_BACK_LIMB]");
            dst[0] = col(i);
            dst[1] = l.tokens.size() > i + 1 ? col(i + 1) : dst[0];
        };
        if (k == "outline") {
            ExpectWords(l, 2, 2, "outline COLOUR");
            st.outline = col(1);
        } else if (k == "torso") {
            ExpectWords(l, 3, 3, "torso WIDTH COLOUR");
            st.torsoW = ToInt(l, 1);
            st.shirt = col(2);
        } else if (k == "pelvis") {
            ExpectWords(l, 3, 3, "pelvis PANTS_COLOUR BELT_COLOUR");
            st.pants = col(1);
            st.belt = col(2);
        } else if (k == "upperarm") {
            st.upperW = ToInt(l, 1);
            pair(st.upper, 2);
        } else if (k == "forearm") {
            st.foreW = ToInt(l, 1);
            pair(st.fore, 2);
        } else if (k == "hand") pair(st.hand, 1);
        else if (k == "thigh") {
            st.thighW = ToInt(l, 1);
            pair(st.thigh, 2);
        } else if (k == "shin") {
            st.shinW = ToInt(l, 1);
            pair(st.shin, 2);
        } else if (k == "boot") {
            st.bootH = ToInt(l, 1);
            pair(st.boot, 2);
        } else
            Fail(l.where,
                 "unknown style entry '" + k + "' (outline, torso, pelvis, upperarm, forearm, hand, thigh, shin, boot)");
    }
    return st;
}

struct P {
    double x = 0, y = 0;
};

// Squared distance from pixel centre (px, py) to the segment a-b, and the position along it.
double SegDist2(double px, double py, P a, P b, double* along) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    if (along) *along = t * std::sqrt(len2);
    const double qx = a.x + t * dx - px, qy = a.y + t * dy - py;
    return qx * qx + qy * qy;
}

// A thick segment of odd width; colourAt(s) gives the colour by distance s from a (kNone: skip).
void Segment(Image& img, P a, P b, int width, const std::function<std::uint32_t(double)>& colourAt) {
    const double r2 = (width / 2.0) * (width / 2.0) - 0.3;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - width));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + width));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - width));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + width));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double s = 0;
            if (SegDist2(x, y, a, b, &s) <= r2) {
                const std::uint32_t c = colourAt(s);
                if (c != kNone) img.Set(x, y, c);
            }
        }
}

void Segment(Image& img, P a, P b, int width, std::uint32_t c) {
    Segment(img, a, b, width, [c](double) { return c; });
}

void DrawBoot(Image& img, P ankle, const std::string& toe, std::uint32_t c, bool outline) {
    const int ax = static_cast<int>(ankle.x), ay = static_cast<int>(ankle.y);
    int x0 = ax - 1, x1 = ax + 4, y0 = ay - 2, y1 = ay;  // toes forward
    if (toe == "b") {
        x0 = ax - 4;
        x1 = ax + 1;
    } else if (toe == "u") {
        x0 = ax - 1;
        x1 = ax + 1;
        y0 = ay - 4;
        y1 = ay;
    } else if (toe == "d") {
        x0 = ax - 1;
        x1 = ax + 1;
        y0 = ay;
        y1 = ay + 3;
    }
    if (outline) {
        --x0;
        ++x1;
        --y0;
        ++y1;
    }
    classlib::Fill(img, {x0, y0, x1 + 1 - x0, y1 + 1 - y0}, c);
}

void DrawLimb(Image& img, P a, P b, P c, int w1, int w2, std::uint32_t c1, std::uint32_t c2, std::uint32_t outline,
              int lowerTail, std::uint32_t tailColour, const std::string& toe, bool isLeg, std::uint32_t handColour) {
    // Outline of the whole chain first, then the fills, so joints show no seam.
    Segment(img, a, b, w1 + 2, outline);
    Segment(img, b, c, w2 + 2, outline);
    if (isLeg) DrawBoot(img, c, toe, outline, true);
    else Segment(img, c, c, 5, outline);
    Segment(img, a, b, w1, c1);
    const double len = std::sqrt((c.x - b.x) * (c.x - b.x) + (c.y - b.y) * (c.y - b.y));
    Segment(img, b, c, w2, [&](double s) { return (lowerTail > 0 && s > len - lowerTail) ? tailColour : c2; });
    if (isLeg) DrawBoot(img, c, toe, tailColour, false);
    else Segment(img, c, c, 3, handColour);
}

// Gaps that the figure encloses completely (between an arm and the body, say) would show the
// window through the figure: they are drawn in the outline colour instead.
void CloseEnclosedGaps(Image& img, std::uint32_t key, std::uint32_t fill) {
    const std::vector<char> open =
        KeyReachesBorder(img.width, img.height, key, [&img](int x, int y) { return img.At(x, y); });
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        if (img.pixels[i] == key && !open[i]) img.pixels[i] = fill;
}

// The entries of a figure block, each checked for its form and its joints' place in the sprite.
struct Figure {
    int width = 0, height = 0;
    std::map<std::string, const Line*> entries;
    std::vector<const Line*> stamps;  // "stamp" and "under" lines, in order

    const Line* Get(const Where& w, const std::string& key, bool required = true) const {
        auto it = entries.find(key);
        if (it == entries.end()) {
            if (required) Fail(w, "figure needs a '" + key + "' line");
            return nullptr;
        }
        return it->second;
    }

    // Joint (word i, word i + 1) of line l, which must lie inside the sprite.
    P Joint(const Line& l, std::size_t i) const {
        const int x = ToInt(l, i), y = ToInt(l, i + 1);
        if (x < 0 || y < 0 || x >= width || y >= height)
            Fail(l.where, "'" + l.tokens[0] + "' puts a joint at (" + std::to_string(x) + ", " + std::to_string(y) +
                              "), outside the " + std::to_string(width) + " x " + std::to_string(height) + " sprite");
        return {static_cast<double>(x), static_cast<double>(y)};
    }

    void Add(const Line& l) {
        const std::string& k = l.tokens[0];
        if (k == "stamp" || k == "under") {
            ExpectWords(l, 4, 5, k + " PART X Y [flip]");
            stamps.push_back(&l);
            return;
        }
        if (k == "head") ExpectWords(l, 4, 4, "head X Y PART");
        else if (k == "neck" || k == "hip" || k == "shoulder") ExpectWords(l, 3, 3, k + " X Y");
        else if (k == "armb" || k == "armf") ExpectWords(l, 5, 5, k + " ELBOW_X ELBOW_Y HAND_X HAND_Y");
        else if (k == "legb" || k == "legf") {
            ExpectWords(l, 5, 6, k + " KNEE_X KNEE_Y ANKLE_X ANKLE_Y [f|b|u|d]");
            if (l.tokens.size() == 6 && l.tokens[5] != "f" && l.tokens[5] != "b" && l.tokens[5] != "u" && l.tokens[5] != "d")
                Fail(l.where, "toes point f (forward), b (back), u (up) or d (down), not '" + l.tokens[5] + "'");
        } else if (k == "item" || k == "itemf" || k == "itemb") ExpectWords(l, 4, 5, k + " PART X Y [flip]");
        else
            Fail(l.where, "unknown figure entry '" + k +
                              "' (head, neck, hip, shoulder, armb, armf, legb, legf, item, itemf, itemb, stamp, under)");
        if (!entries.emplace(k, &l).second)
            Fail(l.where, "a second '" + k + "' line in this figure (the first is line " +
                              std::to_string(entries[k]->where.line) + ")");
        if (k == "head") Joint(l, 1);
        else if (k != "item" && k != "itemf" && k != "itemb") {
            for (std::size_t i = 1; i + 1 < std::min<std::size_t>(l.tokens.size(), 5); i += 2) Joint(l, i);
        }
    }
};

}  // namespace

Image RenderFigure(const Sources& s, const Block& b, std::uint32_t key) {
    const Line& h = b.head;
    Figure f;
    f.width = ToInt(h, 2);
    f.height = ToInt(h, 3);
    if (f.width < 1 || f.height < 1) Fail(h.where, "a figure needs a width and a height of at least 1");
    const FigureStyle st = ReadStyle(s, h.where, Tok(h, 4));
    for (const Line& l : b.body)
        if (!l.tokens.empty()) f.Add(l);

    Image img(f.width, f.height, key);
    for (const Line* l : f.stamps)
        if (l->tokens[0] == "under") StampEntry(img, s, *l);

    const P neck = f.Joint(*f.Get(h.where, "neck"), 1), hip = f.Joint(*f.Get(h.where, "hip"), 1);
    const Line* shL = f.Get(h.where, "shoulder", false);
    const P shoulder = shL ? f.Joint(*shL, 1) : P{neck.x + (hip.x - neck.x) * 0.15, neck.y + (hip.y - neck.y) * 0.15};

    auto limb = [&](const char* name, bool leg, int side) {
        const Line* l = f.Get(h.where, name, false);
        if (!l) return;
        const P mid = f.Joint(*l, 1), end = f.Joint(*l, 3);
        const std::string toe = l->tokens.size() > 5 ? l->tokens[5] : "f";
        if (leg)
            DrawLimb(img, hip, mid, end, st.thighW, st.shinW, st.thigh[side], st.shin[side], st.outline, st.bootH,
                     st.boot[side], toe, true, 0);
        else
            DrawLimb(img, shoulder, mid, end, st.upperW, st.foreW, st.upper[side], st.fore[side], st.outline, 0, 0, toe,
                     false, st.hand[side]);
    };
    auto holding = [&](const char* name) {
        if (const Line* l = f.Get(h.where, name, false)) StampEntry(img, s, *l);
    };

    holding("itemb");  // an item behind everything (e.g. a slung weapon)
    limb("armb", false, 1);
    limb("legb", true, 1);
    // Torso: pants at the hip, a belt, the shirt up to the neck.
    Segment(img, hip, neck, st.torsoW + 2, st.outline);
    Segment(img, hip, neck, st.torsoW, [&](double d) { return d < 3.0 ? st.pants : (d < 4.5 ? st.belt : st.shirt); });
    limb("legf", true, 0);
    if (const Line* l = f.Get(h.where, "head", false))
        Stamp(img, GetPart(s, l->where, Tok(*l, 3)), ToInt(*l, 1), ToInt(*l, 2));
    holding("item");  // in front of the body, behind the front arm
    limb("armf", false, 0);
    holding("itemf");  // in front of everything
    for (const Line* l : f.stamps)
        if (l->tokens[0] == "stamp") StampEntry(img, s, *l);
    CloseEnclosedGaps(img, key, st.outline);
    return img;
}

Image Mirror(const Image& src, int width, int dx, std::uint32_t key) {
    Image out(width, src.height, key);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.Set(src.width - 1 - x + dx, y, src.At(x, y));
    return out;
}

}  // namespace assets
