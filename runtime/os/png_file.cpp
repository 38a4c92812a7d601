// runtime/os/png_file.cpp: PNG writing through libpng's simplified interface, for the screenshots, the
// replay's frames, the README picture and the icon files; libpng alone, so the programs load no
// other image libraries.
#include "runtime/os/png_file.h"

#include <png.h>

#include <cstddef>
#include <vector>
#include "runtime/runtime.h"

namespace runtime::os {

namespace {

// Writes bytes laid out as `format` says (PNG_FORMAT_RGB or PNG_FORMAT_RGBA), `channels` a pixel.
bool WriteBytes(const std::vector<std::uint8_t>& bytes, int width, int height, png_uint_32 format, int channels,
                const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), width * channels, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

std::size_t PixelCount(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

}  // namespace

bool WritePng(const std::uint32_t* pixels, int width, int height, const std::string& path) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    // 0x00BBGGRR words to R, G, B bytes.
    std::vector<std::uint8_t> rgb(PixelCount(width, height) * 3);
    std::uint8_t* out = rgb.data();
    for (std::size_t i = 0, n = PixelCount(width, height); i < n; ++i) {
        const std::uint32_t p = pixels[i];
        *out++ = static_cast<std::uint8_t>(p);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p >> 16);
    }
    return WriteBytes(rgb, width, height, PNG_FORMAT_RGB, 3, path);
}

bool WritePngArgb(const std::uint32_t* pixels, int width, int height, const std::string& path) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    // 0xAARRGGBB words to R, G, B, A bytes.
    std::vector<std::uint8_t> rgba(PixelCount(width, height) * 4);
    std::uint8_t* out = rgba.data();
    for (std::size_t i = 0, n = PixelCount(width, height); i < n; ++i) {
        const std::uint32_t p = pixels[i];
        *out++ = static_cast<std::uint8_t>(p >> 16);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p);
        *out++ = static_cast<std::uint8_t>(p >> 24);
    }
    return WriteBytes(rgba, width, height, PNG_FORMAT_RGBA, 4, path);
}

}  // namespace runtime::os
