// tests/platform/surface_pixels_test.cpp: the picture put into window surfaces by hand gives what
// SDL's own conversion and scaled blit give, in every format a display may hand over.
#include "platform/sdl/surface_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::sdl::PutRow;
using platform::sdl::PutShrunk;
using classlib::Framebuffer;
using classlib::Rect;

// Surfaces come from SDL's allocator and must go back through SDL_FreeSurface, not delete.
// unique_ptr skips the call when it holds null, as after a failed creation.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The same seed gives the same picture on every run, so a failure can be repeated.
Framebuffer RandomPicture(int w, int h, unsigned seed) {
    Framebuffer fb;
    fb.width = w;
    fb.height = h;
    fb.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::mt19937 random(seed);
    // Red is in the low byte, then green, then blue, with the top byte zero. This is the order SDL
    // calls XBGR8888, which the tests name when they hand these pixels to SDL.
    for (std::uint32_t& p : fb.pixels) p = random() & 0xFFFFFFu;
    return fb;
}

// Returns null when SDL cannot create the surface, so callers assert before using it. Palette
// formats get 256 entries that all differ, because the odd multipliers run each channel through
// all 256 values: entry 10 is 114, 142, 130 after wrapping at 256. With equal entries, a wrong
// index could pass for a right colour.
Surface Made(Uint32 format, int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
    if (s && s->format->palette != nullptr) {
        std::vector<SDL_Color> colours(256);
        for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i * 37), Uint8(i * 91), Uint8(i * 13), 255};
        SDL_SetPaletteColors(s->format->palette, colours.data(), 0, 256);
    }
    return s;
}

// The surface's bytes, row by row, without the padding at the end of each row.
std::vector<Uint8> Bytes(const SDL_Surface& s, int x, int y, int w, int h) {
    std::vector<Uint8> out;
    const int bpp = s.format->BytesPerPixel;
    for (int row = y; row < y + h; ++row) {
        // Rows start pitch bytes apart, which can be more than their pixels fill: 37 pixels of
        // RGB24 take 111 bytes, and SDL rounds the row up to 112.
        const auto* p = static_cast<const Uint8*>(s.pixels) + row * s.pitch + x * bpp;
        out.insert(out.end(), p, p + w * bpp);
    }
    return out;
}

class SurfaceFormats : public ::testing::TestWithParam<Uint32> {};

TEST_P(SurfaceFormats, RowsAreWhatSdlConvertsThemTo) {
    // An odd width, so rows in the one-, two- and three-byte formats end in padding and a mix-up
    // of pitch and width shows.
    const Framebuffer fb = RandomPicture(37, 5, 7);
    const Uint32 format = GetParam();
    Surface ours = Made(format, fb.width, fb.height), sdls = Made(format, fb.width, fb.height);
    ASSERT_TRUE(ours && sdls) << SDL_GetError();
    for (int y = 0; y < fb.height; ++y)
        PutRow(*ours->format, fb.pixels.data() + y * fb.width, fb.width,
               static_cast<Uint8*>(ours->pixels) + y * ours->pitch);
    if (sdls->format->palette != nullptr) {
        // SDL converts into no palette format: each pixel is its nearest palette entry.
        for (int y = 0; y < fb.height; ++y)
            for (int x = 0; x < fb.width; ++x) {
                const std::uint32_t p = fb.pixels[y * fb.width + x];
                static_cast<Uint8*>(sdls->pixels)[y * sdls->pitch + x] =
                    static_cast<Uint8>(SDL_MapRGB(sdls->format, p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF));
            }
    } else {
        // Zero means success. Source rows are packed, so their pitch is the width times four
        // bytes.
        ASSERT_EQ(SDL_ConvertPixels(fb.width, fb.height, SDL_PIXELFORMAT_XBGR8888, fb.pixels.data(), fb.width * 4, format,
                                    sdls->pixels, sdls->pitch),
                  0)
            << SDL_GetError();
    }
    // The unused bits of formats without alpha are SDL's to fill as it likes.
    std::vector<Uint8> a = Bytes(*ours, 0, 0, fb.width, fb.height), b = Bytes(*sdls, 0, 0, fb.width, fb.height);
    if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format)) {
        // A byte covered by no colour mask is cleared in both copies before comparing; in XRGB8888
        // that is byte 3. Formats with alpha skip this, so there PutRow must write the same alpha
        // as SDL.
        const Uint32 used = sdls->format->Rmask | sdls->format->Gmask | sdls->format->Bmask;
        for (std::size_t i = 0; i < a.size(); i += 4)
            for (int k = 0; k < 4; ++k)
                if (((used >> (8 * k)) & 0xFF) == 0) a[i + k] = b[i + k] = 0;
    }
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, SurfaceFormats,
    ::testing::Values(SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_ABGR8888,
                      SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB565,
                      SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_INDEX8),
    [](const auto& format) {
        std::string name = SDL_GetPixelFormatName(format.param);
        // Test names may hold only letters, digits and underscores and must be unique;
        // SDL_PIXELFORMAT_RGB24 becomes RGB24.
        return name.substr(name.find_last_of('_') + 1);
    });

// Shrunk pictures, as a window smaller than the picture shows it: the very pixels SDL's scaled
// blit picks, in the fitted place and nowhere else.
TEST(ShrunkPicture, PicksThePixelsSdlsScaledBlitPicks) {
    const Framebuffer fb = RandomPicture(835, 480, 3);
    // One pixel short each way, about half size and off the corner, an uneven ratio, and a single
    // pixel.
    for (const Rect fit : {Rect{0, 0, 834, 479}, Rect{3, 10, 417, 240}, Rect{0, 1, 600, 345}, Rect{5, 0, 1, 1}}) {
        // Leaves four columns to the right and two rows below the fitted place. Both surfaces
        // start black and are compared whole, so a pixel written outside the place shows up.
        const int w = fit.x + fit.w + 4, h = fit.y + fit.h + 2;
        Surface ours = Made(SDL_PIXELFORMAT_XRGB8888, w, h), sdls = Made(SDL_PIXELFORMAT_XRGB8888, w, h);
        ASSERT_TRUE(ours && sdls);
        SDL_FillRect(ours.get(), nullptr, 0);
        SDL_FillRect(sdls.get(), nullptr, 0);
        std::vector<std::uint32_t> row;
        PutShrunk(fb, fit, ours.get(), row);
        // Wraps the picture's own pixels without copying them, so fb must outlive src; freeing the
        // surface leaves them alone. The cast is needed because SDL takes a non-const pointer,
        // though the blit only reads from its source.
        Surface src(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(fb.pixels.data()), fb.width, fb.height, 32,
                                                       fb.width * 4, SDL_PIXELFORMAT_XBGR8888));
        // Not const, because SDL_BlitScaled writes the clipped rectangle back into it.
        SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
        ASSERT_EQ(SDL_BlitScaled(src.get(), nullptr, sdls.get(), &dest), 0) << SDL_GetError();
        std::vector<Uint8> a = Bytes(*ours, 0, 0, w, h), b = Bytes(*sdls, 0, 0, w, h);
        // Byte 3 of each XRGB8888 pixel carries no colour, so it is left out of the comparison.
        for (std::size_t i = 3; i < a.size(); i += 4) a[i] = b[i] = 0;
        EXPECT_EQ(a, b) << "fitted to " << fit.w << " x " << fit.h << " at " << fit.x << ", " << fit.y;
    }
}

}  // namespace
