// tools/assets/image.cpp: BMP encoding (by hand, deterministic) and PNG output.
#include "image.h"

#include "runtime/os/png_file.h"

#include <algorithm>
#include <map>

namespace assets {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 255));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Image& image) {
    std::vector<std::uint32_t> colours(image.px);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    const bool paletted = colours.size() <= 256;
    const std::uint32_t bits = paletted ? 8 : 24;
    const std::uint32_t paletteBytes = paletted ? static_cast<std::uint32_t>(colours.size()) * 4 : 0;
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width) * bits / 8 + 3) / 4 * 4;
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    const std::uint32_t offset = 14 + 40 + paletteBytes;

    std::vector<std::uint8_t> b;
    b.reserve(offset + dataBytes);
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + dataBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(image.width));
    Put32(b, static_cast<std::uint32_t>(image.height));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0);  // BI_RGB
    Put32(b, dataBytes);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, paletted ? static_cast<std::uint32_t>(colours.size()) : 0);
    Put32(b, 0);
    std::map<std::uint32_t, std::uint8_t> index;
    if (paletted) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::uint32_t c = colours[i];
            b.push_back(static_cast<std::uint8_t>(Blue(c)));
            b.push_back(static_cast<std::uint8_t>(Green(c)));
            b.push_back(static_cast<std::uint8_t>(Red(c)));
            b.push_back(0);
            index[c] = static_cast<std::uint8_t>(i);
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = b.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.At(x, y);
            if (paletted) {
                b.push_back(index[c]);
            } else {
                b.push_back(static_cast<std::uint8_t>(Blue(c)));
                b.push_back(static_cast<std::uint8_t>(Green(c)));
                b.push_back(static_cast<std::uint8_t>(Red(c)));
            }
        }
        while (b.size() - start < rowBytes) b.push_back(0);
    }
    return b;
}

bool WritePng(const Image& image, const std::string& path) {
    return runtime::WritePng(image.px.data(), image.width, image.height, path);
}

}  // namespace assets
