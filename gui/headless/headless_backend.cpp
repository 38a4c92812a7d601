// gui/headless/headless_backend.cpp: the backend for running without a display. There is no
// window: the message loop ends at once, and errors go to the console only (the application
// already writes them there). Whoever links it drives the form through Application's Dispatch
// calls and reads the picture with Compose.
#include "gui/backend.h"

namespace gui::backend {

void RunMessageLoop(TApplication&) {}

void ShowErrorBox(const std::string&, const std::string&) {}

}  // namespace gui::backend
