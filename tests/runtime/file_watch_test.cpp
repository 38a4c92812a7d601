// tests/runtime/file_watch_test.cpp: the watch on the bitmaps' folder: files written and moved in,
// the folder moved away or removed and one put back at its path, each said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/os/file_watch.h"
#include "support/test_bitmaps.h"

namespace {

#if defined(__linux__)
// The watch sees files written and moved in; the folder moved away and a fresh one put at its
// path is watched again, once, and says so.
TEST(FolderWatch, WatchesAFolderPutBackAtItsPathAgain) {
    testing_support::ScratchDir dir;
    std::filesystem::create_directory("data");
    const std::string folder = (dir.path() / "data").string();
    std::string error;
    const auto watch = runtime::WatchFolders({folder}, error);
    ASSERT_NE(watch, nullptr) << error;
    const auto write = [](const char* name) { testing_support::WriteBytes(name, {'x'}); };

    write("data/a.bmp");
    write("data/.b.new");
    std::filesystem::rename("data/.b.new", "data/b.bmp");
    EXPECT_EQ(watch->Changed(), (std::vector<std::string>{folder + "/a.bmp", folder + "/.b.new", folder + "/b.bmp"}));
    EXPECT_TRUE(watch->News().empty());

    struct Case {
        const char* name;
        void (*away)();
    } cases[] = {
        {"moved away", [] { std::filesystem::rename("data", "old"); }},
        {"removed", [] { std::filesystem::remove_all("data"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        EXPECT_TRUE(watch->Changed().empty());
        const auto lost = watch->News();
        ASSERT_EQ(lost.size(), 1u);
        EXPECT_NE(lost[0].find("the watch on " + folder + " was lost"), std::string::npos) << lost[0];
        EXPECT_TRUE(watch->Changed().empty());  // still nothing at the path: nothing more said
        EXPECT_TRUE(watch->News().empty());
        if (std::filesystem::exists("old")) write("old/a.bmp");  // where the old folder went: not ours

        std::filesystem::create_directory("data");
        EXPECT_TRUE(watch->Changed().empty());
        const auto back = watch->News();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].rfind("watching " + folder + " again", 0), 0u) << back[0];
        write("data/a.bmp");
        EXPECT_EQ(watch->Changed(), std::vector<std::string>{folder + "/a.bmp"});
        EXPECT_TRUE(watch->News().empty());
        std::filesystem::remove_all("old");
    }
}
#endif

}  // namespace
