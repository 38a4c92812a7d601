// tools/assets/manifest.cpp: the two asset manifests, as the programs' tables name them.
#include "manifest.h"

#include <algorithm>

namespace assets {

namespace {

std::vector<std::string> BuildGame() {
    std::vector<std::string> f = {GameLevel().picture, GameLevel().blockMap, "prigaem/jumpmain.bmp",
                                  "1new.bmp", "Perila.bmp", "Sid.bmp", "Sidl.bmp"};
    for (int i = 1; i <= 6; ++i) f.push_back(std::to_string(i) + "r.bmp");
    for (int i = 1; i <= 6; ++i) f.push_back(std::to_string(i) + "l.bmp");
    for (int i = 1; i <= 5; ++i) f.push_back("lezem/" + std::to_string(i) + "new.bmp");
    for (int i = 1; i <= 5; ++i) f.push_back("lezem/left/" + std::to_string(i) + "newl.bmp");
    for (int i = 1; i <= 6; ++i) f.push_back("merc_kill/right2left/kill" + std::to_string(i) + ".bmp");
    for (int i = 1; i <= 6; ++i) f.push_back("merc_kill/left2right/kill" + std::to_string(i) + ".bmp");
    // MercPose order: 0 MercLeftFire .. 7 MercSniperLeft.
    for (const char* m : {"merc_left_fire.bmp", "merc_left_hold.bmp", "merc_dead.bmp",
                          "merc_right_fire.bmp", "merc_right_hold.bmp",
                          "merc_right_hold_motion.bmp", "merc_sniper_right.bmp",
                          "merc_sniper_left.bmp"})
        f.push_back(m);
    return f;
}

std::vector<std::string> BuildPedrow() {
    std::vector<std::string> f = {"Part1.bmp", "Part1_block.bmp", "Sid.bmp"};
    for (int i = 1; i <= 4; ++i) f.push_back(std::to_string(i) + "r.bmp");
    for (int i = 1; i <= 4; ++i) f.push_back(std::to_string(i) + "l.bmp");
    f.push_back("DETAILS.bmp");
    return f;
}

}  // namespace

const std::vector<std::string>& GameManifest() {
    static const std::vector<std::string> files = BuildGame();
    return files;
}

const std::vector<std::string>& PedrowManifest() {
    static const std::vector<std::string> files = BuildPedrow();
    return files;
}

std::vector<std::string> AllManifestFiles() {
    std::vector<std::string> all = GameManifest();
    for (const std::string& f : PedrowManifest())
        if (std::find(all.begin(), all.end(), f) == all.end()) all.push_back(f);
    return all;
}

const LevelPair& GameLevel() {
    static const LevelPair level = {"Part1_2.bmp", "Part1_block2.bmp"};
    return level;
}

const std::vector<LevelPair>& LevelPairs() {
    static const std::vector<LevelPair> pairs = {GameLevel(), {"Part1.bmp", "Part1_block.bmp"}};
    return pairs;
}

bool IsBlockMap(const std::string& name) {
    for (const LevelPair& p : LevelPairs())
        if (p.blockMap == name) return true;
    return false;
}

}  // namespace assets
