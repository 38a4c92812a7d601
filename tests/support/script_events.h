// tests/support/script_events.h: events as the script lines they make, and with runs of ticks merged.
#pragma once

#include <string>
#include <vector>

#include "runtime/session/script.h"

namespace testing_support {

// The events as script lines, one each: the form in which two event lists are compared.
inline std::string ScriptText(const std::vector<runtime::session::Event>& events) {
    std::string text;
    for (const runtime::session::Event& e : events) text += runtime::session::Line(e) + "\n";
    return text;
}

// The events with each run of ticks merged into one "tick N", as a recording holds them.
inline std::vector<runtime::session::Event> FoldedTicks(const std::vector<runtime::session::Event>& events) {
    using runtime::session::Event;
    std::vector<Event> out;
    for (const Event& e : events) {
        if (e.kind == Event::Tick && !out.empty() && out.back().kind == Event::Tick) out.back().count += e.count;
        else out.push_back(e);
    }
    return out;
}

}  // namespace testing_support
