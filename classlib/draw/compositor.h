// classlib/draw/compositor.h: draws a form's client area in software, the same pixels for every backend,
// and keeps a drawn frame up to date by redrawing only what changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/base/paint.h"
#include "classlib/forms/forms.h"
#include "classlib/classlib.h"

namespace classlib::draw {

// The pixels of a picture that a transparent draw leaves in: for each row, runs of pixels that
// are not the transparent colour. Row y's runs are runs[row_start[y]] up to runs[row_start[y+1]].
struct OpaqueRuns {
    struct Run {
        int x, length;
    };
    std::vector<std::size_t> row_start;
    std::vector<Run> runs;
};

// Builds the runs of `bitmap` with its own transparent colour (its bottom-left pixel) left out.
OpaqueRuns FindOpaqueRuns(const Bitmap& bitmap);

// Paints the form's background colour, then every visible image in drawing order, leaving out
// the transparent colour of those marked Transparent, then the form's scroll bars and an open
// in-window error box. The buffer takes the form's Width and Height. Called by the replay tool
// for every picture it writes, and by the tests.
void Compose(const TForm& form, Framebuffer& fb);

// A frame kept up to date with a form. Each Update compares what every image shows now (shown,
// where, how big, which picture, transparent or not) with the last frame and redraws, in drawing
// order, only the rectangles that changed. Owned by a window backend, which presents the
// rectangles Update returns.
class SceneCompositor {
public:
    // Brings Frame() up to date and returns the rectangles redrawn, clipped to the frame and not
    // overlapping; empty when nothing on screen changed. The whole frame is redrawn (one
    // rectangle) the first time, after Invalidate, when the form's size or colour or its list of
    // controls changed, when the scroll bars or the error box changed, and when `view` differs
    // from the last call's: a fingerprint of anything else a caller draws into the picture.
    const std::vector<Rect>& Update(const TForm& form, std::uint64_t view = 0);

    // Makes the next Update redraw the whole frame. For changes the images don't show, such as
    // what the backend draws itself.
    void Invalidate() { whole_ = true; }

    const Framebuffer& Frame() const { return fb_; }

private:
    // What one image put on screen in the last frame.
    struct Drawn {
        const TControl* control;
        std::shared_ptr<const DecodedPicture> picture;  // held, so its address can't be reused
        Rect rect;                                      // on screen, unclipped; empty when not drawn
        bool transparent;
        bool operator==(const Drawn&) const = default;
    };
    static Drawn Snapshot(const TControl* control);
    // Whether two frames' lists draw the same pictures in the same places, in the same order.
    static bool SameDrawing(const std::vector<Drawn>& a, const std::vector<Drawn>& b);

    Framebuffer fb_;
    std::vector<Drawn> drawn_;
    std::vector<Rect> dirty_;
    TColor color_ = 0;
    std::uint64_t view_ = 0;
    bool whole_ = true;
};

// A fingerprint of what Compose would draw: which images show, where, and what they hold.
std::uint64_t SceneStamp(const TForm& form);

}  // namespace classlib::draw
