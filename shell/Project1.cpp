// shell/Project1.cpp: the program's entry: create the application's one form and run it.
#include "shell/Project1.h"

#include "classlib/forms/picture_cache.h"
#include "runtime/launch/launch.h"
#include "runtime/loop/options.h"
#include "shell/Trace.h"
#include "shell/Unit1.h"

extern const classlib::IconResource MAINICON;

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
            throw Exception(ForeignExceptionMessage(std::current_exception()));
        } catch (Exception& exception) {
            Application->ShowException(exception);
        }
    }
    return 0;
}

int StartProgram() {
    // The bitmaps are read and decoded on a second thread while the display opens; creating
    // the form then finds them ready.
    const classlib::PicturePreload preload(BitmapFiles());
    Application->Icon = &MAINICON;
    Application->OnFormCreated = [](TForm&) { CheckScene(); };
    runtime::DescribeWorld(WorldVariables(), TraceFields);
    // WinMain returns 0 whatever happened, as it always has; an exception that reached it has
    // been shown, and the application remembers it, so the exit status still tells a failure.
    const int status = WinMain();
    return status == 0 && Application->Failed() ? 1 : status;
}
