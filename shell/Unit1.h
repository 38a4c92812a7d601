// shell/Unit1.h: the main form class TForm1, the same in both programs.
//
// Each program's own Unit1.cpp (game/ or pedrow/) defines the four handlers; the form
// resource in Unit1_dfm.cpp sets the window's values, creates Timer1 and binds the events.
#pragma once

#include "classlib/forms/forms.h"

using namespace classlib;

class TForm1 : public TForm {
public:
    TTimer* Timer1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Timer1Timer(TObject* Sender);
    void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);

    explicit TForm1(TComponent* Owner);
};

// Reads the form resource of TForm1 into a newly constructed form: window values, Timer1
// and the event bindings. Called by Application->CreateForm right after the constructor.
void ReadFormResource(TForm1& Form);

extern TForm1* Form1;

// Defined beside each program's Unit1 (SceneCheck.cpp): looks over the scene FormCreate built
// and warns on the console about what would quietly change the game, such as a block map of
// another size than the level picture. Safe on a scene that stopped at a failed load. Called
// once the form is created, through Application->OnFormCreated as StartProgram sets it.
void CheckScene();

// Defined beside each program's Unit1 (SceneCheck.cpp): the bitmap files FormCreate opens, for
// StartProgram to decode ahead while the display opens.
std::vector<std::string> BitmapFiles();

// Defined in each program's Unit1.cpp: the program's world variables (not the scene's image
// pointers, which never change after FormCreate), for --practice's snapshots. Handed to the
// application by StartProgram.
std::vector<WorldVariable> WorldVariables();
