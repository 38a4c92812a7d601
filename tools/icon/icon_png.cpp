// tools/icon/icon_png.cpp: writes the application icon as PNG files for the desktop's icon
// theme, or as one Windows .ico file holding those PNGs, enlarged by whole steps so every icon
// pixel stays a sharp square.
// Usage: icon_png OUT_DIR NAME SIZE...     writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png
//        icon_png --ico FILE.ico SIZE...   writes FILE.ico, one PNG image for each size (at most 256)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classlib/forms/forms.h"
#include "runtime/os/png_file.h"

extern const classlib::IconResource MAINICON;

namespace {

bool WriteIcon(const classlib::IconResource& icon, int size, const std::filesystem::path& path) {
    const int step = size / icon.size;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                icon.Argb(x / step, y / step);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return !ec && runtime::WritePngArgb(argb.data(), size, size, path.string());
}

// The size named by `arg`, or 0 (said on stderr) when it is no whole multiple of the icon's.
int SizeOf(const char* arg) {
    const int size = std::atoi(arg);
    if (size >= MAINICON.size && size % MAINICON.size == 0) return size;
    std::fprintf(stderr, "icon_png: %s is not a whole multiple of %d\n", arg, MAINICON.size);
    return 0;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An .ico file: its header, one directory entry for each image, then the images, each a PNG
// (which Windows reads in an icon since Vista). A size of 256 is written as 0 in the entry.
int WriteIco(const std::filesystem::path& file, const std::vector<int>& sizes) {
    std::vector<std::string> images;
    for (const int size : sizes) {
        const std::filesystem::path png = file.string() + "." + std::to_string(size) + ".png";
        if (!WriteIcon(MAINICON, size, png)) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", png.string().c_str());
            return 1;
        }
        std::ifstream in(png, std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::error_code ec;
        std::filesystem::remove(png, ec);
    }
    std::string ico;
    PutLe(ico, 0, 2);  // reserved
    PutLe(ico, 1, 2);  // an icon, not a cursor
    PutLe(ico, static_cast<std::uint32_t>(sizes.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::uint32_t side = sizes[i] >= 256 ? 0 : static_cast<std::uint32_t>(sizes[i]);
        PutLe(ico, side, 1);
        PutLe(ico, side, 1);
        PutLe(ico, 0, 1);   // no palette
        PutLe(ico, 0, 1);   // reserved
        PutLe(ico, 1, 2);   // colour planes
        PutLe(ico, 32, 2);  // bits per pixel
        PutLe(ico, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLe(ico, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::string& image : images) ico += image;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(ico.data(), static_cast<std::streamsize>(ico.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "icon_png: cannot write %s\n", file.string().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_png OUT_DIR NAME SIZE...\n       icon_png --ico FILE.ico SIZE...\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--ico") == 0) {
        std::vector<int> sizes;
        for (int i = 3; i < argc; ++i) {
            const int size = SizeOf(argv[i]);
            if (size == 0) return 2;
            if (size > 256) {
                std::fprintf(stderr, "icon_png: an icon holds images of at most 256 pixels, not %d\n", size);
                return 2;
            }
            sizes.push_back(size);
        }
        return WriteIco(argv[2], sizes);
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = SizeOf(argv[i]);
        if (size == 0) return 2;
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto path = out / folder / "apps" / (name + ".png");
        if (!WriteIcon(MAINICON, size, path)) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
