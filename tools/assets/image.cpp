// tools/assets/image.cpp: the shipped bitmaps' BMP layout, and PNG output.
#include "image.h"

#include "classlib/base/bmp_file.h"
#include "runtime/os/png_file.h"

#include <algorithm>

namespace assets {

std::vector<std::uint8_t> EncodeBmp(const Image& image) {
    // The colours are sorted in a copy, because the picture's own pixels must keep their order for
    // the encoding below.
    std::vector<std::uint32_t> colours(image.pixels);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    classlib::BmpLayout layout;  // 24 bits
    // Counts distinct colours, not pixels: 256 still fit one-byte indices, while 257 leave the
    // layout at its 24-bit default with no palette.
    if (colours.size() <= 256) {
        layout.bits = 8;
        layout.palette = std::move(colours);
    }
    return classlib::EncodeBmp(image, layout);
}

bool WritePng(const Image& image, const std::string& path) {
    return runtime::WritePng(image.pixels.data(), image.width, image.height, path);
}

}  // namespace assets
