// tools/assets/manifest.cpp: the two asset manifests, as the programs' own lists name them.
#include "manifest.h"

#include <algorithm>

#include "game/Bitmaps.h"
#include "pedrow/Bitmaps.h"

namespace assets {

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid and later calls reuse it.
const std::vector<std::string>& GameManifest() {
    static const std::vector<std::string> files = GameBitmapFiles();
    return files;
}

const std::vector<std::string>& PedrowManifest() {
    static const std::vector<std::string> files = PedrowBitmapFiles();
    return files;
}

std::vector<std::string> AllManifestFiles() {
    std::vector<std::string> all = GameManifest();
    // The search runs over the growing list, so a name that pedrow's own list repeats is dropped
    // too. The comparison is exact, letter case included.
    for (const std::string& f : PedrowManifest())
        if (std::find(all.begin(), all.end(), f) == all.end()) all.push_back(f);
    return all;
}

const LevelPair& GameLevel() {
    static const LevelPair level = {"Part1_2.bmp", "Part1_block2.bmp"};
    return level;
}

const std::vector<LevelPair>& LevelPairs() {
    // GameLevel() is reused here, so the game's pair is written in one place only.
    static const std::vector<LevelPair> pairs = {GameLevel(), {"Part1.bmp", "Part1_block.bmp"}};
    return pairs;
}

bool IsBlockMap(const std::string& name) {
    for (const LevelPair& p : LevelPairs())
        if (p.blockMap == name) return true;
    return false;
}

}  // namespace assets
