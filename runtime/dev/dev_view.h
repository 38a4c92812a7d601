// runtime/dev/dev_view.h: the --dev block-map view, drawn over a composed picture the same way by the
// window and by the replay tool (--dev-view), so that the two can be compared pixel for pixel.
#pragma once

#include <functional>
#include <string>

#include "classlib/base/paint.h"
#include "classlib/forms/forms.h"
#include "runtime/runtime.h"

namespace runtime::dev {

// The status line: the tick, then the world's state as the program describes it (`describe`,
// if set). Called by the loop and the replay tool for each picture with the view.
std::string DevStatusLine(const TApplication& app, const std::function<std::string()>& describe);

// Lays every image whose pixels the form has read (PixelReads::ReadFrom) over the scene at its
// place, half and half with what is there, in the image's own colours; marks each pixel the
// last tick read with a small magenta cross; and writes `status` on a dark band at the top,
// wrapped to the picture's width. Called after Compose.
void DrawDevView(const TForm& form, Framebuffer& fb, const std::string& status);

}  // namespace runtime::dev
