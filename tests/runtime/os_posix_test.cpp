// tests/runtime/os_posix_test.cpp: the POSIX side's own lookups: the program's folder without /proc
// (the XDG folders it asks for: xdg_dirs_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/os/os_posix.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace fs = std::filesystem;

namespace {

// Without /proc the program's folder comes from the name it was started by: a path as it
// stands, a bare name through PATH as the shell found it.
TEST(OsPosix, ExecutableDirFallsBackToArgvZero) {
    testing_support::ScratchDir scratch;
    const fs::path root = scratch.path();
    fs::create_directories(root / "P/games");
    fs::create_directories(root / "other");
    std::ofstream(root / "P/games/game-level") << "";
    fs::permissions(root / "P/games/game-level", fs::perms::owner_all);
    std::ofstream(root / "other/game-level") << "";  // not executable: the shell passes it by
    fs::create_symlink(root / "P/games/game-level", root / "other/link");
    const fs::path noProc = root / "no/proc/self/exe";
    const std::string path = (root / "other").string() + ":" + (root / "P/games").string();
    const fs::path games = fs::canonical(root / "P/games");
    EXPECT_EQ(runtime::os::ExecutableDir("game-level", path.c_str(), noProc), games);
    EXPECT_EQ(runtime::os::ExecutableDir((root / "P/games/game-level").string(), nullptr, noProc), games);
    EXPECT_EQ(runtime::os::ExecutableDir((root / "other/link").string(), nullptr, noProc), games);
    EXPECT_EQ(runtime::os::ExecutableDir("game-level", nullptr, noProc), fs::path());
    EXPECT_EQ(runtime::os::ExecutableDir("", path.c_str(), noProc), fs::path());
    EXPECT_EQ(runtime::os::ExecutableDir("missing", path.c_str(), noProc), fs::path());
    // With /proc, its link wins.
    EXPECT_FALSE(runtime::os::ExecutableDir("game-level", path.c_str()).empty());
}

}  // namespace
