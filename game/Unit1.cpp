// game/Unit1.cpp: the full level: world state, scene construction, keys, probes and the tick.
#include "shell/Unit1.h"

#include "game/World.h"

// ---------------------------------------------------------------------------------------------
// World state. Scene construction gives most of these their start values; behindMerc,
// alarmCount and heroFacing keep the values below for the whole run unless play changes them.

int heroX;
int heroY;
int heroWidth;
int heroHeight;
int probeLift;
HeroState heroState;
int fallStep;
int fallTicks;
int heroFrame;
int probeDX[6];
int probeDY[6];

int mercX;
int mercY;
MercState mercState;

int behindMerc = 0;
int alarmCount = 0;
int heroFacing = 1;

TImage* levelImage;
TImage* blockMap;
TImage* jumpImage;
TImage* landImage;
TImage* railingImage;
TImage* heroSprites[8][6];
TImage* mercSprites[8];

// Every world variable above, for the snapshots that --practice takes of the world.
std::vector<WorldVariable> WorldVariables() {
    return {
        {&heroX, sizeof heroX},           {&heroY, sizeof heroY},
        {&heroWidth, sizeof heroWidth},   {&heroHeight, sizeof heroHeight},
        {&probeLift, sizeof probeLift},   {&heroState, sizeof heroState},
        {&fallStep, sizeof fallStep},     {&fallTicks, sizeof fallTicks},
        {&heroFrame, sizeof heroFrame},   {&probeDX, sizeof probeDX},
        {&probeDY, sizeof probeDY},       {&mercX, sizeof mercX},
        {&mercY, sizeof mercY},           {&mercState, sizeof mercState},
        {&behindMerc, sizeof behindMerc}, {&alarmCount, sizeof alarmCount},
        {&heroFacing, sizeof heroFacing},
    };
}

// Row = HeroState, column = animation frame. Standing rows repeat one picture; the climbing
// rows repeat their fifth picture in frame 5.
const char heroSpriteFiles[8][6][40] = {
    {"Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp"},
    {"Sidl.bmp", "Sidl.bmp", "Sidl.bmp", "Sidl.bmp", "Sidl.bmp", "Sidl.bmp"},
    {"1r.bmp", "2r.bmp", "3r.bmp", "4r.bmp", "5r.bmp", "6r.bmp"},
    {"1l.bmp", "2l.bmp", "3l.bmp", "4l.bmp", "5l.bmp", "6l.bmp"},
    {"lezem/1new.bmp", "lezem/2new.bmp", "lezem/3new.bmp", "lezem/4new.bmp",
     "lezem/5new.bmp", "lezem/5new.bmp"},
    {"lezem/left/1newl.bmp", "lezem/left/2newl.bmp", "lezem/left/3newl.bmp",
     "lezem/left/4newl.bmp", "lezem/left/5newl.bmp", "lezem/left/5newl.bmp"},
    {"merc_kill/right2left/kill1.bmp", "merc_kill/right2left/kill2.bmp",
     "merc_kill/right2left/kill3.bmp", "merc_kill/right2left/kill4.bmp",
     "merc_kill/right2left/kill5.bmp", "merc_kill/right2left/kill6.bmp"},
    {"merc_kill/left2right/kill1.bmp", "merc_kill/left2right/kill2.bmp",
     "merc_kill/left2right/kill3.bmp", "merc_kill/left2right/kill4.bmp",
     "merc_kill/left2right/kill5.bmp", "merc_kill/left2right/kill6.bmp"},
};

// Index = MercPose.
const char mercSpriteFiles[8][40] = {
    "merc_left_fire.bmp",  "merc_left_hold.bmp",         "merc_dead.bmp",
    "merc_right_fire.bmp", "merc_right_hold.bmp",        "merc_right_hold_motion.bmp",
    "merc_sniper_right.bmp", "merc_sniper_left.bmp",
};

// ---------------------------------------------------------------------------------------------
// Block map reads.

TColor ProbeColour(int k, int below) {
    return blockMap->Canvas->Pixels[heroX + probeDX[k]][heroY + probeDY[k] - probeLift + below];
}

// Pixels from the feet probe down to the first one that is neither air nor grey. Ends at the
// picture's bottom edge at the latest, since a read outside it is neither.
int GroundDistance() {
    int d = 0;
    for (;;) {
        const TColor c = ProbeColour(3, d);
        if (c == ColourAir || c == ColourGrey) {
            d = d + 1;
        } else {
            return d;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Enemy pose-switch rules: each sets the Visible of the pose pictures in its own fixed order.

void ShowCorpse() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = true;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
    mercSprites[MercSniperLeft]->Visible = false;
}

void ShowRightFire() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = true;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
    mercSprites[MercSniperLeft]->Visible = false;
}

void ShowSniperLeft() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
    mercSprites[MercSniperLeft]->Visible = true;
}

void ShowSniperRight() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = true;
    mercSprites[MercSniperLeft]->Visible = false;
}

void ShowLeftHold() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = true;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
    mercSprites[MercSniperLeft]->Visible = false;
}

// The walking-right version of the left hold: it starts by hiding the left sniper pose. Kept
// apart from ShowLeftHold, as each motion state keeps its own version of a like rule.
void ShowLeftHoldWalkingRight() {
    mercSprites[MercSniperLeft]->Visible = false;
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = true;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
}

void ShowRightHold() {
    mercSprites[MercSniperLeft]->Visible = false;
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = true;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
}

void ShowRightHoldMotion() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = true;
    mercSprites[MercSniperRight]->Visible = false;
    mercSprites[MercSniperLeft]->Visible = false;
}

// The two partial swaps touch only the hold poses; any other visible pose stays up.
void SwapToLeftHold() {
    mercSprites[MercLeftHold]->Visible = true;
    mercSprites[MercRightHold]->Visible = false;
}

void SwapToRightHold() {
    mercSprites[MercRightHold]->Visible = true;
    mercSprites[MercLeftHold]->Visible = false;
}

void HideEnemy() {
    mercSprites[MercLeftFire]->Visible = false;
    mercSprites[MercLeftHold]->Visible = false;
    mercSprites[MercDead]->Visible = false;
    mercSprites[MercRightFire]->Visible = false;
    mercSprites[MercRightHold]->Visible = false;
    mercSprites[MercRightHoldMotion]->Visible = false;
    mercSprites[MercSniperRight]->Visible = false;
    mercSprites[MercSniperLeft]->Visible = false;
}

// ---------------------------------------------------------------------------------------------
// Scene construction.

namespace {

// Builds one image control of the scene, always by the same eight operations. The reference
// is filled right after creation, so a failed load leaves the half-built control reachable.
void BuildImage(TImage*& image, TComponent* owner, const char* file, int left, int top,
                bool visible, bool transparent) {
    image = new TImage(owner);
    image->Parent = Form1;
    image->Picture->LoadFromFile(file);
    image->Left = left;
    image->Top = top;
    image->Visible = visible;
    image->AutoSize = true;
    image->Transparent = transparent;
}

}  // namespace

// Called once by the application while it creates Form1, before the first tick. The form
// (also the event's Sender) owns every image. A failed bitmap load throws out of here and
// leaves the scene built so far; the application then no longer calls the other handlers.
void TForm1::FormCreate(TObject* /*Sender*/) {
    TComponent* const owner = this;

    heroX = 115;
    heroY = 180;
    heroWidth = 28;
    heroHeight = 28;
    probeLift = 12;
    heroState = StandRight;
    fallStep = 0;
    fallTicks = 0;
    heroFrame = 0;

    probeDX[0] = -3;
    probeDY[0] = 0;
    probeDX[1] = heroWidth + 15;
    probeDY[1] = 0;
    probeDX[2] = -3;
    probeDY[2] = heroHeight - 20;
    probeDX[3] = heroWidth / 2;
    probeDY[3] = heroHeight + 32;
    probeDX[4] = -3;
    probeDY[4] = heroHeight / 2 + 12;
    probeDX[5] = heroWidth + 15;
    probeDY[5] = heroHeight / 2 + 12;

    BuildImage(levelImage, owner, "Part1_2.bmp", heroX - 115, heroY - 180, true, true);
    BuildImage(blockMap, owner, "Part1_block2.bmp", heroX - 115, heroY - 180, false, false);
    BuildImage(jumpImage, owner, "prigaem/jumpmain.bmp", heroX - 13, heroY - 64, false, true);
    BuildImage(landImage, owner, "1new.bmp", heroX - 13, heroY - 64, false, true);

    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 6; ++c) {
            BuildImage(heroSprites[r][c], owner, heroSpriteFiles[r][c], heroX, heroY - 4, false,
                       true);
        }
    }
    heroSprites[heroState][heroFrame]->Visible = true;

    mercX = 700;
    mercY = 406;
    mercState = MercAlive;

    for (int k = 0; k < 8; ++k) {
        BuildImage(mercSprites[k], owner, mercSpriteFiles[k], mercX, mercY - 4, false, true);
    }
    mercSprites[MercLeftHold]->Visible = true;

    BuildImage(railingImage, owner, "Perila.bmp", heroX - 115, heroY - 180, true, true);
}

// ---------------------------------------------------------------------------------------------
// Keys. A press sets the motion state for its key; every release returns the hero to a
// standing state, and releasing F also ends a kill and drops the hero onto the floor.

void TForm1::FormKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
    if (Key == 'W') heroState = StandRight;
    if (Key == 'S') heroState = StandLeft;
    if (Key == 'D') heroState = WalkRight;
    if (Key == 'A') heroState = WalkLeft;
    if (Key == 'E' && ProbeColour(1, 0) == ColourLedge) {
        heroState = ClimbRight;
        heroFrame = 5;
    }
    if (Key == 'Q' && ProbeColour(0, 0) == ColourLedge) {
        heroState = ClimbLeft;
        heroFrame = 5;
    }
    // Kill from the right: 46 to 79 pixels right of the enemy, last step taken to the left.
    if (Key == 'F' && heroX - mercX > 45 && heroX - mercX < 80 && heroFacing == 2 &&
        mercState != MercKilledClose) {
        heroFrame = 0;
        heroState = KillRightToLeft;
        HideEnemy();
    }
    // Kill from the left: 1 to 39 pixels left of the enemy, last step taken to the right.
    if (Key == 'F' && mercX - heroX > 0 && mercX - heroX < 40 && heroFacing == 1 &&
        mercState != MercKilledClose) {
        HideEnemy();
        heroState = KillLeftToRight;
        heroFrame = 0;
    }
}

void TForm1::FormKeyUp(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
    const HeroState released = heroState;
    heroState = StandRight;
    if (Key == 'A') heroState = StandLeft;
    if (Key == 'F' && released == KillRightToLeft) {
        mercState = MercKilledClose;
        ShowCorpse();
    }
    // The drop: down through air only, to the first row that is not air (at the latest the
    // first row below the block map). Any pixel of drop kills the enemy, wherever he is.
    if (Key == 'F') {
        while (ProbeColour(3, 0) == ColourAir) {
            heroY = heroY + 1;
            mercState = MercKilledClose;
        }
    }
    if (Key == 'Q') heroState = StandLeft;
}

// ---------------------------------------------------------------------------------------------
// The tick: the dead enemy's prologue, the block of the current motion state, the sprites.

namespace {

// The jump picture stands in for the hero, placed from his position before the downward move.
void ShowJumpImage() {
    jumpImage->Left = heroX - 12;
    jumpImage->Top = heroY - 16;
    jumpImage->Visible = true;
}

void StandRightTick() {
    int d = 0;  // planning distance; set only in a tick that plans a new fall
    jumpImage->Visible = false;

    const TColor feet = ProbeColour(3, 0);
    if (feet != ColourAir && feet != ColourGrey) {
        fallStep = 0;
        fallTicks = 0;
        return;
    }

    if (fallTicks != 0) {
        fallTicks = fallTicks - 1;
    } else {
        d = GroundDistance();
        if (d <= 9) {
            fallStep = d;
        } else if (d <= 19) {
            fallStep = d / 2;
        } else if (d <= 29) {
            fallStep = d / 3;
        } else if (d <= 39) {
            fallStep = d / 4;
        } else {
            fallStep = d / 5;
        }
        fallTicks = d / fallStep;
    }
    // The plan's last tick steps by the distance measured now, so the fall ends on the ground.
    if (fallTicks == 1) fallStep = GroundDistance();

    ShowJumpImage();
    heroY = heroY + fallStep;

    // Right-edge fire.
    if (heroX > 795 && heroY > 400 && mercState == MercAlive) ShowRightFire();

    // Stomp: coming down on the enemy from above.
    if (heroY > mercY && heroX > mercX && heroX < mercX + 60 && mercState != MercKilledClose) {
        ShowCorpse();
        mercState = MercKilledFromAbove;
        // One look below for the landing picture; it stays where the scene placed it.
        if (ProbeColour(3, d) == ColourAir) landImage->Visible = true;
    }

    // Landed on solid floor behind the enemy.
    if (ProbeColour(3, 0) == ColourSolid && heroX > mercX) {
        behindMerc = 1;
        if (mercState == MercAlive) ShowRightHoldMotion();
    }

    if (fallTicks == 1) {
        fallStep = 0;
        fallTicks = 0;
    }
}

void StandLeftTick() {
    jumpImage->Visible = false;
    const TColor feet = ProbeColour(3, 0);
    if (feet == ColourAir || feet == ColourGrey) {
        ShowJumpImage();
        heroY = heroY + 2;
    }
}

void WalkRightTick() {
    jumpImage->Visible = false;

    const TColor feet = ProbeColour(3, 0);
    if (feet == ColourAir || feet == ColourGrey) {
        ShowJumpImage();
        heroY = heroY + 2;
    }
    const bool airborne = ProbeColour(3, 0) == ColourAir;
    bool blocked = ProbeColour(5, 0) == ColourSolid;
    if (heroX + 18 > mercX && heroY > mercY && mercState == MercAlive) blocked = true;
    // Far out past the right edge, where nothing is left to see, the walk stops.
    if (heroX > FarOutside) blocked = true;

    if (blocked || airborne) return;

    heroX = heroX + 10;
    heroFacing = 1;

    // Alarm touches, one per upper probe; the third touch makes the living enemy fire.
    bool alarmed = false;
    if (ProbeColour(1, 0) == ColourAlarm) {
        alarmCount = alarmCount + 1;
        alarmed = true;
        if (alarmCount == 3 && mercState == MercAlive) {
            ShowRightFire();
            alarmCount = 0;
        }
    }
    if (ProbeColour(2, 0) == ColourAlarm) {
        alarmCount = alarmCount + 1;
        alarmed = true;
        if (alarmCount == 3 && mercState == MercAlive) {
            ShowRightFire();
            alarmCount = 0;
        }
    }

    if (heroX > 795 && heroY > 440 && mercState == MercAlive) ShowRightFire();
    if (heroX - mercX > -100 && heroX - mercX < 0 && heroY > mercY && mercState == MercAlive)
        ShowSniperLeft();
    if (heroX - mercX > 0 && heroX - mercX < 100 && heroY > mercY && mercState == MercAlive)
        ShowSniperRight();
    if (heroX - mercX < -100 && mercState == MercAlive && !alarmed) ShowLeftHoldWalkingRight();
    if (heroX - mercX > 100 && heroX - mercX < 150 && heroX < 795 && heroY > mercY - 100 &&
        mercState == MercAlive && behindMerc == 0)
        ShowRightHold();
}

void WalkLeftTick() {
    jumpImage->Visible = false;

    if (ProbeColour(3, 0) == ColourAir) {
        ShowJumpImage();
        heroY = heroY + 2;
    }
    const bool airborne = ProbeColour(3, 0) == ColourAir;
    bool blocked = ProbeColour(4, 0) == ColourSolid;
    // Far out past the left edge, where nothing is left to see, the walk stops.
    if (heroX < -FarOutside) blocked = true;

    if (blocked || airborne) return;

    heroX = heroX - 10;
    heroFacing = 2;

    if (heroX - mercX > -100 && heroX - mercX < 0 && heroY > mercY && mercState == MercAlive)
        ShowSniperLeft();
    if (heroX - mercX > 0 && heroX - mercX < 100 && heroY > mercY && mercState == MercAlive)
        ShowSniperRight();
    if (heroX - mercX < -100 && mercState == MercAlive) ShowLeftHold();
    if (heroX > 795 && mercState == MercAlive) ShowRightFire();
    if (heroX - mercX > 100 && heroX - mercX < 150 && heroX < 795 && heroY > mercY - 100 &&
        mercState == MercAlive && behindMerc == 0)
        ShowRightHold();
}

// Moves by the displacement of the frame the tick finds; never ends by itself. Outside the
// block map the gate never reads air, so far out to the right or above it the climb stops
// moving, as it does at air.
void ClimbRightTick() {
    if (ProbeColour(5, 0) == ColourAir) return;
    if (heroX > FarOutside || heroY < -FarOutside) return;

    if (heroFrame == 5) {
        heroY = heroY - 45;
        heroX = heroX - 5;
    }
    if (heroFrame == 0) {
        heroY = heroY - 39;
        heroX = heroX - 35;
    }
    if (heroFrame == 4) {
        heroY = heroY - 5;
        heroX = heroX + 1;
    }
    if (heroFrame == 3) heroX = heroX + 1;
    if (heroFrame != 5) heroX = heroX + 75;
}

// Turns the enemy before the move, moves, ends the climb after frame 3, then lets the enemy
// react to the new position. Outside the block map the gate never reads air, so a climb that
// leaves the map ends within one round of frames: it needs no bound of its own.
void ClimbLeftTick() {
    if (ProbeColour(4, 0) == ColourAir) return;

    if (heroX - mercX <= 0 && mercState == MercAlive) SwapToLeftHold();
    if (heroX - mercX >= 0 && mercState == MercAlive) SwapToRightHold();

    if (heroFrame == 5) {
        heroY = heroY - 45;
        heroX = heroX - 20;
    }
    if (heroFrame == 0) heroY = heroY - 39;
    if (heroFrame == 4) {
        heroY = heroY - 5;
        heroX = heroX - 1;
    }
    if (heroFrame == 3) heroX = heroX + 1;
    if (heroFrame != 5) heroX = heroX - 25;
    if (heroFrame == 3) heroState = StandLeft;

    if (heroX - mercX > -100 && heroX - mercX < 0 && mercState == MercAlive) ShowSniperLeft();
    if (heroX - mercX > 0 && heroX - mercX < 100 && mercState == MercAlive) ShowSniperRight();
    if (heroX - mercX < -100 && mercState == MercAlive) ShowLeftHold();
    if (heroX - mercX > 100 && mercState == MercAlive) ShowRightHold();
}

// Lifts the hero to the height the kill pictures are drawn at.
void KillRightToLeftTick() {
    while (heroY > 406) heroY = heroY - 1;
}

void KillLeftToRightTick() {
    while (heroY > mercY + 8) heroY = heroY - 1;
    while (heroX > mercX) heroX = heroX - 1;
}

}  // namespace

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    // A dead enemy shows as his corpse alone, close-killed at 720, stomped at 708.
    if (mercState == MercKilledClose) {
        mercSprites[MercLeftFire]->Visible = false;
        mercSprites[MercLeftHold]->Visible = false;
        mercSprites[MercDead]->Visible = true;
        mercSprites[MercDead]->Left = 720;
        mercSprites[MercRightFire]->Visible = false;
        mercSprites[MercRightHold]->Visible = false;
        mercSprites[MercRightHoldMotion]->Visible = false;
        mercSprites[MercSniperRight]->Visible = false;
        mercSprites[MercSniperLeft]->Visible = false;
    }
    if (mercState == MercKilledFromAbove) {
        mercSprites[MercLeftFire]->Visible = false;
        mercSprites[MercLeftHold]->Visible = false;
        mercSprites[MercDead]->Visible = true;
        mercSprites[MercDead]->Left = 708;
        mercSprites[MercRightFire]->Visible = false;
        mercSprites[MercRightHold]->Visible = false;
        mercSprites[MercRightHoldMotion]->Visible = false;
        mercSprites[MercSniperRight]->Visible = false;
        mercSprites[MercSniperLeft]->Visible = false;
    }

    // One block per motion state, tested in state order. Only the left climb changes the
    // state here, to StandLeft, whose block comes earlier, so exactly one block runs.
    if (heroState == StandRight) StandRightTick();
    if (heroState == StandLeft) StandLeftTick();
    if (heroState == WalkRight) WalkRightTick();
    if (heroState == WalkLeft) WalkLeftTick();
    if (heroState == ClimbRight) ClimbRightTick();
    if (heroState == ClimbLeft) ClimbLeftTick();
    if (heroState == KillRightToLeft) KillRightToLeftTick();
    if (heroState == KillLeftToRight) KillLeftToRightTick();

    // Every hero sprite hidden and moved to the hero; then the next frame of the current row,
    // unless the jump picture stands in for him.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 6; ++c) {
            heroSprites[r][c]->Visible = false;
            heroSprites[r][c]->Left = heroX;
            heroSprites[r][c]->Top = heroY - 4;
        }
    }
    heroFrame = heroFrame + 1;
    if (heroFrame == 6) heroFrame = 0;
    if (!jumpImage->Visible) heroSprites[heroState][heroFrame]->Visible = true;
}
