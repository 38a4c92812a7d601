// gui/sdl/sdl_window.cpp: the game window: creation, icon, presenting the composited picture,
// full screen.
#include "gui/sdl/sdl_window.h"

#include <algorithm>
#include <string>

#include "gui/sdl/display.h"

namespace gui::sdl {
namespace {

SDL_Surface* IconSurface(const IconResource& icon) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.size, icon.size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < icon.size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < icon.size; ++x) row[x] = icon.Argb(x, y);
    }
    return s;
}

}  // namespace

Window::Window(TForm& form) : form_(form) {
    const int w = std::max(1, form.Width), h = std::max(1, form.Height);
    window_ = SDL_CreateWindow(form.Caption.c_str(), form.Left, form.Top, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) NoDisplay(SDL_GetError());
    SDL_SetWindowMinimumSize(window_, w, h);
    if (Application->Icon != nullptr) {
        if (SDL_Surface* icon = IconSurface(*Application->Icon)) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) NoDisplay(SDL_GetError());
}

Window::~Window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Window::Paint(bool force) {
    const std::uint64_t stamp = SceneStamp(form_);
    if (!force && !resized_ && stamp == stamp_) return;
    stamp_ = stamp;
    resized_ = false;
    Compose(form_, fb_);
    if (fb_.width == 0 || fb_.height == 0) return;
    if (texture_ == nullptr || tex_w_ != fb_.width || tex_h_ != fb_.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        // 0x00BBGGRR in memory is SDL's XBGR8888.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     fb_.width, fb_.height);
        tex_w_ = fb_.width;
        tex_h_ = fb_.height;
    }
    SDL_UpdateTexture(texture_, nullptr, fb_.pixels.data(), fb_.width * 4);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const Placement fit = FitToWindow(fb_.width, fb_.height, out_w, out_h);
    placed_ = fit;
    const SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

bool Window::ClientPoint(int wx, int wy, int& x, int& y) const {
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    if (win_w <= 0 || win_h <= 0 || placed_.w <= 0 || placed_.h <= 0) return false;
    // Window points to output pixels (they differ on high-density displays), then to the picture.
    const long ox = static_cast<long>(wx) * out_w / win_w - placed_.x;
    const long oy = static_cast<long>(wy) * out_h / win_h - placed_.y;
    x = static_cast<int>(ox * fb_.width / placed_.w);
    y = static_cast<int>(oy * fb_.height / placed_.h);
    return ox >= 0 && oy >= 0 && ox < placed_.w && oy < placed_.h;
}

void Window::Resized() {
    // The renderer keeps the viewport of the old size after some size changes: reset it so
    // the whole new output is drawn on.
    SDL_RenderSetViewport(renderer_, nullptr);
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

}  // namespace gui::sdl
