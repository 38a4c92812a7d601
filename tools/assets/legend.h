// tools/assets/legend.h: the block-map legend of the asset tools: each kind's name in the level
// sources and its colour, taken from the game's own definitions (game/BlockColours.h). Used by
// the level painter, the overlay and the checker.
#pragma once

#include <cstdint>
#include <string>

#include "game/BlockColours.h"

namespace assets {

inline constexpr std::uint32_t kAir = ColourAir;
inline constexpr std::uint32_t kGrey = ColourGrey;
inline constexpr std::uint32_t kLedge = ColourLedge;
inline constexpr std::uint32_t kAlarm = ColourAlarm;
inline constexpr std::uint32_t kSolid = ColourSolid;

struct BlockKind {
    const char* name;
    std::uint32_t colour;
};
inline constexpr BlockKind kBlockKinds[] = {
    {"air", kAir}, {"grey", kGrey}, {"ledge", kLedge}, {"alarm", kAlarm}, {"solid", kSolid}};

// Whether `colour` is one of the legend's.
inline bool IsLegendColour(std::uint32_t colour) {
    for (const BlockKind& k : kBlockKinds)
        if (k.colour == colour) return true;
    return false;
}

}  // namespace assets
