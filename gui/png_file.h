// gui/png_file.h: writes a picture of 0x00BBGGRR pixels as a PNG file. Used by the window's
// screenshot key, the replay tool for its frames and the asset generator for the README picture.
#pragma once

#include <cstdint>
#include <string>

namespace gui {

// Rows top first, `width` pixels each. False when the file can't be written.
bool WritePng(const std::uint32_t* pixels, int width, int height, const std::string& path);

}  // namespace gui
