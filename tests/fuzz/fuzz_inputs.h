// tests/fuzz/fuzz_inputs.h: what the fuzz targets do with one input. The fuzzers call these for
// every input they make up; the regression test calls them for every kept file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Decodes `data` as a bitmap file; when it is accepted, reads every pixel and a few points
// outside the picture. Aborts when the result breaks what the loader promises.
void OneBitmap(const std::uint8_t* data, std::size_t size);

// Parses `data` as a replay script. Aborts when an error message is long or holds a byte that
// does not print.
void OneScript(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
