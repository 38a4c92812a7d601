// classlib/forms/backend.h: what the class library needs from whoever runs it. Exactly one backend
// linked into each program defines these (platform/sdl, a real window, or platform/headless, no
// display), and its message loop drives the runtime's one loop (runtime/loop/loop.h).
#pragma once

#include <string>
#include "classlib/classlib.h"

namespace classlib::forms {
class TApplication;
}

namespace classlib::forms::backend {

// Shows the main form and runs the message loop until it is closed. A backend whose loop the
// browser runs returns once the first picture is shown, the loop going on from there. Called by
// TApplication::Run.
void RunMessageLoop(TApplication& app);

// Starts opening the display, so that it comes up while the form is being created. A display
// that will not open is left for RunMessageLoop to report. Called by TApplication::Initialize.
void PrepareDisplay();

// Reports an error to the user, captioned `title`: in a box over the window while the loop
// runs, else in the display's own box. Called by TApplication::ShowException.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace classlib::forms::backend
