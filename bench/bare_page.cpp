// bench/bare_page.cpp: the least an SDL program can do to show the game's picture on a web page:
// open the 835 x 480 canvas as the game does, present one frame of the form's background colour
// through the window surface, then wait for events. The baseline of bench/page_figures.js, built
// for the browser with the game's own SDL and link flags (web/wasm/CMakeLists.txt).
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    // As the game's page: the surface goes into the canvas 1:1 (platform/sdl/web_display.cpp) and is
    // presented without a texture (platform/sdl/sdl_window.cpp).
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_page: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Game", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 835, 480,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "bare_page: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xF0, 0xF0, 0xF0));
    SDL_UpdateWindowSurface(window);
    // SDL's own wait, which yields to the browser (Asyncify) and looks for events every
    // millisecond: the game's loop waited so before the page got a wait of its own
    // (platform/sdl/web_display.cpp), and its idle figure is the one the game's standing is held to.
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 1000) != 0 && e.type == SDL_QUIT) break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
