// game/BlockColours.h: the block map's colour legend as the game reads it. Included by
// game/World.h for the level's rules, and by the asset tools, which paint and check block maps
// in these colours.
#pragma once

#include <cstdint>

// Block-map colour legend (0x00BBGGRR, as classlib::TColor).
inline constexpr std::uint32_t ColourAir = 0xFFFFFF;
inline constexpr std::uint32_t ColourGrey = 0xC8C8C8;
inline constexpr std::uint32_t ColourLedge = 0xC8C828;
inline constexpr std::uint32_t ColourAlarm = 0x9696FF;
inline constexpr std::uint32_t ColourSolid = 0x000000;
