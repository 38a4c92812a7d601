// tests/replay/trace_compare_test.cpp: the replay tool's --expect report: the first differing event,
// the script line behind it, and each differing field with both values.
#include <gtest/gtest.h>

#include "../../tools/replay/trace_compare.h"

namespace {

using replay::TracedEvent;

const std::vector<std::string> kScript = {"# walk", "press D", "tick 3   # three steps", "release D"};

std::string Line(int t, int x, const std::string& hero) {
    return "{\"event\":\"tick\",\"key\":null,\"t\":" + std::to_string(t) + ",\"heroX\":" + std::to_string(x) +
           ",\"hero\":" + hero + "}";
}

std::vector<TracedEvent> Traced(const std::vector<std::string>& lines) {
    // create, press D (line 2), three ticks (line 3), release D (line 4)
    std::vector<TracedEvent> out;
    // Indexed by event position, so a trace may hold at most eight lines. The 0 marks the creation
    // event, which no script line caused.
    const int from[] = {0, 2, 3, 3, 3, 4, 4, 4};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TracedEvent e{lines[i], from[i]};
        if (e.script_line == 3) {
            // Events 2, 3 and 4 come from "tick 3" and become repeats 1, 2 and 3; event 3 is thus
            // reported as "tick 2 of 3".
            e.repeat = static_cast<int>(i) - 1;
            e.repeats = 3;
        }
        out.push_back(e);
    }
    return out;
}

TEST(TraceCompare, FieldsSplitAtTopLevelCommasOnly) {
    const auto f = replay::TraceFields(R"({"event":"tick","key":null,"hero":[[2,3],[1,0]],"s":"a,b"})");
    // Seven commas, but only three at the top level: those inside the nested arrays and the string
    // must not split. Values stay raw JSON, so strings keep their quotes while names lose theirs.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"event", "\"tick\""}));
    EXPECT_EQ(f[2], (std::pair<std::string, std::string>{"hero", "[[2,3],[1,0]]"}));
    EXPECT_EQ(f[3], (std::pair<std::string, std::string>{"s", "\"a,b\""}));
}

TEST(TraceCompare, EqualTracesGiveNoReport) {
    const std::vector<std::string> lines = {Line(0, 10, "[0,0]"), Line(0, 10, "[2,0]"), Line(1, 20, "[2,1]")};
    EXPECT_EQ(replay::CompareTrace(lines, Traced(lines), kScript, "walk.script", "walk.expected.jsonl"), "");
}

TEST(TraceCompare, FirstDifferenceNamesEventScriptLineAndFields) {
    const std::vector<std::string> want = {Line(0, 10, "[0,0]"), Line(0, 10, "[2,0]"), Line(1, 20, "[2,1]"),
                                           Line(2, 30, "[2,2]"), Line(3, 40, "[2,3]")};
    std::vector<std::string> got = want;
    // Event 3 differs in heroX and hero but not in t, so only those two fields may be listed.
    // Event 4 differs too and is merely counted.
    got[3] = Line(2, 20, "[2,5]");
    got[4] = Line(3, 20, "[2,0]");
    const std::string report = replay::CompareTrace(want, Traced(got), kScript, "walk.script", "walk.expected.jsonl");
    EXPECT_EQ(report, "event 3 (line 4 of walk.expected.jsonl) differs, t 2\n"
                      "  from walk.script:3: tick 3   # three steps  (tick 2 of 3)\n"
                      "  heroX: expected 30, got 20\n"
                      "  hero: expected [2,2], got [2,5]\n"
                      "  1 later event differs too, the last at event 4\n");
}

TEST(TraceCompare, LengthDifferencesSayWhichScriptLineAddsEvents) {
    const std::vector<std::string> want = {Line(0, 10, "[0,0]"), Line(0, 10, "[2,0]")};
    std::vector<std::string> got = {Line(0, 10, "[0,0]"), Line(0, 10, "[2,0]"), Line(1, 20, "[2,1]")};
    EXPECT_EQ(replay::CompareTrace(want, Traced(got), kScript, "walk.script", "walk.expected.jsonl"),
              "the trace has 3 events, walk.expected.jsonl 2; the first extra one comes from "
              "walk.script:3: tick 3   # three steps  (tick 1 of 3)\n");
    // With the trace the shorter one, there is no extra event to trace back to the script, so the
    // report gives the two counts alone.
    EXPECT_EQ(replay::CompareTrace(got, Traced(want), kScript, "walk.script", "walk.expected.jsonl"),
              "the trace has 2 events, walk.expected.jsonl 3\n");
}

}  // namespace
