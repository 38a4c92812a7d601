// platform/sdl/sdl_window.cpp: the form's window: creation, icon, presenting what changed of the
// composited picture, full screen.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <string>

#include "classlib/draw/placement.h"
#include "platform/platform.h"
#include "platform/sdl/display.h"
#include "platform/sdl/surface_pixels.h"

namespace platform::sdl {

Window::Window(TForm& form) : form_(form) {
    // Present through the window system's own image transfer (X11: shared-memory puts of just
    // the changed rectangles), not through a GPU texture of the whole window, which SDL would
    // otherwise choose on X11 and which costs a whole-window redraw, and under a software GL
    // a few milliseconds and tens of megabytes, for every rectangle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int w = std::max(1, form.Width), h = std::max(1, form.Height);
    window_ =
        SDL_CreateWindow(form.Caption.c_str(), form.Left, form.Top, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) NoDisplay(form, SDL_GetError());
    SDL_SetWindowMinimumSize(window_, w, h);
    if (Application->Icon != nullptr) SetWindowIcon(window_, *Application->Icon);
    if (SDL_GetWindowSurface(window_) == nullptr) NoDisplay(form, SDL_GetError());
    WindowOpened();
}

Window::~Window() { SDL_DestroyWindow(window_); }

void Window::Paint(bool force) {
    const std::vector<Rect>& dirty = scene_.Update(form_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    // A new surface (the window was resized) holds nothing yet.
    const bool fresh = surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_;
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    if (overlay_) {
        shown_ = scene_.Frame();
        overlay_(shown_);
    }
    const Framebuffer& fb = Frame();
    if (fb.width == 0 || fb.height == 0) return;
    const bool whole = force || fresh || resized_ || overlay_;
    resized_ = false;
    if (!whole && dirty.empty()) return;
    Present(surface, dirty, whole);
}

// Copies rectangle `r` of the frame, scaled by `scale`, to (dx, dy) of the surface, converting
// the pixels to the surface's format.
static void CopyScaled(const Framebuffer& fb, const Rect& r, int scale, SDL_Surface* surface, int dx, int dy,
                       std::vector<std::uint32_t>& staging, std::size_t most) {
    const std::uint32_t* src = fb.pixels.data() + static_cast<std::size_t>(r.y) * fb.width + r.x;
    int src_pitch = fb.width * 4;
    if (scale > 1) {
        const int sw = r.w * scale;
        SizeScaleBuffer(staging, static_cast<std::size_t>(sw) * static_cast<std::size_t>(r.h * scale), most);
        std::uint32_t* out = staging.data();
        for (int y = 0; y < r.h; ++y) {
            const std::uint32_t* in = src + static_cast<std::size_t>(y) * fb.width;
            std::uint32_t* first = out;
            for (int x = 0; x < r.w; ++x) out = std::fill_n(out, scale, in[x]);
            for (int k = 1; k < scale; ++k) out = std::copy(first, first + sw, out);
        }
        src = staging.data();
        src_pitch = sw * 4;
    }
    auto* dst = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(dy) * surface->pitch +
                static_cast<std::ptrdiff_t>(dx) * surface->format->BytesPerPixel;
    const int w = r.w * scale, h = r.h * scale;
    for (int y = 0; y < h; ++y)
        PutRow(*surface->format, src + static_cast<std::ptrdiff_t>(y) * (src_pitch / 4), w,
               dst + static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

void Window::SetOverlay(std::function<void(Framebuffer&)> overlay) {
    overlay_ = std::move(overlay);
    resized_ = true;  // present the whole picture again, with or without it
}

void Window::Present(SDL_Surface* surface, const std::vector<Rect>& rects, bool whole) {
    const Framebuffer& fb = Frame();
    const Rect fit = FitToWindow(fb.width, fb.height, surface->w, surface->h);
    placed_ = fit;
    const int scale = fit.w / fb.width;
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    // At 1:1 or a fractional fit nothing goes through the scale buffer: what a bigger window
    // had it take is given back.
    if (scale <= 1) SizeScaleBuffer(staging_, 0, 0);
    if (scale < 1 || fit.w != fb.width * scale || fit.h != fb.height * scale) {
        // Smaller than the field: a fractional fit, always of the whole frame.
        SDL_FillRect(surface, nullptr, black);
        if (fit.w <= 0 || fit.h <= 0) return;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        PutShrunk(fb, fit, surface, staging_);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (whole) SDL_FillRect(surface, nullptr, black);  // the bars around the field
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const Rect all{0, 0, fb.width, fb.height};
    updated_.clear();
    for (const Rect& r : whole ? std::vector<Rect>{all} : rects) {
        CopyScaled(fb, r, scale, surface, fit.x + r.x * scale, fit.y + r.y * scale, staging_,
                   static_cast<std::size_t>(fit.w) * static_cast<std::size_t>(fit.h));
        updated_.push_back({fit.x + r.x * scale, fit.y + r.y * scale, r.w * scale, r.h * scale});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) SDL_UpdateWindowSurface(window_);
    else SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
}

bool Window::ClientPoint(int wx, int wy, int& x, int& y) const {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    const int out_w = surface_w_, out_h = surface_h_;
    const Framebuffer& fb = Frame();
    if (win_w <= 0 || win_h <= 0 || placed_.w <= 0 || placed_.h <= 0) return false;
    // Window points to output pixels (they differ on high-density displays), then to the picture.
    const long ox = static_cast<long>(wx) * out_w / win_w - placed_.x;
    const long oy = static_cast<long>(wy) * out_h / win_h - placed_.y;
    x = static_cast<int>(ox * fb.width / placed_.w);
    y = static_cast<int>(oy * fb.height / placed_.h);
    return ox >= 0 && oy >= 0 && ox < placed_.w && oy < placed_.h;
}

void Window::Resized() {
    // The next paint presents the whole window, whatever the surface says about its size.
    resized_ = true;
}

bool Window::FramedByWindowManager() const {
    // A window manager that frames us reports its frame; with none, every border is 0. Where
    // the borders cannot be asked for (Wayland) there is always a compositor.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return true;
    return top > 0 || left > 0 || bottom > 0 || right > 0;
}

void Window::ToggleFullscreen() {
    if (mode_ == Mode::Windowed) {
        if (FramedByWindowManager()) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            mode_ = Mode::FullScreen;
        } else {
            // Nobody would act on a full-screen request: SDL would believe the window had the
            // display's size while it keeps its own. Cover the display ourselves instead.
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_Rect display{};
            const int index = SDL_GetWindowDisplayIndex(window_);
            if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            mode_ = Mode::CoveringDisplay;
        }
    } else if (mode_ == Mode::FullScreen) {
        SDL_SetWindowFullscreen(window_, 0);
        mode_ = Mode::Windowed;
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        mode_ = Mode::Windowed;
    }
    Resized();
}

}  // namespace platform::sdl
