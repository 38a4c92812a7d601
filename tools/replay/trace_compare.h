// tools/replay/trace_compare.h: compares a replay trace with its expected file and describes the
// first difference in a few lines: the event, the script line that produced it, and each field
// that differs with both values. Used by the replay tool's --expect mode, which compares each
// line as it is traced and keeps only what the report needs.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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

// The comparison made as the trace goes: the replay tool hands each traced event with the
// expected line at its place, then the count of expected lines left over, then asks for the
// report. Holds the first differing pair and the first extra event, not the traces.
class TraceComparer {
public:
    // The script line `n` (1-based), for the report; empty when there is none.
    using ScriptLine = std::function<std::string(int n)>;

    // Called for each traced event in order, with the expected line at the same place or
    // nullptr when the expected trace has ended.
    void Add(const TracedEvent& actual, const std::string* expected);
    // Called once the trace is done, with how many expected lines follow the last traced event.
    void AddExpectedOnly(std::size_t count) { expected_ += count; }

    std::size_t Events() const { return actual_; }
    // An empty string when the traces are equal; otherwise the report CompareTrace describes.
    std::string Report(const ScriptLine& script_line, const std::string& script_name,
                       const std::string& expected_name) const;

private:
    std::size_t actual_ = 0, expected_ = 0;
    std::size_t differing_ = 0, last_differing_ = 0;
    std::optional<std::size_t> first_index_;
    std::string first_expected_;
    TracedEvent first_actual_;
    std::optional<TracedEvent> first_extra_;
};

// An empty string when `actual` equals `expected` line for line; otherwise a short report.
// `script_lines` is the script's text by line (1-based line n at index n - 1); the names are
// used in the report.
std::string CompareTrace(const std::vector<std::string>& expected, const std::vector<TracedEvent>& actual,
                         const std::vector<std::string>& script_lines, const std::string& script_name,
                         const std::string& expected_name);

}  // namespace replay
