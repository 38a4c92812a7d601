// runtime/practice/clock.h: --practice's clock line: the tick, the time it stands for and the keys held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/base/paint.h"
#include "runtime/runtime.h"

namespace runtime::practice {

// "tick 1234  2:03.4  keys D A": the time at 100 ms a tick (m:ss.t), and each key the form
// takes as held, named as a script names it. Called by the window each time it paints with
// the clock shown (F4).
std::string ClockLine(std::uint64_t ticks, const std::vector<std::uint16_t>& held);

// Writes `line` on a dark band along the bottom of the picture, over whatever is there. Drawn
// over the composed frame by the window (and into its F12 screenshots), never into the form's
// own pictures.
void DrawClock(Framebuffer& fb, const std::string& line);

}  // namespace runtime::practice
