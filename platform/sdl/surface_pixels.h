// platform/sdl/surface_pixels.h: the picture's pixels (0x00BBGGRR in memory, SDL's XBGR8888) put into
// a window surface of whatever format the display gave, each colour as SDL_MapRGB packs it. By
// hand rather than through SDL's blitters, which on the page would be most of the program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "classlib/draw/compositor.h"
#include "platform/platform.h"

namespace platform::sdl {

// Writes `count` pixels of `src` to `dst`, a place in a surface of format `f`. Called by the
// window for each row it presents.
void PutRow(const SDL_PixelFormat& f, const std::uint32_t* src, int count, Uint8* dst);

// The whole of `fb` shrunk into `fit` of `surface` (which must be locked where SDL says so), each
// pixel the nearest, stepping through the picture in 16.16 fixed point from half a step in, as
// SDL's scaled blits do;
// `row` holds one row on its way. Called by the window when it is smaller than the picture.
void PutShrunk(const Framebuffer& fb, const Rect& fit, SDL_Surface* surface, std::vector<std::uint32_t>& row);

}  // namespace platform::sdl
