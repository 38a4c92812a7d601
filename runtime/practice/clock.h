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
// With the clock at another pace than its own (`percent`), "  speed 50 %" follows.
std::string ClockLine(std::uint64_t ticks, const std::vector<std::uint16_t>& held, unsigned percent = 100);

// A recording watched: "tick 12 of 300  0:01.2 of 0:30.0  keys D  speed 200 %  paused", the
// speed 0 written "as fast as it goes". Called by the window each time it paints while the
// transport is in use.
std::string ProgressLine(std::uint64_t at, std::uint64_t of, const std::vector<std::uint16_t>& held, unsigned percent,
                         bool paused);

// Writes `line` on a dark band along the bottom of the picture, over whatever is there. Drawn
// over the composed frame by the window (and into its F12 screenshots), never into the form's
// own pictures.
void DrawClock(Framebuffer& fb, const std::string& line);

}  // namespace runtime::practice
