// classlib/base/bmp_file.h: a picture written as an uncompressed BMP file, the counterpart of the reader
// in classlib/forms/bitmap.cpp. The programs only read bitmaps: the asset generator (tools/assets/image.cpp)
// writes the shipped ones with it, and the tests (tests/support/test_bitmaps.cpp) their tiny ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "classlib/base/paint.h"
#include "classlib/classlib.h"

namespace classlib::base {

// How EncodeBmp lays the pixels out.
struct BmpLayout {
    int bits = 24;       // 1, 4 or 8 with a palette; 24 or 32 (blue, green, red, then a zero byte)
    bool topDown = false;  // rows top first, as a negative height says; else bottom first
    // At 1, 4 or 8 bits: the colours by index, at most 2^bits of them. A pixel's index is that of
    // the first entry of its colour; a colour the palette lacks is written as index 0.
    std::vector<std::uint32_t> palette;
};

// The bytes of a BMP file (BITMAPFILEHEADER, BITMAPINFOHEADER, uncompressed, 72 dpi) of
// `picture`: the same picture and layout always give the same bytes.
std::vector<std::uint8_t> EncodeBmp(const Framebuffer& picture, const BmpLayout& layout);

// Writes `bytes` as the whole file at `path`, making its folders first; throws std::runtime_error
// ("cannot write PATH") when it can't.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace classlib::base
