// tests/fuzz/bitmap_fuzzer.cpp: libFuzzer entry for bitmap decoding with pixel reads.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::OneBitmap(data, size);
    return 0;
}
