// tests/runtime/input_test.cpp: stick hysteresis, and the merging of keys, pad controls and touch
// buttons into the form's key events on a fake clock (the controls file itself: bindings_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "classlib/base/keys.h"
#include "runtime/input/bindings.h"
#include "runtime/input/input.h"

using namespace classlib;
using namespace runtime;

namespace runtime::input {
// Failures name the keys: "down D", "again D", "up D".
void PrintTo(const KeyEvent& e, std::ostream* os) {
    *os << (e.down ? (e.repeat ? "again " : "down ") : "up ") << KeyName(e.vk);
}
}  // namespace runtime::input

namespace {

using runtime::Bindings;
using runtime::InputMerger;
using runtime::InputSource;
using runtime::KeyEvent;
using runtime::PadControl;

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
