// tests/runtime/bindings_posix_test.cpp: the controls file on what only a POSIX system has: devices,
// named pipes, symbolic links and folders the player can't read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/base/keys.h"
#include "classlib/base/quote.h"
#include "runtime/input/bindings.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace {

namespace fs = std::filesystem;

// Each file is refused at once, saying why: an error when given with --controls, one warning
// and the default controls when it is the player's own. A link to a good file still reads.
TEST(ControlsFile, OnlyARegularFileIsReadAndTheMessageSaysWhy) {
    testing_support::ScratchDir scratch;
    const fs::path root = scratch.path();
    std::ofstream(root / "mine") << "key Left = A\n";
    fs::create_symlink(root / "mine", root / "linked");
    fs::create_symlink("/dev/zero", root / "zero");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink(root / "loop-a", root / "loop-b");
    fs::create_symlink(root / "loop-b", root / "loop-a");
    fs::create_directories(root / "locked");
    std::ofstream(root / "locked/controls") << "key Left = A\n";
    fs::permissions(root / "locked", fs::perms::none);
    const bool root_reads_anything = geteuid() == 0;

    struct Case {
        fs::path file;
        std::string why;  // empty: read
    } cases[] = {
        {root / "linked", ""},
        {"/dev/zero", "it is not a regular file"},
        {root / "zero", "it is not a regular file"},
        {root / "fifo", "it is not a regular file"},
        {root / "loop-a", "its path runs in a loop of symbolic links"},
        {root / "locked/controls", "permission denied"},
    };
    for (const Case& c : cases) {
        if (c.file.parent_path() == root / "locked" && root_reads_anything) continue;
        for (const bool given : {true, false}) {
            std::vector<std::string> warnings;
            std::string error;
            const runtime::Bindings controls =
                runtime::LoadBindings(given ? c.file.string() : std::string{}, c.file, warnings, error);
            const std::string where = c.file.string() + (given ? " given" : " own");
            const std::string message = "cannot read the controls file " + classlib::Quote(c.file.string(), 1000) + ": " + c.why;
            if (c.why.empty()) {
                EXPECT_EQ(error, "") << where;
                EXPECT_EQ(warnings, std::vector<std::string>{}) << where;
                EXPECT_EQ(controls.ForKey(classlib::VK_LEFT), 'A') << where;
            } else if (given) {
                EXPECT_EQ(error, message) << where;
                EXPECT_EQ(warnings, std::vector<std::string>{}) << where;
            } else {
                EXPECT_EQ(error, "") << where;
                EXPECT_EQ(warnings, std::vector<std::string>{message + "; the default controls are used"}) << where;
                EXPECT_EQ(controls.ForKey(classlib::VK_LEFT), classlib::VK_LEFT) << where;
            }
        }
    }
    fs::permissions(root / "locked", fs::perms::owner_all);  // for the scratch folder's removal
}

}  // namespace
