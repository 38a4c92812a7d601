// classlib/forms/bitmap.cpp: reads Windows BMP files with SDL's loader after checking the header ourselves,
// so that a damaged or absurd file is refused before anything large is allocated.
#include "classlib/forms/bitmap.h"

#include <SDL.h>
#include <array>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>

#include "classlib/base/exception.h"
#include "classlib/base/hash.h"
#include "classlib/classlib.h"

namespace classlib::forms {

namespace {

std::atomic<std::int64_t> g_held{0};

}  // namespace

// The pixels and their share of the count of pixels held.
struct Bitmap::Store {
    explicit Store(std::vector<std::uint32_t> p) : pixels(std::move(p)) {
        g_held += static_cast<std::int64_t>(pixels.size());
    }
    ~Store() { g_held -= static_cast<std::int64_t>(pixels.size()); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    std::vector<std::uint32_t> pixels;
};

std::int64_t HeldPixels() { return g_held; }

Bitmap::Bitmap(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), store_(std::make_shared<const Store>(std::move(pixels))) {
    pixels_ = &store_->pixels;
    Fnv1a h;
    h.Add(static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height));
    h.AddWords(pixels_->data(), pixels_->size());
    hash_ = h.Value();
}

const std::vector<std::uint32_t>& Bitmap::Pixels() const {
    static const std::vector<std::uint32_t> none;
    return pixels_ != nullptr ? *pixels_ : none;
}

namespace {

const char kNotValid[] = "Bitmap image is not valid";
// The biggest file a picture within the pixel limit can need: 4 bytes a pixel, and room for
// headers and a palette.
constexpr std::uintmax_t kMaxFileBytes = 4 * static_cast<std::uintmax_t>(kMaxPicturePixels) + (1u << 20);

[[noreturn]] void NotValid(const std::string& why) { throw Exception(kNotValid, why); }

std::uint32_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Read16(b, at) | (Read16(b, at + 2) << 16);
}

// Checks the file and info headers: a known header size, sane dimensions, a known depth and
// compression, and, for uncompressed data, pixel rows that are really in the file. Then checks
// that the decoded picture fits the pixel limits, before SDL allocates anything for it.
void CheckHeader(const std::vector<std::uint8_t>& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') NotValid("not a BMP file");
    const std::uint32_t data_offset = Read32(b, 10);
    const std::uint32_t header_size = Read32(b, 14);
    long long width = 0, height = 0;
    std::uint32_t bpp = 0, compression = 0;
    if (header_size == 12) {  // OS/2 core header
        width = Read16(b, 18);
        height = Read16(b, 20);
        bpp = Read16(b, 24);
    } else if (header_size == 40 || header_size == 52 || header_size == 56 || header_size == 64 || header_size == 108 ||
               header_size == 124) {
        if (b.size() < 14 + 40) NotValid("the header is cut short");
        width = static_cast<std::int32_t>(Read32(b, 18));
        height = static_cast<std::int32_t>(Read32(b, 22));
        bpp = Read16(b, 28);
        compression = Read32(b, 30);
    } else {
        NotValid("unknown header size " + std::to_string(header_size));
    }
    const long long abs_height = height < 0 ? -height : height;
    const std::string size = std::to_string(width) + " x " + std::to_string(abs_height) + " pixels";
    if (width <= 0 || abs_height == 0 || width > kMaxBitmapSide || abs_height > kMaxBitmapSide)
        NotValid(size + " (each side must be 1 to " + std::to_string(kMaxBitmapSide) + ")");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        NotValid(std::to_string(bpp) + " bits a pixel");
    // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha.
    const bool rle = compression == 1 || compression == 2;
    if (compression != 0 && !rle && compression != 3 && compression != 6)
        NotValid("unknown compression " + std::to_string(compression));
    if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4) ||
        ((compression == 3 || compression == 6) && bpp != 16 && bpp != 32))
        NotValid("compression " + std::to_string(compression) + " with " + std::to_string(bpp) + " bits a pixel");
    if (rle && height < 0) NotValid("a top-down picture with RLE compression");
    if (data_offset >= b.size()) NotValid("the pixel data lies past the end of the file");
    if (!rle) {
        const unsigned long long row = (static_cast<unsigned long long>(width) * bpp + 31) / 32 * 4;
        if (data_offset + row * static_cast<unsigned long long>(abs_height) > b.size())
            NotValid("the file ends before its last pixel row");
    }
    const std::int64_t pixels = width * abs_height;
    if (pixels > kMaxPicturePixels)
        NotValid(size + ", more than the " + std::to_string(kMaxPicturePixels) + " one picture may have");
    if (HeldPixels() + pixels > kMaxHeldPixels)
        NotValid(size + ", more than the " + std::to_string(kMaxHeldPixels - HeldPixels()) + " left of the " +
                 std::to_string(kMaxHeldPixels) + " all pictures together may have");
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Bitmap Decode(const std::vector<std::uint8_t>& bytes) {
    CheckHeader(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) NotValid("out of memory");
    SurfacePtr loaded(SDL_LoadBMP_RW(rw, 1));
    if (!loaded) NotValid(SDL_GetError());
    // Straight into the picture's own pixels, 0x00BBGGRR, each colour as SDL_GetRGB reads it
    // (the file's alpha dropped): no second whole-picture surface, and none of SDL's blitters,
    // which would be most of the page's program.
    const int w = loaded->w, h = loaded->h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const SDL_PixelFormat& format = *loaded->format;
    const auto xbgr = [&](Uint32 value) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, &format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
    };
    const int depth = format.BytesPerPixel;
    std::array<std::uint32_t, 256> colours{};  // a palette's, looked up once
    if (depth == 1)
        for (unsigned i = 0; i < colours.size(); ++i) colours[i] = xbgr(i);
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const Uint8*>(loaded->pixels) + static_cast<std::ptrdiff_t>(y) * loaded->pitch;
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (depth == 1) {
            for (int x = 0; x < w; ++x) out[x] = colours[row[x]];
            continue;
        }
        for (int x = 0; x < w; ++x, row += depth) {
            Uint32 value = 0;
            for (int k = 0; k < depth; ++k) value |= static_cast<Uint32>(row[k]) << (8 * k);
            out[x] = xbgr(value);
        }
    }
    return Bitmap(w, h, std::move(pixels));
}

std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) throw Exception("Cannot open file " + name);
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(name.c_str(), "rb"), &std::fclose);
    if (!in) {
        // The file is there: say what kept it shut, so it is not taken for a missing one.
        const int error = errno;
        const std::string why = error == EMFILE || error == ENFILE ? "too many open files"
                                : error != 0                       ? std::strerror(error)
                                                                   : "cannot be read";
        throw Exception("Cannot open file " + name, why);
    }
    // The size in 64 bits wherever long is 32 (Windows, the browser), so a huge file is named as such.
#ifdef _WIN32
    const std::int64_t size = _fseeki64(in.get(), 0, SEEK_END) == 0 ? _ftelli64(in.get()) : -1;
#else
    const std::int64_t size = fseeko(in.get(), 0, SEEK_END) == 0 ? static_cast<std::int64_t>(ftello(in.get())) : -1;
#endif
    if (size < 0) throw Exception("Cannot open file " + name);  // unreadable
    if (static_cast<std::uintmax_t>(size) > kMaxFileBytes)
        NotValid(std::to_string(size) + " bytes, more than a bitmap within the pixel limit needs");
    std::rewind(in.get());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size())
        throw Exception("Cannot open file " + name);
    return bytes;
}

}  // namespace

Bitmap DecodeBitmap(const std::vector<std::uint8_t>& bytes) {
    try {
        return Decode(bytes);
    } catch (const std::bad_alloc&) {
        NotValid("out of memory");
    }
}

Bitmap LoadBitmapFile(const std::string& name) {
    try {
        return Decode(ReadFile(name));
    } catch (const std::bad_alloc&) {
        throw Exception(kNotValid, name + ": out of memory");
    } catch (Exception& e) {
        if (e.Message == kNotValid) e.Detail = name + (e.Detail.empty() ? "" : ": " + e.Detail);
        throw;
    }
}

void EndDecoderThread() { SDL_TLSCleanup(); }

}  // namespace classlib::forms
