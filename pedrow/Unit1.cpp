// pedrow/Unit1.cpp: the walking prototype: its world, the scene, the keys and the scrolling tick.
#include "pedrow/World.h"
#include "shell/Unit1.h"

// Hero anchor and box. The sprites are drawn at (heroX, heroY - 4).
int heroX;
int heroY;
int heroWidth;
int heroHeight;
int probeInset;  // how far beyond the side of the box the tick looks ahead
HeroState heroState;
int heroFrame;  // animation column, 0 to 3

// Bottom corners of the hero's box: 0 bottom left, 1 bottom right.
int probeDX[2];
int probeDY[2];

// Sprite grid: row = heroState, column = frame. Only columns 0 to 3 are ever created.
TImage* heroSprites[4][6];
TImage* levelImage;
TImage* blockMap;
TImage* detailsImage;

// Every world variable above, for the snapshots that --practice takes of the world.
std::vector<WorldVariable> WorldVariables() {
    return {
        {&heroX, sizeof heroX},           {&heroY, sizeof heroY},
        {&heroWidth, sizeof heroWidth},   {&heroHeight, sizeof heroHeight},
        {&probeInset, sizeof probeInset}, {&heroState, sizeof heroState},
        {&heroFrame, sizeof heroFrame},   {&probeDX, sizeof probeDX},
        {&probeDY, sizeof probeDY},
    };
}

// Bitmap file of each sprite, row = heroState, column = frame.
const char heroSpriteFiles[4][6][40] = {
    {"Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp"},
    {"Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp", "Sid.bmp"},
    {"1r.bmp", "2r.bmp", "3r.bmp", "4r.bmp", "5r.bmp", "6r.bmp"},
    {"1l.bmp", "2l.bmp", "3l.bmp", "4l.bmp", "5l.bmp", "6l.bmp"},
};

void TForm1::FormCreate(TObject* Sender) {
    TComponent* owner = static_cast<TComponent*>(Sender);

    heroX = 115;
    heroY = 375;
    heroWidth = 65;
    heroHeight = 88;
    probeInset = 12;
    heroState = StandRight;
    heroFrame = 0;

    probeDX[0] = 0;
    probeDY[0] = heroHeight;
    probeDX[1] = heroWidth;
    probeDY[1] = heroHeight;

    // Creation order is drawing order: level, block map, sprites, then the overlay on top.
    levelImage = new TImage(owner);
    levelImage->Parent = Form1;
    levelImage->Picture->LoadFromFile("Part1.bmp");
    levelImage->Left = 0;
    levelImage->Top = 0;
    levelImage->Visible = true;
    levelImage->AutoSize = true;
    levelImage->Transparent = true;

    // The block map is never shown; the tick only reads its colours.
    blockMap = new TImage(owner);
    blockMap->Parent = Form1;
    blockMap->Picture->LoadFromFile("Part1_block.bmp");
    blockMap->Left = 0;
    blockMap->Top = 0;
    blockMap->Visible = false;
    blockMap->AutoSize = true;
    blockMap->Transparent = false;

    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            heroSprites[row][column] = new TImage(owner);
            heroSprites[row][column]->Parent = Form1;
            heroSprites[row][column]->Picture->LoadFromFile(heroSpriteFiles[row][column]);
            heroSprites[row][column]->Left = heroX;
            heroSprites[row][column]->Top = heroY - 4;
            heroSprites[row][column]->Visible = false;
            heroSprites[row][column]->AutoSize = true;
            heroSprites[row][column]->Transparent = true;
        }
    }
    heroSprites[heroState][heroFrame]->Visible = true;

    detailsImage = new TImage(owner);
    detailsImage->Parent = Form1;
    detailsImage->Picture->LoadFromFile("DETAILS.bmp");
    detailsImage->Left = 0;
    detailsImage->Top = 0;
    detailsImage->Visible = true;
    detailsImage->AutoSize = true;
    detailsImage->Transparent = true;

    // Centre the hero's box vertically in the window. The sprites stay where they were
    // placed until the first walking tick moves them.
    heroY = (Form1->Height - heroHeight) / 2;
}

void TForm1::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    (void)Sender;
    (void)Shift;
    if (Key == 'W') heroState = StandRight;
    if (Key == 'S') heroState = StandLeft;
    if (Key == 'D') heroState = WalkRight;
    if (Key == 'A') heroState = WalkLeft;
}

void TForm1::FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
    (void)Sender;
    (void)Key;
    (void)Shift;
    // Letting go of any key, a modifier included, stops the walk.
    heroState = StandRight;
}

void TForm1::Timer1Timer(TObject* Sender) {
    (void)Sender;
    if (heroState == StandRight || heroState == StandLeft) return;

    // Walking: step 10 px if the block map shows air just ahead of the feet, and scroll the
    // level and its block map the other way so the level stays under the hero. The probe is
    // a point of the block-map picture, so the block map's own Left does not enter it.
    if (heroState == WalkRight) {
        if (blockMap->Canvas->Pixels[heroX + probeDX[1] + probeInset][heroY + probeDY[1]] ==
            ColourAir) {
            heroX += 10;
            levelImage->Left -= 10;
            blockMap->Left -= 10;
        }
    }
    // Walking left only undoes earlier steps right: levelImage->Left is 115 - heroX, so it is
    // below 0 exactly while the hero is right of where he started.
    if (heroState == WalkLeft && levelImage->Left < 0) {
        if (blockMap->Canvas->Pixels[heroX + probeDX[0] - probeInset][heroY + probeDY[0]] ==
            ColourAir) {
            heroX -= 10;
            levelImage->Left += 10;
            blockMap->Left += 10;
        }
    }

    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            heroSprites[row][column]->Visible = false;
            heroSprites[row][column]->Left = heroX;
            heroSprites[row][column]->Top = heroY - 4;
        }
    }

    heroFrame += 1;
    if (heroFrame == 4) heroFrame = 0;

    heroSprites[heroState][heroFrame]->Visible = true;
}
