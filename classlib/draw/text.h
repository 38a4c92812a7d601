// classlib/draw/text.h: draws short texts into a framebuffer with the stand-in's own small font.
#pragma once

#include <cstdint>
#include <string>

#include "classlib/base/paint.h"
#include "classlib/classlib.h"

namespace classlib::draw {

// Each character takes a cell this wide and kLineHeight high; the glyphs are 5 by 7 pixels.
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kLineHeight = 11;

// Width in pixels of `text` in one line.
int TextWidth(const std::string& text);

// Draws `text` with its top-left corner at (x, y), clipped to the buffer; characters outside
// printable ASCII show as '?'. Called by the error box.
void DrawText(Framebuffer& fb, int x, int y, const std::string& text, std::uint32_t colour);

}  // namespace classlib::draw
