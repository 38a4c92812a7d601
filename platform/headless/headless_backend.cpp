// platform/headless/headless_backend.cpp: the backend for running without a display. There is no
// window and no clock: the message loop drives the runtime's loop through the script it was
// given (--playback, the replay tools) as fast as it goes, each of the script's ticks firing every
// active timer once, and ends with the script. Errors go to the console only (the application
// already writes them there). Whoever links it reads the picture with Compose.
#include "classlib/forms/backend.h"
#include "classlib/forms/forms.h"
#include "runtime/loop/loop.h"

namespace classlib::forms::backend {

void RunMessageLoop(TApplication& app) {
    runtime::Options options = runtime::TakeOptions();
    TForm* form = app.MainForm();
    if (form == nullptr || !options.playback) return;
    runtime::NoDisplay host;
    runtime::Loop loop(app, *form, std::move(options), host);
    loop.Start(0);
    while (loop.PlayScriptTick()) {
    }
}

void PrepareDisplay() {}

void ShowErrorBox(const std::string&, const std::string&) {}

}  // namespace classlib::forms::backend
