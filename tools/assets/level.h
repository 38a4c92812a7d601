// tools/assets/level.h: the level painter: a "level ... end" block of rectangles becomes the
// level picture, its block map, and the railing or details overlay that goes with it. Used by
// the generator for every level source.
#pragma once

#include <string>

#include "image.h"
#include "sources.h"

namespace assets {

struct LevelOut {
    std::string picture, blockMap, railing, details;  // file names; railing, details optional
    Image pic, block, rail, det;
    bool overlay = false;  // this level's picture goes into the README (assetgen --overlay)
};

// Paints the level block `b`. Fails naming the line of an unknown entry or paint style, a
// malformed line, or a rectangle that lies wholly outside the picture.
LevelOut RenderLevel(const Sources& s, const Block& b);

}  // namespace assets
