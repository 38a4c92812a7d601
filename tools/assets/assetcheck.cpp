// tools/assets/assetcheck.cpp: checks an asset folder (the programs' working directory).
//
//   assetcheck ASSETS_DIR
//
// Exit 0 when every file of both manifests is present, loads, and is well formed; otherwise
// prints one line per problem (file name and pixel) and exits 1.
#include <filesystem>
#include <iostream>

#include "check.h"
#include "manifest.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: assetcheck ASSETS_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "assetcheck: " << dir.string() << " is not a folder\n";
        return 2;
    }
    const std::vector<std::string> problems = assets::CheckAssetDir(dir);
    for (const std::string& p : problems) std::cout << p << "\n";
    if (!problems.empty()) {
        std::cout << "assetcheck: " << problems.size() << " problem(s) in " << dir.string() << "\n";
        return 1;
    }
    std::cout << "assetcheck: " << assets::AllManifestFiles().size() << " files of " << assets::GameManifest().size()
              << " (game) and " << assets::PedrowManifest().size() << " (pedrow) are fine in " << dir.string() << "\n";
    return 0;
}
