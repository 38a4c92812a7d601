// tools/assets/image.h: the generator's pictures (the library's pixel buffer), their colours and their
// deterministic BMP encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/base/paint.h"

namespace assets {

// Pixels as 0x00BBGGRR (the VCL's TColor layout), rows top first.
using Image = classlib::Framebuffer;

inline constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 255) | static_cast<std::uint32_t>(g & 255) << 8 |
           static_cast<std::uint32_t>(b & 255) << 16;
}
inline int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
inline int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
inline int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }

// A Windows BMP (bottom-up, uncompressed, classlib/base/bmp_file.h): 8 bits with a palette of the
// picture's colours in ascending order when it has at most 256 of them, else 24 bits. The same
// picture always gives the same bytes.
std::vector<std::uint8_t> EncodeBmp(const Image& image);

// Writes the PNG used for the README picture (libpng). False on failure.
bool WritePng(const Image& image, const std::string& path);

}  // namespace assets
