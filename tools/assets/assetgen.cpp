// tools/assets/assetgen.cpp: writes every bitmap of both manifests from the text sources.
//
//   assetgen [--src SRC_DIR] [--overlay FILE.png] [--sheet FILE.png] OUTPUT_DIR
//
// SRC_DIR defaults to the repository's assets/src. --overlay writes the level picture with its
// block map laid over it (docs/level-overlay.png); --sheet writes all sprites enlarged.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "generator.h"

#ifndef ASSETGEN_DEFAULT_SRC
#define ASSETGEN_DEFAULT_SRC "assets/src"
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path src = ASSETGEN_DEFAULT_SRC;
    std::string overlay, sheet, outDir;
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
            std::cerr << "usage: assetgen [--src SRC_DIR] [--overlay FILE.png] [--sheet FILE.png] OUTPUT_DIR\n";
            return 2;
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: assetgen [--src SRC_DIR] [--overlay FILE.png] [--sheet FILE.png] OUTPUT_DIR\n";
        return 2;
    }
    try {
        const assets::Generated g = assets::GenerateAll(src);
        for (const assets::GeneratedFile& f : g.files) {
            const fs::path path = fs::path(outDir) / f.name;
            fs::create_directories(path.parent_path());
            const std::vector<std::uint8_t> bytes = assets::EncodeBmp(f.image);
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + path.string());
        }
        if (!overlay.empty() && !assets::WritePng(g.overlay, overlay))
            throw std::runtime_error("cannot write " + overlay);
        if (!sheet.empty() && !assets::WritePng(g.sheet, sheet)) throw std::runtime_error("cannot write " + sheet);
        std::cout << "assetgen: wrote " << g.files.size() << " bitmaps to " << outDir << "\n";
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
