// runtime/os/png_file.h: writes a picture as a PNG file. Used by the window's screenshot key, the replay
// tool for its frames, the asset generator for the README picture and the icon tool.
#pragma once

#include <cstdint>
#include <string>
#include "runtime/runtime.h"

namespace runtime::os {

// 0x00BBGGRR pixels, rows top first, `width` pixels each. False when the file can't be written.
bool WritePng(const std::uint32_t* pixels, int width, int height, const std::string& path);

// The same for 0xAARRGGBB pixels with their alpha channel (the icons). Desktop builds only.
bool WritePngArgb(const std::uint32_t* pixels, int width, int height, const std::string& path);

}  // namespace runtime::os
