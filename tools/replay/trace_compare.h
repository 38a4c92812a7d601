// tools/replay/trace_compare.h: compares a replay trace with its expected file and describes the
// first difference in a few lines: the event, the script line that produced it, and each field
// that differs with both values. Used by the replay tool's --expect mode.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace replay {

// One line of the trace as produced, with where in the script it comes from.
struct TracedEvent {
    std::string json;     // the trace line, without its newline
    int script_line = 0;  // 0 for the "create" event, which no script line produces
    int repeat = 0;       // for "tick N": which of the N ticks this is (1-based), else 0
    int repeats = 0;      // N for "tick N", else 0
};

// The members of one flat JSON object line, in order, as (name, value text). Values keep their
// JSON spelling ("null", "[0,1]", "\"tick\""); commas inside brackets or strings do not split.
std::vector<std::pair<std::string, std::string>> TraceFields(const std::string& line);

// An empty string when `actual` equals `expected` line for line; otherwise a short report.
// `script_lines` is the script's text by line (1-based line n at index n - 1); the names are
// used in the report.
std::string CompareTrace(const std::vector<std::string>& expected, const std::vector<TracedEvent>& actual,
                         const std::vector<std::string>& script_lines, const std::string& script_name,
                         const std::string& expected_name);

}  // namespace replay
