// gui/compositor.cpp: software compositing of a form's images, and the change fingerprint.
#include "gui/compositor.h"

#include <algorithm>

#include "gui/error_box.h"
#include "gui/scrollbar.h"

namespace gui {

// Paints a form into a pixel buffer and computes a hash for telling whether that picture would
// change. Compose sizes and fills the buffer, hands visible, non-empty images to DrawImage in list
// order so later ones cover earlier ones, then puts scroll bars and the error box on top.
// SceneStamp reads the matching state without painting, so a new input to Compose has to be mixed
// in there too. FitToWindow is separate arithmetic that places a finished picture in a window.
static void DrawImage(const TImage& image, Framebuffer& fb) {
    const Bitmap& bmp = image.Picture->Graphic();
    const int w = image.DrawWidth(), h = image.DrawHeight();
    if (w <= 0 || h <= 0) return;
    const bool keyed = image.Transparent;
    const std::uint32_t key = bmp.TransparentColor();
    // Clipping lets an image hang over any edge: with Left -5 and w 20, x runs from 0 to 14 and
    // reading starts at source column 5. Pixels are copied one to one, so the drawn size must not
    // exceed the bitmap's.
    const int x0 = std::max(0, image.Left), x1 = std::min(fb.width, image.Left + w);
    const int y0 = std::max(0, image.Top), y1 = std::min(fb.height, image.Top + h);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = fb.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width);
        const std::uint32_t* in = bmp.Pixels().data() +
            static_cast<std::size_t>(y - image.Top) * static_cast<std::size_t>(bmp.Width());
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t c = in[x - image.Left];
            if (!keyed || c != key) out[x] = c;
        }
    }
}

void Compose(const TForm& form, Framebuffer& fb) {
    fb.width = std::max(0, form.Width);
    fb.height = std::max(0, form.Height);
    fb.pixels.assign(static_cast<std::size_t>(fb.width) * static_cast<std::size_t>(fb.height),
                     form.Color & 0xFFFFFFu);
    for (const TControl* control : form.Controls()) {
        const auto* image = dynamic_cast<const TImage*>(control);
        if (image != nullptr && image->Visible && !image->Picture->Empty()) DrawImage(*image, fb);
    }
    DrawScrollBars(form, fb);  // over the images, so they end at the client area's edge
    WindowErrorBoxes().Draw(fb);
}

std::uint64_t SceneStamp(const TForm& form) {
    // FNV-1a over the state that decides the picture.
    std::uint64_t h = 1469598103934665603ull;
    // Takes the value lowest byte first, so the hash doesn't depend on the machine's byte order.
    // The order of the mix calls does affect it.
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(form.Width));
    mix(static_cast<std::uint64_t>(form.Height));
    mix(form.Color);
    mix(WindowErrorBoxes().Stamp());
    for (const TControlScrollBar* bar : {&form.HorzScrollBar, &form.VertScrollBar}) {
        mix(static_cast<std::uint32_t>(bar->Position));
        mix(static_cast<std::uint32_t>(bar->Range));
        mix(bar->Shown ? 1 : 0);
    }
    for (const TControl* control : form.Controls()) {
        const auto* image = dynamic_cast<const TImage*>(control);
        if (image == nullptr || !image->Visible) continue;
        // By content, not identity: six controls holding one picture draw the same.
        mix(image->Picture->Graphic().ContentHash());
        mix(static_cast<std::uint32_t>(image->Left));
        mix(static_cast<std::uint32_t>(image->Top));
        // Packs both sizes into one value, width in the upper half: 20 x 10 becomes 20 << 32 | 10.
        // The 32-bit cast keeps the height out of the width's half.
        mix(static_cast<std::uint64_t>(image->DrawWidth()) << 32 | static_cast<std::uint32_t>(image->DrawHeight()));
        mix(image->Transparent ? 1 : 0);
    }
    return h;
}

Placement FitToWindow(int field_w, int field_h, int win_w, int win_h) {
    if (field_w <= 0 || field_h <= 0 || win_w <= 0 || win_h <= 0) return {0, 0, 0, 0};
    double scale = std::min(static_cast<double>(win_w) / field_w, static_cast<double>(win_h) / field_h);
    // Dropping the fraction gives each source pixel the same size on screen. A 320 x 240 field in
    // a 1000 x 700 window has scale 2.91, cut to 2: 640 x 480 at (180, 110). In 160 x 200 the
    // scale stays 0.5: 160 x 120 at (0, 40).
    if (scale >= 1.0) scale = static_cast<int>(scale);
    const int w = static_cast<int>(field_w * scale), h = static_cast<int>(field_h * scale);
    return {(win_w - w) / 2, (win_h - h) / 2, w, h};
}

}  // namespace gui
