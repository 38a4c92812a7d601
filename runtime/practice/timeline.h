// runtime/practice/timeline.h: the session's events kept with snapshots of the world, to take it back to any earlier tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/base/event.h"
#include "classlib/forms/forms.h"
#include "runtime/runtime.h"
#include "runtime/session/script.h"

namespace runtime::practice {

// The whole state a session can change: the program's world variables and, for each control
// of the main form, where it is drawn and whether it shows. The pictures are the files', not the
// world's: going back after a live reload shows the reloaded ones.
struct Snapshot;

// What the form received since it was created: key presses, key releases and ticks, with a
// snapshot every `snapshotEvery` ticks. Tick T is the world just after the form's T-th tick,
// before the keys that followed it; tick 0 the world just after the form was created. Going
// back to tick T restores the nearest snapshot at or before it and feeds the form the events
// from there to T again, reported to nobody: the form's handlers are deterministic, so the
// world, the pictures and every tick after are those of a session that stopped at T.
//
// With `keepTicks` it keeps about that many ticks at most: the oldest ticks go, a snapshot at a
// time, so that a window left open for days holds a bounded timeline; going back then stops at
// the oldest tick kept (Oldest). Without it (0) it keeps the whole session.
class Timeline {
public:
    explicit Timeline(TApplication& app, int snapshotEvery = 50, std::uint64_t keepTicks = 0);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Called for each event the form is about to receive, before its handler runs (through
    // Practice::Note). The first call takes the snapshot of tick 0.
    void Note(const Event& event);
    // Takes the snapshot of tick 0 now, if none was: the world before any event, for a timeline
    // that only goes back to the start (the loop's, watching a recording without practice).
    void Begin();

    // The present tick, counted from the form's creation.
    std::uint64_t Now() const { return base_ticks_ + tick_ends_.size(); }
    // The oldest tick the timeline can go back to: 0 unless it keeps a bounded number.
    std::uint64_t Oldest() const { return base_ticks_; }

    // Takes the world back to `tick` (from Oldest() to Now()) and cuts off the events after it.
    // Called by the practice operations; does nothing before the first event.
    void GoTo(std::uint64_t tick);

    // Keys pressed and not released in the timeline, in the order of their presses: those the
    // form takes as held at the present tick.
    std::vector<int> HeldKeys() const;

    // The timeline as a plain script: presses, releases and runs of ticks, from the oldest tick
    // kept (the whole session when nothing was let go).
    std::vector<Event> Events() const;

    // The timeline up to the present, kept aside by a save point and put back by Return.
    struct Copy;
    std::shared_ptr<const Copy> Keep() const;
    // Puts back a kept timeline and takes the world to its end.
    void PutBack(const Copy& copy);

    // Bytes held by the events and the snapshots, for the benchmark.
    std::size_t BytesKept() const;

private:
    void TakeSnapshot();
    void Restore(const Snapshot& snapshot);
    void LetOldestGo();

    TApplication& app_;
    int every_;
    std::uint64_t keep_;  // ticks kept at most, about; 0 for all
    // Positions count every event since the form was created; the first `offset_` were let go.
    std::size_t offset_ = 0;
    std::uint64_t base_ticks_ = 0;                            // the oldest tick kept
    std::vector<int> base_held_;                              // the keys held at it
    std::vector<std::uint32_t> events_;                       // kind << 16 | key, one per event
    std::vector<std::size_t> tick_ends_;                      // for tick base + T (from 1), the position after it
    std::vector<std::shared_ptr<const Snapshot>> snapshots_;  // by position, ascending
};

}  // namespace runtime::practice
