// tools/replay/png.cpp: saves a composited frame as PNG through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include "replay.h"

namespace replay {

bool WritePng(const gui::Framebuffer& fb, const std::string& path) {
    if (fb.width <= 0 || fb.height <= 0) return false;
    // 0x00BBGGRR words are SDL's XBGR8888.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(fb.pixels.data()), fb.width, fb.height, 32, fb.width * 4,
        SDL_PIXELFORMAT_XBGR8888);
    if (surface == nullptr) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (rgb == nullptr) return false;
    const bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace replay
