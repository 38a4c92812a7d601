// tools/assets/generator.cpp: reads the text sources (palette, parts, sprite figures, levels)
// and renders every picture of both manifests. Everything is integer or plain double
// arithmetic without transcendental functions, so the same sources give the same bytes.
#include "generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "border_fill.h"
#include "manifest.h"

namespace assets {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;  // a transparent pixel inside a part

// Block-map legend (0x00BBGGRR).
constexpr std::uint32_t kAir = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xC8C8C8;
constexpr std::uint32_t kLedge = 0xC8C828;
constexpr std::uint32_t kAlarm = 0x9696FF;
constexpr std::uint32_t kSolid = 0x000000;

struct Where {
    std::string file;
    int line = 0;
};

[[noreturn]] void Fail(const Where& w, const std::string& message) {
    throw std::runtime_error(w.file + ":" + std::to_string(w.line) + ": " + message);
}

struct Line {
    Where where;
    std::vector<std::string> tokens;
    std::string raw;  // for grid rows: the text as written (comments not stripped)
};

std::vector<Line> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<Line> lines;
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Line l;
        l.where = {path.filename().string(), n};
        l.raw = text;
        std::string code = text.substr(0, text.find('#'));
        std::istringstream ss(code);
        std::string t;
        while (ss >> t) l.tokens.push_back(t);
        lines.push_back(std::move(l));
    }
    return lines;
}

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

const std::string& Tok(const Line& l, std::size_t i) {
    if (i >= l.tokens.size()) Fail(l.where, "too few words in '" + l.raw + "'");
    return l.tokens[i];
}

// ---------------------------------------------------------------- definitions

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

std::uint32_t Colour(const Sources& s, const Where& w, const std::string& name) {
    auto it = s.palette.find(name);
    if (it == s.palette.end()) Fail(w, "unknown colour '" + name + "' (not in palette.txt)");
    return it->second;
}

void ReadPalette(const fs::path& path, Sources& s) {
    for (const Line& l : ReadLines(path)) {
        if (l.tokens.empty()) continue;
        if (l.tokens.size() != 4) Fail(l.where, "expected: NAME RED GREEN BLUE");
        const int r = ToInt(l, 1), g = ToInt(l, 2), b = ToInt(l, 3);
        for (int v : {r, g, b})
            if (v < 0 || v > 255) Fail(l.where, "colour values run from 0 to 255");
        if (s.palette.count(l.tokens[0])) Fail(l.where, "colour '" + l.tokens[0] + "' defined twice");
        s.palette[l.tokens[0]] = Rgb(r, g, b);
    }
}

// Character maps for grids: "chars X=name Y=name ..."; '.' is always transparent.
using CharMap = std::map<char, std::uint32_t>;

std::vector<std::string> GridRows(const Block& b, std::size_t count, int width) {
    std::vector<std::string> rows;
    for (const Line& l : b.body) {
        if (l.tokens.empty()) continue;
        if (l.tokens[0] == "chars") continue;
        std::string row = l.tokens[0];
        if (static_cast<int>(row.size()) != width)
            Fail(l.where, "grid row has " + std::to_string(row.size()) + " characters, expected " +
                              std::to_string(width));
        rows.push_back(row);
    }
    if (rows.size() != count)
        Fail(b.head.where, "grid has " + std::to_string(rows.size()) + " rows, expected " +
                               std::to_string(count));
    return rows;
}

CharMap ReadChars(const Sources& s, const Block& b, const CharMap& inherited) {
    CharMap m = inherited;
    m['.'] = kNone;
    for (const Line& l : b.body) {
        if (l.tokens.empty() || l.tokens[0] != "chars") continue;
        for (std::size_t i = 1; i < l.tokens.size(); ++i) {
            const std::string& t = l.tokens[i];
            if (t.size() < 3 || t[1] != '=') Fail(l.where, "expected X=colour, got '" + t + "'");
            m[t[0]] = Colour(s, l.where, t.substr(2));
        }
    }
    return m;
}

std::vector<std::uint32_t> GridPixels(const Block& b, const CharMap& m, int w, int h) {
    std::vector<std::string> rows = GridRows(b, static_cast<std::size_t>(h), w);
    std::vector<std::uint32_t> px;
    int r = 0;
    for (const Line& l : b.body) {
        if (l.tokens.empty() || l.tokens[0] == "chars") continue;
        for (char c : rows[static_cast<std::size_t>(r)]) {
            auto it = m.find(c);
            if (it == m.end()) Fail(l.where, std::string("character '") + c + "' has no colour (chars)");
            px.push_back(it->second);
        }
        ++r;
    }
    return px;
}

void ReadSourceFile(const fs::path& path, Sources& s, CharMap& fileChars) {
    std::vector<Line> lines = ReadLines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.tokens.empty()) continue;
        const std::string& kw = l.tokens[0];
        if (kw == "chars") {  // file-wide character map
            Block b;
            b.head = l;
            b.body.push_back(l);
            fileChars = ReadChars(s, b, fileChars);
            continue;
        }
        if (kw == "mirror") {
            Block b;
            b.head = l;
            s.sprites.push_back(b);
            continue;
        }
        if (kw != "part" && kw != "style" && kw != "figure" && kw != "grid" && kw != "level")
            Fail(l.where, "unknown keyword '" + kw + "'");
        Block b;
        b.head = l;
        std::size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            if (!lines[j].tokens.empty() && lines[j].tokens[0] == "end") break;
            b.body.push_back(lines[j]);
        }
        if (j == lines.size()) Fail(l.where, "'" + kw + "' block has no 'end'");
        i = j;
        if (kw == "part") {
            Part p;
            p.name = Tok(l, 1);
            p.w = ToInt(l, 2);
            p.h = ToInt(l, 3);
            p.ax = l.tokens.size() > 4 ? ToInt(l, 4) : 0;
            p.ay = l.tokens.size() > 5 ? ToInt(l, 5) : 0;
            p.px = GridPixels(b, ReadChars(s, b, fileChars), p.w, p.h);
            if (s.parts.count(p.name)) Fail(l.where, "part '" + p.name + "' defined twice");
            s.parts[p.name] = std::move(p);
        } else if (kw == "style") {
            s.styles[Tok(l, 1)] = b;
        } else if (kw == "level") {
            s.levels.push_back(b);
        } else {
            if (kw == "grid") {  // resolve the characters now, with the map in force here
                Part p;
                p.name = Tok(l, 1);
                p.w = ToInt(l, 2);
                p.h = ToInt(l, 3);
                p.px = GridPixels(b, ReadChars(s, b, fileChars), p.w, p.h);
                s.parts["grid:" + p.name] = std::move(p);
            }
            s.sprites.push_back(b);
        }
    }
}

// ---------------------------------------------------------------- drawing helpers

std::uint32_t Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

struct P {
    double x = 0, y = 0;
};

// Distance from pixel centre (px, py) to the segment a-b, and the position along it.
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

void Stamp(Image& img, const Part& p, int x, int y, bool flip = false) {
    for (int j = 0; j < p.h; ++j)
        for (int i = 0; i < p.w; ++i) {
            const std::uint32_t c = p.At(flip ? p.w - 1 - i : i, j);
            if (c != kNone) img.Set(x - (flip ? p.w - 1 - p.ax : p.ax) + i, y - p.ay + j, c);
        }
}

const Part& GetPart(const Sources& s, const Where& w, const std::string& name) {
    auto it = s.parts.find(name);
    if (it == s.parts.end()) Fail(w, "unknown part '" + name + "'");
    return it->second;
}

// ---------------------------------------------------------------- figures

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
        auto pair = [&](std::uint32_t* dst, std::size_t i) {
            dst[0] = col(i);
            dst[1] = l.tokens.size() > i + 1 ? col(i + 1) : dst[0];
        };
        if (k == "outline") st.outline = col(1);
        else if (k == "torso") { st.torsoW = ToInt(l, 1); st.shirt = col(2); }
        else if (k == "pelvis") { st.pants = col(1); st.belt = col(2); }
        else if (k == "upperarm") { st.upperW = ToInt(l, 1); pair(st.upper, 2); }
        else if (k == "forearm") { st.foreW = ToInt(l, 1); pair(st.fore, 2); }
        else if (k == "hand") pair(st.hand, 1);
        else if (k == "thigh") { st.thighW = ToInt(l, 1); pair(st.thigh, 2); }
        else if (k == "shin") { st.shinW = ToInt(l, 1); pair(st.shin, 2); }
        else if (k == "boot") { st.bootH = ToInt(l, 1); pair(st.boot, 2); }
        else Fail(l.where, "unknown style entry '" + k + "'");
    }
    return st;
}

struct Figure {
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
};

P Pt(const Line& l, std::size_t i) { return {static_cast<double>(ToInt(l, i)), static_cast<double>(ToInt(l, i + 1))}; }

void DrawBoot(Image& img, P ankle, const std::string& toe, std::uint32_t c, bool outline) {
    const int ax = static_cast<int>(ankle.x), ay = static_cast<int>(ankle.y);
    int x0 = ax - 1, x1 = ax + 4, y0 = ay - 2, y1 = ay;  // toes forward
    if (toe == "b") { x0 = ax - 4; x1 = ax + 1; }
    else if (toe == "u") { x0 = ax - 1; x1 = ax + 1; y0 = ay - 4; y1 = ay; }
    else if (toe == "d") { x0 = ax - 1; x1 = ax + 1; y0 = ay; y1 = ay + 3; }
    if (outline) { --x0; ++x1; --y0; ++y1; }
    img.Fill(x0, y0, x1 + 1, y1 + 1, c);
}

void DrawLimb(Image& img, P a, P b, P c, int w1, int w2, std::uint32_t c1, std::uint32_t c2,
              std::uint32_t outline, int lowerTail, std::uint32_t tailColour, const std::string& toe,
              bool isLeg, std::uint32_t handColour) {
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

void CloseEnclosedGaps(Image& img, std::uint32_t key, std::uint32_t fill);

Image RenderFigure(const Sources& s, const Block& b, std::uint32_t key) {
    const Line& h = b.head;
    const int w = ToInt(h, 2), ht = ToInt(h, 3);
    const FigureStyle st = ReadStyle(s, h.where, Tok(h, 4));
    Figure f;
    for (const Line& l : b.body) {
        if (l.tokens.empty()) continue;
        if (l.tokens[0] == "stamp" || l.tokens[0] == "under") f.stamps.push_back(&l);
        else f.entries[l.tokens[0]] = &l;
    }
    Image img(w, ht, key);
    for (const Line* l : f.stamps)
        if (l->tokens[0] == "under")
            Stamp(img, GetPart(s, l->where, Tok(*l, 1)), ToInt(*l, 2), ToInt(*l, 3), l->tokens.size() > 4 && l->tokens[4] == "flip");

    const Line& neckL = *f.Get(h.where, "neck");
    const Line& hipL = *f.Get(h.where, "hip");
    const P neck = Pt(neckL, 1), hip = Pt(hipL, 1);
    const Line* shL = f.Get(h.where, "shoulder", false);
    const P shoulder = shL ? Pt(*shL, 1) : P{neck.x + (hip.x - neck.x) * 0.15, neck.y + (hip.y - neck.y) * 0.15};

    auto limb = [&](const char* key2, bool leg, int side) {
        const Line* l = f.Get(h.where, key2, false);
        if (!l) return;
        const P mid = Pt(*l, 1), end = Pt(*l, 3);
        const std::string toe = l->tokens.size() > 5 ? l->tokens[5] : "f";
        if (leg)
            DrawLimb(img, hip, mid, end, st.thighW, st.shinW, st.thigh[side], st.shin[side], st.outline,
                     st.bootH, st.boot[side], toe, true, 0);
        else
            DrawLimb(img, shoulder, mid, end, st.upperW, st.foreW, st.upper[side], st.fore[side],
                     st.outline, 0, 0, toe, false, st.hand[side]);
    };
    auto holding = [&](const char* key2) {
        const Line* l = f.Get(h.where, key2, false);
        if (l) Stamp(img, GetPart(s, l->where, Tok(*l, 1)), ToInt(*l, 2), ToInt(*l, 3), l->tokens.size() > 4 && l->tokens[4] == "flip");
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
        if (l->tokens[0] == "stamp")
            Stamp(img, GetPart(s, l->where, Tok(*l, 1)), ToInt(*l, 2), ToInt(*l, 3), l->tokens.size() > 4 && l->tokens[4] == "flip");
    CloseEnclosedGaps(img, key, st.outline);
    return img;
}

// Gaps that the figure encloses completely (between an arm and the body, say) would show the
// window through the figure: they are drawn in the outline colour instead.
void CloseEnclosedGaps(Image& img, std::uint32_t key, std::uint32_t fill) {
    const std::vector<char> open =
        KeyReachesBorder(img.width, img.height, key, [&img](int x, int y) { return img.At(x, y); });
    for (std::size_t i = 0; i < img.px.size(); ++i)
        if (img.px[i] == key && !open[i]) img.px[i] = fill;
}

Image Mirror(const Image& src, int width, int dx, std::uint32_t key) {
    Image out(width, src.height, key);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.Set(src.width - 1 - x + dx, y, src.At(x, y));
    return out;
}

// ---------------------------------------------------------------- levels

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::uint32_t KindColour(const Line& l, const std::string& kind) {
    if (kind == "air") return kAir;
    if (kind == "grey") return kGrey;
    if (kind == "ledge") return kLedge;
    if (kind == "alarm") return kAlarm;
    if (kind == "solid") return kSolid;
    Fail(l.where, "unknown block kind '" + kind + "' (air, grey, ledge, alarm, solid)");
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int num, int den) {
    auto m = [&](int x, int y) { return (x * (den - num) + y * num) / den; };
    return Rgb(m(Red(a), Red(b)), m(Green(a), Green(b)), m(Blue(a), Blue(b)));
}

class Painter {
public:
    Painter(const Sources& s, const Where& w) : s_(s), w_(w) {}
    std::uint32_t C(const std::string& name) const { return Colour(s_, w_, name); }

    // The picture colour of style `style` at (x, y) inside rectangle r.
    std::uint32_t At(const std::string& style, int x, int y, const Rect& r) const {
        const int rx = x - r.x0, ry = y - r.y0, rw = r.x1 - r.x0, rh = r.y1 - r.y0;
        const std::uint32_t n = Hash(x, y, 7);
        if (style == "rock") {  // concrete blocks, 32 x 16, every other row shifted
            const int row = y / 16, off = (row % 2) * 16;
            const int bx = (x + off) / 32;
            if (y % 16 == 15 || (x + off) % 32 == 31) return C("rock_mortar");
            if (y % 16 == 0 || (x + off) % 32 == 0) return C("rock_hi");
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
            const int d = ((rw - 8) * (rh - 1 - ry) - (rh - 8) * rx);
            const int span = (rw + rh) * 3;
            if (d > -span && d < span) return (d > -span / 3 && d < span / 3) ? C("crate_frame") : C("crate_brace");
            if ((ry - 4) % 10 == 9) return C("crate_line");
            return n % 17 == 0 ? C("crate_line") : C("crate");
        }
        if (style == "lid") return ry == 0 ? C("outline") : (ry < 3 ? C("crate_frame") : C("crate_line"));
        if (style == "pipe") {  // a horizontal pipe with flanges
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
            return At("rock", x, y, r);
        }
        if (style == "hazard") return ((x + y) / 3) % 2 ? C("hazard_y") : C("hazard_k");
        if (style == "laser") {  // a vertical laser curtain; beam centred in the rectangle
            const int c2 = rw - 1;  // twice the centre column
            const int d = std::abs(2 * rx - c2);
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
            int band = std::clamp(y / step, 0, 5);
            const int within = y % step;
            if (within >= step - 4 && band < 5 && (x + y) % 2 == 0) band += 1;  // dithered edge
            if (band <= 1 && Hash(x, y, 11) % 97 == 0) return C("star");
            return C(bands[band]);
        }
        if (style == "city") {  // skyline: buildings 30-70 px wide of random height
            int bx = 0, bw = 0, i = 0;
            for (int start = 0;; ++i) {
                const int width = 30 + static_cast<int>(Hash(i, 0, 21) % 41);
                if (x < start + width) { bx = start; bw = width; break; }
                start += width;
            }
            const int top = r.y0 + static_cast<int>(Hash(i, 1, 21) % static_cast<std::uint32_t>(std::max(1, rh - 30)));
            if (y < top) return At("sky", x, y, r);
            const int wx = x - bx, wy = y - top;
            if (wx == 0 || wx == bw - 1 || wy == 0) return C("bldg_edge");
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
        Fail(w_, "unknown paint style '" + style + "'");
    }

private:
    const Sources& s_;
    Where w_;
};

struct LevelOut {
    std::string picture, blockMap, railing, details;
    Image pic, block, rail, det;
    bool overlay = false;
};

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
        const bool post = rel % 40 < 3 || rel >= x1 - x0 - 3;
        const bool baluster = rel % 10 == 5;
        if (!post && !baluster) continue;
        for (int y = top + 4; y < bottom; ++y) {
            if (post) img.Set(x, y, rel % 40 == 0 || rel == x1 - x0 - 3 ? hi : (rel % 40 == 2 || rel == x1 - x0 - 1 ? dark : body));
            else img.Set(x, y, body);
        }
    }
}

LevelOut RenderLevel(const Sources& s, const Block& b) {
    LevelOut out;
    Painter paint(s, b.head.where);
    int W = 0, H = 0;
    std::uint32_t key = kNone;
    bool autoshade = false;
    int detW = 0, detH = 0;
    std::vector<std::string> styleAt;  // per pixel: the style painted last
    std::vector<Rect> rectAt;
    std::vector<std::pair<const Line*, int>> props;  // 0 prop, 1 rail, 2 detail
    for (const Line& l : b.body) {
        if (l.tokens.empty()) continue;
        const std::string& k = l.tokens[0];
        auto need = [&]() {
            if (W == 0) Fail(l.where, "'picture NAME WIDTH HEIGHT' must come first");
        };
        if (k == "picture") {
            out.picture = Tok(l, 1);
            W = ToInt(l, 2);
            H = ToInt(l, 3);
            out.pic = Image(W, H, 0);
            out.block = Image(W, H, kAir);
            styleAt.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), "");
            rectAt.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), Rect{});
        } else if (k == "blockmap") out.blockMap = Tok(l, 1);
        else if (k == "railing") out.railing = Tok(l, 1);
        else if (k == "details") {  // details FILE WIDTH HEIGHT: an overlay fixed to the window
            out.details = Tok(l, 1);
            detW = ToInt(l, 2);
            detH = ToInt(l, 3);
        }
        else if (k == "overlay") out.overlay = true;
        else if (k == "autoshade") autoshade = true;
        else if (k == "key") key = Colour(s, l.where, Tok(l, 1));
        else if (k == "rect" || k == "block" || k == "paint" || k == "fill") {
            need();
            Rect r{0, 0, W, H};
            std::string kind, style;
            if (k == "fill") { kind = Tok(l, 1); style = Tok(l, 2); }
            else if (k == "paint") { style = Tok(l, 1); r = {ToInt(l, 2), ToInt(l, 3), ToInt(l, 4), ToInt(l, 5)}; }
            else {
                kind = Tok(l, 1);
                r = {ToInt(l, 2), ToInt(l, 3), ToInt(l, 4), ToInt(l, 5)};
                if (k == "rect") style = Tok(l, 6);
            }
            if (r.x0 >= r.x1 || r.y0 >= r.y1) Fail(l.where, "empty rectangle");
            const std::uint32_t kc = kind.empty() ? 0 : KindColour(l, kind);
            for (int y = std::max(0, r.y0); y < std::min(H, r.y1); ++y)
                for (int x = std::max(0, r.x0); x < std::min(W, r.x1); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
                    if (!kind.empty()) out.block.Set(x, y, kc);
                    if (!style.empty()) { styleAt[i] = style; rectAt[i] = r; }
                }
        } else if (k == "prop") { need(); props.push_back({&l, 0}); }
        else if (k == "rail") { need(); props.push_back({&l, 1}); }
        else if (k == "detail") { need(); props.push_back({&l, 2}); }
        else Fail(l.where, "unknown level entry '" + k + "'");
    }
    if (W == 0 || out.blockMap.empty()) Fail(b.head.where, "a level needs 'picture' and 'blockmap'");
    if (key == kNone) Fail(b.head.where, "a level needs 'key COLOUR' for its bottom-left pixel");
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
            if (styleAt[i].empty()) Fail(b.head.where, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is never painted");
            out.pic.Set(x, y, paint.At(styleAt[i], x, y, rectAt[i]));
        }
    if (autoshade) {  // light the tops of floors, shade the space under ceilings
        const std::uint32_t hi = paint.C("floor_hi");
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::uint32_t here = out.block.At(x, y);
                const bool open = here == kAir || here == kAlarm;
                if (!open && here != kGrey && y > 0 && out.block.At(x, y - 1) == kAir &&
                    styleAt[static_cast<std::size_t>(y) * W + x] != "crate")
                    out.pic.Set(x, y, hi);
                if (open) {
                    for (int d = 1; d <= 4; ++d) {
                        if (y - d < 0) break;
                        const std::uint32_t above = out.block.At(x, y - d);
                        if (above == kSolid) {
                            out.pic.Set(x, y, Mix(out.pic.At(x, y), paint.C("outline"), 5 - d, 7));
                            break;
                        }
                        if (above != kAir && above != kAlarm) break;
                    }
                }
            }
    }
    if (!out.railing.empty()) out.rail = Image(W, H, paint.C("key"));
    if (!out.details.empty()) out.det = Image(detW, detH, paint.C("key"));
    for (const auto& [l, kind] : props) {
        if (kind == 1) {
            if (out.railing.empty()) Fail(l->where, "'rail' needs a 'railing FILE' line first");
            DrawRailing(out.rail, s, l->where, ToInt(*l, 1), ToInt(*l, 2), ToInt(*l, 3), ToInt(*l, 4));
            continue;
        }
        Image& target = kind == 0 ? out.pic : out.det;
        if (kind == 2 && out.details.empty()) Fail(l->where, "'detail' needs a 'details FILE' line first");
        Stamp(target, GetPart(s, l->where, Tok(*l, 1)), ToInt(*l, 2), ToInt(*l, 3),
              l->tokens.size() > 4 && l->tokens[4] == "flip");
    }
    // The transparent colour: the bottom-left pixel, in a colour used nowhere else.
    for (std::uint32_t c : out.pic.px)
        if (c == key) Fail(b.head.where, "the key colour is used inside the picture");
    out.pic.Set(0, H - 1, key);
    return out;
}

// ---------------------------------------------------------------- overlay and sheet

Image Overlay(const LevelOut& lv, const Painter& paint) {
    // The level picture, with every non-air block-map colour laid over it at half strength
    // and its outline drawn solid, plus a ruler every 50 px.
    const int W = lv.pic.width, H = lv.pic.height;
    const int margin = 14;
    Image out(W + margin, H + margin, Rgb(255, 255, 255));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint32_t c = lv.pic.At(x, y);
            if (!lv.rail.px.empty() && lv.rail.At(x, y) != lv.rail.At(0, H - 1)) c = lv.rail.At(x, y);
            const std::uint32_t b = lv.block.At(x, y);
            if (b != kAir) {
                std::uint32_t tint = b == kSolid ? Rgb(40, 40, 60) : b;
                bool edge = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < W && ny < H && lv.block.At(nx, ny) != b) edge = true;
                }
                // Solid rock is shaded, the rarer colours are shown at full strength.
                if (edge) c = b == kSolid ? Rgb(255, 255, 255) : Mix(b, 0, 2, 3);
                else c = b == kSolid ? Mix(c, tint, 1, 2) : b;
            }
            out.Set(x + margin, y + margin, c);
        }
    // Ruler with tiny digits (3 x 5 font).
    static const char* const digits[10] = {"111101101101111", "010110010010111", "111001111100111",
                                           "111001111001111", "101101111001001", "111100111001111",
                                           "111100111101111", "111001001001001", "111101111101111",
                                           "111101111001111"};
    auto text = [&](int x, int y, int value, bool vertical) {
        const std::string t = std::to_string(value);
        for (std::size_t k = 0; k < t.size(); ++k)
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 3; ++i)
                    if (digits[t[k] - '0'][j * 3 + i] == '1') {
                        if (vertical) out.Set(x + i, y + static_cast<int>(k) * 6 + j, 0);
                        else out.Set(x + static_cast<int>(k) * 4 + i, y + j, 0);
                    }
    };
    for (int x = 0; x < W; x += 10) out.Fill(x + margin, margin - (x % 50 == 0 ? 5 : 2), x + margin + 1, margin, 0);
    for (int y = 0; y < H; y += 10) out.Fill(margin - (y % 50 == 0 ? 5 : 2), y + margin, margin, y + margin + 1, 0);
    for (int x = 100; x < W; x += 100) text(x + margin - 5, 1, x, false);
    for (int y = 100; y < H; y += 100) text(1, y + margin - 8, y, true);
    (void)paint;
    return out;
}

Image Sheet(const std::vector<GeneratedFile>& files) {
    // Every sprite (pictures no wider than 120 px) enlarged 3 times on a grey sheet.
    const int scale = 3, cell = 118 * scale / 3 * 3;
    std::vector<const GeneratedFile*> sprites;
    for (const GeneratedFile& f : files)
        if (f.image.width <= 120) sprites.push_back(&f);
    const int cols = 10;
    const int rows = (static_cast<int>(sprites.size()) + cols - 1) / cols;
    Image out(cols * cell, rows * cell, Rgb(96, 104, 112));
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        const Image& im = sprites[k]->image;
        const std::uint32_t key = im.At(0, im.height - 1);
        const int ox = static_cast<int>(k % cols) * cell + 4, oy = static_cast<int>(k / cols) * cell + 4;
        out.Fill(ox - 1, oy - 1, ox + im.width * scale + 1, oy + im.height * scale + 1, Rgb(120, 128, 136));
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const std::uint32_t c = im.At(x, y);
                if (c == key) continue;
                out.Fill(ox + x * scale, oy + y * scale, ox + (x + 1) * scale, oy + (y + 1) * scale, c);
            }
    }
    return out;
}

}  // namespace

Generated GenerateAll(const fs::path& srcDir) {
    Sources s;
    ReadPalette(srcDir / "palette.txt", s);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(srcDir))
        if (e.is_regular_file() && e.path().extension() == ".txt" && e.path().filename() != "palette.txt")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        CharMap chars;
        ReadSourceFile(p, s, chars);
    }
    const Where paletteWhere{"palette.txt", 0};
    const std::uint32_t spriteKey = Colour(s, paletteWhere, "key");

    std::map<std::string, Image> made;
    for (const Block& b : s.sprites) {
        const Line& h = b.head;
        const std::string& kw = h.tokens[0];
        const std::string name = Tok(h, 1);
        if (made.count(name)) Fail(h.where, "'" + name + "' is made twice");
        if (kw == "figure") {
            made[name] = RenderFigure(s, b, spriteKey);
        } else if (kw == "grid") {
            const Part& p = s.parts.at("grid:" + name);
            Image img(p.w, p.h, spriteKey);
            Stamp(img, p, 0, 0);
            made[name] = img;
        } else {  // mirror DST SRC [WIDTH [DX]]
            const std::string src = Tok(h, 2);
            auto it = made.find(src);
            if (it == made.end()) Fail(h.where, "mirror of '" + src + "', which is not made before it");
            const int width = h.tokens.size() > 3 ? ToInt(h, 3) : it->second.width;
            const int dx = h.tokens.size() > 4 ? ToInt(h, 4) : width - it->second.width;
            made[name] = Mirror(it->second, width, dx, spriteKey);
        }
        Image& img = made[name];
        if (img.At(0, img.height - 1) != spriteKey)
            Fail(h.where, "'" + name + "': the bottom-left pixel must be the transparent colour");
    }

    Generated g;
    Painter painter(s, paletteWhere);
    for (const Block& b : s.levels) {
        LevelOut lv = RenderLevel(s, b);
        made[lv.picture] = lv.pic;
        made[lv.blockMap] = lv.block;
        if (!lv.railing.empty()) made[lv.railing] = lv.rail;
        if (!lv.details.empty()) made[lv.details] = lv.det;
        if (lv.overlay) g.overlay = Overlay(lv, painter);
    }
    for (const std::string& name : AllManifestFiles()) {
        auto it = made.find(name);
        if (it == made.end()) throw std::runtime_error("no source makes '" + name + "'");
        g.files.push_back({name, it->second});
        made.erase(it);
    }
    if (!made.empty()) throw std::runtime_error("'" + made.begin()->first + "' is made but is in no manifest");
    g.sheet = Sheet(g.files);
    return g;
}

}  // namespace assets
