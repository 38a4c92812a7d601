// gui/sdl/web_display.cpp: the web page's display: the window is the page's canvas, its surface
// copied into the canvas as it is, and errors appear as a message on the page.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "gui/sdl/display.h"

namespace gui::sdl {
namespace {

// The page defines Module.showError to put the message in front of the player; without it
// (the program loaded by something other than our page) the browser's console has it.
// The body is JavaScript: not for clang-format.
// clang-format off
EM_JS(void, ShowOnPage, (const char* title, const char* message), {
    const t = UTF8ToString(title);
    const m = UTF8ToString(message);
    if (typeof Module.showError === 'function') Module.showError(t, m);
    else console.error(t + ': ' + m);
});
// clang-format on

}  // namespace

void NoDisplay(const TForm& form, const std::string& why) {
    const std::string message = "Cannot open the game window: " + why;
    std::fprintf(stderr, "%s\n", message.c_str());
    ShowOnPage(form.Caption.c_str(), message.c_str());
    std::exit(1);
}

namespace {

// The window's surface goes into a 2D canvas as it is: no WebGL needed, no filtering, and the
// page can read the very pixels back. The canvas holds the picture at 1:1 on every screen and
// the page scales it: SDL's high-density canvas would be larger than the surface it is given,
// which would fill only its corner.
bool InitVideo() {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

void PrepareDisplay() { InitVideo(); }

void OpenDisplay(const TForm& form) {
    if (!InitVideo()) NoDisplay(form, SDL_GetError());
}

void ShowError(const std::string& title, const std::string& message, SDL_Window*) {
    ShowOnPage(title.c_str(), message.c_str());
}

}  // namespace gui::sdl
