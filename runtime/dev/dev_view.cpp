// runtime/dev/dev_view.cpp: the block-map view: read images blended over the scene, read pixels marked,
// the status line on top.
#include "runtime/dev/dev_view.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "classlib/draw/text.h"
#include "runtime/runtime.h"

namespace runtime::dev {
namespace {

// Draws a debugging layer straight into an already composed framebuffer, in passes whose order
// matters: images blend in first, crosses go over the blends so no later blend dims them, and the
// status band covers both. PixelReads is the shared input, naming the pictures read and the single
// reads. The first pass gathers the images it blended, and the second places crosses on those
// alone.
constexpr std::uint32_t kMark = 0xFF00FF;  // magenta: stands out from every legend colour
constexpr std::uint32_t kBand = 0x202020;
constexpr std::uint32_t kStatusText = 0xFFFFFF;

// Averages two colours channel by channel. Clearing each channel's lowest bit keeps the shift from
// sliding it into the channel below, and the halves add up to at most 0xFE, so nothing carries:
// 0xFF with 0x01 gives 0x7F + 0 = 0x7F.
std::uint32_t Half(std::uint32_t a, std::uint32_t b) { return ((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1); }

bool WasRead(const TPicture* picture) {
    const auto& from = PixelReads::ReadFrom;
    return std::find(from.begin(), from.end(), picture) != from.end();
}

void Put(Framebuffer& fb, int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < fb.width && y < fb.height)
        fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)] = colour;
}

// Breaks `text` into lines no wider than `width`, after commas where it can.
std::vector<std::string> Wrap(const std::string& text, int width) {
    // At least one character a line, so that a width below one glyph still shortens the rest and
    // the loop ends.
    const std::size_t most = static_cast<std::size_t>(std::max(1, width / kGlyphAdvance));
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > most) {
        // Starting at most - 1 keeps the comma on its line: with most = 10, a comma at index 9
        // cuts at 10. Without one, the line breaks at most characters.
        std::size_t cut = rest.rfind(',', most - 1);
        cut = cut == std::string::npos ? most : cut + 1;
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, cut);
    }
    if (!rest.empty()) lines.push_back(rest);
    return lines;
}

}  // namespace

std::string DevStatusLine(const TApplication& app, const std::function<std::string()>& describe) {
    std::string line = "tick " + std::to_string(app.TickCount());
    if (describe) line += " " + describe();
    return line;
}

void DrawDevView(const TForm& form, Framebuffer& fb, const std::string& status) {
    std::vector<const TImage*> read;
    for (const TControl* control : form.Controls()) {
        const auto* image = dynamic_cast<const TImage*>(control);
        if (image == nullptr || !WasRead(image->Picture.get())) continue;
        read.push_back(image);
        const Bitmap& bitmap = image->Picture->Graphic();
        for (int y = 0; y < bitmap.Height(); ++y) {
            const int fy = image->Top + y;
            if (fy < 0 || fy >= fb.height) continue;
            for (int x = 0; x < bitmap.Width(); ++x) {
                const int fx = image->Left + x;
                if (fx < 0 || fx >= fb.width) continue;
                std::uint32_t& pixel = fb.pixels[static_cast<std::size_t>(fy) * static_cast<std::size_t>(fb.width) +
                                                 static_cast<std::size_t>(fx)];
                pixel = Half(pixel, bitmap.Pixel(x, y));
            }
        }
    }
    for (const PixelReads::Read& r : PixelReads::Reads) {
        for (const TImage* image : read) {
            if (image->Picture.get() != r.picture) continue;
            // Reads are in the picture's own coordinates, so a picture shown by two images is
            // marked at both places.
            const int x = image->Left + r.x, y = image->Top + r.y;
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) Put(fb, x + dx, y + dy, kMark);
        }
    }
    // The 4 is a margin of two pixels on each side; the text starts at x = 2.
    const std::vector<std::string> lines = Wrap(status, fb.width - 4);
    Fill(fb, {0, 0, fb.width, static_cast<int>(lines.size()) * kLineHeight + 2}, kBand);
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawText(fb, 2, 2 + static_cast<int>(i) * kLineHeight, lines[i], kStatusText);
}

}  // namespace runtime::dev
