// tests/runtime/script_posix_test.cpp: the session script's reader on what only a POSIX system has:
// folders, named pipes, /dev files and a file at the reader's limit of lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/session/script.h"
#include "support/test_bitmaps.h"

namespace {

TEST(Script, ReadFileRefusesFoldersAndEndlessFiles) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("folder");
    std::string error;
    EXPECT_FALSE(runtime::session::ReadFile("folder", error));
    EXPECT_EQ(error, "folder: a folder, not a script");
    EXPECT_FALSE(runtime::session::ReadFile("/dev/zero", error));
    EXPECT_EQ(error.rfind("/dev/zero: line 1: longer than 1000 bytes: '\\x00", 0), 0u) << error;
    EXPECT_FALSE(runtime::session::ReadFile("bad\x1b[31m", error));
    EXPECT_EQ(error, "bad\\x1b[31m: cannot read the script");

    // Up to the limit of lines exactly is a script.
    std::ofstream("full.script") << std::string(runtime::session::kMaxScriptLines - 1, '\n') << "tick\n";
    const auto events = runtime::session::ReadFile("full.script", error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 1u);
    std::ofstream("over.script") << std::string(runtime::session::kMaxScriptLines, '\n') << "tick\n";
    EXPECT_FALSE(runtime::session::ReadFile("over.script", error));
    EXPECT_EQ(error, "over.script: more than 16777216 lines");

    // A named pipe nobody writes to is an error at once, not a wait.
    ASSERT_EQ(mkfifo("lonely.fifo", 0600), 0);
    EXPECT_FALSE(runtime::session::ReadFile("lonely.fifo", error));
    EXPECT_EQ(error, "lonely.fifo: nothing came through the pipe (nobody writes to it)");
}

}  // namespace
