// game/World.h: the level's world variables, enumerations and named operations, defined in
// game/Unit1.cpp. The form's handlers use them directly; the replay tracer and the tests
// read them through these declarations.
#pragma once

#include "game/BlockColours.h"
#include "classlib/forms/forms.h"

// The hero's motion state: sprite row and the tick block that runs.
enum HeroState {
    StandRight = 0,
    StandLeft = 1,
    WalkRight = 2,
    WalkLeft = 3,
    ClimbRight = 4,
    ClimbLeft = 5,
    KillRightToLeft = 6,
    KillLeftToRight = 7,
};

// Index of the enemy's eight pictures.
enum MercPose {
    MercLeftFire = 0,
    MercLeftHold = 1,
    MercDead = 2,
    MercRightFire = 3,
    MercRightHold = 4,
    MercRightHoldMotion = 5,
    MercSniperRight = 6,
    MercSniperLeft = 7,
};

// The enemy's life state; there is no state 2.
enum MercState {
    MercAlive = 0,
    MercKilledClose = 1,
    MercKilledFromAbove = 3,
};

// How far from the form's origin a walk or a right climb may still take the hero: further
// outside the block map than any block map is large (a bitmap side is at most 16384 pixels),
// and far enough inside int that no move from there can overflow.
inline constexpr int FarOutside = 1000000;

// Hero.
extern int heroX;
extern int heroY;
extern int heroWidth;
extern int heroHeight;
extern int probeLift;
extern HeroState heroState;
extern int fallStep;
extern int fallTicks;
extern int heroFrame;
extern int probeDX[6];
extern int probeDY[6];

// Enemy.
extern int mercX;
extern int mercY;
extern MercState mercState;

// Flags and counters that live for the whole run.
extern int behindMerc;
extern int alarmCount;
extern int heroFacing;

// The scene.
extern classlib::TImage* levelImage;
extern classlib::TImage* blockMap;
extern classlib::TImage* jumpImage;
extern classlib::TImage* landImage;
extern classlib::TImage* railingImage;
extern classlib::TImage* heroSprites[8][6];
extern classlib::TImage* mercSprites[8];

extern const char heroSpriteFiles[8][6][40];
extern const char mercSpriteFiles[8][40];

// Block-map reads: probe k, lowered by `below`; the scan down from the feet probe.
classlib::TColor ProbeColour(int k, int below);
int GroundDistance();

// Pose-switch rules.
void ShowCorpse();
void ShowRightFire();
void ShowSniperLeft();
void ShowSniperRight();
void ShowLeftHold();
void ShowLeftHoldWalkingRight();
void ShowRightHold();
void ShowRightHoldMotion();
void SwapToLeftHold();
void SwapToRightHold();
void HideEnemy();
