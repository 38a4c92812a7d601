// classlib/base/exception.h: the class library's exception, thrown by the bitmap loader and the forms
// and shown in the error box.
#pragma once

#include <exception>
#include <string>
#include <utility>
#include "classlib/classlib.h"

namespace classlib::base {

// One message, shown in the error box. Detail, when there is one (which file, and why), goes
// only to the console line beside the message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::string detail = "")
        : Message(std::move(message)), Detail(std::move(detail)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
    std::string Detail;
};

// The message for an exception that is not an Exception: "Out of memory" for std::bad_alloc,
// what() for another std::exception, "Unknown error" for anything else. Used where the
// program's entry point and the message loop catch everything.
std::string ForeignExceptionMessage(std::exception_ptr error);

}  // namespace classlib::base
