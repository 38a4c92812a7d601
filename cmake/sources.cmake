# cmake/sources.cmake: every source file of the stand-in library, the programs and the replay,
# listed once. The desktop build (CMakeLists.txt), the browser build (web/wasm) and the tests
# take their lists from here; a new file is added here and nowhere else. Paths are relative to
# the root of the source tree: game_sources() makes them absolute.

# What POSIX systems and Windows do differently (gui/os/os.h), and the window's place on the desktop
# (gui/sdl/display.h): each build takes the side of the system it builds for.
if(WIN32)
  set(GUI_OS_SOURCES gui/os/os_windows.cpp)
  set(GUI_DESKTOP_SOURCES gui/sdl/windows_display.cpp)
else()
  set(GUI_OS_SOURCES gui/os/os_posix.cpp gui/os/xdg_dirs.cpp)
  set(GUI_DESKTOP_SOURCES gui/sdl/desktop_display.cpp)
endif()

# The stand-in class library, backend-neutral, room by room from the bottom (gui/README.md).
set(GUI_CORE_SOURCES
  gui/base/exception.cpp gui/base/quote.cpp
  ${GUI_OS_SOURCES} gui/os/file_io.cpp gui/os/file_watch.cpp gui/os/path_text.cpp
  gui/input/bindings.cpp gui/input/input.cpp
  gui/forms/forms.cpp gui/forms/bitmap.cpp gui/forms/picture_cache.cpp gui/forms/scrollbar.cpp gui/forms/timer_clock.cpp
  gui/draw/compositor.cpp gui/draw/error_box.cpp gui/draw/text.cpp
  gui/session/script.cpp gui/session/recorder.cpp gui/session/playback.cpp gui/session/session.cpp
  gui/practice/timeline.cpp gui/practice/practice.cpp gui/practice/clock.cpp
  gui/dev/dev_view.cpp gui/dev/live_reload.cpp
  gui/launch/launch.cpp)
# PNG files through libpng; the browser build has a stand-in that writes nothing.
set(GUI_PNG_SOURCES gui/os/png_file.cpp)
set(GUI_WEB_PNG_SOURCES gui/sdl/web_png_file.cpp)
# The window backend on SDL, then the place its window shows in: the desktop (above) or the page.
# The key translation and the screenshot files are tested without a window too (tests/gui).
set(GUI_SDL_KEYS_SOURCES gui/sdl/sdl_keys.cpp)
set(GUI_SDL_SCREENSHOT_SOURCES gui/sdl/screenshot.cpp)
set(GUI_SDL_SOURCES gui/sdl/sdl_backend.cpp gui/sdl/sdl_window.cpp gui/sdl/sdl_input.cpp ${GUI_SDL_KEYS_SOURCES}
  ${GUI_SDL_SCREENSHOT_SOURCES})
set(GUI_WEB_SOURCES gui/sdl/web_display.cpp gui/sdl/web_input.cpp)
# Only in the sanitizer build: the sanitizers' default options.
set(GUI_SANITIZER_SOURCES gui/sdl/sanitizer_options.cpp)
# The backend for running without a display.
set(GUI_HEADLESS_SOURCES gui/headless/headless_backend.cpp)

# Each program: its Unit1 with the scene check and the trace fields, the form resource and the start-up shared by
# both programs, then main(), which only the programs themselves have (the replay tools have
# their own).
set(SHELL_SOURCES shell/Unit1_dfm.cpp shell/Project1.cpp shell/MainIcon.cpp)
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
set(WEB_PAGE_SCRIPTS web/page/controls.js web/page/page.js)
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
