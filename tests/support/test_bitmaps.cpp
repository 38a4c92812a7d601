// tests/support/test_bitmaps.cpp: writes the tests' tiny bitmaps and manages scratch folders.
#include "support/test_bitmaps.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace testing_support {
namespace fs = std::filesystem;

void Picture::Fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) at(x, y) = colour;
}

static void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
static void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

std::vector<std::uint8_t> EncodeBmp24(const Picture& p) {
    const std::uint32_t row = static_cast<std::uint32_t>((p.width * 3 + 3) / 4 * 4);
    const std::uint32_t data = row * static_cast<std::uint32_t>(p.height);
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + data);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(p.width));
    Put32(b, static_cast<std::uint32_t>(p.height));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, data);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        std::size_t start = b.size();
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            b.push_back(static_cast<std::uint8_t>(c >> 16));  // blue
            b.push_back(static_cast<std::uint8_t>(c >> 8));   // green
            b.push_back(static_cast<std::uint8_t>(c));        // red
        }
        while (b.size() - start < row) b.push_back(0);
    }
    return b;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBmp24(const fs::path& path, const Picture& picture) {
    WriteBytes(path, EncodeBmp24(picture));
}

ScratchDir::ScratchDir() : previous_(fs::current_path()) {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("game-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
    fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

}  // namespace testing_support
