// pedrow/World.h: the prototype's world variables, defined in pedrow/Unit1.cpp. The form's
// handlers use them directly; the replay tracer and the tests read them through here.
#pragma once

#include "classlib/forms/forms.h"

enum HeroState {
    StandRight = 0,
    StandLeft = 1,
    WalkRight = 2,
    WalkLeft = 3,
};

// The one colour of the block-map legend the prototype tells apart from all others.
inline constexpr classlib::TColor ColourAir = 0xFFFFFF;

extern int heroX;
extern int heroY;
extern int heroWidth;
extern int heroHeight;
extern int probeInset;
extern HeroState heroState;
extern int heroFrame;
extern int probeDX[2];
extern int probeDY[2];

extern classlib::TImage* heroSprites[4][6];
extern classlib::TImage* levelImage;
extern classlib::TImage* blockMap;
extern classlib::TImage* detailsImage;

extern const char heroSpriteFiles[4][6][40];
