// tests/runtime/xdg_dirs_test.cpp: the user's folders as an XDG desktop names them: the pictures
// folder from user-dirs.dirs or the environment, read only from a small regular file, and a
// program's configuration file under XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "runtime/os/xdg_dirs.h"
#include "support/test_bitmaps.h"

namespace {

namespace fs = std::filesystem;

// Every case runs in one scratch tree with its own user-dirs.dirs and its own environment. The
// real environment is not consulted by the lookup, so the tester's own desktop settings don't
// enter through it.
TEST(XdgDirs, PicturesFolderFollowsXdgUserDirs) {
    struct Case {
        const char* what;
        const char* user_dirs;  // content of user-dirs.dirs; nullptr for no file
        std::map<std::string, std::string> env;
        const char* expected;  // relative to the scratch folder; "" for the fallback
    };
    testing_support::ScratchDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "home/.config");
    fs::create_directories(root / "home/Bilder");
    // Exists so that the relative "Pictures" case means something: were the value resolved against
    // HOME, it would find this folder and the test would fail instead of getting the fallback.
    fs::create_directories(root / "home/Pictures");
    fs::create_directories(root / "config");
    fs::create_directories(root / "elsewhere/pics");
    const std::string home = (root / "home").string();
    const std::string elsewhere = (root / "elsewhere/pics").string();
    const Case cases[] = {
        {"$HOME-relative entry",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         {},
         "home/Bilder"},
        {"absolute entry", nullptr, {}, ""},  // replaced below: needs the scratch path in the file
        {"the file wins over the environment",
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         {{"XDG_PICTURES_DIR", elsewhere}},
         "home/Bilder"},
        {"the environment when the file doesn't say",
         "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
         {{"XDG_PICTURES_DIR", elsewhere}},
         "elsewhere/pics"},
        {"the home folder itself marks it disabled", "XDG_PICTURES_DIR=\"$HOME/\"\n", {}, ""},
        {"a folder that doesn't exist", "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", {}, ""},
        {"a relative path is no answer", nullptr, {{"XDG_PICTURES_DIR", "Pictures"}}, ""},
        {"nothing set anywhere", nullptr, {}, ""},
    };
    // By value, since the absolute entry rewrites `expected` in its copy.
    for (Case c : cases) {
        std::string file_text = c.user_dirs ? c.user_dirs : "";
        // Matched by its text: if the row is renamed without this line, it runs with no file,
        // expects the fallback and still passes, testing nothing.
        if (std::string(c.what) == "absolute entry") {
            file_text = "XDG_PICTURES_DIR=\"" + elsewhere + "\"\n";
            c.expected = "elsewhere/pics";
        }
        // Clears what the previous case wrote, or a case without a file would read its
        // predecessor's. With nothing there, remove just returns false.
        fs::remove(root / "home/.config/user-dirs.dirs");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // PicturesFolder runs.
        if (!file_text.empty()) std::ofstream(root / "home/.config/user-dirs.dirs") << file_text;
        std::map<std::string, std::string> env = c.env;
        env["HOME"] = home;
        // The pointers handed out point into `env`, which must stay unchanged until the call
        // returns.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        // The fallback folder is never created: it has to come back as given, even though it
        // doesn't exist.
        const fs::path expected = *c.expected ? root / c.expected : root / "fallback";
        EXPECT_EQ(runtime::os::PicturesFolder(lookup, root / "fallback"), expected) << c.what;
    }

    // XDG_CONFIG_HOME moves the file.
    fs::remove(root / "home/.config/user-dirs.dirs");
    // The file lies directly in the config folder, without a .config below it. $HOME in it still
    // means the home folder, not XDG_CONFIG_HOME.
    std::ofstream(root / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    const std::string config = (root / "config").string();
    const auto lookup = [&](const char* name) -> const char* {
        if (std::string(name) == "HOME") return home.c_str();
        if (std::string(name) == "XDG_CONFIG_HOME") return config.c_str();
        return nullptr;
    };
    EXPECT_EQ(runtime::os::PicturesFolder(lookup, root / "fallback"), root / "home/Pictures");
}

// A user-dirs.dirs that is not a small regular file is not read: a named pipe would hold the
// message loop for good, a link to /dev/zero would be read without end. The environment's
// answer is taken instead.
TEST(XdgDirs, UserDirsIsReadOnlyWhenItIsASmallRegularFile) {
    testing_support::ScratchDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "home/.config");
    fs::create_directories(root / "elsewhere/pics");
    fs::create_directories(root / "home/Bilder");
    const fs::path file = root / "home/.config/user-dirs.dirs";
    const std::string home = (root / "home").string();
    const std::string elsewhere = (root / "elsewhere/pics").string();
    // The two sources disagree on purpose: home/Bilder shows that the file was read,
    // elsewhere/pics that it was passed over.
    const auto lookup = [&](const char* name) -> const char* {
        if (std::string(name) == "HOME") return home.c_str();
        if (std::string(name) == "XDG_PICTURES_DIR") return elsewhere.c_str();
        return nullptr;
    };
    // 32 bytes with its newline. At the limit, 65503 '#', a newline and these 32 make 65536; the
    // case over it has 65536 + 1 + 32 = 65569. The '#' run is one long comment line, so the entry
    // after it counts if the file is read.
    const std::string entry = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    struct Kind {
        const char* what;
        // Called in the loop below once the path is free; creating the pipe, the links or the
        // folder would fail on a path already taken.
        std::function<void()> make;
        const char* expected;
    };
    const Kind kinds[] = {
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "elsewhere/pics"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "elsewhere/pics"},
        {"a folder", [&] { fs::create_directory(file); }, "elsewhere/pics"},
        {"over 64 KiB", [&] { std::ofstream(file) << std::string(64 * 1024, '#') << "\n"
                                                  << entry; }, "elsewhere/pics"},
        {"64 KiB exactly", [&] { std::ofstream(file) << std::string(64 * 1024 - entry.size() - 1, '#') << "\n"
                                                     << entry; },
         "home/Bilder"},
        {"a link to a small file",
         [&] {
             // Kept outside .config, so only the link leads to it.
             std::ofstream(root / "real.dirs") << entry;
             fs::create_symlink(root / "real.dirs", file);
         },
         "home/Bilder"},
    };
    for (const Kind& kind : kinds) {
        // Removes a link itself, not its target, and also the folder one case leaves behind.
        fs::remove_all(file);
        // A failed ASSERT in a maker leaves only that lambda; the check below still runs.
        kind.make();
        EXPECT_EQ(runtime::os::PicturesFolder(lookup, root / "fallback"), root / kind.expected) << kind.what;
    }
}

TEST(XdgDirs, TheConfigFileFollowsXdgConfigHome) {
    // nullptr is a variable not set, "" one set but empty; the cases expect the same answer for
    // both. An empty `file` means no path at all, when there is no home to build on.
    struct Case {
        const char* xdg;
        const char* home;
        const char* file;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/pkg/controls"},
        {nullptr, "/home/p", "/home/p/.config/pkg/controls"},
        {"relative/cfg", "/home/p", "/home/p/.config/pkg/controls"},  // ignored, as the XDG rules say
        {"", "/home/p", "/home/p/.config/pkg/controls"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // Nothing is created on disk here: the expected paths follow from the strings alone.
    for (const Case& c : cases)
        EXPECT_EQ(runtime::os::ConfigFile(c.xdg, c.home, "pkg", "controls"), fs::path(c.file)) << (c.xdg ? c.xdg : "(unset)");
}

}  // namespace
