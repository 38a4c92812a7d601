// gui/bitmap.cpp: reads Windows BMP files with SDL's loader after checking the header ourselves,
// so that a damaged or absurd file is refused before anything large is allocated.
#include "gui/bitmap.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "gui/forms.h"

namespace gui {

Bitmap::Bitmap(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    std::uint64_t h = 1469598103934665603ull ^ (static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height));
    for (std::uint32_t p : pixels_) h = (h ^ p) * 1099511628211ull;
    hash_ = h;
}

namespace {

const char kNotValid[] = "Bitmap image is not valid";
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

std::uint32_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Read16(b, at) | (Read16(b, at + 2) << 16);
}

// Checks the file and info headers: a known header size, sane dimensions, a known depth and
// compression, and, for uncompressed data, pixel rows that are really in the file.
void CheckHeader(const std::vector<std::uint8_t>& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') throw Exception(kNotValid);
    const std::uint32_t data_offset = Read32(b, 10);
    const std::uint32_t header_size = Read32(b, 14);
    long long width = 0, height = 0;
    std::uint32_t bpp = 0, compression = 0;
    if (header_size == 12) {  // OS/2 core header
        width = Read16(b, 18);
        height = Read16(b, 20);
        bpp = Read16(b, 24);
    } else if (header_size == 40 || header_size == 52 || header_size == 56 ||
               header_size == 64 || header_size == 108 || header_size == 124) {
        if (b.size() < 14 + 40) throw Exception(kNotValid);
        width = static_cast<std::int32_t>(Read32(b, 18));
        height = static_cast<std::int32_t>(Read32(b, 22));
        bpp = Read16(b, 28);
        compression = Read32(b, 30);
    } else {
        throw Exception(kNotValid);
    }
    const long long abs_height = height < 0 ? -height : height;
    if (width <= 0 || abs_height == 0 || width > kMaxBitmapSide || abs_height > kMaxBitmapSide)
        throw Exception(kNotValid);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw Exception(kNotValid);
    // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha.
    const bool rle = compression == 1 || compression == 2;
    if (compression != 0 && !rle && compression != 3 && compression != 6)
        throw Exception(kNotValid);
    if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4) ||
        ((compression == 3 || compression == 6) && bpp != 16 && bpp != 32))
        throw Exception(kNotValid);
    if (rle && height < 0) throw Exception(kNotValid);
    if (data_offset >= b.size()) throw Exception(kNotValid);
    if (!rle) {
        const unsigned long long row = (static_cast<unsigned long long>(width) * bpp + 31) / 32 * 4;
        if (data_offset + row * static_cast<unsigned long long>(abs_height) > b.size())
            throw Exception(kNotValid);
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Bitmap DecodeBitmap(const std::vector<std::uint8_t>& bytes) {
    CheckHeader(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) throw Exception(kNotValid);
    SurfacePtr loaded(SDL_LoadBMP_RW(rw, 1));
    if (!loaded) throw Exception(kNotValid);
    // Straight into the picture's own pixels, 0x00BBGGRR being SDL's XBGR8888: no second
    // whole-picture surface, which at start-up cost as much memory and time as the pixels kept.
    const int w = loaded->w, h = loaded->h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SurfacePtr into(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_XBGR8888));
    if (!into) throw Exception(kNotValid);
    SDL_SetSurfaceBlendMode(loaded.get(), SDL_BLENDMODE_NONE);  // copy, never blend by the file's alpha
    SDL_SetColorKey(loaded.get(), SDL_FALSE, 0);
    if (SDL_BlitSurface(loaded.get(), nullptr, into.get(), nullptr) != 0) throw Exception(kNotValid);
    for (std::uint32_t& p : pixels) p &= 0xFFFFFFu;  // the alpha byte is dropped
    return Bitmap(w, h, std::move(pixels));
}

Bitmap LoadBitmapFile(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) throw Exception("Cannot open file " + name);
    std::ifstream in(name, std::ios::binary);
    if (!in) throw Exception("Cannot open file " + name);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw Exception("Cannot open file " + name);  // unreadable
    if (static_cast<std::uintmax_t>(size) > kMaxFileBytes) throw Exception(kNotValid);
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw Exception("Cannot open file " + name);
    return DecodeBitmap(bytes);
}

}  // namespace gui
