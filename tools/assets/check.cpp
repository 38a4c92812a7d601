// tools/assets/check.cpp: the asset checker: what it looks for in each file, and its messages.
#include "check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>

#include "border_fill.h"
#include "classlib/forms/forms.h"
#include "legend.h"
#include "level_rules.h"
#include "manifest.h"

namespace assets {

namespace {

// Colours are held as 0x00BBGGRR, so red is the low byte: 0x123456 prints as "RGB(86, 52, 18)".
std::string Rgb(std::uint32_t c) {
    std::ostringstream s;
    s << "RGB(" << (c & 255) << ", " << ((c >> 8) & 255) << ", " << ((c >> 16) & 255) << ")";
    return s.str();
}

std::string At(int x, int y) { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative, hence the cast. Letters are lowered byte by byte.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file under `dir` whose relative name equals `name` ignoring letter case, if any.
std::optional<std::string> CaseInsensitiveMatch(const std::filesystem::path& dir, const std::string& name) {
    // The error_code overloads keep a missing or unreadable folder from throwing: the walk just
    // ends and the caller gets no match.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The path relative to dir, with forward slashes on every platform, has the same form as a
        // manifest name with subfolders, so the two can be compared as text.
        const std::string rel = std::filesystem::relative(it->path(), dir, ec).generic_string();
        if (Lower(rel) == Lower(name)) return rel;
    }
    return std::nullopt;
}

// True when each part of `name` under `dir` is spelt on disk exactly so. A file system that
// ignores letter case (Windows's) opens "sidl.bmp" by the name "Sidl.bmp"; Linux's would not.
bool SpeltExactly(const std::filesystem::path& dir, const std::string& name) {
    // Goes down one folder for each part of the name and compares it with the listed entries.
    // Asking whether the path exists would not do, since a file system that ignores case says yes
    // to either spelling.
    std::filesystem::path at = dir;
    for (const std::filesystem::path& part : std::filesystem::path(name)) {
        std::error_code ec;
        bool found = false;
        for (auto it = std::filesystem::directory_iterator(at, ec);
             !ec && !found && it != std::filesystem::directory_iterator(); it.increment(ec))
            found = it->path().filename().native() == part.native();
        // A folder that can't be listed ends here too, since nothing was found in it.
        if (!found) return false;
        at /= part;
    }
    return true;
}

}  // namespace

// Goes through the map row by row from the top, so the pixels listed are the first bad ones in
// reading order. An empty result means every pixel has a legend colour, which CheckAssetDir also
// uses as a condition for the level rules.
std::vector<std::string> CheckBlockMapColours(const std::string& name, const classlib::Bitmap& map) {
    std::vector<std::string> out;
    std::string legend;
    for (const BlockKind& k : kBlockKinds)
        legend += (legend.empty() ? "" : ", ") + std::string(k.name) + " " + Rgb(k.colour);
    int bad = 0;
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            const std::uint32_t c = map.Pixel(x, y);
            if (IsLegendColour(c)) continue;
            // Every bad pixel is counted but only the first kReportLimit get a line: with 8 of
            // them, 5 are listed and the closing line says 3 more.
            if (++bad <= kReportLimit)
                out.push_back(name + ": " + At(x, y) + " is " + Rgb(c) + ", not a block-map legend colour (" + legend + ")");
        }
    if (bad > kReportLimit)
        out.push_back(name + ": " + std::to_string(bad - kReportLimit) + " more pixels are not legend colours");
    return out;
}

// Works in two passes: KeyReachesBorder marks the background, then a scan flood-fills each
// key-coloured region left unmarked. Regions that touch only at a corner count as separate, as
// both passes step left, right, up and down only.
std::vector<std::string> CheckTransparency(const std::string& name, const classlib::Bitmap& picture) {
    std::vector<std::string> out;
    const int w = picture.Width(), h = picture.Height();
    // Must come first: an empty picture has no bottom-left pixel to take the key from and no
    // border to start the fill at.
    if (w == 0 || h == 0) return {name + ": the picture is empty"};
    const std::uint32_t key = picture.TransparentColor();
    // Key-coloured pixels that reach the border show the background around the figure.
    std::vector<char> reached = KeyReachesBorder(w, h, key, [&picture](int x, int y) { return picture.Pixel(x, y); });
    auto idx = [w](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    };
    std::vector<std::pair<int, int>> stack;
    // Every key pixel left is inside the figure: report each enclosed region once.
    int regions = 0;
    bool anyVisible = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (picture.Pixel(x, y) != key) {
                anyVisible = true;
                continue;
            }
            // The array also serves as the visited marks of the fill below, so a pixel of the
            // background or of a region already reported is passed over.
            if (reached[idx(x, y)]) continue;
            // Flood this enclosed region so it is reported once, counting its pixels.
            int count = 0;
            stack.push_back({x, y});
            // Pixels are marked when pushed, not when popped. Otherwise one with two neighbours in
            // the region could be pushed twice and the count would be too high.
            reached[idx(x, y)] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++count;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && picture.Pixel(nx, ny) == key && !reached[idx(nx, ny)]) {
                        reached[idx(nx, ny)] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            // The position given is the region's first pixel in reading order: a hole of (4, 2),
            // (3, 3) and (4, 3) is reported once, at (4, 2), with 3 pixels.
            if (++regions <= kReportLimit)
                out.push_back(name + ": the transparent colour " + Rgb(key) +
                              " (the bottom-left pixel's) leaks into the figure at " + At(x, y) + ": " +
                              std::to_string(count) + (count == 1 ? " pixel" : " pixels") +
                              " enclosed by the picture would show the window through it");
        }
    if (regions > kReportLimit)
        out.push_back(name + ": " + std::to_string(regions - kReportLimit) +
                      " more enclosed regions of the transparent colour");
    // A picture wholly in the key colour has no enclosed region, as all of it reaches the border,
    // so it needs this test of its own.
    if (!anyVisible) out.push_back(name + ": every pixel is the transparent colour " + Rgb(key) + ": nothing shows");
    return out;
}

std::vector<std::string> CheckSameSize(const std::string& pictureName, const classlib::Bitmap& picture,
                                       const std::string& mapName, const classlib::Bitmap& map) {
    if (picture.Width() == map.Width() && picture.Height() == map.Height()) return {};
    return {mapName + ": " + std::to_string(map.Width()) + " x " + std::to_string(map.Height()) +
            " pixels, but its level picture " + pictureName + " is " + std::to_string(picture.Width()) + " x " +
            std::to_string(picture.Height()) + ": the block map must lie pixel for pixel under it"};
}

// Loads what it can first, then judges only the bitmaps in `loaded`, so a missing or broken file
// gives one line and no follow-on errors. Problems are collected rather than thrown, and the
// per-file ones come in name order because the map is sorted.
std::vector<std::string> CheckAssetDir(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::map<std::string, classlib::Bitmap> loaded;
    for (const std::string& name : AllManifestFiles()) {
        const std::filesystem::path path = dir / name;
        std::error_code ec;
        // The spelling is checked even when the file opens, so a wrong letter case is reported on
        // Windows as it would be on Linux.
        if (!std::filesystem::is_regular_file(path, ec) || !SpeltExactly(dir, name)) {
            std::string who;
            const auto& g = GameManifest();
            const auto& p = PedrowManifest();
            const bool inGame = std::find(g.begin(), g.end(), name) != g.end();
            const bool inPedrow = std::find(p.begin(), p.end(), name) != p.end();
            who = inGame && inPedrow ? "game and pedrow" : (inGame ? "game" : "pedrow");
            std::string line = name + ": missing (" + who + " opens " + path.generic_string() + ")";
            if (auto other = CaseInsensitiveMatch(dir, name))
                line += "; there is '" + *other + "', but letter case must match exactly";
            out.push_back(line);
            continue;
        }
        try {
            // The right side of an assignment is evaluated first, so a load that throws leaves no
            // entry. An empty bitmap left under the name would be judged by the later checks.
            loaded[name] = classlib::LoadBitmapFile(path.string());
        } catch (const classlib::Exception& e) {
            out.push_back(name + ": cannot be loaded as a bitmap: " + e.Message);
        }
    }
    for (const auto& [name, bitmap] : loaded) {
        std::vector<std::string> found =
            IsBlockMap(name) ? CheckBlockMapColours(name, bitmap) : CheckTransparency(name, bitmap);
        out.insert(out.end(), found.begin(), found.end());
    }
    for (const LevelPair& pair : LevelPairs()) {
        auto pic = loaded.find(pair.picture), map = loaded.find(pair.blockMap);
        // A pair with a half that didn't load is skipped, since that file already has its own
        // line.
        if (pic == loaded.end() || map == loaded.end()) continue;
        std::vector<std::string> found = CheckSameSize(pair.picture, pic->second, pair.blockMap, map->second);
        out.insert(out.end(), found.begin(), found.end());
    }
    // The game's level keeps the shapes its probes need (judged once its colours are right).
    const LevelPair& level = GameLevel();
    // The colour check runs again here as a condition only; its lines were already added in the
    // loop above.
    if (auto it = loaded.find(level.blockMap); it != loaded.end() && CheckBlockMapColours(it->first, it->second).empty()) {
        std::vector<std::string> found = CheckLevelRules(it->first, it->second);
        out.insert(out.end(), found.begin(), found.end());
    }
    // The game's level fills its window.
    const std::string size = std::to_string(kGameLevelWidth) + " x " + std::to_string(kGameLevelHeight);
    // The pair check compares the two files only with each other, so a picture and a map that
    // share the same wrong size pass it and are caught here.
    for (const std::string& name : {level.picture, level.blockMap}) {
        auto it = loaded.find(name);
        if (it != loaded.end() && (it->second.Width() != kGameLevelWidth || it->second.Height() != kGameLevelHeight))
            out.push_back(name + ": " + std::to_string(it->second.Width()) + " x " + std::to_string(it->second.Height()) +
                          " pixels; the game's level is " + size);
    }
    return out;
}

}  // namespace assets
