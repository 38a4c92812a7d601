// tools/replay/replay.h: the headless driver shared by game-replay and pedrow-replay: reads a
// script of key and tick events (gui/script.h), feeds them to the form through the application's
// dispatch, and prints one JSON line of the world after each event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/compositor.h"
#include "gui/forms.h"

namespace replay {

// The program's own part: create the form (Application->CreateForm) and describe the world as
// the JSON members that follow "event", "key" and "t" (no braces, no leading comma).
struct Program {
    std::function<void()> create_form;
    std::function<std::string()> trace_fields;
};

// The whole tool: `NAME SCRIPT [--frames DIR] [--shot FILE] [--expect FILE]`. Returns the exit
// status. With --expect the trace is compared with FILE instead of printed: 0 when equal, 1 with
// a short report of the first difference on stderr.
int Main(int argc, char** argv, const Program& program);

// JSON helpers for the trace writers: a [a,b] pair, and the visible sprites of a grid as
// null (none), one [row,column] pair, or a list of pairs. Empty cells are skipped.
std::string Pair(int a, int b);
std::string VisibleSprites(const std::vector<std::string>& pairs);

template <std::size_t Rows, std::size_t Columns>
std::string VisibleSprites(gui::TImage* const (&grid)[Rows][Columns]) {
    std::vector<std::string> shown;
    for (std::size_t r = 0; r < Rows; ++r)
        for (std::size_t c = 0; c < Columns; ++c)
            if (grid[r][c] != nullptr && grid[r][c]->Visible)
                shown.push_back(Pair(static_cast<int>(r), static_cast<int>(c)));
    return VisibleSprites(shown);
}

}  // namespace replay
