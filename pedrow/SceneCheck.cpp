// pedrow/SceneCheck.cpp: the prototype's names for the look over its built scene
// (shell/SceneCheck.h), and the files the scene is built from.
#include "pedrow/Bitmaps.h"
#include "pedrow/World.h"
#include "shell/SceneCheck.h"
#include "shell/Unit1.h"

void CheckScene() {
    CheckBlockMapSize(levelImage, blockMap, {"Part1_block.bmp", "Part1.bmp", "the hero walks by the block map as it is"});
}

std::vector<std::string> BitmapFiles() { return PedrowBitmapFiles(); }
