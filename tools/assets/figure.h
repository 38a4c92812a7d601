// tools/assets/figure.h: sprites drawn as figures from joint positions (head, neck, hip, elbows
// and hands, knees and ankles) in a figure style, and mirrored copies of finished sprites. Used
// by the generator for every "figure" and "mirror" block of the sprite sources.
#pragma once

#include <cstdint>

#include "image.h"
#include "sources.h"

namespace assets {

// Renders the "figure FILE WIDTH HEIGHT STYLE ... end" block `b` on a background of `key`.
// Fails naming the line of an unknown entry, a malformed one, or a joint outside the sprite.
Image RenderFigure(const Sources& s, const Block& b, std::uint32_t key);

// The picture `src` flipped left to right into a picture `width` wide: x -> width-1-x + dx.
Image Mirror(const Image& src, int width, int dx, std::uint32_t key);

}  // namespace assets
