// runtime/practice/clock.cpp: the clock line's text and its band over the picture.
#include "runtime/practice/clock.h"

#include <cstdio>

#include "classlib/draw/text.h"
#include "runtime/session/script.h"
#include "runtime/runtime.h"

namespace runtime::practice {

std::string ClockLine(std::uint64_t ticks, const std::vector<std::uint16_t>& held) {
    const std::uint64_t tenths = ticks;  // a tick is 100 ms
    char time[48];
    std::snprintf(time, sizeof time, "%llu:%02llu.%llu", static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned long long>(tenths / 10 % 60), static_cast<unsigned long long>(tenths % 10));
    std::string line = "tick " + std::to_string(ticks) + "  " + time + "  keys";
    if (held.empty()) line += " none";
    for (const std::uint16_t key : held) line += " " + session::KeyText(key);
    return line;
}

void DrawClock(Framebuffer& fb, const std::string& line) {
    constexpr std::uint32_t kBand = 0x202020, kText = 0xFFFFFF;
    const int top = fb.height - kLineHeight - 2;
    Fill(fb, {0, top, fb.width, kLineHeight + 2}, kBand);
    DrawText(fb, 2, top + 2, line, kText);
}

}  // namespace runtime::practice
