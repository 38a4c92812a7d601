// tests/runtime/file_io_test.cpp: the bounded line splitter the script reader and the expected
// traces share, and the plain split of a text held whole (runtime/os/split.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/base/quote.h"
#include "runtime/os/file_io.h"
#include "runtime/os/split.h"

using namespace classlib;
using namespace runtime;

namespace {

// Lines as the splitter hands them on, "+" after one that ended, fed the bytes all at once or
// one at a time, so that a "\r\n" or a long line split between two reads is seen whole.
std::vector<std::string> Split(const std::string& text, std::size_t maxLineBytes, os::LineSplitter::Ends ends,
                               std::size_t chunk) {
    std::size_t at = 0;
    os::LineSplitter in(
        [&](char* into, std::size_t size) {
            const std::size_t n = std::min({size, chunk, text.size() - at});
            text.copy(into, n, at);
            at += n;
            return static_cast<long>(n);
        },
        maxLineBytes, ends);
    std::vector<std::string> lines;
    std::string line;
    bool ended = false;
    while (in.Next(line, ended) == os::LineSplitter::Line) lines.push_back(line + (ended ? "+" : ""));
    EXPECT_EQ(in.BytesRead(), text.size());
    return lines;
}

TEST(LineSplitter, EndsLinesAsAskedAndCutsALongOneAfterItsLimit) {
    using Ends = os::LineSplitter::Ends;
    struct Case {
        const char* text;
        Ends ends;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", Ends::AnyEnd, {}},
        {"a\nb", Ends::AnyEnd, {"a+", "b"}},
        {"\n\n", Ends::AnyEnd, {"+", "+"}},
        {"a\r\nb\rc\n", Ends::AnyEnd, {"a+", "b+", "c+"}},
        {"a\r\r\nb", Ends::AnyEnd, {"a+", "+", "b"}},
        // An expected trace ends its lines with "\n" alone: a "\r" is part of the line.
        {"a\r\nb\rc\n", Ends::Newline, {"a\r+", "b\rc+"}},
        {"a\r", Ends::Newline, {"a\r"}},
        // Cut after 4 + 1 bytes, and the rest of it comes as a line of its own.
        {"abcd\nabcdefg\nh", Ends::Newline, {"abcd+", "abcde+", "fg+", "h"}},
        {"abcde", Ends::AnyEnd, {"abcde+"}},
    };
    for (const Case& c : cases)
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16})
            EXPECT_EQ(Split(c.text, 4, c.ends, chunk), c.lines) << Quote(c.text) << " in reads of " << chunk;
}

// A read that fails is not the end of the input: the lines before it come, then the failure.
TEST(LineSplitter, AFailedReadIsNotTheEnd) {
    bool failed = false;
    os::LineSplitter in(
        [&](char* into, std::size_t) {
            if (failed) return -1L;
            failed = true;
            std::string("a\nb").copy(into, 3);
            return 3L;
        },
        10, os::LineSplitter::Ends::AnyEnd);
    std::string line;
    bool ended = false;
    ASSERT_EQ(in.Next(line, ended), os::LineSplitter::Line);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(in.Next(line, ended), os::LineSplitter::Failed);
}

// A text held whole is cut where std::getline would cut it: an empty piece between two ends
// stays, nothing follows a last end, and any other byte ("\r" too) is part of its piece.
TEST(Split, CutsAtEachEndAsGetlineDoes) {
    struct Case {
        const char* text;
        char end;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", '\n', {}},
        {"a", '\n', {"a"}},
        {"a\n", '\n', {"a"}},
        {"\n", '\n', {""}},
        {"a\n\nb\n", '\n', {"a", "", "b"}},
        {"a\r\nb", '\n', {"a\r", "b"}},
        // $PATH: an empty folder between two colons, or before the first, is the working directory.
        {"/bin::/usr/bin:", ':', {"/bin", "", "/usr/bin"}},
        {":x", ':', {"", "x"}},
        {"a\nb:c", ':', {"a\nb", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::Split(c.text, c.end), c.pieces) << Quote(c.text);
        std::istringstream in(c.text);
        std::vector<std::string> byGetline;
        for (std::string piece; std::getline(in, piece, c.end);) byGetline.push_back(piece);
        EXPECT_EQ(byGetline, c.pieces) << Quote(c.text);
    }
}

}  // namespace
