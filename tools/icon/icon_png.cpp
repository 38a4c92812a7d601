// tools/icon/icon_png.cpp: writes the application icon as PNG files for the desktop's icon
// theme, enlarged by whole steps so every icon pixel stays a sharp square.
// Usage: icon_png OUT_DIR NAME SIZE...   writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/forms.h"
#include "gui/png_file.h"

extern const gui::IconResource MAINICON;

namespace {

bool WriteIcon(const gui::IconResource& icon, int size, const std::filesystem::path& path) {
    const int step = size / icon.size;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                icon.Argb(x / step, y / step);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return !ec && gui::WritePngArgb(argb.data(), size, size, path.string());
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
            std::fprintf(stderr, "icon_png: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
