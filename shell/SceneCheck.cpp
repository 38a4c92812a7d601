// shell/SceneCheck.cpp: the console warning about a block map of another size than the level picture.
#include "shell/SceneCheck.h"

#include <cstdio>

void CheckBlockMapSize(const classlib::TImage* levelImage, const classlib::TImage* blockMap, const SceneNames& names) {
    if (levelImage == nullptr || blockMap == nullptr) return;
    const classlib::Bitmap& level = levelImage->Picture->Graphic();
    const classlib::Bitmap& map = blockMap->Picture->Graphic();
    if (level.Empty() || map.Empty()) return;
    if (level.Width() == map.Width() && level.Height() == map.Height()) return;
    // The program still runs: every probe reads whatever the block map holds at its point.
    std::fprintf(stderr, "%s: warning: the block map %s is %d x %d pixels but the level picture %s is %d x %d; %s\n",
                 classlib::Application->Title.c_str(), names.blockMapFile, map.Width(), map.Height(), names.levelFile,
                 level.Width(), level.Height(), names.goesOn);
}
