// tests/runtime/fuzz_regressions_test.cpp: every seed and every kept failing input of the fuzz
// targets, run through the same checks as the fuzzers, in every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../fuzz/fuzz_inputs.h"

namespace {

namespace fs = std::filesystem;

// The fuzz targets' folder, as the build names it (tests/CMakeLists.txt).
const fs::path kFuzz = fs::path(FUZZ_INPUTS);

// Runs `one` on every file under corpus/<kind> and regressions/<kind>; returns how many.
int RunAll(const std::string& kind, void (*one)(const std::uint8_t*, std::size_t)) {
    int files = 0;
    for (const char* set : {"corpus", "regressions"}) {
        const fs::path dir = kFuzz / set / kind;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            // The checks abort on a broken promise: name the input first.
            std::fprintf(stderr, "%s\n", entry.path().string().c_str());
            one(bytes.data(), bytes.size());
            ++files;
        }
    }
    return files;
}

TEST(FuzzInputs, EveryKeptBitmapPassesTheFuzzChecks) {
    EXPECT_GT(RunAll("bitmap", fuzz::OneBitmap), 0) << "no inputs under " << kFuzz;
}

TEST(FuzzInputs, EveryKeptScriptPassesTheFuzzChecks) {
    EXPECT_GT(RunAll("script", fuzz::OneScript), 0) << "no inputs under " << kFuzz;
}

}  // namespace
