// shell/main.cpp: main() of both programs: the command line and the data folder, then the
// program's start-up.
#include "classlib/forms/forms.h"
#include "runtime/launch/launch.h"
#include "runtime/os/os.h"
#include "shell/Project1.h"

// Who this program is, set by the build for each executable.
static const runtime::launch::ProgramInfo kProgram{
    .package = GAME_PACKAGE,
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
    runtime::os::PrepareConsole();
    // Before the form: the command line, and the data folder made the working directory, so
    // the form finds its bitmaps by their relative names wherever the program was started.
    if (const int status = runtime::launch::Start(argc, argv, kProgram); status >= 0) return status;

    // A word for whoever finds a data folder with files missing: only the installed program
    // has a data folder to reinstall or to name.
    classlib::Application->MissingFileHint = "the data folder is incomplete: reinstall the game, or name a "
                                        "complete copy with --data DIR";
    return StartProgram();
}
