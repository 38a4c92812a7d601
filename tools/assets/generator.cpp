// tools/assets/generator.cpp: renders every picture of both manifests from the sources: figures,
// grids and mirrors in the order they are written, then the levels, then the pictures for people.
#include "generator.h"

#include <map>
#include <stdexcept>

#include "figure.h"
#include "level.h"
#include "manifest.h"
#include "overlay.h"
#include "sources.h"

namespace assets {

// Gathers finished pictures in one map keyed by file name: the sprite blocks fill it first, then
// the pictures of each level. The manifest list then drains the map into the result, which gives
// the files their order. A manifest name without a picture and a picture without a manifest entry
// both stop the run, so sources and manifests have to match. The sheet comes last, built from the
// images in the finished list.
Generated GenerateAll(const std::filesystem::path& srcDir) {
    const Sources s = ReadSources(srcDir);
    const std::uint32_t spriteKey = Colour(s, Where{"palette.txt", 0}, "key");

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
            // Without WIDTH the copy is as wide as its source; without DX the shift is the
            // difference of the two widths, so 0 for a copy of the same size.
            const int dx = h.tokens.size() > 4 ? ToInt(h, 4) : width - it->second.width;
            made[name] = Mirror(it->second, width, dx, spriteKey);
        }
        Image& img = made[name];
        // Sprites are only tested for this corner pixel, whereas RenderLevel sets it itself.
        if (img.At(0, img.height - 1) != spriteKey)
            Fail(h.where, "'" + name + "': the bottom-left pixel must be the transparent colour");
    }

    Generated g;
    for (const Block& b : s.levels) {
        LevelOut lv = RenderLevel(s, b);
        for (const std::string* file : {&lv.picture, &lv.blockMap, &lv.railing, &lv.details})
            if (!file->empty() && made.count(*file)) Fail(b.head.where, "'" + *file + "' is made twice");
        // Has to run before the moves below, which empty lv's images. If several levels ask for an
        // overlay, the last one wins.
        if (lv.overlay) g.overlay = Overlay(lv);
        made[lv.picture] = std::move(lv.pic);
        made[lv.blockMap] = std::move(lv.block);
        if (!lv.railing.empty()) made[lv.railing] = std::move(lv.rail);
        if (!lv.details.empty()) made[lv.details] = std::move(lv.det);
    }
    for (const std::string& name : AllManifestFiles()) {
        auto it = made.find(name);
        if (it == made.end()) throw std::runtime_error("no source makes '" + name + "'");
        g.files.push_back({name, it->second});
        // Erasing leaves behind just the pictures that no manifest names, for the test after the
        // loop.
        made.erase(it);
    }
    if (!made.empty()) throw std::runtime_error("'" + made.begin()->first + "' is made but is in no manifest");
    // These pointers lead into g.files, so the list must be complete by now: a later push_back
    // could move the images.
    std::vector<std::pair<std::string, const Image*>> sprites;
    for (const GeneratedFile& f : g.files)
        if (f.image.width <= 120) sprites.push_back({f.name, &f.image});
    g.sheet = Sheet(sprites);
    return g;
}

}  // namespace assets
