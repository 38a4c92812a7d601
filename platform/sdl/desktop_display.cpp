// platform/sdl/desktop_display.cpp: the desktop's display: refuse to start without an X11 or Wayland
// display rather than run invisibly, and show errors in SDL's message box.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/base/quote.h"
#include "platform/platform.h"
#include "platform/sdl/display.h"

namespace platform::sdl {
namespace {

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Opens SDL's video on the displays the environment names, and only on those: otherwise SDL
// would try every driver in turn (with their own complaints on the console) and end on an
// off-screen one. True when one of them opened.
bool InitNamedDisplays() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool has_x11 = x11 != nullptr && *x11 != '\0', has_wayland = wayland != nullptr && *wayland != '\0';
    SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x11 && has_wayland ? "x11,wayland" : has_x11 ? "x11" : "wayland");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// InitNamedDisplays, ending the program naming the displays when none of them opens.
void OpenNamedDisplays(const TForm& form) {
    if (InitNamedDisplays()) return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool has_x11 = x11 != nullptr && *x11 != '\0', has_wayland = wayland != nullptr && *wayland != '\0';
    const std::string x11_named = has_x11 ? "the X display " + Quote(x11, 80) + " (DISPLAY)" : "";
    const std::string wayland_named = has_wayland ? "the Wayland display " + Quote(wayland, 80) + " (WAYLAND_DISPLAY)" : "";
    if (has_x11 && has_wayland) NoDisplay(form, "neither " + x11_named + " nor " + wayland_named + " could be opened");
    NoDisplay(form, (has_x11 ? x11_named : wayland_named) + " could not be opened");
}

}  // namespace

void NoDisplay(const TForm&, const std::string& why) {
    std::fprintf(stderr,
                 "Cannot open the game window: %s\n"
                 "The game needs a graphical display (X11 or Wayland). Start it from a desktop "
                 "session, or under Xvfb for testing.\n",
                 why.c_str());
    std::exit(1);
}

void PrepareDisplay() {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && *requested != '\0') SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    else if (DisplayNamed()) InitNamedDisplays();
}

void OpenDisplay(const TForm& form) {
    // Without a display SDL would quietly fall back to an off-screen driver: refuse instead.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested == nullptr || *requested == '\0') {
        if (!DisplayNamed()) NoDisplay(form, "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
        OpenNamedDisplays(form);
    } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        NoDisplay(form, SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (requested == nullptr || std::strcmp(requested, driver) != 0))
        NoDisplay(form, std::string("only the '") + driver + "' video driver is available");
}

void WindowOpened() {}

void ShowWatching(bool) {}

void ShowError(const std::string& title, const std::string& message, SDL_Window* parent) {
    // The console already has it; the box is for a player at a desktop.
    if (!DisplayNamed()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent);
}

}  // namespace platform::sdl
