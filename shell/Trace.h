// shell/Trace.h: the world's state as the members of one JSON object, the same in both programs'
// shape: the replay tools print it after every event and the --dev status line shows it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "classlib/forms/forms.h"

// Defined beside each program's Unit1 (Trace.cpp): the world's fields, without braces or a
// leading comma. Called by the replay tools for each trace line and, through
// the --dev status line, as StartProgram hands it to the runtime (runtime::DescribeWorld).
std::string TraceFields();

namespace trace {

// A [a,b] pair.
inline std::string Pair(int a, int b) { return "[" + std::to_string(a) + "," + std::to_string(b) + "]"; }

// The visible sprites of a grid as null (none), one [row,column] pair, or a list of pairs.
inline std::string VisibleSprites(const std::vector<std::string>& pairs) {
    if (pairs.empty()) return "null";
    if (pairs.size() == 1) return pairs[0];
    std::string list = "[";
    for (std::size_t i = 0; i < pairs.size(); ++i) list += (i ? "," : "") + pairs[i];
    return list + "]";
}

template <std::size_t Rows, std::size_t Columns>
std::string VisibleSprites(classlib::TImage* const (&grid)[Rows][Columns]) {
    std::vector<std::string> shown;
    for (std::size_t r = 0; r < Rows; ++r)
        for (std::size_t c = 0; c < Columns; ++c)
            if (grid[r][c] != nullptr && grid[r][c]->Visible)
                shown.push_back(Pair(static_cast<int>(r), static_cast<int>(c)));
    return VisibleSprites(shown);
}

}  // namespace trace
