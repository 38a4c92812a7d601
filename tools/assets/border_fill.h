// tools/assets/border_fill.h: which transparent-coloured pixels show the background from outside
// the figure. Used by the generator to close gaps a figure encloses, and by the checker to
// report them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace assets {

// Marks, in a w x h grid (rows top first), the pixels of colour `key` that reach the picture's
// border through key-coloured neighbours (left, right, up, down). `pixel(x, y)` gives the colour
// at a point inside the picture.
template <class PixelAt>
std::vector<char> KeyReachesBorder(int w, int h, std::uint32_t key, PixelAt pixel) {
    std::vector<char> reached(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<std::pair<int, int>> stack;
    auto seed = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        if (!reached[i] && pixel(x, y) == key) {
            reached[i] = 1;
            stack.push_back({x, y});
        }
    };
    for (int x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x > 0) seed(x - 1, y);
        if (x + 1 < w) seed(x + 1, y);
        if (y > 0) seed(x, y - 1);
        if (y + 1 < h) seed(x, y + 1);
    }
    return reached;
}

}  // namespace assets
