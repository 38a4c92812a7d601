// tests/window/probe_window.cpp: a window with a form that writes every event it receives to
// stdout, for the real-window tests: key codes, repeats, ticks, and handlers that throw.
// X in OnKeyDown throws at once; T makes the next tick throw.
#include <cstdio>

#include "classlib/forms/forms.h"

using namespace classlib;

class TProbeForm : public TForm {
public:
    using TForm::TForm;
    TTimer* Timer1 = nullptr;
};

TProbeForm* ProbeForm = nullptr;

namespace {

bool tick_throws = false;
int ticks = 0;

void Log(const char* format, int value) {
    std::printf(format, value);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

void ReadFormResource(TProbeForm& form) {
    form.Left = 0;
    form.Top = 0;
    form.Width = 835;
    form.Height = 480;
    form.Caption = "Probe";
    form.Timer1 = new TTimer(&form);
    form.Timer1->Interval = 100;
    form.Timer1->OnTimer = [](TObject*) {
        Log("tick %d", ++ticks);
        if (tick_throws) {
            tick_throws = false;
            throw Exception("Probe tick trouble");
        }
    };
    form.OnKeyDown = [](TObject*, Word& key, TShiftState) {
        Log("down %d", key);
        if (key == 'X') throw Exception("Probe key trouble");
        if (key == 'T') tick_throws = true;
    };
    form.OnKeyUp = [](TObject*, Word& key, TShiftState) { Log("up %d", key); };
}

int main() {
    Application->Initialize();
    Application->Title = "Game";
    Application->CreateForm(ProbeForm);
    Application->Run();
    return 0;
}
