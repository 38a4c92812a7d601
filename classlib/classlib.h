// classlib/classlib.h: the class library's rooms, one namespace each, seen together as the one
// library the programs' units were written against. Included by each class-library header before
// it opens its room's namespace.
#pragma once

namespace classlib::base {}
namespace classlib::forms {}
namespace classlib::draw {}

namespace classlib {
using namespace base;
using namespace forms;
using namespace draw;
}  // namespace classlib
