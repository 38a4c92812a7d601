# cmake/sources.cmake: every source file of the stand-in library, the programs and the replay,
# listed once. The desktop build (CMakeLists.txt), the browser build (web/wasm) and the tests
# take their lists from here; a new file is added here and nowhere else. Paths are relative to
# the root of the source tree: game_sources() makes them absolute.

# What POSIX systems and Windows do differently (runtime/os/os.h), and the window's place on the desktop
# (platform/sdl/display.h): each build takes the side of the system it builds for.
if(WIN32)
  set(RUNTIME_OS_SOURCES runtime/os/os_windows.cpp)
  set(PLATFORM_DESKTOP_SOURCES platform/sdl/windows_display.cpp platform/sdl/native_window.cpp)
else()
  set(RUNTIME_OS_SOURCES runtime/os/os_posix.cpp runtime/os/xdg_dirs.cpp)
  set(PLATFORM_DESKTOP_SOURCES platform/sdl/desktop_display.cpp platform/sdl/native_window.cpp)
endif()

# The stand-in class library (classlib/) and the runtime around it (runtime/), backend-neutral,
# room by room from the bottom (docs/development.md).
set(CLASSLIB_SOURCES
  classlib/base/exception.cpp classlib/base/quote.cpp classlib/base/path_text.cpp
  classlib/forms/forms.cpp classlib/forms/bitmap.cpp classlib/forms/picture_cache.cpp classlib/forms/scrollbar.cpp
  classlib/forms/timer_clock.cpp
  classlib/draw/compositor.cpp classlib/draw/error_box.cpp classlib/draw/text.cpp)
# Pictures written as BMP files: by the asset generator and the tests, never by the programs.
set(CLASSLIB_BMP_FILE_SOURCES classlib/base/bmp_file.cpp)
set(RUNTIME_SOURCES
  ${RUNTIME_OS_SOURCES} runtime/os/file_io.cpp runtime/os/file_watch.cpp
  runtime/input/bindings.cpp runtime/input/input.cpp runtime/input/kept_keys.cpp
  runtime/session/script.cpp runtime/session/recorder.cpp runtime/session/playback.cpp runtime/session/session.cpp
  runtime/practice/timeline.cpp runtime/practice/practice.cpp runtime/practice/clock.cpp
  runtime/dev/dev_view.cpp runtime/dev/live_reload.cpp
  runtime/loop/options.cpp runtime/loop/loop.cpp runtime/loop/watching.cpp
  runtime/launch/launch.cpp)
# PNG files through libpng; the browser build has a stand-in that writes nothing.
set(RUNTIME_PNG_SOURCES runtime/os/png_file.cpp)
set(RUNTIME_WEB_PNG_SOURCES runtime/os/png_file_web.cpp)
# The window backend on SDL, then the place its window shows in: the desktop (above) or the page.
# The key translation and the screenshot files are tested without a window too (tests/platform).
set(PLATFORM_SDL_KEYS_SOURCES platform/sdl/sdl_keys.cpp)
set(PLATFORM_SDL_SCREENSHOT_SOURCES platform/sdl/screenshot.cpp)
set(PLATFORM_SDL_SURFACE_PIXELS_SOURCES platform/sdl/surface_pixels.cpp)
set(PLATFORM_SDL_SOURCES platform/sdl/sdl_backend.cpp platform/sdl/sdl_window.cpp ${PLATFORM_SDL_SURFACE_PIXELS_SOURCES} platform/sdl/sdl_input.cpp ${PLATFORM_SDL_KEYS_SOURCES}
  ${PLATFORM_SDL_SCREENSHOT_SOURCES})
set(PLATFORM_WEB_SOURCES platform/sdl/web_display.cpp platform/sdl/web_input.cpp)
# Only in the sanitizer build: the sanitizers' default options.
set(PLATFORM_SANITIZER_SOURCES platform/sdl/sanitizer_options.cpp)
# The backend for running without a display.
set(PLATFORM_HEADLESS_SOURCES platform/headless/headless_backend.cpp)

# Each program: its Unit1 with its scene check's names and the trace fields, the form resource, the start-up and
# the scene check shared by both programs, then main(), which only the programs themselves have (the replay tools
# have their own).
set(SHELL_SOURCES shell/Unit1_dfm.cpp shell/Project1.cpp shell/MainIcon.cpp shell/SceneCheck.cpp)
set(GAME_UNIT_SOURCES game/Unit1.cpp game/SceneCheck.cpp game/Trace.cpp ${SHELL_SOURCES})
set(PEDROW_UNIT_SOURCES pedrow/Unit1.cpp pedrow/SceneCheck.cpp pedrow/Trace.cpp ${SHELL_SOURCES})
set(PROGRAM_MAIN_SOURCES shell/main.cpp)

# The replay tools: the shared driver, then each program's trace.
set(REPLAY_SOURCES tools/replay/replay.cpp tools/replay/trace_compare.cpp)
set(GAME_REPLAY_SOURCES tools/replay/game_trace.cpp)
set(PEDROW_REPLAY_SOURCES tools/replay/pedrow_trace.cpp)

# The page's own files, copied beside the programs in the browser build, and its script's
# parts, joined in this order into the site's page.js.
set(WEB_PAGE_FILES web/page/index.html web/page/page.css web/page/manifest.webmanifest)
set(WEB_PAGE_SCRIPTS web/page/controls.js web/page/recordings.js web/page/page.js)
# The page's service worker, written into the site with the build's identity (web/wasm).
set(WEB_WORKER_TEMPLATE web/page/sw.js)

# game_sources(OUT ROOT LIST...): the named lists' files under ROOT, in OUT.
function(game_sources out root)
  set(files)
  foreach(list ${ARGN})
    foreach(file ${${list}})
      list(APPEND files ${root}/${file})
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
