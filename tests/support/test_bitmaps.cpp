// tests/support/test_bitmaps.cpp: lays out the tests' tiny bitmaps and manages scratch folders.
#include "support/test_bitmaps.h"

#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace testing_support {
namespace fs = std::filesystem;

std::vector<std::uint8_t> EncodeBmp(const Picture& p, int bpp, bool top_down) {
    classlib::BmpLayout layout{bpp, top_down, {}};
    if (bpp <= 8) {
        std::set<std::uint32_t> seen;
        for (auto c : p.pixels)
            if (seen.insert(c).second) layout.palette.push_back(c);
        // Pad with a colour the picture never uses, to test that indexes are honoured.
        while (layout.palette.size() < (1u << bpp)) layout.palette.push_back(0x123456);
    }
    std::vector<std::uint8_t> b = classlib::EncodeBmp(p, layout);
    if (bpp == 32)  // a stray alpha byte that must be ignored
        for (std::size_t at = b.size() - p.pixels.size() * 4 + 3; at < b.size(); at += 4) b[at] = 0x7F;
    return b;
}

std::vector<std::uint8_t> EncodeBmp24(const Picture& p) { return EncodeBmp(p, 24, false); }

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
