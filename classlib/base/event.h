// classlib/base/event.h: one event a form receives: a key press, a key release or a timer tick. The
// application reports each as it dispatches it (to the recorder); scripts are lists of them. With
// --practice a script also holds the practice operations: going back, marking and returning.
#pragma once
#include "classlib/classlib.h"

namespace classlib::base {

struct FormEvent {
    enum Kind { Press, Release, Tick, Rewind, SavePoint, Return } kind;
    int key = 0;    // virtual-key code for Press and Release
    int count = 1;  // ticks for Tick; ticks gone back for Rewind
    int line = 0;   // the script line it was read from; 0 for an event not read from a script
};

// Rewind, SavePoint and Return: what --practice does to the session, not what the form receives.
inline bool IsPractice(const FormEvent& event) { return event.kind >= FormEvent::Rewind; }

}  // namespace classlib::base
