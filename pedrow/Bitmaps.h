// pedrow/Bitmaps.h: every bitmap file the prototype opens, once each, in the order FormCreate
// opens them. Read by the start-up, which decodes them ahead, and by the asset tools.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> PedrowBitmapFiles() {
    std::vector<std::string> f = {"Part1.bmp", "Part1_block.bmp", "Sid.bmp"};
    for (int i = 1; i <= 4; ++i) f.push_back(std::to_string(i) + "r.bmp");
    for (int i = 1; i <= 4; ++i) f.push_back(std::to_string(i) + "l.bmp");
    f.push_back("DETAILS.bmp");
    return f;
}
