// runtime/runtime.h: the runtime's rooms, one namespace each, and what every room of the runtime
// sees: the class library it runs and the other rooms. Included by each runtime header before it
// opens its room's namespace.
#pragma once

#include "classlib/classlib.h"

namespace runtime::os {}
namespace runtime::input {}
namespace runtime::session {}
namespace runtime::practice {}
namespace runtime::dev {}
namespace runtime::loop {}
namespace runtime::launch {}

namespace runtime {
using namespace classlib;
using namespace os;
using namespace input;
using namespace session;
using namespace practice;
using namespace dev;
using namespace loop;
using namespace launch;
}  // namespace runtime
