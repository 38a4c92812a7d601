// runtime/practice/practice.cpp: the practice operations on the timeline and their recording lines.
#include "runtime/practice/practice.h"

#include "runtime/runtime.h"
#include <algorithm>

namespace runtime::practice {

namespace {
// Holds the one running Practice and the world's variables, and turns going back in time into
// moves of the timeline and lines for the record hook. Events pass through Note to the timeline
// first, then to the hook. StepBack only counts, so EndRewind must follow before its line is
// written. The variables are kept apart from the running Practice and outlive Stop and Start.
std::unique_ptr<Practice> g_active;
std::vector<WorldVariable> g_world;
}  // namespace

void SetWorld(std::vector<WorldVariable> variables) { g_world = std::move(variables); }

const std::vector<WorldVariable>& World() { return g_world; }

Practice::Practice(TApplication& app, std::function<void(const Event&)> record, int snapshotEvery, std::uint64_t keepTicks)
    : timeline_(app, snapshotEvery, keepTicks), record_(std::move(record)) {}

void Practice::Start(TApplication& app, std::function<void(const Event&)> record, int snapshotEvery,
                     std::uint64_t keepTicks) {
    // Destroys the old one before the new is built; pointers got from Active earlier are dead from
    // here on.
    Stop();
    g_active.reset(new Practice(app, std::move(record), snapshotEvery, keepTicks));
}

Practice* Practice::Active() { return g_active.get(); }

void Practice::Stop() { g_active.reset(); }

void Practice::Restart() {
    timeline_.GoTo(timeline_.Oldest());
    rewound_ = 0;
    saved_ = nullptr;
}

void Practice::Note(const Event& event) {
    timeline_.Note(event);
    Report(event);
}

void Practice::Report(const Event& event) {
    if (record_) record_(event);
}

void Practice::StepBack() {
    // Keeps `rewound_` to steps really taken, and Now() - 1 from wrapping at 0.
    if (timeline_.Now() == timeline_.Oldest()) return;
    timeline_.GoTo(timeline_.Now() - 1);
    ++rewound_;
}

void Practice::EndRewind() {
    if (rewound_ == 0) return;
    Event line{Event::Rewind};
    // The cap is applied in 64 bits, before the count is narrowed to int.
    line.count = static_cast<int>(std::min<std::uint64_t>(rewound_, kMaxRewind));
    rewound_ = 0;
    Report(line);
}

void Practice::MarkSavePoint() {
    saved_ = timeline_.Keep();
    Report({Event::SavePoint});
}

void Practice::ReturnToSavePoint() {
    // The copy carries its own events, so this also works after going back behind the mark.
    if (saved_) timeline_.PutBack(*saved_);
    else timeline_.GoTo(0);
    Report({Event::Return});
}

std::vector<Practice::KeyChange> Practice::KeysToMatch(const std::vector<int>& heldNow) const {
    std::vector<KeyChange> changes;
    // Releases come before presses. With D and A held at the tick and A and S held now, the result
    // is D up, S down.
    const std::vector<int> held = timeline_.HeldKeys();
    for (const int key : held)
        if (std::find(heldNow.begin(), heldNow.end(), key) == heldNow.end()) changes.push_back({key, false});
    for (const int key : heldNow)
        if (std::find(held.begin(), held.end(), key) == held.end()) changes.push_back({key, true});
    return changes;
}

void Practice::Apply(const Event& event) {
    switch (event.kind) {
        case Event::Rewind:
            // The smaller of the two is taken off, so a count beyond Now() leads to 0 instead of
            // wrapping; GoTo then stops at the oldest tick kept.
            timeline_.GoTo(timeline_.Now() -
                           std::min<std::uint64_t>(timeline_.Now(), static_cast<std::uint64_t>(event.count)));
            Report(event);
            break;
        case Event::SavePoint: MarkSavePoint(); break;
        case Event::Return: ReturnToSavePoint(); break;
        default: break;
    }
}

}  // namespace runtime::practice
