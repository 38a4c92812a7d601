// runtime/os/png_file_web.cpp: the browser build's PNG writer, in place of runtime/os/png_file.cpp:
// the page has no libpng and nowhere lasting to write, so the screenshot key saves nothing there
// (the browser saves the canvas's picture itself).
#include "runtime/os/png_file.h"

#include "runtime/runtime.h"

namespace runtime::os {

bool WritePng(const std::uint32_t*, int, int, const std::string&) { return false; }

}  // namespace runtime::os
