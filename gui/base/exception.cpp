// gui/base/exception.cpp: the message shown for an exception that is not the library's own.
#include "gui/base/exception.h"

#include <new>

namespace gui {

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

}  // namespace gui
