// shell/Unit1_dfm.cpp: the form resource of TForm1, as the form designer stored it.
#include "shell/Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void ReadFormResource(TForm1& Form) {
    Form.Left = 237;
    Form.Top = 270;
    Form.Width = 835;
    Form.Height = 480;
    Form.AlphaBlend = true;
    Form.Caption = "Game";
    Form.Color = clBtnFace;
    Form.TransparentColorValue = 4133135;  // stored, but TransparentColor stays off

    Form.Timer1 = new TTimer(&Form);
    Form.Timer1->Interval = 100;
    Form.Timer1->OnTimer = [&Form](TObject* Sender) { Form.Timer1Timer(Sender); };

    Form.OnCreate = [&Form](TObject* Sender) { Form.FormCreate(Sender); };
    Form.OnKeyDown = [&Form](TObject* Sender, Word& Key, TShiftState Shift) { Form.FormKeyDown(Sender, Key, Shift); };
    Form.OnKeyUp = [&Form](TObject* Sender, Word& Key, TShiftState Shift) { Form.FormKeyUp(Sender, Key, Shift); };
}
