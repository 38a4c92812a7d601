// tools/assets/check.h: the asset checker: every manifest file exists and loads, block maps use
// only the legend colours and match their level picture's size, and no visible picture shows
// its transparent colour inside the figure. Each problem is one line naming the file and,
// where it applies, the pixel (x, y) counted from the picture's top-left corner.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "classlib/forms/bitmap.h"

namespace assets {

// At most `limit` pixel problems are listed one by one per check; the rest are counted.
inline constexpr int kReportLimit = 5;

// Pixels of a block map whose colour is none of the five legend colours.
std::vector<std::string> CheckBlockMapColours(const std::string& name, const classlib::Bitmap& map);

// A visible picture's transparent colour is the colour of its bottom-left pixel. It may only
// form regions that reach the picture's border (4-connected): background around the figure.
// A region of it enclosed by the figure would show the window through the figure.
std::vector<std::string> CheckTransparency(const std::string& name, const classlib::Bitmap& picture);

// A block map must lie pixel for pixel under its level picture.
std::vector<std::string> CheckSameSize(const std::string& pictureName, const classlib::Bitmap& picture,
                                       const std::string& mapName, const classlib::Bitmap& map);

// Everything above for the asset folder `dir` (the programs' working directory).
std::vector<std::string> CheckAssetDir(const std::filesystem::path& dir);

}  // namespace assets
