// classlib/base/paint.h: the client-area pixel buffer, its rectangles, and the platform's 3-D face colours
// and edges, shared by everything the library draws itself (scroll bars, the error box).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "classlib/classlib.h"

namespace classlib::base {

// The client area as 0x00BBGGRR pixels, rows top first; the asset tools' pictures and the tests'
// bitmaps are held the same way.
struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Framebuffer() = default;
    // A `w` x `h` picture all in `fill`.
    Framebuffer(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The pixel at x, y, which must be inside.
    std::uint32_t At(int x, int y) const { return pixels[Index(x, y)]; }
    std::uint32_t& At(int x, int y) { return pixels[Index(x, y)]; }
    // Paints the pixel at x, y when it is inside; else nothing.
    void Set(int x, int y, std::uint32_t colour) {
        if (Inside(x, y)) pixels[Index(x, y)] = colour;
    }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// A rectangle of client pixels: x, y of its top-left corner, then its size.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The platform's colours for raised controls (0x00BBGGRR).
inline constexpr std::uint32_t kFace = 0xF0F0F0, kHighlight = 0xFFFFFF, kShadow = 0xA0A0A0, kDarkShadow = 0x696969,
                               kText = 0x000000;

// Paints `r`, clipped to the buffer, in one colour; an empty or negative size paints nothing.
inline void Fill(Framebuffer& fb, const Rect& r, std::uint32_t colour) {
    const int x0 = std::max(0, r.x), x1 = std::min(fb.width, r.x + r.w);
    const int y0 = std::max(0, r.y), y1 = std::min(fb.height, r.y + r.h);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) {
        auto row = fb.pixels.begin() + static_cast<std::ptrdiff_t>(y) * fb.width;
        std::fill(row + x0, row + x1, colour);
    }
}

// Which way round the two light lines of a raised edge go: a push button (and the error box's
// frame) has the highlight outside and the face colour inside; a scroll bar's arrow buttons and
// thumb have them the other way round.
enum class Edge { Button, ScrollPart };

// Paints `r` in the face colour inside a raised 3-D edge two pixels wide: light along the top
// and left, shadowed along the bottom and right.
inline void Raised(Framebuffer& fb, const Rect& r, Edge edge) {
    if (r.w <= 0 || r.h <= 0) return;
    const std::uint32_t outer = edge == Edge::Button ? kHighlight : kFace;
    const std::uint32_t inner = edge == Edge::Button ? kFace : kHighlight;
    Fill(fb, r, kFace);
    Fill(fb, {r.x, r.y, r.w, 1}, outer);
    Fill(fb, {r.x, r.y, 1, r.h}, outer);
    Fill(fb, {r.x + 1, r.y + 1, r.w - 2, 1}, inner);
    Fill(fb, {r.x + 1, r.y + 1, 1, r.h - 2}, inner);
    Fill(fb, {r.x, r.y + r.h - 1, r.w, 1}, kDarkShadow);
    Fill(fb, {r.x + r.w - 1, r.y, 1, r.h}, kDarkShadow);
    Fill(fb, {r.x + 1, r.y + r.h - 2, r.w - 2, 1}, kShadow);
    Fill(fb, {r.x + r.w - 2, r.y + 1, 1, r.h - 2}, kShadow);
}

}  // namespace classlib::base
