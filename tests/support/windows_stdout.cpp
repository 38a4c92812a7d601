// tests/support/windows_stdout.cpp: plain line ends from the tests of the Windows build. Its C
// runtime writes "\n" to a text-mode stream as "\r\n", and CTest, which reads the test lists and
// the output on Linux, would keep the "\r" at the end of every test's name.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

const bool kBinaryOutput = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();

}  // namespace
