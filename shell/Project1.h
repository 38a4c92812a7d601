// shell/Project1.h: the entry function and the one start-up of both programs.
#pragma once

// Initializes the application, titles it, creates Form1 and runs the message loop; shows what
// escapes as an error box. Called by StartProgram.
int WinMain();

// The one way a program of this game starts: links in what the platform keeps beside the
// code (the icon, the look over the new scene), then runs WinMain. Returns 1 when an exception
// reached WinMain (the program ended on an error), else WinMain's 0. Called by the program's
// main() once its command line is read and its data folder entered, and by the replay tools
// with a script set to play (their headless message loop plays it and returns).
int StartProgram();
