// tools/icon/icon_png.cpp: writes the application icon as PNG files for the desktop's icon
// theme, enlarged by whole steps so every icon pixel stays a sharp square.
// Usage: icon_png OUT_DIR NAME SIZE...   writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/forms.h"

extern const gui::IconResource MAINICON;

namespace {

bool WriteIcon(const gui::IconResource& icon, int size, const std::filesystem::path& path) {
    const int step = size / icon.size;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) row[x] = icon.Argb(x / step, y / step);
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const bool ok = !ec && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_png OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < MAINICON.size || size % MAINICON.size != 0) {
            std::fprintf(stderr, "icon_png: %s is not a whole multiple of %d\n", argv[i], MAINICON.size);
            return 2;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto path = out / folder / "apps" / (name + ".png");
        if (!WriteIcon(MAINICON, size, path)) {
            std::fprintf(stderr, "icon_png: cannot write %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
