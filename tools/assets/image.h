// tools/assets/image.h: an in-memory picture and its deterministic BMP encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Pixels as 0x00BBGGRR (the VCL's TColor layout), rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> px;

    Image() = default;
    Image(int w, int h, std::uint32_t fill)
        : width(w), height(h), px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t At(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    void Set(int x, int y, std::uint32_t c) {
        if (Inside(x, y))
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
};

inline constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 255) | static_cast<std::uint32_t>(g & 255) << 8 |
           static_cast<std::uint32_t>(b & 255) << 16;
}
inline int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
inline int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
inline int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }

// A Windows BMP (BITMAPINFOHEADER, bottom-up, uncompressed): 8 bits with a palette of the
// picture's colours in ascending order when it has at most 256 of them, else 24 bits. The same
// picture always gives the same bytes.
std::vector<std::uint8_t> EncodeBmp(const Image& image);

// Writes the PNG used for the README picture (libpng). False on failure.
bool WritePng(const Image& image, const std::string& path);

}  // namespace assets
