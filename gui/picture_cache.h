// gui/picture_cache.h: decoded bitmaps shared by every picture loaded from the same unchanged file.
#pragma once

#include <memory>
#include <string>

#include "gui/bitmap.h"

namespace gui {

struct OpaqueRuns;

// One decoded file. Pictures hold it through a shared pointer and never change it.
struct DecodedPicture {
    explicit DecodedPicture(Bitmap b) : bitmap(std::move(b)) {}
    const Bitmap bitmap;
    // What drawing it with its transparent colour left out touches; built by the compositor the
    // first time it draws the picture that way, then shared like the pixels.
    mutable std::shared_ptr<const OpaqueRuns> runs;
};

// Reads and decodes `name` (relative to the working directory), or hands back the picture
// already decoded from it while some picture still holds it and the file is unchanged: the same
// resolved path, device, inode, size, modification and status-change times. A file modified
// within the last few seconds is always read again, because its times may not yet show a second
// edit. Throws exactly what LoadBitmapFile throws. Called by TPicture::LoadFromFile.
std::shared_ptr<const DecodedPicture> LoadSharedPicture(const std::string& name);

}  // namespace gui
