// platform/sdl/display.h: where the SDL backend shows its window: a desktop session, Windows or a web
// page. Each program links exactly one of desktop_display.cpp, windows_display.cpp and
// web_display.cpp.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "classlib/forms/forms.h"
#include "platform/platform.h"

namespace platform::sdl {

// Initialises SDL's video and events for the place `form`'s window will show in, or ends the
// program with a message naming why no window can be shown. Called by RunMessageLoop before it
// opens the window.
void OpenDisplay(const TForm& form);

// Starts SDL's video early where a display is there to open; says nothing when it fails, as
// OpenDisplay will. Called by the backend's PrepareDisplay before the form is created.
void PrepareDisplay();

// Tells the player that `form`'s window cannot be shown, and why, then ends the program with
// status 1. Where the message gets a title (on the web page), it is the form's caption, as the
// window's would have been. Called where SDL fails to create the window or its surface.
[[noreturn]] void NoDisplay(const TForm& form, const std::string& why);

// A window and its turns, as the display gives them: the SDL message loop's host
// (sdl_backend.cpp).
class Turns {
public:
    virtual ~Turns() = default;
    // Opens the window, starts the loop and shows the first picture. Returns when the loop wants
    // its first turn, on SDL's clock.
    virtual std::uint64_t Open() = 0;
    // Handles `first` (when not null) and every event waiting, runs the loop's turn and paints.
    // Returns when the loop next wants a turn (UINT64_MAX: at the next event only), or nothing
    // once the loop has ended.
    virtual std::optional<std::uint64_t> Turn(const SDL_Event* first) = 0;
};

// Opens `turns`' window, then gives it a turn whenever an event comes or the time it asked for
// passes, until the loop ends; then lets it go and quits SDL. On the desktop it waits in SDL
// between turns and returns once the loop has ended. On the page it returns at once, the
// program's start returning with it, and the window opens in a task of its own (so that the
// start is not one long task holding the page up); each turn is a task of its own too. Called
// by RunMessageLoop once the display is open.
void Drive(std::unique_ptr<Turns> turns);

// The window is open: on the page, the page may now size the canvas's picture as it likes (SDL,
// creating the window, takes any size the page gave the canvas before for its own); on the
// desktop nothing. Called by the window once SDL created it.
void WindowOpened();

// Gives `window` the program's icon where windows show one (the desktop, Windows); the page has
// its own icons in its manifest. Called by the window as it opens.
void SetWindowIcon(SDL_Window* window, const IconResource& icon);

// Whether a recording is being watched, told when it changes: the page shows its transport's
// buttons while one is; the desktop has its keys only. Called by the message loop.
void ShowWatching(bool watching);

// Shows an error to the player, captioned `title`, over `parent` (null before the window opens).
// Called by the backend's ShowErrorBox.
void ShowError(const std::string& title, const std::string& message, SDL_Window* parent);

}  // namespace platform::sdl
