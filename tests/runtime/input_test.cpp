// tests/runtime/input_test.cpp: the controls file, key and pad names, stick hysteresis, and the
// merging of keys, pad controls and touch buttons into the form's key events on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/base/keys.h"
#include "runtime/input/bindings.h"
#include "runtime/input/input.h"
#include "classlib/base/path_text.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace runtime::input {
// Failures name the keys: "down D", "again D", "up D".
void PrintTo(const KeyEvent& e, std::ostream* os) {
    *os << (e.down ? (e.repeat ? "again " : "down ") : "up ") << KeyName(e.vk);
}
}  // namespace runtime::input

namespace {

namespace fs = std::filesystem;
using runtime::Bindings;
using runtime::InputMerger;
using runtime::InputSource;
using runtime::KeyEvent;
using runtime::PadControl;

// ---- Names and the controls file ------------------------------------------------------

TEST(KeyNames, EveryNamedKeyReadsBackToItsCode) {
    int named = 0;
    for (std::uint16_t vk = 1; vk < classlib::VK_UNMAPPED_BASE; ++vk) {
        const std::string name = runtime::KeyName(vk);
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(runtime::KeyFromName(name), vk) << name;
    }
    EXPECT_GT(named, 36 + 24 + 10);  // letters, digits, F keys and keypad digits at least
    for (std::size_t i = 0; i < runtime::kPadControlCount; ++i) {
        const auto control = static_cast<PadControl>(i);
        EXPECT_EQ(runtime::PadControlFromName(runtime::PadControlName(control)), control);
    }
}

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
    EXPECT_EQ(controls.ForPad(PadControl::Back), 0);
    EXPECT_FALSE(controls.Toggles('D'));
}

// --practice adds the rewind button to the pad, under the file's lines: a file can move it.
TEST(ControlsFile, PracticeGivesThePadsBackButtonTheRewindKey) {
    testing_support::ScratchDir scratch;
    const fs::path moved = scratch.path() / "moved";
    std::ofstream(moved) << "pad back = none\npad y = Backspace\n";
    struct Case {
        fs::path file;
        bool practice;
        std::uint16_t back, y;
    } cases[] = {
        {{}, false, 0, 0},
        {{}, true, classlib::VK_BACK, 0},
        {moved, true, 0, classlib::VK_BACK},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        std::string error;
        const Bindings controls = runtime::LoadBindings(c.file.string(), {}, warnings, error, {}, c.practice);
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
    EXPECT_EQ(controls.ForKey(classlib::VK_UP), classlib::VK_UP);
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
    std::ofstream(mine) << "key Left = A\nkey Up = ?\n";
    fs::create_directories(scratch.path() / "folder");
    // A file of good lines, one byte over the limit, and one exactly at it.
    const std::string line = "key Left = A\n";
    const fs::path large = scratch.path() / "large", full = scratch.path() / "full";
    std::ofstream(large, std::ios::binary) << std::string(runtime::kMaxControlsBytes + 1 - line.size(), '\n') << line;
    std::ofstream(full, std::ios::binary) << std::string(runtime::kMaxControlsBytes - line.size(), '\n') << line;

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
        if (c.why.empty()) continue;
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
    std::string manyBad;
    for (int i = 0; i < 25; ++i) manyBad += "junk\n";
    const std::string badLine =
        "expected \"key NAME = KEY\", \"pad NAME = KEY\" or \"toggle KEY\"; the line is skipped";
    std::vector<std::string> firstTen;
    for (int i = 1; i <= 10; ++i) firstTen.push_back("'c', line " + std::to_string(i) + ": " + badLine);
    std::vector<std::string> tenAndMore = firstTen;
    tenAndMore.push_back("\xE2\x80\xA6 and 15 more");

    struct Case {
        const char* name;
        std::string text;
        bool dev;
        std::vector<std::string> warnings;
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
        controls.Read(c.text, "c", warnings, runtime::WindowKeys(c.dev));
        EXPECT_EQ(warnings, c.warnings) << c.name;
        EXPECT_EQ(controls.ForKey(c.key), c.gives) << c.name;
    }
}

// "toggle KEY" lines, and what --practice's keys may be: toggled and bound to, not rebound.
TEST(ControlsFile, ToggleLinesAndThePracticeKeys) {
    struct Case {
        const char* name;
        std::string text;
        bool dev, practice;
        std::vector<std::string> warnings;
        std::vector<std::uint16_t> toggled;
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
        controls.Read(c.text, "c", warnings, runtime::WindowKeys(c.dev, c.practice));
        EXPECT_EQ(warnings, c.warnings) << c.name;
        std::vector<std::uint16_t> toggled;
        for (std::uint16_t vk = 1; vk < classlib::VK_UNMAPPED_BASE; ++vk)
            if (controls.Toggles(vk)) toggled.push_back(vk);
        std::sort(toggled.begin(), toggled.end());
        std::vector<std::uint16_t> expected = c.toggled;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(toggled, expected) << c.name;
        if (c.key != 0) {
            EXPECT_EQ(controls.ForKey(c.key), c.gives) << c.name;
        }
    }
}

TEST(ControlsFile, ThePresetsForPlayersReadCleanly) {
    struct Case {
        const char* file;
        std::uint16_t key, gives;
    } cases[] = {{"arrow-keys", classlib::VK_UP, 'E'}, {"left-handed", classlib::VK_OEM_1, 'F'}};
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        std::string error;
        const Bindings controls = runtime::LoadBindings(std::string(CONTROLS_PRESETS) + "/" + c.file, {}, warnings, error);
        EXPECT_EQ(error, "") << c.file;
        EXPECT_EQ(warnings, std::vector<std::string>{}) << c.file;
        EXPECT_EQ(controls.ForKey(c.key), c.gives) << c.file;
        EXPECT_EQ(controls.ForPad(PadControl::DpadRight), 'D') << c.file;  // the pad's defaults stay
    }
}

// ---- Stick hysteresis ---------------------------------------------------------------

TEST(AxisButtons, AStickRestingNearTheEdgeDoesNotChatter) {
    runtime::AxisButtons axis;
    const std::pair<int, int> steps[] = {
        {5000, 0},  {15999, 0},   {16000, 1},   {13000, 1},  {15000, 1}, {12001, 1},   {11999, 0},
        {14000, 0}, {-16000, -1}, {-12500, -1}, {-11000, 0}, {32767, 1}, {-32768, -1}, {0, 0},
    };
    for (const auto& [value, state] : steps) EXPECT_EQ(axis.Update(value), state) << "value " << value;
}

// ---- Merging and repeats --------------------------------------------------------------

InputSource Key(std::uint16_t vk) { return {InputSource::Key, 0, vk}; }
InputSource Pad(PadControl control, int pad = 1) { return {InputSource::Pad, pad, static_cast<std::uint16_t>(control)}; }
InputSource Touch(std::uint16_t vk) { return {InputSource::Touch, 0, vk}; }

KeyEvent Down(std::uint16_t vk) { return {vk, true, false}; }
KeyEvent Again(std::uint16_t vk) { return {vk, true, true}; }
KeyEvent Up(std::uint16_t vk) { return {vk, false, false}; }

struct Step {
    enum Op { Press, Release, KeyRepeat, Due, Unplug, LoseAll } op;
    std::uint64_t t = 0;
    InputSource source{};
};
Step PressAt(std::uint64_t t, InputSource s) { return {Step::Press, t, s}; }
Step ReleaseAt(std::uint64_t t, InputSource s) { return {Step::Release, t, s}; }
Step RepeatOf(std::uint16_t key) { return {Step::KeyRepeat, 0, Key(key)}; }
// The loop wakes every millisecond from the last wake up to t, as a busy loop would.
Step Clock(std::uint64_t t) { return {Step::Due, t, {}}; }
// The loop wakes once, at t, after sleeping through everything before (a slow frame).
Step WakeAt(std::uint64_t t) { return {Step::Due, t, {InputSource::Touch, 0, 0}}; }

struct MergeCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<KeyEvent> events;
    const char* controls = "";
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class Merge : public ::testing::TestWithParam<MergeCase> {};

// The key events a merger with the controls file `controls` gives for `steps`.
std::vector<KeyEvent> Merged(const char* controls, const std::vector<Step>& steps) {
    Bindings bindings;
    std::vector<std::string> warnings;
    bindings.Read(controls, "test", warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    InputMerger merger(bindings);
    std::vector<KeyEvent> out;
    std::uint64_t woke = 0;
    for (const Step& step : steps) switch (step.op) {
            case Step::Press: merger.Press(step.source, step.t, out); break;
            case Step::Release: merger.Release(step.source, out); break;
            case Step::KeyRepeat: merger.KeyRepeat(step.source.code, out); break;
            case Step::Due:
                for (std::uint64_t now = step.source.kind == InputSource::Touch ? step.t : woke; now <= step.t; ++now)
                    merger.Due(now, out);
                woke = step.t + 1;
                break;
            case Step::Unplug: merger.ReleaseDevice(step.source.kind, step.source.device, out); break;
            case Step::LoseAll: merger.ReleaseAll(out); break;
        }
    return out;
}

TEST_P(Merge, GivesTheFormTheseKeyEvents) {
    const MergeCase& c = GetParam();
    EXPECT_EQ(Merged(c.controls, c.steps), c.events);
}

constexpr auto kDpadRight = PadControl::DpadRight;

INSTANTIATE_TEST_SUITE_P(
    Inputs, Merge,
    ::testing::Values(
        MergeCase{"KeyboardKeysPassWithTheirOwnRepeats",
                  {PressAt(0, Key('D')), RepeatOf('D'), RepeatOf('D'), ReleaseAt(0, Key('D'))},
                  {Down('D'), Again('D'), Again('D'), Up('D')}},
        MergeCase{"AReboundKeyGivesItsNewKeyAndAnUnboundOneNothing",
                  {PressAt(0, Key(classlib::VK_LEFT)), ReleaseAt(0, Key(classlib::VK_LEFT)), PressAt(0, Key(classlib::VK_SPACE)),
                   RepeatOf(classlib::VK_SPACE), ReleaseAt(0, Key(classlib::VK_SPACE)), PressAt(0, Key('A')), ReleaseAt(0, Key('A'))},
                  {Down('A'), Up('A'), Down('A'), Up('A')},
                  "key Left = A\nkey Space = none\n"},
        MergeCase{"AHeldPadButtonRepeatsAfterHalfASecondThenEvery33Ms",
                  {PressAt(0, Pad(kDpadRight)), Clock(499), Clock(500), Clock(532), Clock(533), Clock(599),
                   ReleaseAt(600, Pad(kDpadRight)), Clock(2000)},
                  // At 500, 533, 566 and 599, and none after the release.
                  {Down('D'), Again('D'), Again('D'), Again('D'), Again('D'), Up('D')}},
        MergeCase{"APadWithoutABindingGivesNothing",
                  {PressAt(0, Pad(PadControl::Start)), Clock(1000), ReleaseAt(1000, Pad(PadControl::Start))},
                  {}},
        MergeCase{"OnlyTheButtonPressedLastRepeatsAndNoneAfterItsRelease",
                  {PressAt(0, Pad(kDpadRight)), Clock(300), PressAt(300, Touch('E')), Clock(800), ReleaseAt(800, Touch('E')),
                   Clock(2000), ReleaseAt(2000, Pad(kDpadRight))},
                  {Down('D'), Down('E'), Again('E'), Up('E'), Up('D')}},
        MergeCase{"AKeyAndAPadButtonOnOneKeyMakeOnePressAndOneRelease",
                  {PressAt(0, Key('D')), PressAt(10, Pad(kDpadRight)), Clock(700), RepeatOf('D'), ReleaseAt(700, Key('D')),
                   ReleaseAt(900, Pad(kDpadRight))},
                  // The keyboard's own repeats only, not ours as well, while the keyboard holds it.
                  {Down('D'), Again('D'), Up('D')}},
        MergeCase{"TheStickAndTheDpadOnOneKeyWalkOnce",
                  {PressAt(0, Pad(kDpadRight)), PressAt(0, Pad(PadControl::LeftStickRight)), ReleaseAt(0, Pad(kDpadRight)),
                   PressAt(0, Pad(kDpadRight)), ReleaseAt(0, Pad(PadControl::LeftStickRight)),
                   ReleaseAt(0, Pad(kDpadRight))},
                  {Down('D'), Up('D')}},
        MergeCase{"OnlyTheLastPressedKeyRepeats",
                  {PressAt(0, Key('D')), PressAt(0, Key('A')), RepeatOf('A'), RepeatOf('D'), ReleaseAt(0, Key('A')),
                   RepeatOf('D'), ReleaseAt(0, Key('D'))},
                  // X11 goes on repeating a held key after another was pressed: those are dropped.
                  {Down('D'), Down('A'), Again('A'), Up('A'), Up('D')}},
        MergeCase{"AShiftTapStopsTheHeldKeysRepeatsForGood",
                  {PressAt(0, Key('D')), RepeatOf('D'), PressAt(0, Key(classlib::VK_SHIFT)), ReleaseAt(0, Key(classlib::VK_SHIFT)),
                   RepeatOf('D'), ReleaseAt(0, Key('D')), PressAt(0, Key('D')), RepeatOf('D')},
                  {Down('D'), Again('D'), Down(classlib::VK_SHIFT), Up(classlib::VK_SHIFT), Up('D'), Down('D'), Again('D')}},
        MergeCase{"UnpluggingAPadReleasesItsKeysOnly",
                  {PressAt(0, Pad(kDpadRight, 1)),
                   PressAt(0, Pad(kDpadRight, 2)),
                   PressAt(0, Pad(PadControl::A, 1)),
                   {Step::Unplug, 0, Pad(kDpadRight, 1)},
                   ReleaseAt(0, Pad(kDpadRight, 2))},
                  {Down('D'), Down('F'), Up('F'), Up('D')}},
        MergeCase{"LosingTheFocusReleasesEverything",
                  {PressAt(0, Key('A')), PressAt(0, Touch('Q')), {Step::LoseAll, 0, {}}, ReleaseAt(0, Key('A'))},
                  {Down('A'), Down('Q'), Up('Q'), Up('A')}},
        MergeCase{"ALateLoopGetsOneRepeatAndNoneMadeUp",
                  // Due at 500, woken at 900: one repeat, then the pace again from there.
                  {PressAt(0, Touch('D')), WakeAt(900), WakeAt(900), Clock(932), Clock(933), Clock(966)},
                  {Down('D'), Again('D'), Again('D'), Again('D')}},
        MergeCase{"ASlightlyLateRepeatKeepsTheRhythm",
                  {PressAt(0, Touch('D')), WakeAt(510), Clock(532), Clock(533)},
                  {Down('D'), Again('D'), Again('D')}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A toggled key: `tapped` are the inputs of a player who taps, with the controls file
// `controls`; `held` are those of one holding the key down without toggles. The form must hear
// the same from both, repeats and all, so that a recording made either way is the same.
struct ToggleCase {
    const char* name;
    const char* controls;
    std::vector<Step> tapped, held;
    std::vector<KeyEvent> events;
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class Toggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(Toggle, TappingGivesWhatHoldingGives) {
    const ToggleCase& c = GetParam();
    EXPECT_EQ(Merged(c.controls, c.tapped), c.events) << "tapped";
    EXPECT_EQ(Merged("", c.held), c.events) << "held";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Toggle,
    ::testing::Values(
        ToggleCase{"AKeyTapHoldsUntilTheNextTapAndRepeatsMeanwhile",
                   "toggle D",
                   {PressAt(0, Key('D')), ReleaseAt(80, Key('D')), Clock(599), PressAt(600, Key('D')),
                    ReleaseAt(650, Key('D')), Clock(2000)},
                   {PressAt(0, Pad(kDpadRight)), Clock(599), ReleaseAt(600, Pad(kDpadRight)), Clock(2000)},
                   // At 500, 533, 566 and 599; nothing after the second tap, nor at its release.
                   {Down('D'), Again('D'), Again('D'), Again('D'), Again('D'), Up('D')}},
        ToggleCase{"AKeyHeldLongOnAToggledKeyRepeatsAtOurPaceOnly",
                   "toggle D",
                   // The keyboard's repeats stop at its release: ours go on, so its own are left out.
                   {PressAt(0, Key('D')), Clock(520), RepeatOf('D'), ReleaseAt(700, Key('D')), Clock(739),
                    PressAt(740, Key('D'))},
                   {PressAt(0, Touch('D')), Clock(739), ReleaseAt(740, Touch('D'))},
                   {Down('D'), Again('D'), Again('D'), Again('D'), Again('D'), Again('D'), Again('D'), Again('D'),
                    Again('D'), Up('D')}},
        ToggleCase{"TwoInputsOnOneToggledKeyEachPressFlipsIt",
                   "toggle D",
                   // Latched by the key, let go by the pad while the key is still down, latched
                   // again by the pad and let go by the key.
                   {PressAt(0, Key('D')), PressAt(100, Pad(kDpadRight)), ReleaseAt(150, Key('D')),
                    ReleaseAt(200, Pad(kDpadRight)), PressAt(300, Pad(kDpadRight)), ReleaseAt(350, Pad(kDpadRight)),
                    PressAt(400, Key('D')), ReleaseAt(450, Key('D'))},
                   {PressAt(0, Touch('D')), ReleaseAt(100, Touch('D')), PressAt(300, Touch('D')),
                    ReleaseAt(400, Touch('D'))},
                   {Down('D'), Up('D'), Down('D'), Up('D')}},
        ToggleCase{"APadButtonAndATouchButtonThroughTheirBindings",
                   "toggle F\ntoggle E\npad y = E\n",
                   {PressAt(0, Pad(PadControl::A)), ReleaseAt(10, Pad(PadControl::A)), PressAt(20, Pad(PadControl::Y)),
                    ReleaseAt(30, Pad(PadControl::Y)), Clock(560), PressAt(560, Touch('E')), ReleaseAt(570, Touch('E')),
                    PressAt(600, Touch('F'))},
                   {PressAt(0, Pad(PadControl::A)), PressAt(20, Touch('E')), Clock(560), ReleaseAt(560, Touch('E')),
                    ReleaseAt(600, Pad(PadControl::A))},
                   // Only E, pressed last, repeats: at 520 and 553.
                   {Down('F'), Down('E'), Again('E'), Again('E'), Up('E'), Up('F')}},
        ToggleCase{"AKeyPressedAfterALatchedOneStopsItsRepeats",
                   "toggle D",
                   {PressAt(0, Pad(kDpadRight)), ReleaseAt(10, Pad(kDpadRight)), PressAt(200, Key('A')), RepeatOf('A'),
                    ReleaseAt(300, Key('A')), Clock(1500), PressAt(1500, Pad(kDpadRight))},
                   {PressAt(0, Pad(kDpadRight)), PressAt(200, Key('A')), RepeatOf('A'), ReleaseAt(300, Key('A')),
                    Clock(1500), ReleaseAt(1500, Pad(kDpadRight))},
                   {Down('D'), Down('A'), Again('A'), Up('A'), Up('D')}},
        ToggleCase{"LosingTheFocusLetsLatchedKeysGo",
                   "toggle D\ntoggle A\n",
                   // Then the key's release does nothing, and its next press latches again.
                   {PressAt(0, Key('D')), PressAt(0, Touch('A')), {Step::LoseAll, 0, {}}, ReleaseAt(0, Key('D')),
                    PressAt(0, Key('D'))},
                   {PressAt(0, Key('D')), PressAt(0, Touch('A')), {Step::LoseAll, 0, {}}, ReleaseAt(0, Key('D')),
                    PressAt(0, Key('D'))},
                   {Down('D'), Down('A'), Up('A'), Up('D'), Down('D')}},
        ToggleCase{"ReleasingADeviceLetsGoWhatItLatched",
                   "toggle D\ntoggle A\ntoggle F\n",
                   // Pad 1 unplugged, then the focus lost: the touch and keyboard sweeps.
                   {PressAt(0, Pad(kDpadRight, 1)), PressAt(0, Key('A')), PressAt(0, Touch('F')),
                    {Step::Unplug, 0, Pad(kDpadRight, 1)}, {Step::Unplug, 0, {InputSource::Touch, -1, 0}},
                    {Step::Unplug, 0, {InputSource::Key, -1, 0}}},
                   {PressAt(0, Pad(kDpadRight, 1)), PressAt(0, Key('A')), PressAt(0, Touch('F')),
                    {Step::Unplug, 0, Pad(kDpadRight, 1)}, {Step::Unplug, 0, {InputSource::Touch, -1, 0}},
                    {Step::Unplug, 0, {InputSource::Key, -1, 0}}},
                   {Down('D'), Down('A'), Down('F'), Up('D'), Up('F'), Up('A')}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Toggle, AKeyLatchedBeforeTheToggleWasDroppedIsLetGoByTheNextPress) {
    Bindings toggled;
    toggled.SetToggle('D', true);
    InputMerger merger(toggled);
    std::vector<KeyEvent> out;
    merger.Press(Key('D'), 0, out);
    merger.Release(Key('D'), out);
    merger.SetBindings(Bindings{});
    EXPECT_EQ(merger.NextDue(), InputMerger::kFirstRepeatMs);  // still held on, still repeating
    merger.Press(Pad(kDpadRight), 10, out);
    merger.Release(Pad(kDpadRight), out);
    merger.Press(Key('D'), 20, out);  // held as an untoggled key now
    merger.Release(Key('D'), out);
    EXPECT_EQ(out, (std::vector<KeyEvent>{Down('D'), Up('D'), Down('D'), Up('D')}));
}

TEST(Merge, ABindingChangedWhileHeldReleasesTheKeyThatWasPressed) {
    InputMerger merger;
    std::vector<KeyEvent> out;
    merger.Press(Pad(kDpadRight), 0, out);
    Bindings swapped;
    swapped.BindPad(kDpadRight, 'A');
    merger.SetBindings(swapped);
    merger.Release(Pad(kDpadRight), out);
    merger.Press(Pad(kDpadRight), 0, out);
    EXPECT_EQ(out, (std::vector<KeyEvent>{Down('D'), Up('D'), Down('A')}));
}

}  // namespace
