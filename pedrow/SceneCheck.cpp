// pedrow/SceneCheck.cpp: the prototype's look over its built scene: a console warning when the
// block map cannot scroll pixel for pixel under the level picture; and the files the scene is
// built from.
#include <cstdio>

#include "pedrow/Bitmaps.h"
#include "pedrow/World.h"
#include "shell/Unit1.h"

void CheckScene() {
    if (levelImage == nullptr || blockMap == nullptr) return;
    const classlib::Bitmap& level = levelImage->Picture->Graphic();
    const classlib::Bitmap& map = blockMap->Picture->Graphic();
    if (level.Empty() || map.Empty()) return;
    if (level.Width() == map.Width() && level.Height() == map.Height()) return;
    // The walk still runs: every probe reads whatever the block map holds at its point.
    std::fprintf(stderr,
                 "%s: warning: the block map Part1_block.bmp is %d x %d pixels but the level picture "
                 "Part1.bmp is %d x %d; the hero walks by the block map as it is\n",
                 Application->Title.c_str(), map.Width(), map.Height(), level.Width(), level.Height());
}

std::vector<std::string> BitmapFiles() { return PedrowBitmapFiles(); }
