// runtime/runtime.h: what every room of the runtime sees: the class library it runs. Included by
// each runtime header before it opens its room's namespace.
#pragma once

namespace classlib {}

namespace runtime {
using namespace classlib;
}  // namespace runtime
