// tests/support/test_bitmaps.h: tiny bitmaps written by the tests (with the library's BMP writer), and a
// scratch working folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/base/bmp_file.h"
#include "classlib/base/paint.h"

namespace testing_support {

// Pixels as 0x00BBGGRR, rows top first: the library's pixel buffer.
using Picture = classlib::Framebuffer;

// Writes an uncompressed 24-bit bottom-up BMP, creating parent folders.
void WriteBmp24(const std::filesystem::path& path, const Picture& picture);

// Raw bytes of that same file, for tests that damage or vary it.
std::vector<std::uint8_t> EncodeBmp24(const Picture& picture);

// Uncompressed BMP bytes at 1, 4 or 8 bits (palette of the picture's colours, padded with a
// colour it never uses), 24 or 32 bits (with a stray alpha byte that readers must ignore),
// bottom-up or top-down.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture, int bpp, bool top_down);

// Writes the bytes as the whole file, creating parent folders.
using classlib::WriteBytes;
// The whole file as it is on disk, byte for byte (empty when it can't be read).
std::string ReadText(const std::filesystem::path& path);

// Makes a fresh temporary folder the working directory for its lifetime and restores the
// previous one afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace testing_support
