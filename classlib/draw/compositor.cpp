// classlib/draw/compositor.cpp: software compositing of a form's images, by rows of opaque runs, over the
// whole frame or only the rectangles that changed; the change fingerprint.
#include "classlib/draw/compositor.h"

#include <algorithm>
#include <cstring>

#include "classlib/base/hash.h"
#include "classlib/draw/error_box.h"
#include "classlib/forms/scrollbar.h"
#include "classlib/classlib.h"

namespace classlib::draw {
namespace {

std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The part of `r` inside [0, width) x [0, height); empty (w or h 0) when none is. Sums are
// taken in 64 bits, so any position and size is safe.
Rect Clip(long long x, long long y, long long w, long long h, int width, int height) {
    const long long x0 = std::max(0LL, x), y0 = std::max(0LL, y);
    const long long x1 = std::min<long long>(width, x + w), y1 = std::min<long long>(height, y + h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// Both rectangles already lie inside the frame, so plain sums can't overflow.
Rect Intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect Union(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const Rect& r) { return static_cast<long long>(r.w) * r.h; }

const TImage* DrawnImage(const TControl* control) {
    const auto* image = dynamic_cast<const TImage*>(control);
    if (image == nullptr || !image->Visible || image->Picture->Empty()) return nullptr;
    if (image->DrawWidth() <= 0 || image->DrawHeight() <= 0) return nullptr;
    return image;
}

const OpaqueRuns& RunsOf(const DecodedPicture& picture) {
    if (!picture.runs) picture.runs = std::make_shared<const OpaqueRuns>(FindOpaqueRuns(picture.bitmap));
    return *picture.runs;
}

// Copies n pixels; the runs of small figures and of thin see-through pictures are mostly a few
// pixels long, too short to be worth a call.
inline void CopyPixels(std::uint32_t* out, const std::uint32_t* in, long long n) {
    if (n <= 8) {
        for (long long i = 0; i < n; ++i) out[i] = in[i];
    } else {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    }
}

// Fills n pixels with one colour: a few by hand, then doubling copies of what is already there.
void FillPixels(std::uint32_t* out, long long n, std::uint32_t colour) {
    const long long head = std::min<long long>(n, 16);
    for (long long i = 0; i < head; ++i) out[i] = colour;
    for (long long done = head; done < n;) {
        const long long chunk = std::min(done, n - done);
        std::memcpy(out + done, out, static_cast<std::size_t>(chunk) * sizeof(std::uint32_t));
        done += chunk;
    }
}

// One image as a redraw sees it: where it lands inside the rectangle being redrawn.
struct Layer {
    const Bitmap* bitmap;
    const OpaqueRuns* runs;  // null when drawn opaque
    long long left, top;
    Rect area;  // inside the frame and the redrawn rectangle
};

// Whether row y of the layer hides everything under it between x0 and x1.
bool CoversRow(const Layer& layer, int y, int x0, int x1) {
    if (x0 < layer.area.x || x1 > layer.area.x + layer.area.w || y < layer.area.y || y >= layer.area.y + layer.area.h)
        return false;
    if (layer.runs == nullptr) return true;
    const auto sy = static_cast<std::size_t>(y - layer.top);
    const long long a = x0 - layer.left, b = x1 - layer.left;
    const OpaqueRuns::Run* run = layer.runs->runs.data() + layer.runs->row_start[sy];
    const OpaqueRuns::Run* end = layer.runs->runs.data() + layer.runs->row_start[sy + 1];
    for (; run != end; ++run)
        if (run->x + static_cast<long long>(run->length) > a)
            return run->x <= a && run->x + static_cast<long long>(run->length) >= b;
    return false;
}

// Draws row y of the layer between x0 and x1.
void DrawRow(const Layer& layer, int y, int x0, int x1, std::uint32_t* out) {
    if (y < layer.area.y || y >= layer.area.y + layer.area.h) return;
    x0 = std::max(x0, layer.area.x);
    x1 = std::min(x1, layer.area.x + layer.area.w);
    if (x1 <= x0) return;
    const auto sy = static_cast<std::size_t>(y - layer.top);
    const std::uint32_t* in = layer.bitmap->Pixels().data() + sy * static_cast<std::size_t>(layer.bitmap->Width());
    if (layer.runs == nullptr) {
        CopyPixels(out + x0, in + (x0 - layer.left), x1 - x0);
        return;
    }
    const OpaqueRuns::Run* run = layer.runs->runs.data() + layer.runs->row_start[sy];
    const OpaqueRuns::Run* end = layer.runs->runs.data() + layer.runs->row_start[sy + 1];
    for (; run != end; ++run) {
        const long long start = layer.left + run->x;
        if (start >= x1) break;  // runs go left to right
        const long long a = std::max<long long>(start, x0);
        const long long b = std::min<long long>(start + run->length, x1);
        if (b > a) CopyPixels(out + a, in + (a - layer.left), b - a);
    }
}

// Paints `clip` (inside the frame) afresh: the background, then every drawn image in drawing
// order. Row by row, and each row only from the topmost image that hides it all.
void Redraw(const TForm& form, const Rect& clip, Framebuffer& fb) {
    std::vector<Layer> layers;
    for (const TControl* control : form.Controls()) {
        const TImage* image = DrawnImage(control);
        if (image == nullptr) continue;
        const Rect area =
            Intersect(Clip(image->Left, image->Top, image->DrawWidth(), image->DrawHeight(), fb.width, fb.height), clip);
        if (Empty(area)) continue;
        const OpaqueRuns* runs = image->Transparent ? &RunsOf(*image->Picture->Decoded()) : nullptr;
        layers.push_back({&image->Picture->Graphic(), runs, image->Left, image->Top, area});
    }
    const std::uint32_t background = form.Color & 0xFFFFFFu;
    const int x0 = clip.x, x1 = clip.x + clip.w;
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        std::uint32_t* out = fb.pixels.data() + Index(0, y, fb.width);
        std::size_t first = layers.size();
        bool covered = false;
        while (!covered && first > 0) covered = CoversRow(layers[--first], y, x0, x1);
        if (!covered) FillPixels(out + x0, x1 - x0, background);
        for (std::size_t i = first; i < layers.size(); ++i) DrawRow(layers[i], y, x0, x1, out);
    }
}

void Resize(const TForm& form, Framebuffer& fb) {
    fb.width = std::max(0, form.Width);
    fb.height = std::max(0, form.Height);
    fb.pixels.resize(static_cast<std::size_t>(fb.width) * static_cast<std::size_t>(fb.height));
}

// What is drawn over the images: the scroll bars, then an open error box. Drawn over the whole
// frame after every redraw, which changes nothing outside the redrawn rectangles as long as
// their fingerprint (OverlayStamp) stays the same.
void DrawOverlays(const TForm& form, Framebuffer& fb) {
    DrawScrollBars(form, fb);  // over the images, so they end at the client area's edge
    WindowErrorBoxes().Draw(fb);
}

// Mixes in what DrawOverlays draws from: the scroll bars' state and the error box's stamp.
void AddOverlay(Fnv1a& h, const TForm& form) {
    h.Add(WindowErrorBoxes().Stamp());
    for (const TControlScrollBar* bar : {&form.HorzScrollBar, &form.VertScrollBar}) {
        h.Add(static_cast<std::uint32_t>(bar->Position));
        h.Add(static_cast<std::uint32_t>(bar->Range));
        h.Add(bar->Shown ? 1 : 0);
    }
}

std::uint64_t OverlayStamp(const TForm& form) {
    Fnv1a h;
    AddOverlay(h, form);
    return h.Value();
}

// Adds `r` to `rects`, merging it with any rectangle it overlaps or whose union costs little more
// than the two apart (half as much again at most), so the rectangles never overlap and stay few.
void AddDirty(std::vector<Rect>& rects, Rect r) {
    if (Empty(r)) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            const Rect u = Union(*it, r);
            if (!Empty(Intersect(*it, r)) || 2 * Area(u) <= 3 * (Area(*it) + Area(r))) {
                r = u;
                rects.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

}  // namespace

OpaqueRuns FindOpaqueRuns(const Bitmap& bitmap) {
    OpaqueRuns result;
    const int w = bitmap.Width(), h = bitmap.Height();
    result.row_start.reserve(static_cast<std::size_t>(h) + 1);
    const std::uint32_t key = bitmap.TransparentColor();
    const std::uint32_t* pixels = bitmap.Pixels().data();
    for (int y = 0; y < h; ++y) {
        result.row_start.push_back(result.runs.size());
        const std::uint32_t* row = pixels + Index(0, y, w);
        for (int x = 0; x < w;) {
            while (x < w && row[x] == key) ++x;
            const int start = x;
            while (x < w && row[x] != key) ++x;
            if (x > start) result.runs.push_back({start, x - start});
        }
    }
    result.row_start.push_back(result.runs.size());
    return result;
}

void Compose(const TForm& form, Framebuffer& fb) {
    Resize(form, fb);
    Redraw(form, {0, 0, fb.width, fb.height}, fb);
    DrawOverlays(form, fb);
}

// One picture: the same decoded copy, or two of the same pixels (the frames of a standing
// figure loaded from files that hold one image).
static bool SamePicture(const std::shared_ptr<const DecodedPicture>& a, const std::shared_ptr<const DecodedPicture>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    const Bitmap &x = a->bitmap, &y = b->bitmap;
    return x.Width() == y.Width() && x.Height() == y.Height() && x.ContentHash() == y.ContentHash() &&
           x.Pixels() == y.Pixels();
}

bool SceneCompositor::SameDrawing(const std::vector<Drawn>& a, const std::vector<Drawn>& b) {
    // The images drawn, in drawing order, whichever controls hold them.
    auto next = [](const std::vector<Drawn>& list, std::size_t i) {
        while (i < list.size() && !list[i].picture) ++i;
        return i;
    };
    std::size_t i = next(a, 0), j = next(b, 0);
    for (; i < a.size() && j < b.size(); i = next(a, i + 1), j = next(b, j + 1)) {
        if (!SamePicture(a[i].picture, b[j].picture) || a[i].rect != b[j].rect || a[i].transparent != b[j].transparent) return false;
    }
    return i == a.size() && j == b.size();
}

SceneCompositor::Drawn SceneCompositor::Snapshot(const TControl* control) {
    Drawn d{control, nullptr, {}, false};
    if (const TImage* image = DrawnImage(control)) {
        d.picture = image->Picture->Decoded();
        d.rect = {image->Left, image->Top, image->DrawWidth(), image->DrawHeight()};
        d.transparent = image->Transparent;
    }
    return d;
}

const std::vector<Rect>& SceneCompositor::Update(const TForm& form, std::uint64_t view) {
    dirty_.clear();
    view ^= OverlayStamp(form);
    const auto& controls = form.Controls();
    if (fb_.width != std::max(0, form.Width) || fb_.height != std::max(0, form.Height) || color_ != form.Color ||
        view_ != view || drawn_.size() != controls.size())
        whole_ = true;
    for (std::size_t i = 0; !whole_ && i < controls.size(); ++i)
        if (drawn_[i].control != controls[i]) whole_ = true;

    if (whole_) {
        drawn_.clear();
        for (const TControl* control : controls) drawn_.push_back(Snapshot(control));
        color_ = form.Color;
        view_ = view;
        whole_ = false;
        Compose(form, fb_);
        if (fb_.width > 0 && fb_.height > 0) dirty_.push_back({0, 0, fb_.width, fb_.height});
        return dirty_;
    }
    std::vector<Drawn> previous;  // the last frame's list, copied at the first change
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Drawn now = Snapshot(controls[i]);
        Drawn& before = drawn_[i];
        if (now == before) continue;
        if (previous.empty()) previous = drawn_;
        if (before.picture)
            AddDirty(dirty_, Clip(before.rect.x, before.rect.y, before.rect.w, before.rect.h, fb_.width, fb_.height));
        if (now.picture) AddDirty(dirty_, Clip(now.rect.x, now.rect.y, now.rect.w, now.rect.h, fb_.width, fb_.height));
        before = std::move(now);
    }
    // Images taking turns to show one picture in one place (an animation whose frames all hold
    // the same picture) leave the screen as it was.
    if (!dirty_.empty() && SameDrawing(previous, drawn_)) dirty_.clear();
    for (const Rect& r : dirty_) Redraw(form, r, fb_);
    if (!dirty_.empty()) DrawOverlays(form, fb_);
    return dirty_;
}

std::uint64_t SceneStamp(const TForm& form) {
    // Over the state that decides the picture.
    Fnv1a h;
    h.Add(static_cast<std::uint64_t>(form.Width));
    h.Add(static_cast<std::uint64_t>(form.Height));
    h.Add(form.Color);
    AddOverlay(h, form);
    for (const TControl* control : form.Controls()) {
        const auto* image = dynamic_cast<const TImage*>(control);
        if (image == nullptr || !image->Visible) continue;
        // By content, not identity: six controls holding one picture draw the same.
        h.Add(image->Picture->Graphic().ContentHash());
        h.Add(static_cast<std::uint32_t>(image->Left));
        h.Add(static_cast<std::uint32_t>(image->Top));
        h.Add(static_cast<std::uint64_t>(image->DrawWidth()) << 32 | static_cast<std::uint32_t>(image->DrawHeight()));
        h.Add(image->Transparent ? 1 : 0);
    }
    return h.Value();
}

}  // namespace classlib::draw
