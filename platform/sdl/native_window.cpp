// platform/sdl/native_window.cpp: what the window does alike on the desktop and on Windows: its turns,
// with SDL's own wait between them for as long as the loop asks, and its icon.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/sdl/display.h"

namespace platform::sdl {
namespace {

// Sleeps until the next event or `wakeAt` on SDL's clock, whichever comes first; false when no
// event came.
bool WaitUntil(SDL_Event& e, std::uint64_t wakeAt) {
    if (wakeAt == UINT64_MAX) return SDL_WaitEvent(&e) == 1;
    const std::uint64_t now = SDL_GetTicks64();
    if (wakeAt <= now) return SDL_PollEvent(&e) == 1;
    return SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(wakeAt - now, 1000))) == 1;
}

SDL_Surface* IconSurface(const IconResource& icon) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.size, icon.size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < icon.size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < icon.size; ++x) row[x] = icon.Argb(x, y);
    }
    return s;
}

}  // namespace

void SetWindowIcon(SDL_Window* window, const IconResource& icon) {
    if (SDL_Surface* surface = IconSurface(icon)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void Drive(std::unique_ptr<Turns> turns) {
    for (std::optional<std::uint64_t> next = turns->Open(); next;) {
        SDL_Event e;
        const bool got = WaitUntil(e, *next);
        next = turns->Turn(got ? &e : nullptr);
    }
    turns.reset();
    SDL_Quit();
}

}  // namespace platform::sdl
