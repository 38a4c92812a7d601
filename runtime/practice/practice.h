// runtime/practice/practice.h: --practice: going back in time, a save point, and their lines in the recording.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/forms/forms.h"
#include "runtime/practice/timeline.h"
#include "runtime/runtime.h"
#include "runtime/session/script.h"

namespace runtime::practice {

// The program's world variables, which with the form's controls make the whole state of a
// session: what a snapshot copies. Set by the program's start (loop::DescribeWorld), read by the
// timeline's snapshots.
void SetWorld(std::vector<WorldVariable> variables);
const std::vector<WorldVariable>& World();

// The practice operations of one run. Each is written to the recording as a line of its own; a
// script played back carries them out through Apply. The keys the form takes as held after
// going back are those held at the tick gone back to: the loop then gives it releases and
// presses to match the keys held now (KeysToMatch), as ordinary key events that the recording
// keeps.
class Practice {
public:
    // How far back the game's window can go: two hours of ticks at the timer's pace, so that a
    // window left open for days keeps a few megabytes (the replay tools keep everything).
    static constexpr std::uint64_t kWindowKeepsTicks = 2 * 60 * 60 * 10;

    // Starts practising on `app`, writing to `record` (the recording's hook, if any), keeping
    // about `keepTicks` ticks to go back through (0: all). Called by the start-up with
    // --practice, after the recording is set up and before the form is created; also by the
    // replay tools, which follow the practice lines of a script.
    static void Start(TApplication& app, std::function<void(const Event&)> record = {}, int snapshotEvery = 50,
                      std::uint64_t keepTicks = 0);
    // The running one; null without --practice.
    static Practice* Active();
    // Undoes Start: the tests start one per case.
    static void Stop();

    Timeline& Line() { return timeline_; }

    // Called by the loop for each event the form is about to receive, before its handler runs:
    // the timeline keeps it and the recording writes it.
    void Note(const Event& event);

    // What the practice lines and the events are written to from now on (none: unset). The loop
    // holds the recording back while a recording is watched, and gives it back at the take-over.
    void SetRecord(std::function<void(const Event&)> record) { record_ = std::move(record); }
    const std::function<void(const Event&)>& Record() const { return record_; }

    // Back to the form as it was created, with no save point: the loop plays a watched
    // recording again from its start to go back in it.
    void Restart();

    // One tick back, down to the oldest tick kept at most: the loop calls it at each tick that falls due
    // while Backspace is held. Nothing is written until EndRewind.
    void StepBack();
    // Backspace let go: writes "rewind N" for the ticks gone back since it went down.
    void EndRewind();
    // Marks the present tick and writes "savepoint".
    void MarkSavePoint();
    // Back (or on, after going back behind it) to the marked tick, as often as wanted; writes
    // "return". Before any mark, back to the start.
    void ReturnToSavePoint();

    // The releases (down false) and presses (down true) that bring the keys the form takes as
    // held to `heldNow`. Called by the window after EndRewind and ReturnToSavePoint.
    struct KeyChange {
        int key;
        bool down;
    };
    std::vector<KeyChange> KeysToMatch(const std::vector<int>& heldNow) const;

    // Carries out one practice line of a script played back.
    void Apply(const Event& event);

private:
    Practice(TApplication& app, std::function<void(const Event&)> record, int snapshotEvery, std::uint64_t keepTicks);
    void Report(const Event& event);

    Timeline timeline_;
    std::function<void(const Event&)> record_;     // the recording's hook, if any
    std::uint64_t rewound_ = 0;                    // ticks gone back since Backspace went down
    std::shared_ptr<const Timeline::Copy> saved_;  // the timeline up to the save point
};

}  // namespace runtime::practice
