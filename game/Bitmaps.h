// game/Bitmaps.h: every bitmap file the level opens, once each, in about the order FormCreate
// opens them. Read by the start-up, which decodes them ahead, and by the asset tools.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> GameBitmapFiles() {
    std::vector<std::string> f = {"Part1_2.bmp", "Part1_block2.bmp", "prigaem/jumpmain.bmp",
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
