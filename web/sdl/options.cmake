# SDL2's build options for the browser, loaded (cmake -C) by web/CMakeLists.txt's build of SDL
# and by web/sdl/configure-answers.sh, so that both configure the same SDL. Forced, so that a
# changed option takes effect when SDL's build folder is configured again.
set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
set(SDL_SHARED OFF CACHE BOOL "Programs link SDL into their wasm" FORCE)
set(SDL_STATIC ON CACHE BOOL "Programs link SDL into their wasm" FORCE)
set(SDL_TEST OFF CACHE BOOL "SDL's own test library is not used" FORCE)
# What the programs do not use stays out: quicker to build, smaller to load. Joysticks stay in:
# the browser's gamepads, through its Gamepad API, with SDL's mapping of the standard gamepad
# layout.
set(SDL_AUDIO OFF CACHE BOOL "The programs play no sound" FORCE)
set(SDL_JOYSTICK ON CACHE BOOL "The browser's gamepads" FORCE)
set(SDL_HAPTIC OFF CACHE BOOL "The programs use no rumble" FORCE)
set(SDL_HIDAPI OFF CACHE BOOL "The browser's Gamepad API reaches the pads" FORCE)
set(SDL_SENSOR OFF CACHE BOOL "The programs read no sensors" FORCE)
set(SDL_POWER OFF CACHE BOOL "The programs show no battery state" FORCE)
# The programs present through the window's own surface, never a renderer or a GL context, and
# ask SDL for no paths, locales, URLs or shared objects.
set(SDL_RENDER OFF CACHE BOOL "The window's surface is presented as it is" FORCE)
set(SDL_OPENGL OFF CACHE BOOL "No GL context" FORCE)
set(SDL_OPENGLES OFF CACHE BOOL "No GL context" FORCE)
set(SDL_DUMMYVIDEO OFF CACHE BOOL "The page's canvas is the only display" FORCE)
set(SDL_OFFSCREEN OFF CACHE BOOL "The page's canvas is the only display" FORCE)
set(SDL_DUMMYAUDIO OFF CACHE BOOL "No sound" FORCE)
set(SDL_LOADSO OFF CACHE BOOL "No shared objects" FORCE)
set(SDL_FILESYSTEM OFF CACHE BOOL "The runtime finds its own folders" FORCE)
set(SDL_LOCALE OFF CACHE BOOL "No locales asked for" FORCE)
set(SDL_MISC OFF CACHE BOOL "No URLs opened" FORCE)
