// shell/SceneCheck.h: the look both programs take over the scene FormCreate built, with each
// program's own file names and words.
#pragma once

#include "classlib/forms/forms.h"

// What a program's warning names: its block map's file, its level picture's and how the
// program goes on with a block map that does not fit ("the level plays by the block map as it is").
struct SceneNames {
    const char* blockMapFile;
    const char* levelFile;
    const char* goesOn;
};

// Warns on the console when the block map cannot lie pixel for pixel under the level picture.
// Either image may be null or empty, as on a scene that stopped at a failed load: then nothing
// is said. Called by each program's CheckScene (game/SceneCheck.cpp, pedrow/SceneCheck.cpp).
void CheckBlockMapSize(const classlib::TImage* levelImage, const classlib::TImage* blockMap, const SceneNames& names);
