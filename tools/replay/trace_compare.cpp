// tools/replay/trace_compare.cpp: field-by-field comparison of trace lines and its report.
#include "trace_compare.h"

#include <algorithm>

namespace replay {

namespace {

// Strips blanks at both ends and a carriage return only at the end, so " tick 3\r" from a CRLF
// file becomes "tick 3".
std::string Trim(std::string s) {
    const auto start = s.find_first_not_of(" \t");
    // Without this return a blank line would pass npos to substr, which throws.
    if (start == std::string::npos) return "";
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(start, end - start + 1);
}

// The first match wins when a name is repeated. The placeholder for an absent name lets Report
// show a field that only one side has as an ordinary difference.
std::string FieldValue(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "(missing)";
}

std::string Source(const TracedEvent& e, const TraceComparer::ScriptLine& script_line, const std::string& script_name) {
    if (e.script_line == 0) return "the form's creation, before the script's first line";
    std::string s = script_name + ":" + std::to_string(e.script_line) + ": " + Trim(script_line(e.script_line));
    if (e.repeats > 1) s += "  (tick " + std::to_string(e.repeat) + " of " + std::to_string(e.repeats) + ")";
    return s;
}

}  // namespace

// Splits in one pass at commas outside strings and brackets: {"t":3,"merc":[0,1]} gives ("t", "3")
// and ("merc", "[0,1]"). The outer braces go first, otherwise depth would never be 0 at a
// separating comma.
std::vector<std::pair<std::string, std::string>> TraceFields(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string body = Trim(line);
    if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
    std::size_t start = 0;
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i <= body.size(); ++i) {
        // The loop runs one step past the end and sees a made-up comma there, which closes the
        // last member.
        const char c = i < body.size() ? body[i] : ',';
        if (in_string) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') --depth;
        else if (c == ',' && depth == 0) {
            const std::string member = body.substr(start, i - start);
            start = i + 1;
            // Drops empty members, so {} yields no fields, and guarantees that front() below has a
            // character to read.
            if (Trim(member).empty()) continue;
            // Finds the name's closing quote: in "t":3 it is at 2, so the name is the 1 character
            // from position 1 and the value starts at 4.
            const std::size_t colon = member.find("\":");
            if (member.front() == '"' && colon != std::string::npos)
                fields.push_back({member.substr(1, colon - 1), member.substr(colon + 2)});
            else fields.push_back({"", member});
        }
    }
    return fields;
}

void TraceComparer::Add(const TracedEvent& actual, const std::string* expected) {
    // The event's index counts from 0 and is taken before the increment.
    const std::size_t i = actual_++;
    // An extra event raises only actual_, not differing_; Report notices it through the unequal
    // totals.
    if (expected == nullptr) {
        if (!first_extra_) first_extra_ = actual;
        return;
    }
    ++expected_;
    // Equality is exact text, so a change in spacing alone counts as a difference even if no field
    // value changed.
    if (*expected == actual.json) return;
    // Copies are kept because the caller's strings may be gone by the time Report runs.
    if (!first_index_) {
        first_index_ = i;
        first_expected_ = *expected;
        first_actual_ = actual;
    }
    ++differing_;
    last_differing_ = i;
}

std::string TraceComparer::Report(const ScriptLine& script_line, const std::string& script_name,
                                  const std::string& expected_name) const {
    // Both tests are needed: a trace that is merely shorter or longer has no differing pair, only
    // unequal counts.
    if (!first_index_ && expected_ == actual_) return "";
    std::string report;
    if (first_index_) {
        const std::size_t i = *first_index_;
        const auto want = TraceFields(first_expected_), got = TraceFields(first_actual_.json);
        report += "event " + std::to_string(i) + " (line " + std::to_string(i + 1) + " of " + expected_name +
                  ") differs, t " + FieldValue(got, "t") + "\n";
        report += "  from " + Source(first_actual_, script_line, script_name) + "\n";
        // Expected names come first in their order, then those found only in the actual trace, so
        // added and removed fields are both listed.
        std::vector<std::string> names;
        for (const auto& f : want) names.push_back(f.first);
        for (const auto& f : got)
            if (std::find(names.begin(), names.end(), f.first) == names.end()) names.push_back(f.first);
        for (const std::string& n : names) {
            const std::string a = FieldValue(want, n), b = FieldValue(got, n);
            if (a != b) report += "  " + n + ": expected " + a + ", got " + b + "\n";
        }
        // differing_ includes the event described above, hence the minus one: a count of 2 reads
        // "1 later event differs".
        if (differing_ > 1)
            report += "  " + std::to_string(differing_ - 1) +
                      (differing_ == 2 ? " later event differs" : " later events differ") + " too, the last at event " +
                      std::to_string(last_differing_) + "\n";
    }
    if (expected_ != actual_) {
        report += "the trace has " + std::to_string(actual_) + " events, " + expected_name + " " + std::to_string(expected_);
        if (first_extra_) report += "; the first extra one comes from " + Source(*first_extra_, script_line, script_name);
        report += "\n";
    }
    return report;
}

std::string CompareTrace(const std::vector<std::string>& expected, const std::vector<TracedEvent>& actual,
                         const std::vector<std::string>& script_lines, const std::string& script_name,
                         const std::string& expected_name) {
    TraceComparer comparer;
    for (std::size_t i = 0; i < actual.size(); ++i) comparer.Add(actual[i], i < expected.size() ? &expected[i] : nullptr);
    // The sizes are unsigned, so subtracting without this test would wrap to a huge count when the
    // actual trace is longer.
    comparer.AddExpectedOnly(expected.size() > actual.size() ? expected.size() - actual.size() : 0);
    const auto line = [&script_lines](int n) {
        return n >= 1 && n <= static_cast<int>(script_lines.size())
                   ? script_lines[static_cast<std::size_t>(n - 1)]
                   : std::string();
    };
    return comparer.Report(line, script_name, expected_name);
}

}  // namespace replay
