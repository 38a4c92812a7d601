// gui/forms/backend.h: what the stand-in library needs from a backend. Exactly one backend is
// linked into each program: gui/sdl (a real window) or gui/headless (no display).
#pragma once

#include <string>

namespace gui {
class TApplication;
}

namespace gui::backend {

// Shows the main form and runs the message loop until it is closed.
// Called by TApplication::Run.
void RunMessageLoop(TApplication& app);

// Starts opening the display, so that it comes up while the form is being created. A display
// that will not open is left for RunMessageLoop to report. Called by TApplication::Initialize.
void PrepareDisplay();

// Reports an error to the user, captioned `title`. Called by TApplication::ShowException.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace gui::backend
