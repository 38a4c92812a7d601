// gui/bitmap.h: a decoded bitmap and the BMP file reader behind TPicture::LoadFromFile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gui {

// Pixels as 0x00BBGGRR, rows top first. Any alpha byte of the file is dropped: colours compare
// on red, green and blue only.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, std::vector<std::uint32_t> pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // The colour at (x, y) from the top-left corner; 0xFFFFFFFF outside the picture.
    std::uint32_t Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    // The transparent colour: the colour of the bottom-left pixel as the picture shows it.
    std::uint32_t TransparentColor() const { return Pixel(0, height_ - 1); }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    // A fingerprint of the size and every pixel, so two loads of one file look alike.
    std::uint64_t ContentHash() const { return hash_; }

private:
    std::uint64_t hash_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Largest side accepted from a file; anything bigger is refused as not valid before any
// pixel memory is allocated.
inline constexpr int kMaxBitmapSide = 16384;

// Reads a Windows BMP file (1, 4, 8, 16, 24 or 32 bits, bottom-up or top-down, RLE too).
// Called by TPicture::LoadFromFile and by the asset tools.
// Throws gui::Exception: "Cannot open file <name>" when the file can't be opened,
// "Bitmap image is not valid" when it can't be read as a bitmap.
Bitmap LoadBitmapFile(const std::string& name);

// Decodes BMP file contents already in memory; throws "Bitmap image is not valid".
Bitmap DecodeBitmap(const std::vector<std::uint8_t>& bytes);

}  // namespace gui
