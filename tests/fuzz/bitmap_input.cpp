// tests/fuzz/bitmap_input.cpp: one fuzz input as a bitmap file: decode, read, check the promises.
#include <cstdlib>
#include <utility>
#include <vector>

#include "fuzz_inputs.h"
#include "classlib/forms/bitmap.h"
#include "classlib/forms/forms.h"

namespace fuzz {

void OneBitmap(const std::uint8_t* data, std::size_t size) {
    const std::int64_t held = classlib::HeldPixels();
    {
        const std::vector<std::uint8_t> bytes(data, data + size);
        classlib::Bitmap bitmap;
        try {
            bitmap = classlib::DecodeBitmap(bytes);
        } catch (const classlib::Exception& e) {
            if (e.Message != "Bitmap image is not valid" || e.Detail.empty()) std::abort();
        }
        if (!bitmap.Empty()) {
            const int w = bitmap.Width(), h = bitmap.Height();
            if (w < 1 || h < 1 || w > classlib::kMaxBitmapSide || h > classlib::kMaxBitmapSide) std::abort();
            if (static_cast<std::int64_t>(w) * h > classlib::kMaxPicturePixels) std::abort();
            if (bitmap.Pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) std::abort();
            std::uint32_t mix = bitmap.TransparentColor();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) mix ^= bitmap.Pixel(x, y);
            if ((mix & 0xFF000000u) != 0) std::abort();  // no alpha byte survives
            for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {w, 0}, {0, h}, {w, h}})
                if (bitmap.Pixel(x, y) != 0xFFFFFFFFu) std::abort();
        }
    }
    // Every pixel decoded is given back once its bitmap is gone.
    if (classlib::HeldPixels() != held) std::abort();
}

}  // namespace fuzz
