// platform/sdl/sdl_window.h: the one SDL window that shows a form's composited client area.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classlib/draw/compositor.h"
#include "classlib/forms/forms.h"
#include "platform/platform.h"

namespace platform::sdl {

// Opens the window at the form's position and size, with the application's icon, and presents
// the form's picture scaled by whole steps. Created by the SDL message loop once SDL's video is
// up; exits the program with a message when no window can be opened.
//
// Presenting draws into the window's own surface: at a whole-number scale only the rectangles
// the compositor redrew are copied and handed to the display; the whole window when it was
// exposed, resized or scaled by a fraction.
class Window {
public:
    explicit Window(TForm& form);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Presents what changed on the form since the last paint, or everything if forced (exposed,
    // resized). Called by the loop after every batch of events and ticks.
    void Paint(bool force);

    // The form's picture as last painted, at 1:1.
    const Framebuffer& Frame() const { return overlay_ ? shown_ : scene_.Frame(); }
    // Makes the next Paint redraw and present everything: for changes the form doesn't show.
    void Invalidate() { scene_.Invalidate(); }

    // Something drawn over the form's picture on every paint (the --dev block-map view), or
    // nothing; the whole window is presented while it is set. Called by the loop on F3.
    void SetOverlay(std::function<void(Framebuffer&)> overlay);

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
    void Present(SDL_Surface* surface, const std::vector<Rect>& rects, bool whole);

    TForm& form_;
    SDL_Window* window_ = nullptr;
    SceneCompositor scene_;
    std::function<void(Framebuffer&)> overlay_;
    Framebuffer shown_;                     // the scene with the overlay, while there is one
    const SDL_Surface* surface_ = nullptr;  // the window surface last painted, to notice a new one
    int surface_w_ = 0, surface_h_ = 0;
    std::vector<std::uint32_t> staging_;  // a rectangle scaled up, before conversion
    std::vector<SDL_Rect> updated_;
    Rect placed_{0, 0, 0, 0};  // where the last frame went, in surface pixels
    enum class Mode { Windowed, FullScreen, CoveringDisplay } mode_ = Mode::Windowed;
    bool FramedByWindowManager() const;
    bool resized_ = false;  // paint at the next chance even if the scene is the same
    SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace platform::sdl
