// platform/headless/headless_backend.cpp: the backend for running without a display. There is no
// window and no clock: the message loop plays the application's script (Application->Playback)
// as fast as it goes, each of its ticks firing every active timer once, and ends with the
// script. Errors go to the console only (the application already writes them there). Whoever
// links it reads the picture with Compose.
#include "classlib/forms/backend.h"
#include "classlib/forms/forms.h"

namespace classlib::backend {

void RunMessageLoop(TApplication& app) {
    if (!app.Playback) return;
    const auto deliver = [&app] {
        for (TTimer* timer : app.ActiveTimers()) app.DispatchTimer(*timer);
    };
    while (app.Playback->PlayTick(app, deliver)) {
    }
}

void PrepareDisplay() {}

void Breathe() {}

void ShowErrorBox(const std::string&, const std::string&) {}

}  // namespace classlib::backend
