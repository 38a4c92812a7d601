// shell/Project1.cpp: the program's entry: create the application's one form and run it.
#include "gui/launch.h"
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

// Who this program is, set by the build for each executable.
static const gui::launch::ProgramInfo kProgram{
    .name = GAME_PROGRAM_NAME,
    .version = GAME_VERSION,
    .summary = GAME_SUMMARY,
    .title = "Game",
    .firstBitmap = GAME_FIRST_BITMAP,
    .buildDir = GAME_BUILD_DIR,
    .sourceAssets = GAME_SOURCE_ASSETS,
    .installedData = GAME_INSTALLED_DATA,
};

int main(int argc, char** argv) {
    // Before the form: the command line, and the data folder made the working directory, so
    // the form finds its bitmaps by their relative names wherever the program was started.
    if (const int status = gui::launch::Start(argc, argv, kProgram); status >= 0) return status;

    // What the platform links in beside the code: the icon, and a word for whoever finds a
    // data folder with files missing.
    Application->Icon = &MAINICON;
    Application->MissingFileHint = "the data folder is incomplete: reinstall the game, or name a "
                                   "complete copy with --data DIR";
    Application->OnFormCreated = [](TForm&) { CheckScene(); };
    return WinMain();
}
