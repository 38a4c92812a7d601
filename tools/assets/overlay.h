// tools/assets/overlay.h: pictures for people, never opened by the programs: the level with its
// block map laid over it, a ruler and a legend (the README's picture), and the sprite sheet with
// every sprite enlarged and labelled with its file name. Used by the generator.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "image.h"
#include "level.h"

namespace assets {

// The level picture with every non-air block-map colour laid over it, the railing drawn in, a
// ruler every 10 px (numbers every 100) and the block-map legend under it.
Image Overlay(const LevelOut& level);

// Every sprite (pictures no wider than 120 px) enlarged 3 times, each under its file name.
Image Sheet(const std::vector<std::pair<std::string, const Image*>>& sprites);

// Writes `text` in a 3 x 5 pixel font scaled by `scale` with its top-left corner at (x, y).
// Returns the width written.
int DrawText(Image& img, int x, int y, const std::string& text, std::uint32_t colour, int scale);

}  // namespace assets
