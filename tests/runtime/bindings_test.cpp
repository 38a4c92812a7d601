// tests/runtime/bindings_test.cpp: key and pad names, and the controls file: the default layout, the
// lines it reads, skips or refuses, toggled keys, the keys the window keeps and the shipped presets
// (on devices, pipes and links: bindings_posix_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "classlib/base/keys.h"
#include "classlib/base/path_text.h"
#include "runtime/input/bindings.h"
#include "support/test_bitmaps.h"

namespace {

namespace fs = std::filesystem;
using runtime::Bindings;
using runtime::PadControl;

// Checks that key and pad names read back to their codes, then feeds text to Bindings::Read and
// files to LoadBindings and looks at what comes out: warnings, the error, and the answers of
// ForKey, ForPad and Toggles. Read reports bad lines by number and applies the rest. LoadBindings
// chooses between a path the player gave and the player's own file, and that choice decides
// whether an unreadable file is an error or a warning. Tables of cases run through one loop, with
// fresh Bindings and warnings on each pass, so no case sees another's lines. A code of 0 as an
// answer means the input gives no key.
TEST(KeyNames, EveryNamedKeyReadsBackToItsCode) {
    int named = 0;
    for (std::uint16_t vk = 1; vk < classlib::VK_UNMAPPED_BASE; ++vk) {
        const std::string name = runtime::KeyName(vk);
        // Codes without a name are skipped, as the range has gaps; the count after the loop keeps
        // this from hiding a table that has gone empty.
        if (name.empty()) continue;
        ++named;
        // This also proves names unique: if two codes shared one, the reader could return only one
        // of them and the other would fail here.
        EXPECT_EQ(runtime::KeyFromName(name), vk) << name;
    }
    // The sum is 70 and the comparison is strict, so at least one named key beyond these groups,
    // such as Left or Space, must exist too.
    EXPECT_GT(named, 36 + 24 + 10);  // letters, digits, F keys and keypad digits at least
    // Relies on the controls being numbered from 0 without gaps up to kPadControlCount; a control
    // added outside that range would not be checked.
    for (std::size_t i = 0; i < runtime::kPadControlCount; ++i) {
        const auto control = static_cast<PadControl>(i);
        EXPECT_EQ(runtime::PadControlFromName(runtime::PadControlName(control)), control);
    }
}

// The refused names sit just outside what is accepted: F0 and F25 on either side of F1 to F24,
// Numpad10 past the single keypad digit, and "F1x" or "Lef", which a reader matching only part of
// a name would let through. The empty name must be refused as well, since KeyName gives an empty
// string for a code without a name.
TEST(KeyNames, CaseDoesNotMatterAndNearMissesAreRefused) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> vk;
    } cases[] = {
        {"left", classlib::VK_LEFT},     {"LEFT", classlib::VK_LEFT}, {"a", 'A'},
        {"f12", classlib::VK_F12},       {"F24", classlib::VK_F24},   {"numpad7", classlib::VK_NUMPAD0 + 7},
        {"PageUp", classlib::VK_PRIOR},  {"F0", std::nullopt},   {"F25", std::nullopt},
        {"Numpad10", std::nullopt}, {"Lef", std::nullopt},  {"", std::nullopt},
        {"AA", std::nullopt},       {"F1x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(runtime::KeyFromName(c.name), c.vk) << c.name;
}

TEST(ControlsFile, DefaultLayoutBindsTheGamesKeysToThePad) {
    const Bindings controls;
    // The d-pad and the left stick share A and D, so either of them walks. A 0 marks a control
    // that is unbound by default.
    const std::pair<PadControl, char> layout[] = {
        {PadControl::DpadLeft, 'A'},
        {PadControl::DpadRight, 'D'},
        {PadControl::LeftStickLeft, 'A'},
        {PadControl::LeftStickRight, 'D'},
        {PadControl::LeftShoulder, 'Q'},
        {PadControl::RightShoulder, 'E'},
        {PadControl::A, 'F'},
        {PadControl::X, 'S'},
        {PadControl::B, 'W'},
        {PadControl::Y, 0},
        {PadControl::Start, 0},
        {PadControl::DpadUp, 0},
    };
    for (const auto& [control, vk] : layout)
        EXPECT_EQ(controls.ForPad(control), static_cast<std::uint16_t>(vk)) << runtime::PadControlName(control);
    // Nothing new reaches the form from the keyboard: every key keeps its own code.
    for (std::uint16_t vk : {std::uint16_t{'A'}, classlib::VK_LEFT, classlib::VK_SPACE, std::uint16_t{0x1FF}})
        EXPECT_EQ(controls.ForKey(vk), vk);
    // Back has no key here because only practice mode gives it one; the practice test below relies
    // on this starting point.
    EXPECT_EQ(controls.ForPad(PadControl::Back), 0);
    EXPECT_FALSE(controls.Toggles('D'));
}

// --practice adds the rewind button to the pad, under the file's lines: a file can move it.
TEST(ControlsFile, PracticeGivesThePadsBackButtonTheRewindKey) {
    testing_support::ScratchDir scratch;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before LoadBindings opens the file.
    const fs::path moved = scratch.path() / "moved";
    std::ofstream(moved) << "pad back = none\npad y = Backspace\n";
    struct Case {
        fs::path file;
        bool practice;
        // What Back and Y must give, 0 for nothing. In the last case the file clears Back and puts
        // Backspace on Y; if the practice default were applied after the file instead of before
        // it, Back would give Backspace again.
        std::uint16_t back, y;
    } cases[] = {
        {{}, false, 0, 0},
        {{}, true, classlib::VK_BACK, 0},
        {moved, true, 0, classlib::VK_BACK},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        std::string error;
        // An empty path for both the given file and the player's own leaves just the built-in
        // layout, plus the rewind button when practice is on.
        const Bindings controls = runtime::LoadBindings(c.file.string(), {}, warnings, error, {}, c.practice);
        // Joins the error and the first warning, so one comparison shows that neither was reported
        // and prints whichever was.
        EXPECT_EQ(error + (warnings.empty() ? "" : warnings.front()), "") << c.file << c.practice;
        EXPECT_EQ(controls.ForPad(PadControl::Back), c.back) << c.file << c.practice;
        EXPECT_EQ(controls.ForPad(PadControl::Y), c.y) << c.file << c.practice;
        EXPECT_EQ(controls.ForPad(PadControl::A), 'F') << c.file << c.practice;  // the rest of the layout stays
    }
}

TEST(ControlsFile, BadLinesAreNamedAndSkippedTheRestApplies) {
    Bindings controls;
    std::vector<std::string> warnings;
    controls.Read(
        "# arrows for walking\n"
        "key Left = A\n"
        "  KEY right=d   # trailing comment\n"
        "key Up = Jump\n"
        "pad y = E\n"
        "pad a = none\n"
        "pad trigger = F\n"
        "\n"
        "mouse 1 = A\n"
        "key Down\n"
        "key Space = none\r\n",
        "my controls", warnings);
    EXPECT_EQ(controls.ForKey(classlib::VK_LEFT), 'A');
    EXPECT_EQ(controls.ForKey(classlib::VK_RIGHT), 'D');
    // The line naming 'Jump' was refused, so Up keeps its own code rather than going dead.
    EXPECT_EQ(controls.ForKey(classlib::VK_UP), classlib::VK_UP);
    // "none" is a real binding to nothing, unlike a skipped line, which leaves the key as it was.
    EXPECT_EQ(controls.ForKey(classlib::VK_SPACE), 0);
    EXPECT_EQ(controls.ForPad(PadControl::Y), 'E');
    EXPECT_EQ(controls.ForPad(PadControl::A), 0);
    EXPECT_EQ(controls.ForPad(PadControl::DpadRight), 'D');  // the default stays where not rebound
    const std::vector<std::string> expected = {
        "'my controls', line 4: no key is called 'Jump'; the line is skipped",
        "'my controls', line 7: no pad control is called 'trigger'; the line is skipped",
        "'my controls', line 9: expected \"key\", \"pad\" or \"toggle\" before the input's name; the line is skipped",
        "'my controls', line 10: expected \"key NAME = KEY\", \"pad NAME = KEY\" or \"toggle KEY\"; the line is "
        "skipped",
    };
    EXPECT_EQ(warnings, expected);
}

TEST(ControlsFile, AGivenFileMustBeReadableTheDefaultOneNeedNotExist) {
    testing_support::ScratchDir scratch;
    const fs::path mine = scratch.path() / "mine";
    // The second line names no known key, so this readable file gives exactly one warning while
    // its first line still applies.
    std::ofstream(mine) << "key Left = A\nkey Up = ?\n";
    fs::create_directories(scratch.path() / "folder");
    // A file of good lines, one byte over the limit, and one exactly at it.
    const std::string line = "key Left = A\n";
    // Both files are blank lines with the one binding at the very end. The line is 13 bytes, so
    // the padding of limit + 1 - 13 or limit - 13 newlines brings the totals to one over the limit
    // and exactly the limit. In the full file, Left gives A only if the last bytes were read too.
    const fs::path large = scratch.path() / "large", full = scratch.path() / "full";
    // Binary mode keeps each "\n" a single byte on Windows as well; text mode would write two and
    // push both sizes off the boundary.
    std::ofstream(large, std::ios::binary) << std::string(runtime::kMaxControlsBytes + 1 - line.size(), '\n') << line;
    std::ofstream(full, std::ios::binary) << std::string(runtime::kMaxControlsBytes - line.size(), '\n') << line;

    // A row fills either the given path or the player's own, not both. The same trouble then has
    // two outcomes: a folder or an oversized file is an error when given, but one warning when it
    // is the player's own. A missing file is an error when given and passes in silence otherwise.
    struct Case {
        std::string given;
        fs::path fallback;
        bool error;
        std::size_t warnings;
        std::uint16_t left;
        std::string why = "";  // the end of the message that refuses the file
    } cases[] = {
        {mine.string(), {}, false, 1, 'A'},
        {(scratch.path() / "missing").string(), {}, true, 0, classlib::VK_LEFT, ": there is no such file"},
        {(scratch.path() / "folder").string(), {}, true, 0, classlib::VK_LEFT, ": it is a folder"},
        {large.string(), {}, true, 0, classlib::VK_LEFT, ": it is larger than 64 KiB"},
        {full.string(), {}, false, 0, 'A'},
        {"", scratch.path() / "missing", false, 0, classlib::VK_LEFT},
        {"", mine, false, 1, 'A'},
        // Said, and the game starts with the default controls.
        {"", scratch.path() / "folder", false, 1, classlib::VK_LEFT, ": it is a folder; the default controls are used"},
        {"", large, false, 1, classlib::VK_LEFT, ": it is larger than 64 KiB; the default controls are used"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        std::string error;
        const Bindings controls = runtime::LoadBindings(c.given, c.fallback, warnings, error);
        const std::string where = c.given + " | " + c.fallback.string();
        EXPECT_EQ(!error.empty(), c.error) << where << ": " << error;
        EXPECT_EQ(warnings.size(), c.warnings) << where;
        EXPECT_EQ(controls.ForKey(classlib::VK_LEFT), c.left) << where;
        // Rows without a reason stop here: they have no refusal to compare, and some have no
        // warning to take the front of.
        if (c.why.empty()) continue;
        // The message is in the error for a given file and in the single warning for the player's
        // own, and it names whichever path was tried.
        const std::string& said = c.error ? error : warnings.front();
        // Named as the system shows paths: on Windows with single backslashes.
        EXPECT_EQ(said, "cannot read the controls file '" +
                            classlib::ShownPath(c.error ? c.given : c.fallback.string()) + "'" + c.why)
            << where;
    }
}

// What the reader makes of a file's lines: a byte-order mark, keys the window keeps, and a file
// of bad lines, whose warnings stop after the first few.
TEST(ControlsFile, LinesTheReaderRefusesOrLooksPast) {
    // Each "junk\n" is five bytes, so the first 50 bytes used in a case below are exactly ten bad
    // lines, the most that are named one by one.
    std::string manyBad;
    for (int i = 0; i < 25; ++i) manyBad += "junk\n";
    const std::string badLine =
        "expected \"key NAME = KEY\", \"pad NAME = KEY\" or \"toggle KEY\"; the line is skipped";
    std::vector<std::string> firstTen;
    for (int i = 1; i <= 10; ++i) firstTen.push_back("'c', line " + std::to_string(i) + ": " + badLine);
    std::vector<std::string> tenAndMore = firstTen;
    // 25 bad lines less the ten named leave 15, told in one closing line that starts with an
    // ellipsis in UTF-8.
    tenAndMore.push_back("\xE2\x80\xA6 and 15 more");

    struct Case {
        const char* name;
        std::string text;
        bool dev;
        std::vector<std::string> warnings;
        // A key to probe after reading and the code it must give. In the cases with bad lines this
        // shows that the good lines still took effect, even one that follows 25 bad ones, after
        // the warnings have stopped.
        std::uint16_t key, gives;
    } cases[] = {
        {"ByteOrderMark", "\xEF\xBB\xBFkey Left = A\r\n", false, {}, classlib::VK_LEFT, 'A'},
        {"MarkOnlyBeforeTheFirstLine",
         "key Up = W\n\xEF\xBB\xBFkey Left = A\n",
         false,
         {"'c', line 2: expected \"key\", \"pad\" or \"toggle\" before the input's name; the line is skipped"},
         classlib::VK_UP,
         'W'},
        {"FullScreenAndScreenshotKeys",
         "key F11 = D\nkey F12 = A\nkey f11 = none\n",
         false,
         {"'c', line 1: F11 is the window's full-screen key and can't be bound; the line is skipped",
          "'c', line 2: F12 is the window's screenshot key and can't be bound; the line is skipped",
          "'c', line 3: F11 is the window's full-screen key and can't be bound; the line is skipped"},
         classlib::VK_F11,
         classlib::VK_F11},
        {"DevKeysAreThePlayersWithoutDev", "key F5 = D\nkey Pause = A\n", false, {}, classlib::VK_F1 + 4, 'D'},
        {"DevKeysUnderDev",
         "key F5 = D\nkey Pause = A\nkey F3 = Q\nkey F4 = E\n",
         true,
         {"'c', line 1: F5 is the window's reload key under --dev and can't be bound; the line is skipped",
          "'c', line 2: Pause is the window's pause key under --dev and can't be bound; the line is skipped",
          "'c', line 3: F3 is the window's block-map key under --dev and can't be bound; the line is skipped"},
         classlib::VK_F1 + 3,
         'E'},
        {"TenBadLinesAreAllNamed", manyBad.substr(0, 50) + "key Left = A\n", false, firstTen, classlib::VK_LEFT, 'A'},
        {"MoreAreCountedInOneLine", manyBad + "key Left = A\n", false, tenAndMore, classlib::VK_LEFT, 'A'},
    };
    for (const Case& c : cases) {
        Bindings controls;
        std::vector<std::string> warnings;
        // WindowKeys gives the keys the window keeps for itself, and Read refuses to rebind them.
        // F11 and F12 are kept without dev; dev adds F5, Pause and F3. F4 stays free under dev, so
        // "key F4 = E" must work there.
        controls.Read(c.text, "c", warnings, runtime::WindowKeys(c.dev));
        EXPECT_EQ(warnings, c.warnings) << c.name;
        EXPECT_EQ(controls.ForKey(c.key), c.gives) << c.name;
    }
}

// "toggle KEY" lines, and what --practice's keys may be: toggled and bound to, not rebound.
TEST(ControlsFile, ToggleLinesAndThePracticeKeys) {
    // In KeysByName, D is listed twice and stays toggled: a second line sets it again rather than
    // switching it off. In BadLines, everything after "toggle" is taken as one name, so "D A" is
    // an unknown key, whereas an "=" or no name at all is a fault in the line's shape.
    struct Case {
        const char* name;
        std::string text;
        bool dev, practice;
        std::vector<std::string> warnings;
        std::vector<std::uint16_t> toggled;
        // Cases that are only about toggles leave these out, and the 0 then skips the check of the
        // binding.
        std::uint16_t key = 0, gives = 0;  // a keyboard key and what it gives, when checked
    } cases[] = {
        {"KeysByName", "toggle D\n  TOGGLE left  # walk\ntoggle d\n", false, false, {}, {'D', classlib::VK_LEFT}},
        {"BadLines",
         "toggle\ntoggle Jump\ntoggle D = A\ntoggle D A\ntoggles D\n",
         false,
         false,
         {"'c', line 1: expected \"toggle KEY\"; the line is skipped",
          "'c', line 2: no key is called 'Jump'; the line is skipped",
          "'c', line 3: expected \"toggle KEY\"; the line is skipped",
          "'c', line 4: no key is called 'D A'; the line is skipped",
          "'c', line 5: expected \"key NAME = KEY\", \"pad NAME = KEY\" or \"toggle KEY\"; the line is skipped"},
         {}},
        {"TheWindowsKeys",
         "toggle F12\ntoggle F5\ntoggle W\n",
         true,
         false,
         {"'c', line 1: F12 is the window's screenshot key and can't be toggled; the line is skipped",
          "'c', line 2: F5 is the window's reload key under --dev and can't be toggled; the line is skipped"},
         {'W'}},
        {"PracticeKeysCanBeBoundToAndToggled",
         "key R = Backspace\npad y = F7\ntoggle Backspace\n",
         false,
         true,
         {},
         {classlib::VK_BACK},
         'R',
         classlib::VK_BACK},
        // A latched clock, save-point or return key would act at every second tap only.
        {"PracticeKeysActingOnAPressCantBeToggled",
         "toggle F4\ntoggle F6\ntoggle F7\ntoggle Backspace\n",
         false,
         true,
         {"'c', line 1: F4 is the window's clock key under --practice and can't be toggled; the line is skipped",
          "'c', line 2: F6 is the window's save-point key under --practice and can't be toggled; the line is skipped",
          "'c', line 3: F7 is the window's return key under --practice and can't be toggled; the line is skipped"},
         {classlib::VK_BACK}},
        {"PracticeKeysCantBeReboundUnderPractice",
         "key Backspace = A\nkey F4 = D\nkey F6 = none\nkey F7 = E\n",
         false,
         true,
         {"'c', line 1: Backspace is the window's rewind key under --practice and can't be bound; the line is skipped",
          "'c', line 2: F4 is the window's clock key under --practice and can't be bound; the line is skipped",
          "'c', line 3: F6 is the window's save-point key under --practice and can't be bound; the line is skipped",
          "'c', line 4: F7 is the window's return key under --practice and can't be bound; the line is skipped"},
         {},
         classlib::VK_BACK,
         classlib::VK_BACK},
        {"PracticeKeysAreThePlayersWithoutPractice", "key Backspace = A\n", false, false, {}, {}, classlib::VK_BACK, 'A'},
    };
    for (const Case& c : cases) {
        Bindings controls;
        std::vector<std::string> warnings;
        // A kept key is refused as the input being rebound, not as the key it gives: under
        // practice "key R = Backspace" passes while "key Backspace = A" does not. Toggling has a
        // narrower rule, as Backspace may be toggled but F4, F6 and F7 may not.
        controls.Read(c.text, "c", warnings, runtime::WindowKeys(c.dev, c.practice));
        EXPECT_EQ(warnings, c.warnings) << c.name;
        std::vector<std::uint16_t> toggled;
        // Asks about every code in the range instead of just the expected ones, so a key toggled
        // by mistake, say from a refused line, fails the case too.
        for (std::uint16_t vk = 1; vk < classlib::VK_UNMAPPED_BASE; ++vk)
            if (controls.Toggles(vk)) toggled.push_back(vk);
        std::sort(toggled.begin(), toggled.end());
        std::vector<std::uint16_t> expected = c.toggled;
        // The scan yields codes in ascending order, while a case may list its keys in any order;
        // without sorting, D before Left could fail for its order alone.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(toggled, expected) << c.name;
        if (c.key != 0) {
            EXPECT_EQ(controls.ForKey(c.key), c.gives) << c.name;
        }
    }
}

TEST(ControlsFile, ThePresetsForPlayersReadCleanly) {
    // One key that each preset rebinds, as proof that the file was really applied and not just
    // read without complaint.
    struct Case {
        const char* file;
        std::uint16_t key, gives;
    } cases[] = {{"arrow-keys", classlib::VK_UP, 'E'}, {"left-handed", classlib::VK_OEM_1, 'F'}};
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        std::string error;
        // The preset goes in as the given file, not as the player's own, so a missing or renamed
        // one comes back as an error. In the other place it would quietly yield the defaults.
        const Bindings controls = runtime::LoadBindings(std::string(CONTROLS_PRESETS) + "/" + c.file, {}, warnings, error);
        EXPECT_EQ(error, "") << c.file;
        EXPECT_EQ(warnings, std::vector<std::string>{}) << c.file;
        EXPECT_EQ(controls.ForKey(c.key), c.gives) << c.file;
        EXPECT_EQ(controls.ForPad(PadControl::DpadRight), 'D') << c.file;  // the pad's defaults stay
    }
}

}  // namespace
