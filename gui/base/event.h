// gui/base/event.h: one event a form receives: a key press, a key release or a timer tick. The
// application reports each as it dispatches it (to the recorder); scripts are lists of them.
#pragma once

namespace gui::script {

struct Event {
    enum Kind { Press, Release, Tick } kind;
    int key = 0;    // virtual-key code for Press and Release
    int count = 1;  // ticks for Tick
    int line = 0;   // the script line it was read from; 0 for an event not read from a script
};

}  // namespace gui::script
