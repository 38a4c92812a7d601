// runtime/practice/timeline.cpp: keeping the session's events and snapshots, and going back to a tick.
#include "runtime/practice/timeline.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "classlib/forms/scrollbar.h"
#include "runtime/practice/practice.h"
#include "runtime/runtime.h"

namespace runtime::practice {

namespace {

// Where a control is drawn and whether it shows; the rest of a control never changes after the
// form is built. An image's picture is not the world's but the file's: a live reload changes it,
// and going back keeps the reloaded one.
struct ControlState {
    int left, top, width, height;
    bool visible;
    bool autoSize, transparent;  // images only
};

struct TimerState {
    unsigned interval;
    bool enabled;
};

// The kind goes in the upper 16 bits, the key in the lower. The mask keeps a negative key from
// spilling into the kind. An event's count is not kept: a tick is one entry.
std::uint32_t Pack(const Event& e) {
    return static_cast<std::uint32_t>(e.kind) << 16 | (static_cast<std::uint32_t>(e.key) & 0xFFFF);
}

Event::Kind KindOf(std::uint32_t packed) { return static_cast<Event::Kind>(packed >> 16); }

}  // namespace

// The state just before the event at `position`. The world's bytes lie back to back in World()
// order, and controls and timers in component order, with no names, so neither order may change
// between TakeSnapshot and Restore.
struct Snapshot {
    // Counted from the session's start, so it stays right when old events go; its index in
    // `events_` is `position` less `offset_`.
    std::size_t position;  // events before it
    std::uint64_t ticks;
    std::vector<unsigned char> world;
    std::vector<ControlState> controls;
    std::vector<TimerState> timers;
};

// All that PutBack needs. Snapshots are shared by pointer and const, so a copy duplicates the
// event lists but not the saved states.
struct Timeline::Copy {
    std::size_t offset;
    std::uint64_t baseTicks;
    std::vector<int> baseHeld;
    std::vector<std::uint32_t> events;
    std::vector<std::size_t> tickEnds;
    std::vector<std::shared_ptr<const Snapshot>> snapshots;
};

// At least 1, since Note divides by `every_`.
Timeline::Timeline(TApplication& app, int snapshotEvery, std::uint64_t keepTicks)
    : app_(app), every_(std::max(1, snapshotEvery)), keep_(keepTicks) {}

Timeline::~Timeline() = default;

void Timeline::TakeSnapshot() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->position = offset_ + events_.size();
    snapshot->ticks = Now();
    std::size_t bytes = 0;
    for (const WorldVariable& v : World()) bytes += v.size;
    snapshot->world.resize(bytes);
    unsigned char* at = snapshot->world.data();
    for (const WorldVariable& v : World()) {
        // Raw bytes: a variable must be plain data. For a pointer only the address would come
        // back, not what it points to.
        std::memcpy(at, v.address, v.size);
        at += v.size;
    }
    if (const TForm* form = app_.MainForm()) {
        for (const TComponent* c : form->Components()) {
            if (const auto* control = dynamic_cast<const TControl*>(c)) {
                ControlState s{control->Left, control->Top, control->Width, control->Height, control->Visible, false, false};
                if (const auto* image = dynamic_cast<const TImage*>(control)) {
                    s.autoSize = image->AutoSize;
                    s.transparent = image->Transparent;
                }
                snapshot->controls.push_back(std::move(s));
            } else if (const auto* timer = dynamic_cast<const TTimer*>(c)) {
                snapshot->timers.push_back({timer->Interval, timer->Enabled});
            }
        }
    }
    snapshots_.push_back(std::move(snapshot));
}

void Timeline::Restore(const Snapshot& snapshot) {
    const unsigned char* at = snapshot.world.data();
    // Walks the variables as TakeSnapshot did, since only order and size tell where each one's
    // bytes begin.
    for (const WorldVariable& v : World()) {
        std::memcpy(v.address, at, v.size);
        at += v.size;
    }
    TForm* form = app_.MainForm();
    if (form == nullptr) return;
    std::size_t control = 0, timer = 0;
    for (TComponent* c : form->Components()) {
        if (auto* image = dynamic_cast<TControl*>(c)) {
            if (control == snapshot.controls.size()) break;
            // The n-th control met gets the n-th state saved; timers are counted separately in the
            // same way.
            const ControlState& s = snapshot.controls[control++];
            image->Left = s.left;
            image->Top = s.top;
            image->Width = s.width;
            image->Height = s.height;
            image->Visible = s.visible;
            if (auto* picture = dynamic_cast<TImage*>(image)) {
                picture->AutoSize = s.autoSize;
                picture->Transparent = s.transparent;
            }
        } else if (auto* t = dynamic_cast<TTimer*>(c); t != nullptr && timer < snapshot.timers.size()) {
            t->Interval = snapshot.timers[timer].interval;
            t->Enabled = snapshot.timers[timer++].enabled;
        }
    }
    // Set back before GoTo dispatches the events that follow the snapshot, so the handlers run
    // with the count that belongs to the restored state.
    app_.RestoreTickCount(snapshot.ticks);
    PixelReads::Clear();
    UpdateScrollBars(*form);
}

void Timeline::Begin() {
    // Without this first snapshot, placed at `offset_`, GoTo would have nothing to start from.
    if (snapshots_.empty()) TakeSnapshot();
}

void Timeline::Note(const Event& event) {
    // Practice lines move the timeline; they are not events for the form, and replaying one would
    // make no sense.
    if (IsPractice(event)) return;
    Begin();
    if (event.kind == Event::Tick) {
        // Taken before the tick is added, so it holds the state the tick starts from. With
        // `every_` 50 that is at 0, 50, 100 ticks. The second test avoids a twin when the last
        // snapshot already stands at this event, as right after Begin.
        if (Now() % static_cast<std::uint64_t>(every_) == 0 && snapshots_.back()->position != offset_ + events_.size())
            TakeSnapshot();
        events_.push_back(Pack(event));
        // The position just after the tick, counted from the session's start like a snapshot's.
        tick_ends_.push_back(offset_ + events_.size());
        // Let the oldest ticks go a quarter of the bound at a time, not at every tick.
        if (keep_ != 0 && tick_ends_.size() > keep_ + keep_ / 4) LetOldestGo();
    } else {
        events_.push_back(Pack(event));
    }
}

void Timeline::GoTo(std::uint64_t tick) {
    if (snapshots_.empty()) return;
    tick = std::clamp(tick, base_ticks_, Now());
    // The oldest tick has no entry in `tick_ends_`, so its end is `offset_`. With `base_ticks_`
    // 100, tick 103 is entry 2. The search below goes by position, not by ticks: a key pressed
    // after tick 50 lies before the snapshot taken at 50 ticks, which is then too late for a
    // return to tick 50.
    const std::size_t end = tick == base_ticks_ ? offset_ : tick_ends_[static_cast<std::size_t>(tick - base_ticks_ - 1)];
    // The last snapshot at or before the target.
    auto after = std::upper_bound(snapshots_.begin(), snapshots_.end(), end,
                                  [](std::size_t at, const std::shared_ptr<const Snapshot>& s) { return at < s->position; });
    // There is always one before `after`: the first snapshot stands at `offset_`, and `end` is
    // never less.
    const Snapshot& from = **std::prev(after);
    Restore(from);
    // The events from the snapshot to the target again, heard by no recording and no timeline.
    for (std::size_t i = from.position; i < end; ++i) {
        const std::uint32_t e = events_[i - offset_];
        const auto key = static_cast<Word>(e & 0xFFFF);
        switch (KindOf(e)) {
            case Event::Press: app_.DispatchKeyDown(key); break;
            case Event::Release: app_.DispatchKeyUp(key); break;
            default:
                // A stored event that is no key is a tick: every active timer fires once.
                for (TTimer* timer : app_.ActiveTimers()) app_.DispatchTimer(*timer);
                break;
        }
    }
    // What came after the target is forgotten, so new events continue from here. Keys pressed
    // after that tick go too, which makes HeldKeys answer for the tick itself.
    snapshots_.erase(after, snapshots_.end());
    events_.resize(end - offset_);
    tick_ends_.resize(static_cast<std::size_t>(tick - base_ticks_));
}

// The oldest tick kept moves on to the last snapshot that leaves `keep_` ticks after it: what
// lies before that snapshot goes, and the keys held there are kept for HeldKeys.
void Timeline::LetOldestGo() {
    // Can't wrap, as Note calls this only with more than `keep_` ticks stored. From a start at 0
    // with `keep_` 72000, it runs at tick 90001: `wanted` is 18001, and with snapshots every 50
    // ticks the one at 18000 becomes the oldest.
    const std::uint64_t wanted = Now() - keep_;
    auto keep = std::upper_bound(snapshots_.begin(), snapshots_.end(), wanted,
                                 [](std::uint64_t at, const std::shared_ptr<const Snapshot>& s) { return at < s->ticks; });
    if (keep == snapshots_.begin()) return;
    --keep;
    // The snapshot found is already the oldest, so there is nothing to drop.
    if (keep == snapshots_.begin()) return;
    const Snapshot& base = **keep;
    const std::size_t dropped = base.position - offset_;
    // Plays the dropped key events over `base_held_`; otherwise a key pressed before the cut and
    // still down would be missing from HeldKeys.
    for (std::size_t i = 0; i < dropped; ++i) {
        const int key = static_cast<int>(events_[i] & 0xFFFF);
        const auto at = std::find(base_held_.begin(), base_held_.end(), key);
        if (KindOf(events_[i]) == Event::Press && at == base_held_.end()) base_held_.push_back(key);
        if (KindOf(events_[i]) == Event::Release && at != base_held_.end()) base_held_.erase(at);
    }
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(dropped));
    tick_ends_.erase(tick_ends_.begin(), tick_ends_.begin() + static_cast<std::ptrdiff_t>(base.ticks - base_ticks_));
    // Moved only now, because the two erasures above count from the old values. The remaining
    // positions need no change.
    offset_ = base.position;
    base_ticks_ = base.ticks;
    snapshots_.erase(snapshots_.begin(), keep);
    // Erasing alone keeps the capacity, and with it the memory.
    events_.shrink_to_fit();
    tick_ends_.shrink_to_fit();
}

std::vector<int> Timeline::HeldKeys() const {
    // Starts from the keys held at `offset_`; a repeated press adds no second entry, and a release
    // of a key not held changes nothing.
    std::vector<int> held = base_held_;
    for (const std::uint32_t e : events_) {
        const int key = static_cast<int>(e & 0xFFFF);
        const auto at = std::find(held.begin(), held.end(), key);
        if (KindOf(e) == Event::Press && at == held.end()) held.push_back(key);
        if (KindOf(e) == Event::Release && at != held.end()) held.erase(at);
    }
    return held;
}

// Begins at the oldest tick kept, not necessarily at the session's start.
std::vector<Event> Timeline::Events() const {
    std::vector<Event> out;
    for (const std::uint32_t e : events_) {
        const Event::Kind kind = KindOf(e);
        // A run longer than a line holds goes on on the next, as the recorder writes it.
        if (kind == Event::Tick && !out.empty() && out.back().kind == Event::Tick && out.back().count < kMaxTickRun)
            ++out.back().count;
        else out.push_back({kind, kind == Event::Tick ? 0 : static_cast<int>(e & 0xFFFF)});
    }
    return out;
}

std::shared_ptr<const Timeline::Copy> Timeline::Keep() const {
    // Null when nothing has been noted yet; ReturnToSavePoint then goes to the start.
    if (snapshots_.empty()) return nullptr;
    return std::make_shared<const Copy>(Copy{offset_, base_ticks_, base_held_, events_, tick_ends_, snapshots_});
}

void Timeline::PutBack(const Copy& copy) {
    // The offset and base come back with the lists, whose positions mean nothing without them. The
    // lists are copied, not moved, so the same copy can be put back again.
    offset_ = copy.offset;
    base_ticks_ = copy.baseTicks;
    base_held_ = copy.baseHeld;
    events_ = copy.events;
    tick_ends_ = copy.tickEnds;
    snapshots_ = copy.snapshots;
    // The lists alone leave the form as it was. This restores the nearest snapshot and replays up
    // to the copy's last tick: for a mark at 120 with a snapshot at 100, twenty ticks.
    GoTo(Now());
}

std::size_t Timeline::BytesKept() const {
    // Counts capacity, not size, as that is the memory really held. The lists of a copy made by
    // Keep are not included.
    std::size_t bytes = events_.capacity() * sizeof(events_[0]) + tick_ends_.capacity() * sizeof(tick_ends_[0]) +
                        snapshots_.capacity() * sizeof(snapshots_[0]);
    for (const auto& s : snapshots_)
        bytes += sizeof(Snapshot) + s->world.capacity() + s->controls.capacity() * sizeof(ControlState) +
                 s->timers.capacity() * sizeof(TimerState);
    return bytes;
}

}  // namespace runtime::practice
