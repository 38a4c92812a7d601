// platform/platform.h: what every backend sees: the class library and the runtime it drives.
// Included by each backend file before it opens its namespace.
#pragma once

#include "runtime/runtime.h"

namespace platform {
using namespace classlib;
using namespace runtime;
}  // namespace platform
