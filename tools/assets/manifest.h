// tools/assets/manifest.h: the bitmap files that `game` and `pedrow` open, shared by the generator
// and the checker.
#pragma once

#include <string>
#include <vector>

namespace assets {

// The distinct files of each program's manifest, relative to the working directory, with "/"
// between folder and file, letter case as the programs open them.
const std::vector<std::string>& GameManifest();    // 49 files
const std::vector<std::string>& PedrowManifest();  // 12 files
// Both manifests together, each file once, in a stable order (game first).
std::vector<std::string> AllManifestFiles();

// A level picture and the block map that must lie pixel for pixel under it.
struct LevelPair {
    std::string picture;
    std::string blockMap;
};
const std::vector<LevelPair>& LevelPairs();

// The game's level, one of LevelPairs(): its picture and block map fill the game's window, and
// its block map keeps the shapes the hero's probes need (level_rules.h).
const LevelPair& GameLevel();
inline constexpr int kGameLevelWidth = 835, kGameLevelHeight = 480;

// Block maps are never visible; every other picture is drawn transparent.
bool IsBlockMap(const std::string& name);

}  // namespace assets
