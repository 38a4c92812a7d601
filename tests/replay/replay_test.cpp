// tests/replay/replay_test.cpp: the replay tool's run of the level: a plain script's replay holds
// nothing of the ticks it played, however long it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../tools/replay/replay.h"
#include "shell/Project1.h"
#include "shell/Trace.h"
#include "support/memory.h"
#include "support/test_bitmaps.h"

namespace {

namespace fs = std::filesystem;

// The replay's standard output, the trace, goes nowhere while it lasts.
class Silenced {
public:
    Silenced() : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~Silenced() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    Silenced(const Silenced&) = delete;
    Silenced& operator=(const Silenced&) = delete;

private:
    int saved_;
};

TEST(Replay, APlainScriptsMemoryDoesNotGrowWithItsLength) {
    if (testing_support::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer keeps freed blocks on purpose";
    testing_support::ScratchDir dir;
    { std::ofstream("long.script") << "press D\ntick 2000000\nrelease D\n"; }
    replay::Options options;
    options.name = "game-replay";
    options.script = (fs::current_path() / "long.script").string();
    const fs::path here = fs::current_path();
    fs::current_path(GAME_ASSETS);
    const std::int64_t before = testing_support::ResidentBytes();
    replay::Outcome outcome;
    {
        const Silenced quiet;
        outcome = replay::Run(options, {StartProgram, TraceFields});
    }
    const std::int64_t grown = testing_support::ResidentBytes() - before;
    fs::current_path(here);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.created_whole);
    // The level's pictures and the form take a few megabytes; two million ticks kept to go back
    // through would take a hundred more.
    EXPECT_LT(grown, std::int64_t{32} << 20) << "grew by " << grown << " bytes";
}

}  // namespace
