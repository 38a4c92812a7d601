// runtime/practice/clock.cpp: the clock line's text and its band over the picture.
#include "runtime/practice/clock.h"

#include <cstdio>

#include "classlib/draw/text.h"
#include "runtime/runtime.h"
#include "runtime/session/script.h"

namespace runtime::practice {

namespace {

// m:ss.t at 100 ms a tick.
std::string Time(std::uint64_t tenths) {
    // 48 characters are ample: the largest 64-bit count has 17 digits of minutes. For 1234 ticks,
    // 1234 / 600 is 2, 123 % 60 is 3 and 1234 % 10 is 4: "2:03.4". Minutes don't turn into hours,
    // so 36000 ticks read "60:00.0".
    char time[48];
    std::snprintf(time, sizeof time, "%llu:%02llu.%llu", static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned long long>(tenths / 10 % 60), static_cast<unsigned long long>(tenths % 10));
    return time;
}

std::string Keys(const std::vector<std::uint16_t>& held) {
    // Each key brings its own leading space, so the result needs no trimming: "keys none" or "keys
    // D A", in the order of `held`.
    std::string keys = "keys";
    if (held.empty()) keys += " none";
    for (const std::uint16_t key : held) keys += " " + session::KeyText(key);
    return keys;
}

std::string Speed(unsigned percent) {
    // 0 is not a percentage here but stands for no set pace.
    return percent == 0 ? "as fast as it goes" : "speed " + std::to_string(percent) + " %";
}

}  // namespace

std::string ClockLine(std::uint64_t ticks, const std::vector<std::uint16_t>& held, unsigned percent) {
    std::string line = "tick " + std::to_string(ticks) + "  " + Time(ticks) + "  " + Keys(held);
    if (percent != 100) line += "  " + Speed(percent);
    return line;
}

std::string ProgressLine(std::uint64_t at, std::uint64_t of, const std::vector<std::uint16_t>& held, unsigned percent,
                         bool paused) {
    // Unlike ClockLine, this names the speed even at 100 %.
    return "tick " + std::to_string(at) + " of " + std::to_string(of) + "  " + Time(at) + " of " + Time(of) + "  " +
           Keys(held) + "  " + Speed(percent) + (paused ? "  paused" : "");
}

void DrawClock(Framebuffer& fb, const std::string& line) {
    constexpr std::uint32_t kBand = 0x202020, kText = 0xFFFFFF;
    // The band ends flush with the picture's bottom edge; its two extra rows lie above the text.
    const int top = fb.height - kLineHeight - 2;
    Fill(fb, {0, top, fb.width, kLineHeight + 2}, kBand);
    DrawText(fb, 2, top + 2, line, kText);
}

}  // namespace runtime::practice
