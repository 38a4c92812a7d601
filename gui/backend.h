// gui/backend.h: what the stand-in library needs from a backend. Exactly one backend is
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

// Reports an error to the user, captioned `title`. Called by TApplication::ShowException.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace gui::backend
