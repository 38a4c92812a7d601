// classlib/base/hash.h: FNV-1a, the one hash behind the library's fingerprints: a picture's content and
// what a form shows. Fast and stable from run to run; not for anything an adversary chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include "classlib/classlib.h"

namespace classlib::base {

class Fnv1a {
public:
    // Mixes in the eight bytes of `v`, lowest first.
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) h_ = (h_ ^ ((v >> (8 * i)) & 0xFF)) * kPrime;
    }

    // Mixes in `n` words, one step each rather than one a byte: for pictures, where the hash of
    // every pixel is taken as the file loads.
    void AddWords(const std::uint32_t* words, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ words[i]) * kPrime;
    }

    std::uint64_t Value() const { return h_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace classlib::base
