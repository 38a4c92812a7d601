// tests/support/output.h: the start-up's messages caught in a string, for the tests to read.
#pragma once

#include <string>
#include <string_view>

#include "runtime/os/os.h"

namespace testing_support {

// Appends each piece written to `text`, which must outlive the output.
inline runtime::os::Output Into(std::string& text) {
    return [&text](std::string_view piece) { text += piece; };
}

}  // namespace testing_support
