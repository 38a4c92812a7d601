// gui/sdl/sdl_window.h: the one SDL window that shows a form's composited client area.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "gui/compositor.h"
#include "gui/forms.h"

namespace gui::sdl {

// Opens the window at the form's position and size, with the application's icon, and presents
// the form's picture scaled by whole steps. Created by the SDL message loop once SDL's video is
// up; exits the program with a message when no window can be opened.
class Window {
public:
    explicit Window(TForm& form);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Repaints if anything on the form changed since the last paint, or if forced (exposed,
    // resized). Called by the loop after every batch of events and ticks.
    void Paint(bool force);

    // The window's size changed (full screen, maximised, dragged): the next paint places the
    // picture for the new size. Called by the loop on every size event.
    void Resized();

    // F11 and Alt+Enter: full screen and back. With no window manager to act on the request,
    // the window itself is made borderless and laid over the display.
    void ToggleFullscreen();

    // The client pixel under window point (wx, wy) as SDL reports mouse positions, also beyond
    // the picture; false when the point lies on the bars around it. Called by the loop for mouse events.
    bool ClientPoint(int wx, int wy, int& x, int& y) const;

    const TForm& Form() const { return form_; }
    Uint32 Id() const { return SDL_GetWindowID(window_); }
    SDL_Window* Handle() const { return window_; }

private:
    TForm& form_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int tex_w_ = 0, tex_h_ = 0;
    Framebuffer fb_;
    Placement placed_{0, 0, 0, 0};  // where the last frame went, in output pixels
    std::uint64_t stamp_ = 0;
    enum class Mode { Windowed, FullScreen, CoveringDisplay } mode_ = Mode::Windowed;
    bool FramedByWindowManager() const;
    bool resized_ = false;  // paint at the next chance even if the scene is the same
    SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace gui::sdl
