// platform/sdl/display.h: where the SDL backend shows its window: a desktop session, Windows or a web
// page. Each program links exactly one of desktop_display.cpp, windows_display.cpp and
// web_display.cpp.
#pragma once

#include <SDL.h>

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

// Waits for the next event into `e`, at most `timeoutMs` milliseconds (for ever when negative);
// false when none came. On the desktop SDL's own wait; on the page a sleep that input ends, where
// SDL's would wake every millisecond to look. Called by the message loop between ticks.
bool WaitEvent(SDL_Event& e, int timeoutMs);

// The window is open: on the page, the page may now size the canvas's picture as it likes (SDL,
// creating the window, takes any size the page gave the canvas before for its own); on the
// desktop nothing. Called by the window once SDL created it.
void WindowOpened();

// Whether a recording is being watched, told when it changes: the page shows its transport's
// buttons while one is; the desktop has its keys only. Called by the message loop.
void ShowWatching(bool watching);

// Lets the display's own work run for a moment: on the page, the browser's waiting tasks; on the
// desktop nothing (the window system waits). Called by the backend's Breathe.
void Breathe();

// Shows an error to the player, captioned `title`, over `parent` (null before the window opens).
// Called by the backend's ShowErrorBox.
void ShowError(const std::string& title, const std::string& message, SDL_Window* parent);

}  // namespace platform::sdl
