// gui/compositor.h: draws a form's client area in software, the same pixels for every backend.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/forms.h"

namespace gui {

// The client area as 0x00BBGGRR pixels, rows top first.
struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Paints the form's background colour, then every visible image in drawing order, leaving out
// the transparent colour of those marked Transparent, then the form's scroll bars and an open
// in-window error box. The buffer takes the form's Width and
// Height. Called by the backends whenever the scene changed, and by the replay tool.
void Compose(const TForm& form, Framebuffer& fb);

// A fingerprint of what Compose would draw: which images show, where, and what they hold.
// The window repaints only when it changes after a handler ran.
std::uint64_t SceneStamp(const TForm& form);

// Where a field_w x field_h picture goes in a window of win_w x win_h: the largest whole-number
// scale that fits, centred with bars around it; a fractional fit only when not even 1:1 fits.
// Called by the window backend whenever it presents a frame.
struct Placement {
    int x, y, w, h;
    bool operator==(const Placement&) const = default;
};
Placement FitToWindow(int field_w, int field_h, int win_w, int win_h);

}  // namespace gui
