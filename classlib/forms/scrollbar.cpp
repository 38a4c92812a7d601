// classlib/forms/scrollbar.cpp: ranges, layout, scrolling, painting and mouse handling of the form's
// automatic scroll bars.
#include "classlib/forms/scrollbar.h"

#include <algorithm>
#include "classlib/classlib.h"

namespace classlib::forms {
namespace {

// Shortest thumb, in pixels along the track, so a very long range still leaves something to grab;
// LayOutBar gives way to the track's length where that is shorter.
constexpr int kMinThumb = 8;

// An image counts by the width it is drawn at, which can differ from its Width, so the scroll
// range covers what is seen.
int ExtentW(const TControl& c) {
    if (const auto* image = dynamic_cast<const TImage*>(&c)) return image->DrawWidth();
    return c.Width;
}
int ExtentH(const TControl& c) {
    if (const auto* image = dynamic_cast<const TImage*>(&c)) return image->DrawHeight();
    return c.Height;
}

// The position at which the client area's far edge meets the end of the range: a range of 500 in a
// client of 300 gives 200, and content that fits gives 0.
int MaxPosition(const TControlScrollBar& bar, int client) { return std::max(0, bar.Range - client); }

// A small solid triangle pointing left, right, up or down, centred in r.
void Arrow(Framebuffer& fb, Rect r, int dx, int dy) {
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (int i = 0; i < 4; ++i) {
        const int along = (dx != 0 ? dx : dy) * (i - 2);  // tip furthest in the arrow's direction
        const int half = i;
        if (dx != 0) Fill(fb, {cx - along, cy - half, 1, 2 * half + 1}, kText);
        else Fill(fb, {cx - half, cy - along, 2 * half + 1, 1}, kText);
    }
}

// The track: the platform's light checker of white and face colour.
void Track(Framebuffer& fb, Rect r) {
    // Pixels are written directly here, so the loops clip to the framebuffer. The checker follows
    // framebuffer coordinates, not the bar's own, so both tracks share one pattern.
    for (int y = std::max(0, r.y); y < std::min(fb.height, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(fb.width, r.x + r.w); ++x)
            fb.pixels[y * fb.width + x] = ((x + y) & 1) ? kHighlight : kFace;
}

ScrollLayout::Bar LayOutBar(bool shown, bool horizontal, int along, int across_at, const TControlScrollBar& state,
                            int client) {
    ScrollLayout::Bar b;
    b.shown = shown;
    if (!shown) return b;
    const int s = kScrollBarSize;
    auto rect = [&](int a, int length) {
        return horizontal ? Rect{a, across_at, length, s} : Rect{across_at, a, s, length};
    };
    // On a bar shorter than two full arrows, each takes half, so they never overlap and the track
    // shrinks to nothing.
    const int arrow = std::min(s, along / 2);
    b.bar = rect(0, along);
    b.back_arrow = rect(0, arrow);
    b.forward_arrow = rect(along - arrow, arrow);
    b.track_start = arrow;
    b.track_length = std::max(0, along - 2 * arrow);
    const int range = std::max(1, state.Range);
    // The thumb is to the track as the client is to the range: track 200, client 300 and range 600
    // give 100. The product is widened first because it could overflow an int.
    int thumb = static_cast<int>(static_cast<long long>(b.track_length) * client / range);
    // The lower bound is itself capped by the track length, since std::clamp needs its low bound
    // no greater than its high one.
    thumb = std::clamp(thumb, std::min(kMinThumb, b.track_length), b.track_length);
    const int max_pos = MaxPosition(state, client);
    const int free = b.track_length - thumb;
    // Maps the position onto the track left free by the thumb: with 100 free and a maximum of 300,
    // position 150 puts the thumb 50 in. A maximum of 0 would divide by zero.
    const int offset = max_pos > 0 ? static_cast<int>(static_cast<long long>(free) * state.Position / max_pos) : 0;
    b.thumb = rect(b.track_start + offset, thumb);
    return b;
}

}  // namespace

// Works only from the form's size and the bars' stored state, so Shown, Range and Position must be
// current. Each bar is as long as the client area, which leaves the corner between them free when
// both show.
ScrollLayout LayOutScrollBars(const TForm& form) {
    ScrollLayout l;
    const int w = std::max(0, form.Width), h = std::max(0, form.Height);
    const bool hs = form.HorzScrollBar.Shown, vs = form.VertScrollBar.Shown;
    l.client_w = std::max(0, w - (vs ? kScrollBarSize : 0));
    l.client_h = std::max(0, h - (hs ? kScrollBarSize : 0));
    l.horz = LayOutBar(hs, true, l.client_w, l.client_h, form.HorzScrollBar, l.client_w);
    l.vert = LayOutBar(vs, false, l.client_h, l.client_w, form.VertScrollBar, l.client_h);
    return l;
}

void UpdateScrollBars(TForm& form) {
    auto& hb = form.HorzScrollBar;
    auto& vb = form.VertScrollBar;
    int range_w = 0, range_h = 0;
    if (form.AutoScroll) {
        for (const TControl* c : form.Controls()) {
            if (!c->Visible) continue;
            // Scrolling has already shifted Left by minus Position, so adding it back gives the
            // unscrolled edge: Left -50, width 400 and position 50 reach 400.
            range_w = std::max(range_w, c->Left + ExtentW(*c) + hb.Position);
            range_h = std::max(range_h, c->Top + ExtentH(*c) + vb.Position);
        }
    }
    hb.Range = range_w;
    vb.Range = range_h;
    // A bar taking room from one direction can make the other one needed.
    const int w = std::max(0, form.Width), h = std::max(0, form.Height);
    bool hs = false, vs = false;
    // Two passes settle it. With 16-pixel bars, a 300 by 200 form and ranges of 295 by 250, the
    // first pass shows only the vertical bar; the second finds 295 over 284 and shows both.
    for (int pass = 0; pass < 2; ++pass) {
        hs = range_w > w - (vs ? kScrollBarSize : 0);
        vs = range_h > h - (hs ? kScrollBarSize : 0);
    }
    // Stored before the ScrollTo calls, which lay out the bars and limit the position from these
    // flags.
    hb.Shown = hs;
    vb.Shown = vs;
    // A shrunk range, or a bar gone, scrolls the view back.
    ScrollTo(form, true, hb.Position);
    ScrollTo(form, false, vb.Position);
}

// Moves the controls and Position by opposite amounts, so Left or Top plus Position stays constant
// for each control. Callers may pass a position out of range; it is clamped, to 0 when the bar is
// hidden.
void ScrollTo(TForm& form, bool horizontal, int position) {
    auto& bar = horizontal ? form.HorzScrollBar : form.VertScrollBar;
    const ScrollLayout l = LayOutScrollBars(form);
    const int client = horizontal ? l.client_w : l.client_h;
    const int max_pos = bar.Shown ? MaxPosition(bar, client) : 0;
    position = std::clamp(position, 0, max_pos);
    const int delta = bar.Position - position;
    if (delta == 0) return;
    // Every control moves, shown or hidden, as the platform's scrolling does.
    for (TControl* c : form.Controls()) (horizontal ? c->Left : c->Top) += delta;
    bar.Position = position;
}

void DrawScrollBars(const TForm& form, Framebuffer& fb) {
    const ScrollLayout l = LayOutScrollBars(form);
    for (const auto* b : {&l.horz, &l.vert}) {
        if (!b->shown) continue;
        const bool horizontal = b == &l.horz;
        Track(fb, b->bar);
        Raised(fb, b->back_arrow, Edge::ScrollPart);
        Raised(fb, b->forward_arrow, Edge::ScrollPart);
        Arrow(fb, b->back_arrow, horizontal ? -1 : 0, horizontal ? 0 : -1);
        Arrow(fb, b->forward_arrow, horizontal ? 1 : 0, horizontal ? 0 : 1);
        if (b->track_length > 0 && b->thumb.w > 0 && b->thumb.h > 0) Raised(fb, b->thumb, Edge::ScrollPart);
    }
    if (l.horz.shown && l.vert.shown) Fill(fb, {l.client_w, l.client_h, kScrollBarSize, kScrollBarSize}, kFace);
}

bool ScrollBarMouse::Press(TForm& form, int x, int y) {
    const ScrollLayout l = LayOutScrollBars(form);
    for (const bool horizontal : {true, false}) {
        const auto& b = horizontal ? l.horz : l.vert;
        if (!b.shown || !b.bar.Contains(x, y)) continue;
        auto& state = horizontal ? form.HorzScrollBar : form.VertScrollBar;
        const int client = horizontal ? l.client_w : l.client_h;
        const int at = horizontal ? x : y;
        const int thumb_start = horizontal ? b.thumb.x : b.thumb.y;
        const int thumb_len = horizontal ? b.thumb.w : b.thumb.h;
        // The arrows are tested before the track, because the back arrow also lies before the
        // thumb and would otherwise count as a page.
        if (b.back_arrow.Contains(x, y)) {
            ScrollTo(form, horizontal, state.Position - state.Increment);
        } else if (b.forward_arrow.Contains(x, y)) {
            ScrollTo(form, horizontal, state.Position + state.Increment);
        } else if (at < thumb_start) {
            // A page is nine tenths of the client, so 300 pixels move 270 and a strip of the old
            // view stays visible.
            ScrollTo(form, horizontal, state.Position - client * 9 / 10);
        } else if (at >= thumb_start + thumb_len) {
            ScrollTo(form, horizontal, state.Position + client * 9 / 10);
        } else {
            dragging_ = horizontal ? Drag::Horz : Drag::Vert;
            // Remembers where within the thumb the press fell, so the thumb doesn't jump to the
            // pointer on the first move.
            grab_ = at - thumb_start;
        }
        return true;
    }
    return false;
}

void ScrollBarMouse::Move(TForm& form, int x, int y) {
    if (dragging_ == Drag::None) return;
    const bool horizontal = dragging_ == Drag::Horz;
    const ScrollLayout l = LayOutScrollBars(form);
    const auto& b = horizontal ? l.horz : l.vert;
    auto& state = horizontal ? form.HorzScrollBar : form.VertScrollBar;
    const int client = horizontal ? l.client_w : l.client_h;
    const int thumb_len = horizontal ? b.thumb.w : b.thumb.h;
    const int free = b.track_length - thumb_len;
    // The layout can change during a drag; a thumb filling its track leaves nothing to divide by.
    if (!b.shown || free <= 0) return;
    const int offset = (horizontal ? x : y) - grab_ - b.track_start;
    const long long max_pos = MaxPosition(state, client);
    // Reverses LayOutBar's mapping, rounded to nearest: offset 50 of 100 free with a maximum of
    // 300 gives 150. A pointer dragged past either end is clamped by ScrollTo.
    ScrollTo(form, horizontal, static_cast<int>((offset * max_pos + free / 2) / free));
}

void ScrollBarMouse::Wheel(TForm& form, int dx, int dy) {
    constexpr int kLinesPerNotch = 3;
    if (dy != 0) {
        // Without a vertical bar, the vertical wheel scrolls sideways instead. Positive dy moves
        // towards the start, while positive dx moves towards the end.
        const bool horizontal = !form.VertScrollBar.Shown;
        auto& state = horizontal ? form.HorzScrollBar : form.VertScrollBar;
        ScrollTo(form, horizontal, state.Position - dy * kLinesPerNotch * state.Increment);
    }
    if (dx != 0) ScrollTo(form, true, form.HorzScrollBar.Position + dx * kLinesPerNotch * form.HorzScrollBar.Increment);
}

}  // namespace classlib::forms
