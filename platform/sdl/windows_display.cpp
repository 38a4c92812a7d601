// platform/sdl/windows_display.cpp: the display on Windows: the desktop is always there, and errors go
// to a message box as well as to the console, which a windowed program usually lacks.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/display.h"

namespace platform::sdl {

void NoDisplay(const TForm& form, const std::string& why) {
    const std::string message = "Cannot open the game window: " + why;
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, form.Caption.c_str(), message.c_str(), nullptr);
    std::exit(1);
}

void PrepareDisplay() { SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

void OpenDisplay(const TForm& form) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) NoDisplay(form, SDL_GetError());
}

void WindowOpened() {}

void ShowWatching(bool) {}

void ShowError(const std::string& title, const std::string& message, SDL_Window* parent) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent);
}

}  // namespace platform::sdl
