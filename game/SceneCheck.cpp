// game/SceneCheck.cpp: the level's names for the look over its built scene (shell/SceneCheck.h),
// and the files the scene is built from.
#include "game/Bitmaps.h"
#include "game/World.h"
#include "shell/SceneCheck.h"
#include "shell/Unit1.h"

void CheckScene() {
    CheckBlockMapSize(levelImage, blockMap,
                      {"Part1_block2.bmp", "Part1_2.bmp", "the level plays by the block map as it is"});
}

std::vector<std::string> BitmapFiles() { return GameBitmapFiles(); }
