// platform/sdl/sanitizer_options.cpp: in the sanitizer build only, the window programs' default for
// the address sanitizer: no leak report at exit. The libraries under SDL (D-Bus, X11) keep
// memory to the end on purpose and would be reported as ours; memory errors and undefined
// behaviour still stop the program. The headless tools and the tests keep the leak check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
