// platform/sdl/surface_pixels.cpp: the picture's pixels put into a window surface of the display's
// format, by hand rather than through SDL's blitters.
#include "platform/sdl/surface_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::sdl {
namespace {

bool SameOrder(Uint32 format) { return format == SDL_PIXELFORMAT_XBGR8888 || format == SDL_PIXELFORMAT_ABGR8888; }
bool RedBlueSwapped(Uint32 format) { return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888; }

// An 8-bit channel in a field of `mask`'s width: its top bits in a narrower one; in a wider one
// (a display of ten bits a channel) its bits with the new low ones set, unless it is 0, as SDL
// converts into such a display.
Uint32 Channel(Uint8 value, Uint32 mask, int shift) {
    const int bits = __builtin_popcount(mask);
    const Uint32 v = bits <= 8    ? static_cast<Uint32>(value >> (8 - bits))
                     : value == 0 ? 0u
                                  : (static_cast<Uint32>(value) << (bits - 8)) | ((1u << (bits - 8)) - 1);
    return (v << shift) & mask;
}

Uint32 Packed(const SDL_PixelFormat& f, std::uint32_t xbgr) {
    const Uint8 r = xbgr & 0xFF, g = (xbgr >> 8) & 0xFF, b = (xbgr >> 16) & 0xFF;
    if (f.palette != nullptr) return SDL_MapRGB(&f, r, g, b);
    return Channel(r, f.Rmask, f.Rshift) | Channel(g, f.Gmask, f.Gshift) | Channel(b, f.Bmask, f.Bshift) | f.Amask;
}

}  // namespace

void PutRow(const SDL_PixelFormat& f, const std::uint32_t* src, int count, Uint8* dst) {
    if (SameOrder(f.format)) {
        auto* out = reinterpret_cast<Uint32*>(dst);
        for (int i = 0; i < count; ++i) out[i] = src[i] | f.Amask;
    } else if (RedBlueSwapped(f.format)) {
        auto* out = reinterpret_cast<Uint32*>(dst);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t p = src[i];
            out[i] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) | f.Amask;
        }
    } else {
        const int bytes = f.BytesPerPixel;
        for (int i = 0; i < count; ++i, dst += bytes) {
            const Uint32 v = Packed(f, src[i]);
            for (int k = 0; k < bytes; ++k) dst[k] = static_cast<Uint8>(v >> (8 * k));
        }
    }
}

void PutShrunk(const Framebuffer& fb, const Rect& fit, SDL_Surface* surface, std::vector<std::uint32_t>& row) {
    // Each step in 16.16 fixed point, the first pixel half a step in.
    const std::uint64_t stepX = (static_cast<std::uint64_t>(fb.width) << 16) / static_cast<std::uint64_t>(fit.w);
    const std::uint64_t stepY = (static_cast<std::uint64_t>(fb.height) << 16) / static_cast<std::uint64_t>(fit.h);
    row.resize(static_cast<std::size_t>(fit.w));
    for (int y = 0; y < fit.h; ++y) {
        const std::uint64_t sy = (stepY / 2 + static_cast<std::uint64_t>(y) * stepY) >> 16;
        const std::uint32_t* in = fb.pixels.data() + sy * static_cast<std::uint64_t>(fb.width);
        for (int x = 0; x < fit.w; ++x)
            row[static_cast<std::size_t>(x)] = in[(stepX / 2 + static_cast<std::uint64_t>(x) * stepX) >> 16];
        auto* dst = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(fit.y + y) * surface->pitch +
                    static_cast<std::ptrdiff_t>(fit.x) * surface->format->BytesPerPixel;
        PutRow(*surface->format, row.data(), fit.w, dst);
    }
}

}  // namespace platform::sdl
