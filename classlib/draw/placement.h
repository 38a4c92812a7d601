// classlib/draw/placement.h: where a form's picture goes in a window of another size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "classlib/base/paint.h"
#include "classlib/classlib.h"

namespace classlib::draw {

// Where a field_w x field_h picture goes in a window of win_w x win_h: the largest whole-number
// scale that fits, centred with bars around it; a fractional fit only when not even 1:1 fits.
// Empty when either size is. Called by the window backend whenever it presents a frame.
inline Rect FitToWindow(int field_w, int field_h, int win_w, int win_h) {
    if (field_w <= 0 || field_h <= 0 || win_w <= 0 || win_h <= 0) return {0, 0, 0, 0};
    double scale = std::min(static_cast<double>(win_w) / field_w, static_cast<double>(win_h) / field_h);
    if (scale >= 1.0) scale = static_cast<int>(scale);
    const int w = static_cast<int>(field_w * scale), h = static_cast<int>(field_h * scale);
    return {(win_w - w) / 2, (win_h - h) / 2, w, h};
}

// Makes `buffer` hold `size` pixels of a picture scaled up for a window whose scaled picture is
// `most` pixels: the memory stays while that size holds, and what a much bigger window needed is
// given back once it is small again. Called by the window backend for each rectangle it scales.
inline void SizeScaleBuffer(std::vector<std::uint32_t>& buffer, std::size_t size, std::size_t most) {
    // Growing one step at a time never takes more than twice the biggest size asked for, so
    // more than that is left from a bigger window.
    if (buffer.capacity() > 2 * std::max(size, most)) std::vector<std::uint32_t>().swap(buffer);
    buffer.resize(size);
}

}  // namespace classlib::draw
