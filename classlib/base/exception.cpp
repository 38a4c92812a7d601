// classlib/base/exception.cpp: the message shown for an exception that is not the library's own.
#include "classlib/base/exception.h"

#include <new>
#include "classlib/classlib.h"

namespace classlib::base {

std::string ForeignExceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return *e.what() != '\0' ? e.what() : "Unknown error";
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace classlib::base
