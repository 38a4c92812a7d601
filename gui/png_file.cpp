// gui/png_file.cpp: PNG writing through SDL_image.
#include "gui/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace gui {

bool WritePng(const std::uint32_t* pixels, int width, int height, const std::string& path) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    // 0x00BBGGRR words are SDL's XBGR8888.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_XBGR8888);
    if (surface == nullptr) return false;
    // The 24-bit copy has no room for the words' unused top byte, so it can't end up in the file
    // as alpha.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    // The first surface only borrows the caller's pixels, so freeing it leaves them alone; `rgb`
    // has its own.
    SDL_FreeSurface(surface);
    if (rgb == nullptr) return false;
    const bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace gui
