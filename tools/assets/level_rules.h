// tools/assets/level_rules.h: the shapes a block map must keep for the hero's probes to see them.
// The hero moves 10 px a step and sinks 2 px a tick, and his probes read single pixels, so:
//   - a wall (black) is at least 10 px thick on every row his wall probes read it, that is
//     34 px above ground he can walk on within reach of it; a thinner one is stepped through;
//   - a hole in a floor (air or grey between two floor tops) is at least 10 px wide; a
//     narrower one is stepped over without falling;
//   - a floor (any colour but air and grey, with air or grey above and below it) is at least
//     2 px thick; a hero sinking 2 px at a time can pass through a 1 px floor.
// Called by the checker on the game's block map.
#pragma once

#include <string>
#include <vector>

#include "classlib/forms/bitmap.h"

namespace assets {

inline constexpr int kMinWall = 10;             // the walking step
inline constexpr int kMinHole = 10;             // the walking step
inline constexpr int kMinFloor = 2;             // the sink per tick
inline constexpr int kWallProbeAboveFeet = 34;  // wall probes' row above the feet probe's row
// Where the feet may be while a wall probe is within a step of a wall: probe 5 reads 29 px
// right of the feet, probe 4 17 px left of them.
inline constexpr int kFeetReachLeft = 29 + kMinWall;
inline constexpr int kFeetReachRight = 17 + kMinWall;

// One line per broken rule, naming the file, the rectangle of pixels and the rule.
std::vector<std::string> CheckLevelRules(const std::string& name, const classlib::Bitmap& map);

}  // namespace assets
