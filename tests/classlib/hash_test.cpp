// tests/classlib/hash_test.cpp: the fingerprint hash against FNV-1a's published values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "classlib/base/hash.h"

namespace {

TEST(Fnv1a, PublishedValues) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> values;  // each through Add
        std::vector<std::uint32_t> words;   // then through AddWords
        std::uint64_t expected;
    };
    // The number 0x61 tells the two entry points apart: as a word it takes one xor and multiply,
    // giving the hash of the single byte "a"; through Add it is eight bytes, and the seven zeros
    // still multiply, so the result differs.
    const Case cases[] = {
        {"nothing: the offset basis", {}, {}, 0xcbf29ce484222325ull},
        {"the word 'a': FNV-1a of \"a\"", {}, {0x61}, 0xaf63dc4c8601ec8cull},
        {"'a' and seven zero bytes", {0x61}, {}, 0x6926124a7b1433c4ull},
        {"eight bytes, lowest first", {0x0123456789ABCDEFull}, {}, 0x37eb3f3347761c55ull},
        {"two values", {1, 2}, {}, 0x7717980363c8e066ull},
        {"three words", {}, {0xFFFFFF, 0x000000, 0xC8C828}, 0x13bf7a1fe56635a6ull},
    };
    for (const auto& c : cases) {
        // A new hash for each case, since the state carries over between calls.
        classlib::Fnv1a h;
        for (std::uint64_t v : c.values) h.Add(v);
        // Where a case has no words, data() may be null and the count is 0, which must leave the
        // value as it was.
        h.AddWords(c.words.data(), c.words.size());
        EXPECT_EQ(h.Value(), c.expected) << c.what;
    }
}

}  // namespace
