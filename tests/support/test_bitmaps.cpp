// tests/support/test_bitmaps.cpp: writes the tests' tiny bitmaps and manages scratch folders.
#include "support/test_bitmaps.h"

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace fs = std::filesystem;

// The clipping matters because at() does no bounds check: a negative x would land in the row
// before. A rectangle wholly outside the picture paints nothing.
void Picture::Fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) at(x, y) = colour;
}

// BMP numbers are little-endian, so the low byte goes first; Put32 likewise writes its low half
// first.
static void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
static void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Builds the file in its on-disk order: 14-byte file header, 40-byte info header, palette, then
// the rows. At 8 bits or fewer the picture may hold at most 2^bpp different colours, or an index
// would not fit its pixel.
std::vector<std::uint8_t> EncodeBmp(const Picture& p, int bpp, bool top_down) {
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, std::uint32_t> index;
    if (bpp <= 8) {
        // emplace succeeds only for a colour not seen before, so the palette lists colours in
        // order of first appearance and index maps each one to its place.
        for (auto c : p.pixels)
            if (index.emplace(c, static_cast<std::uint32_t>(palette.size())).second) palette.push_back(c);
        // Pad with a colour the picture never uses, to test that indexes are honoured.
        while (palette.size() < (1u << bpp)) palette.push_back(0x123456);
    }
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    const std::uint32_t row = static_cast<std::uint32_t>((p.width * bpp + 31) / 32 * 4);
    // Each palette entry takes 4 bytes, so an 8-bit file has its pixels at 54 + 256 * 4 = 1078;
    // without a palette they start at 54.
    const std::uint32_t offset = 54 + static_cast<std::uint32_t>(palette.size()) * 4;
    std::vector<std::uint8_t> b{'B', 'M'};
    Put32(b, offset + row * static_cast<std::uint32_t>(p.height));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(p.width));
    // A negative height is how the format marks rows stored top first.
    Put32(b, static_cast<std::uint32_t>(top_down ? -p.height : p.height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bpp));
    Put32(b, 0);
    Put32(b, row * static_cast<std::uint32_t>(p.height));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<std::uint32_t>(palette.size()));
    Put32(b, 0);
    // Colours are 0x00BBGGRR, so the shift by 16 yields blue, which the file stores first.
    for (auto c : palette) {
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(0);
    }
    for (int i = 0; i < p.height; ++i) {
        // Bottom-up files begin with the last row: at height 3, i = 0 takes y = 2.
        const int y = top_down ? i : p.height - 1 - i;
        std::vector<std::uint8_t> bits(row, 0);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            if (bpp <= 8) {
                const std::uint32_t v = index[c];
                const int bit = x * bpp;
                // The leftmost pixel sits in the high bits. At 4 bits, x = 0 shifts by 4 and x = 1
                // by 0; at 1 bit, x = 10 goes to byte 1 shifted by 5.
                bits[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bpp - bit % 8));
            } else {
                const int at = x * bpp / 8;
                bits[at] = static_cast<std::uint8_t>(c >> 16);
                bits[at + 1] = static_cast<std::uint8_t>(c >> 8);
                bits[at + 2] = static_cast<std::uint8_t>(c);
                if (bpp == 32) bits[at + 3] = 0x7F;  // a stray alpha byte that must be ignored
            }
        }
        b.insert(b.end(), bits.begin(), bits.end());
    }
    return b;
}

std::vector<std::uint8_t> EncodeBmp24(const Picture& p) { return EncodeBmp(p, 24, false); }

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this one check covers both opening
    // and writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBmp24(const fs::path& path, const Picture& picture) { WriteBytes(path, EncodeBmp24(picture)); }

// The old folder is saved before anything changes, and two random numbers in the name keep test
// processes running side by side apart.
ScratchDir::ScratchDir() : previous_(fs::current_path()) {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("game-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
    fs::current_path(path_);
}

// Leaves the folder before deleting it, since Windows refuses to remove a working directory. The
// error codes keep the destructor from throwing.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

}  // namespace testing_support
