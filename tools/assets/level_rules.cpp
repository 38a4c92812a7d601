// tools/assets/level_rules.cpp: finds thin walls, narrow holes and thin floors in a block map and
// reports each as one rectangle of pixels.
#include "level_rules.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "legend.h"

namespace assets {

namespace {

struct Box {  // pixels [x0, x1) x [y0, y1)
    int x0, y0, x1, y1;
};

class Map {
public:
    explicit Map(const classlib::Bitmap& b) : w(b.Width()), h(b.Height()), px_(b.Pixels()) {}
    std::uint32_t At(int x, int y) const {
        return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    // Air and grey: a standing hero falls through both.
    bool Open(int x, int y) const { return At(x, y) == kAir || At(x, y) == kGrey; }
    bool Solid(int x, int y) const { return At(x, y) == kSolid; }
    // The feet probe can rest or take a step here: the top row of ground, or grey (a hero
    // walking right over grey sinks through it and still steps).
    bool Walkable(int x, int y) const {
        if (At(x, y) == kGrey) return true;
        return !Open(x, y) && y > 0 && Open(x, y - 1);
    }
    const int w, h;

private:
    const std::vector<std::uint32_t>& px_;
};

std::string Pixels(const Box& b) {
    return "pixels (" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ")-(" + std::to_string(b.x1 - 1) + ", " +
           std::to_string(b.y1 - 1) + ")";
}

// Joins boxes one row (or column) thick that continue each other with the same extent.
std::vector<Box> MergeRows(std::vector<Box> rows) {
    std::sort(rows.begin(), rows.end(),
              [](const Box& a, const Box& b) { return std::tie(a.x0, a.x1, a.y0) < std::tie(b.x0, b.x1, b.y0); });
    std::vector<Box> out;
    for (const Box& r : rows) {
        if (!out.empty() && out.back().x0 == r.x0 && out.back().x1 == r.x1 && out.back().y1 == r.y0) out.back().y1 = r.y1;
        else out.push_back(r);
    }
    return out;
}

std::vector<Box> MergeColumns(std::vector<Box> cols) {
    std::sort(cols.begin(), cols.end(),
              [](const Box& a, const Box& b) { return std::tie(a.y0, a.y1, a.x0) < std::tie(b.y0, b.y1, b.x0); });
    std::vector<Box> out;
    for (const Box& c : cols) {
        if (!out.empty() && out.back().y0 == c.y0 && out.back().y1 == c.y1 && out.back().x1 == c.x0) out.back().x1 = c.x1;
        else out.push_back(c);
    }
    return out;
}

// Is there ground the hero walks on, kWallProbeAboveFeet below row y, near the run [x0, x1)?
bool WallProbeReaches(const Map& m, int x0, int x1, int y) {
    const int feet = y + kWallProbeAboveFeet;
    if (feet >= m.h) return false;
    for (int x = std::max(0, x0 - kFeetReachLeft); x < std::min(m.w, x1 + kFeetReachRight); ++x)
        if (m.Walkable(x, feet)) return true;
    return false;
}

void ThinWalls(const Map& m, const std::string& name, std::vector<std::string>& out) {
    // Every run of black in a row between two pixels that are not black (outside the picture
    // nothing blocks), narrower than a step.
    std::vector<Box> thin;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w;) {
            if (!m.Solid(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < m.w && m.Solid(end, y)) ++end;
            if (end - x < kMinWall) thin.push_back({x, y, end, y + 1});
            x = end;
        }
    for (const Box& b : MergeRows(thin)) {
        int probed = -1;
        for (int y = b.y0; y < b.y1 && probed < 0; ++y)
            if (WallProbeReaches(m, b.x0, b.x1, y)) probed = y;
        if (probed < 0) continue;
        out.push_back(name + ": " + Pixels(b) + ": a wall " + std::to_string(b.x1 - b.x0) +
                      " px thick, read by the hero's wall probes on row " + std::to_string(probed) + " (walking on row " +
                      std::to_string(probed + kWallProbeAboveFeet) + "); walls must be at least " +
                      std::to_string(kMinWall) + " px thick, or a " + std::to_string(kMinWall) +
                      " px step goes through them");
    }
}

void NarrowHoles(const Map& m, const std::string& name, std::vector<std::string>& out) {
    // A run of air or grey in a row whose two neighbours are both floor tops.
    for (int y = 1; y < m.h; ++y)
        for (int x = 1; x < m.w;) {
            if (!m.Open(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < m.w && m.Open(end, y)) ++end;
            const bool between = end < m.w && !m.Open(x - 1, y) && m.Open(x - 1, y - 1) && m.Open(end, y - 1);
            if (between && end - x < kMinHole) {
                Box b{x, y, end, y + 1};
                auto sameHole = [&](int row) {
                    if (m.Open(x - 1, row) || m.Open(end, row)) return false;
                    for (int i = x; i < end; ++i)
                        if (!m.Open(i, row)) return false;
                    return true;
                };
                while (b.y1 < m.h && sameHole(b.y1)) ++b.y1;
                out.push_back(name + ": " + Pixels(b) + ": a hole " + std::to_string(end - x) +
                              " px wide in the floor on row " + std::to_string(y) + "; holes must be at least " +
                              std::to_string(kMinHole) + " px wide, or a walking hero steps over them");
            }
            x = end;
        }
}

void ThinFloors(const Map& m, const std::string& name, std::vector<std::string>& out) {
    // A run of ground in a column with air or grey above and below it (the row below the
    // picture reads as ground).
    std::vector<Box> thin;
    for (int x = 0; x < m.w; ++x)
        for (int y = 1; y < m.h;) {
            if (m.Open(x, y) || !m.Open(x, y - 1)) {
                ++y;
                continue;
            }
            int end = y;
            while (end < m.h && !m.Open(x, end)) ++end;
            if (end < m.h && end - y < kMinFloor) thin.push_back({x, y, x + 1, end});
            y = end;
        }
    for (const Box& b : MergeColumns(thin))
        out.push_back(name + ": " + Pixels(b) + ": a floor " + std::to_string(b.y1 - b.y0) +
                      " px thick; floors must be at least " + std::to_string(kMinFloor) +
                      " px thick, or a hero sinking 2 px at a time goes through them");
}

}  // namespace

std::vector<std::string> CheckLevelRules(const std::string& name, const classlib::Bitmap& map) {
    std::vector<std::string> out;
    if (map.Width() == 0 || map.Height() == 0) return out;
    const Map m(map);
    ThinWalls(m, name, out);
    NarrowHoles(m, name, out);
    ThinFloors(m, name, out);
    return out;
}

}  // namespace assets
