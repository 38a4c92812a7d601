// shell/Project1.cpp: the program's entry: create the application's one form and run it.
#include "shell/Unit1.h"

extern const gui::IconResource MAINICON;

int WinMain() {
    try {
        Application->Initialize();
        Application->Title = "Game";
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(exception);
        }
    }
    return 0;
}

int main() {
    // What the platform links in beside the code: the icon, and a word for whoever starts the
    // game from the wrong folder.
    Application->Icon = &MAINICON;
    Application->MissingFileHint = "start the game from its assets/ folder, or with ./play";
    return WinMain();
}
