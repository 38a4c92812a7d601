// tools/assets/assetgen.cpp: writes every bitmap of both manifests from the text sources.
//
//   assetgen [--src SRC_DIR] [--overlay FILE.png] [--sheet FILE.png] OUTPUT_DIR
//
// SRC_DIR defaults to OUTPUT_DIR/src (assets/src for the asset folder). --overlay writes the
// level picture with its block map laid over it (docs/level-overlay.png); --sheet writes every
// sprite enlarged and labelled. tools/assets/regenerate runs it with the right arguments.
#include <filesystem>
#include <iostream>
#include <string>

#include "classlib/base/bmp_file.h"
#include "generator.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage = "usage: assetgen [--src SRC_DIR] [--overlay FILE.png] [--sheet FILE.png] OUTPUT_DIR\n";

}  // namespace

int main(int argc, char** argv) {
    std::string src, overlay, sheet, outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--src" || a == "--overlay" || a == "--sheet") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--src") src = v;
            else if (a == "--overlay") overlay = v;
            else sheet = v;
        } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
            outDir = a;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (outDir.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (src.empty()) src = (fs::path(outDir) / "src").string();
    try {
        const assets::Generated g = assets::GenerateAll(src);
        for (const assets::GeneratedFile& f : g.files) classlib::WriteBytes(fs::path(outDir) / f.name, assets::EncodeBmp(f.image));
        if (!overlay.empty() && !assets::WritePng(g.overlay, overlay)) throw std::runtime_error("cannot write " + overlay);
        if (!sheet.empty() && !assets::WritePng(g.sheet, sheet)) throw std::runtime_error("cannot write " + sheet);
        std::cout << "assetgen: wrote " << g.files.size() << " bitmaps to " << outDir
                  << (overlay.empty() ? "" : ", the overlay to " + overlay)
                  << (sheet.empty() ? "" : ", the sprite sheet to " + sheet) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
