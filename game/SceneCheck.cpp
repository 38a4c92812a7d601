// game/SceneCheck.cpp: the level's look over its built scene: a console warning when the block
// map cannot lie pixel for pixel under the level picture; and the files the scene is built from.
#include <cstdio>

#include "game/Bitmaps.h"
#include "game/World.h"
#include "shell/Unit1.h"

void CheckScene() {
    if (levelImage == nullptr || blockMap == nullptr) return;
    const classlib::Bitmap& level = levelImage->Picture->Graphic();
    const classlib::Bitmap& map = blockMap->Picture->Graphic();
    if (level.Empty() || map.Empty()) return;
    if (level.Width() == map.Width() && level.Height() == map.Height()) return;
    // The level still plays: every probe reads whatever the block map holds at its point.
    std::fprintf(stderr,
                 "%s: warning: the block map Part1_block2.bmp is %d x %d pixels but the level picture "
                 "Part1_2.bmp is %d x %d; the level plays by the block map as it is\n",
                 Application->Title.c_str(), map.Width(), map.Height(), level.Width(), level.Height());
}

std::vector<std::string> BitmapFiles() { return GameBitmapFiles(); }
