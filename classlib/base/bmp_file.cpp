// classlib/base/bmp_file.cpp: BMP encoding by hand, byte for byte the same on every run.
#include "classlib/base/bmp_file.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace classlib::base {
namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 255));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}
// Low half first, so with Put16 the value comes out little-endian whatever the host: 54 becomes 36
// 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Blue, green, red of a 0x00BBGGRR colour, as a BMP stores them.
void PutColour(std::uint8_t* at, std::uint32_t c) {
    at[0] = static_cast<std::uint8_t>(c >> 16);
    at[1] = static_cast<std::uint8_t>(c >> 8);
    at[2] = static_cast<std::uint8_t>(c);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Framebuffer& picture, const BmpLayout& layout) {
    const int bits = layout.bits;
    // Above 8 bits a palette given in the layout is dropped, so the offset, the colour count and
    // the table written below all agree on zero entries.
    const std::vector<std::uint32_t> palette = bits <= 8 ? layout.palette : std::vector<std::uint32_t>{};
    std::map<std::uint32_t, std::uint32_t> index;
    // emplace leaves an existing key alone, which is what makes the first of duplicate colours
    // win.
    for (std::size_t i = 0; i < palette.size(); ++i) index.emplace(palette[i], static_cast<std::uint32_t>(i));
    const auto width = static_cast<std::uint32_t>(picture.width), height = static_cast<std::uint32_t>(picture.height);
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, so 12 bytes for 9 of colour.
    const std::uint32_t rowBytes = (width * static_cast<std::uint32_t>(bits) + 31) / 32 * 4;
    const std::uint32_t dataBytes = rowBytes * height;
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;

    std::vector<std::uint8_t> b{'B', 'M'};
    b.reserve(offset + dataBytes);
    Put32(b, offset + dataBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, width);
    // The negative height is stored as two's complement: -480 goes out as 0xFFFFFE20.
    Put32(b, layout.topDown ? static_cast<std::uint32_t>(-picture.height) : height);
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bits));
    Put32(b, 0);  // BI_RGB
    Put32(b, dataBytes);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, static_cast<std::uint32_t>(palette.size()));
    Put32(b, 0);
    for (const std::uint32_t c : palette) {
        b.resize(b.size() + 4);
        PutColour(&b[b.size() - 4], c);
    }
    for (int i = 0; i < picture.height; ++i) {
        const int y = layout.topDown ? i : picture.height - 1 - i;
        const std::size_t row = b.size();
        // The new bytes are zero, which the |= below, the row padding and the fourth byte of a
        // 32-bit pixel rely on. The row pointer is taken only after this, as resizing may move the
        // buffer.
        b.resize(row + rowBytes);
        std::uint8_t* bytes = &b[row];
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t c = picture.At(x, y);
            if (bits <= 8) {
                const auto found = index.find(c);
                const std::uint32_t v = found == index.end() ? 0 : found->second;
                const int bit = x * bits;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0, sharing one byte.
                bytes[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
            } else {
                PutColour(bytes + x * bits / 8, c);
            }
        }
    }
    return b;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // A bare file name has no parent path, so there is no folder to make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
#ifdef _WIN32
    std::FILE* out = _wfopen(path.c_str(), L"wb");  // the path's own wide name, whatever the code page
#else
    std::FILE* out = std::fopen(path.c_str(), "wb");
#endif
    const bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write; its
    // result counts too, since buffered bytes may fail to reach the disk only then.
    if ((out != nullptr && std::fclose(out) != 0) || !written) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace classlib::base
