// classlib/forms/scrollbar.h: the form's automatic scroll bars. While a visible control reaches past the
// right or bottom edge of the client area, a bar for that direction takes room from the client
// area. Scrolling moves every control of the form, as the platform does: a control's Left and
// Top are always relative to the visible corner of the client area.
#pragma once

#include "classlib/base/paint.h"
#include "classlib/forms/forms.h"
#include "classlib/classlib.h"

namespace classlib::forms {

inline constexpr int kScrollBarSize = 17;

// Where the client area, the bars and their parts lie in a form's window.
struct ScrollLayout {
    int client_w = 0, client_h = 0;
    struct Bar {
        bool shown = false;
        Rect bar, back_arrow, forward_arrow, thumb;
        int track_start = 0, track_length = 0;  // along the bar
    } horz, vert;
};
ScrollLayout LayOutScrollBars(const TForm& form);

// Recomputes the scroll ranges from the visible controls, shows or hides the bars, and scrolls
// back if the range shrank under the position. Called by the application after OnCreate and
// after every handler, since only handlers move controls.
void UpdateScrollBars(TForm& form);

// Scrolls to `position` (clamped to the range): every control moves by the difference.
void ScrollTo(TForm& form, bool horizontal, int position);

// Draws the bars over the bottom and right edges. Called by Compose.
void DrawScrollBars(const TForm& form, Framebuffer& fb);

// The mouse on the bars: arrows step by the bar's Increment, the track pages, the thumb drags,
// and the wheel steps. Kept by a window backend's loop, fed with client pixels.
class ScrollBarMouse {
public:
    // A left-button press at (x, y); true if it was on a bar.
    bool Press(TForm& form, int x, int y);
    // The mouse moved to (x, y), possibly outside the window: drags the thumb if one is held.
    void Move(TForm& form, int x, int y);
    void Release() { dragging_ = Drag::None; }
    // Wheel notches: positive dy scrolls up, positive dx right; vertical bar first.
    void Wheel(TForm& form, int dx, int dy);

private:
    enum class Drag { None, Horz, Vert } dragging_ = Drag::None;
    int grab_ = 0;  // where in the thumb it was taken, along the bar
};

}  // namespace classlib::forms
