// gui/sdl/sdl_backend.cpp: the window backend: one SDL window showing the composited client
// area, the message loop that turns SDL events and timer deadlines into form events, and SDL's
// message box for errors.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "gui/backend.h"
#include "gui/compositor.h"
#include "gui/forms.h"
#include "gui/keys.h"
#include "gui/sdl/sdl_keys.h"
#include "gui/timer_clock.h"

namespace gui::backend {
namespace {

SDL_Window* g_window = nullptr;

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

[[noreturn]] void NoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "Cannot open the game window: %s\n"
                 "The game needs a graphical display (X11 or Wayland). Start it from a desktop "
                 "session, or under Xvfb for testing.\n",
                 why.c_str());
    std::exit(1);
}

TShiftState ShiftFromSdl(Uint16 mod) {
    TShiftState s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}

SDL_Surface* IconSurface(const IconResource& icon) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.size, icon.size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < icon.size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < icon.size; ++x) {
            const char c = icon.pixels[y * icon.size + x];
            const int index = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
            const std::uint32_t bgr = icon.palette[index & 15];
            row[x] = index == 0 ? 0u
                                : 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        }
    }
    return s;
}

class Window {
public:
    explicit Window(TForm& form) : form_(form) {
        const int w = std::max(1, form.Width), h = std::max(1, form.Height);
        window_ = SDL_CreateWindow(form.Caption.c_str(), form.Left, form.Top, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) NoDisplay(SDL_GetError());
        g_window = window_;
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
    ~Window() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        g_window = nullptr;
        SDL_DestroyWindow(window_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Repaints if anything on the form changed since the last paint, or if forced.
    void Paint(bool force) {
        const std::uint64_t stamp = SceneStamp(form_);
        if (!force && stamp == stamp_) return;
        stamp_ = stamp;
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
        const SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
        SDL_RenderPresent(renderer_);
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    Uint32 Id() const { return SDL_GetWindowID(window_); }

private:
    TForm& form_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int tex_w_ = 0, tex_h_ = 0;
    Framebuffer fb_;
    std::uint64_t stamp_ = 0;
};

}  // namespace

void RunMessageLoop(TApplication& app) {
    TForm* form = app.MainForm();
    if (form == nullptr) return;
    // Without a display SDL would quietly fall back to an off-screen driver: refuse instead.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if ((requested == nullptr || *requested == '\0') && !DisplayNamed())
        NoDisplay("no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) NoDisplay(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (requested == nullptr || std::strcmp(requested, driver) != 0))
        NoDisplay(std::string("only the '") + driver + "' video driver is available");

    {
        Window window(*form);
        window.Paint(true);

        std::map<TTimer*, TickSchedule> schedules;
        bool running = true;
        while (running) {
            // Watch the timers that are enabled now; forget those that are not.
            const std::uint64_t now = SDL_GetTicks64();
            const auto timers = app.ActiveTimers();
            for (auto it = schedules.begin(); it != schedules.end();)
                it = std::find(timers.begin(), timers.end(), it->first) == timers.end() ? schedules.erase(it)
                                                                                          : std::next(it);
            for (TTimer* t : timers) schedules.try_emplace(t, t->Interval, now);

            // Sleep until the next event or the next deadline, whichever comes first.
            SDL_Event e;
            bool got = false;
            if (schedules.empty()) {
                got = SDL_WaitEvent(&e) == 1;
            } else {
                std::uint64_t next = UINT64_MAX;
                for (auto& [t, s] : schedules) next = std::min(next, s.Deadline());
                const std::uint64_t wait = next > now ? next - now : 0;
                got = wait == 0 ? SDL_PollEvent(&e) == 1
                                : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(wait, 1000))) == 1;
            }
            bool force = false;
            while (got) {
                switch (e.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                        else force = true;  // exposed, resized, restored: paint again
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        const bool down = e.type == SDL_KEYDOWN;
                        const SDL_Keycode sym = e.key.keysym.sym;
                        if (down && e.key.repeat == 0 &&
                            (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                            window.ToggleFullscreen();
                        if (const std::uint16_t vk = sdl::VirtualKey(sym); vk != 0) {
                            const TShiftState shift = ShiftFromSdl(e.key.keysym.mod);
                            if (down) app.DispatchKeyDown(vk, shift);
                            else app.DispatchKeyUp(vk, shift);
                        }
                        break;
                    }
                    default: break;
                }
                if (!running) break;
                got = SDL_PollEvent(&e) == 1;
            }
            if (!running) break;

            // At most one tick per timer, however late we are.
            const std::uint64_t after = SDL_GetTicks64();
            for (auto& [t, s] : schedules) {
                if (!s.Due(after)) continue;
                s.Fired(after);
                app.DispatchTimer(*t);
            }
            window.Paint(force);
        }
    }
    SDL_Quit();
}

void ShowErrorBox(const std::string& title, const std::string& message) {
    // The console already has it; the box is for a player at a desktop.
    if (!DisplayNamed()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), g_window);
}

}  // namespace gui::backend
