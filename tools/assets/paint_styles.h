// tools/assets/paint_styles.h: the paint styles a level rectangle can be painted with (rock,
// room, crate, laser, ...): each gives the picture colour of a pixel from its place in the level
// and in its rectangle. Used by the level painter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace assets {

struct Rect {  // [x0, x1) x [y0, y1)
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// a mixed num/den of the way from colour a to colour b, channel by channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int num, int den);

class Painter {
public:
    // `w` is named by errors about palette colours the styles use.
    Painter(const Sources& s, const Where& w) : s_(s), w_(w) {}
    std::uint32_t C(const std::string& name) const { return Colour(s_, w_, name); }

    // The names of every style, in the order the guide lists them ("colour:NAME" besides).
    static const std::vector<std::string>& Names();

    // Fails naming `w` unless `style` is one of Names() or "colour:NAME" of a palette colour.
    void Require(const std::string& style, const Where& w) const;

    // The picture colour of `style` at (x, y) inside rectangle r. The style must be known.
    std::uint32_t At(const std::string& style, int x, int y, const Rect& r) const;

private:
    const Sources& s_;
    Where w_;
};

}  // namespace assets
