// tools/assets/generator.h: turns the text sources under assets/src into every bitmap of both
// manifests (and the README's level picture with its block map overlaid).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "image.h"

namespace assets {

struct GeneratedFile {
    std::string name;  // relative path, "/" between folder and file
    Image image;
};

struct Generated {
    std::vector<GeneratedFile> files;  // in manifest order
    Image overlay;                     // level picture with its block map overlaid, for people
    Image sheet;                       // every sprite on one sheet, enlarged, for people
};

// Reads every source file of srcDir and renders all pictures. Throws std::runtime_error with
// "file:line: message" on a source error, or when a manifest file is not produced.
Generated GenerateAll(const std::filesystem::path& srcDir);

}  // namespace assets
