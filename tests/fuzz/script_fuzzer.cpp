// tests/fuzz/script_fuzzer.cpp: libFuzzer entry for the replay script reader.
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::OneScript(data, size);
    return 0;
}
