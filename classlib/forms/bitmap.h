// classlib/forms/bitmap.h: a decoded bitmap and the BMP file reader behind TPicture::LoadFromFile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "classlib/classlib.h"

namespace classlib::forms {

// Pixels as 0x00BBGGRR, rows top first. Any alpha byte of the file is dropped: colours compare
// on red, green and blue only. Copies share one pixel store, which nothing changes.
class Bitmap {
public:
    Bitmap() = default;
    // Counts the pixels towards HeldPixels() for as long as any copy holds them.
    Bitmap(int width, int height, std::vector<std::uint32_t> pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // The colour at (x, y) from the top-left corner; 0xFFFFFFFF outside the picture.
    std::uint32_t Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
        return (*pixels_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }
    // The transparent colour: the colour of the bottom-left pixel as the picture shows it.
    std::uint32_t TransparentColor() const { return Pixel(0, height_ - 1); }
    const std::vector<std::uint32_t>& Pixels() const;
    // A fingerprint of the size and every pixel, so two loads of one file look alike.
    std::uint64_t ContentHash() const { return hash_; }

private:
    struct Store;
    std::uint64_t hash_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const Store> store_;
    const std::vector<std::uint32_t>* pixels_ = nullptr;
};

// Largest side accepted from a file; anything bigger is refused as not valid before any
// pixel memory is allocated.
inline constexpr int kMaxBitmapSide = 16384;

// The most pixels one decoded picture may have (four times the largest picture of either
// program), and the most that all pictures held at once may have together (a scene of the
// programs holds well under a tenth of it). A file beyond either is refused as not valid
// before its pixels are allocated, whatever its compression.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 22;
inline constexpr std::int64_t kMaxHeldPixels = std::int64_t{1} << 24;

// Pixels of every bitmap alive now (shared copies counted once).
std::int64_t HeldPixels();

// Reads a Windows BMP file (1, 4, 8, 16, 24 or 32 bits, bottom-up or top-down, RLE too).
// Called by TPicture::LoadFromFile and by the asset tools.
// Throws classlib::Exception: "Cannot open file <name>" when the file can't be opened,
// "Bitmap image is not valid" when it can't be read as a bitmap, is too large or memory runs
// out; that one's Detail names the file and says why.
Bitmap LoadBitmapFile(const std::string& name);

// Frees what the decoder keeps for the calling thread (SDL's per-thread error text). Called by a
// thread of our own that decoded files, just before it ends.
void EndDecoderThread();

// Decodes BMP file contents already in memory; throws "Bitmap image is not valid" with a
// Detail saying why.
Bitmap DecodeBitmap(const std::vector<std::uint8_t>& bytes);

}  // namespace classlib::forms
