// tests/classlib/bitmap_test.cpp: bitmap files of every layout read back exactly; bad files refused
// with the platform's messages; what one picture and all together may cost; a picture's content
// hash telling apart what draws differently.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classlib/forms/bitmap.h"
#include "classlib/forms/forms.h"
#include "support/memory.h"
#include "support/test_bitmaps.h"

using namespace testing_support;

namespace {

// A 5 x 3 picture whose every pixel differs from its neighbours, so a flipped row, a
// swapped channel or a shifted column shows.
Picture Sample(int colours) {
    const std::uint32_t all[] = {0xFFFFFF, 0x000000, 0xC8C828, 0x9696FF, 0xC8C8C8, 0x0000FF, 0x00FF00, 0xFF0000};
    Picture p(5, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) p.At(x, y) = all[(x + 2 * y) % colours];
    return p;
}

struct Layout {
    const char* name;
    int bpp;
    bool top_down;
    int colours;
};

class BitmapLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(BitmapLayouts, ReadBackExactlyAndInvalidOutside) {
    ScratchDir dir;
    const Layout l = GetParam();
    const Picture p = Sample(l.colours);
    WriteBytes("p.bmp", EncodeBmp(p, l.bpp, l.top_down));

    classlib::TImage image(nullptr);
    image.Picture->LoadFromFile("p.bmp");
    ASSERT_EQ(image.Picture->Graphic().Width(), 5);
    ASSERT_EQ(image.Picture->Graphic().Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.Canvas->Pixels[x][y], p.pixels[static_cast<std::size_t>(y) * 5 + x]) << "at " << x << "," << y;
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {5, 3}, {-100000, 7}})
        EXPECT_EQ(image.Canvas->Pixels[x][y], 0xFFFFFFFFu) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Depths, BitmapLayouts,
    ::testing::Values(Layout{"mono", 1, false, 2}, Layout{"nibble", 4, false, 8}, Layout{"byte", 8, false, 8},
                      Layout{"rgb", 24, false, 8}, Layout{"rgbx", 32, false, 8}, Layout{"topdown24", 24, true, 8},
                      Layout{"topdown8", 8, true, 8}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BitmapFiles, TransparentColourIsTheBottomLeftPixelAsShown) {
    ScratchDir dir;
    Picture p(3, 2, 0x00FF00);
    p.At(0, 1) = 0xFF00FF;
    for (bool top_down : {false, true}) {
        WriteBytes("k.bmp", EncodeBmp(p, 24, top_down));
        EXPECT_EQ(classlib::LoadBitmapFile("k.bmp").TransparentColor(), 0xFF00FFu) << top_down;
    }
}

TEST(BitmapFiles, MissingFileNamesTheFile) {
    ScratchDir dir;
    try {
        classlib::TPicture picture;
        picture.LoadFromFile("lezem/left/1newl.bmp");
        FAIL() << "no exception";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message, "Cannot open file lezem/left/1newl.bmp");
    }
}

TEST(BitmapFiles, DamagedFilesAreNotValid) {
    ScratchDir dir;
    const auto good = EncodeBmp24(Sample(8));
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        auto b = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    auto truncated = good;
    truncated.resize(good.size() - 10);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"bad magic", with(0, {'X', 'M'})},
        {"truncated pixels", truncated},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"unknown compression", with(30, {9, 0, 0, 0})},
        {"huge", with(18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00})},  // 100000 x 100000
        {"zero width", with(18, {0, 0, 0, 0})},
        {"odd depth", with(28, {7, 0})},
        {"unknown header size", with(14, {41, 0, 0, 0})},
        {"pixel data past the end", with(10, {0xFF, 0xFF, 0, 0})},
    };
    for (const auto& [name, bytes] : cases) {
        WriteBytes("bad.bmp", bytes);
        try {
            classlib::LoadBitmapFile("bad.bmp");
            ADD_FAILURE() << name << ": accepted";
        } catch (const classlib::Exception& e) {
            EXPECT_EQ(e.Message, "Bitmap image is not valid") << name;
        }
    }
}

TEST(BitmapFiles, AFolderIsNotAFile) {
    ScratchDir dir;
    std::filesystem::create_directory("lezem");
    try {
        classlib::LoadBitmapFile("lezem");
        FAIL() << "no exception";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message, "Cannot open file lezem");
    }
}

TEST(ContentHash, SamePixelsAlikeAnyChangeOrOtherShapeNot) {
    const std::vector<std::uint32_t> six = {1, 2, 3, 4, 5, 6};
    const classlib::Bitmap base(3, 2, six);
    EXPECT_EQ(classlib::Bitmap(3, 2, six).ContentHash(), base.ContentHash());
    std::vector<std::uint32_t> changed = six;
    changed[4] = 7;
    EXPECT_NE(classlib::Bitmap(3, 2, changed).ContentHash(), base.ContentHash());
    EXPECT_NE(classlib::Bitmap(2, 3, six).ContentHash(), base.ContentHash());
    EXPECT_NE(classlib::Bitmap(6, 1, six).ContentHash(), base.ContentHash());
}

// ---- What a picture and all pictures together may cost ----------------------------------------

void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A BMP file with the given header and `data` zero bytes of pixel data (all palette entries
// black). `core` writes the 12-byte OS/2 header, which has 16-bit sides.
std::vector<std::uint8_t> Header(int width, int height, int bpp, int compression, std::size_t data, bool core = false) {
    const std::uint32_t palette = bpp <= 8 ? (1u << bpp) * (core ? 3 : 4) : 0;
    const std::uint32_t offset = 14 + (core ? 12 : 40) + palette;
    std::vector<std::uint8_t> b{'B', 'M'};
    Put(b, offset + static_cast<std::uint32_t>(data), 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    if (core) {
        Put(b, 12, 4);
        Put(b, static_cast<std::uint32_t>(width), 2);
        Put(b, static_cast<std::uint32_t>(height), 2);
        Put(b, 1, 2);
        Put(b, static_cast<std::uint32_t>(bpp), 2);
    } else {
        Put(b, 40, 4);
        Put(b, static_cast<std::uint32_t>(width), 4);
        Put(b, static_cast<std::uint32_t>(height), 4);
        Put(b, 1, 2);
        Put(b, static_cast<std::uint32_t>(bpp), 2);
        Put(b, static_cast<std::uint32_t>(compression), 4);
        Put(b, static_cast<std::uint32_t>(data), 4);
        Put(b, 2835, 4);
        Put(b, 2835, 4);
        Put(b, 0, 4);
        Put(b, 0, 4);
    }
    b.resize(b.size() + palette + data, 0);
    return b;
}

std::size_t Rows(int width, int height, int bpp) {
    return static_cast<std::size_t>((width * bpp + 31) / 32 * 4) * static_cast<std::size_t>(height);
}

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> b;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

// Loads `file` and expects the refusal, with the file named in the console detail only.
void ExpectRefused(const std::string& file, const std::string& why) {
    try {
        classlib::LoadBitmapFile(file);
        ADD_FAILURE() << file << ": accepted";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message, "Bitmap image is not valid") << file;
        EXPECT_EQ(e.Detail.rfind(file + ": ", 0), 0u) << e.Detail;
        EXPECT_NE(e.Detail.find(why), std::string::npos) << e.Detail;
    }
}

// A 16-bit file's channels reach their whole range, each scaled as SDL_GetRGB reads it: five or
// six bits of full colour are 255, not 248 or 252, and half way is half way.
TEST(BitmapFiles, SixteenBitChannelsReachTheirWholeRange) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::uint32_t compression;
        std::uint32_t masks[3];  // red, green, blue, for bit fields
        std::uint16_t pixels[4];
        std::uint32_t expected[4];  // 0x00BBGGRR
    };
    const Case cases[] = {
        {"565", 3, {0xF800, 0x07E0, 0x001F}, {0xFFFF, 0xF800, 0x07E0, 0x0410}, {0xFFFFFF, 0x0000FF, 0x00FF00, 0x838100}},
        {"555", 0, {0, 0, 0}, {0x7FFF, 0x7C00, 0x03E0, 0x0210}, {0xFFFFFF, 0x0000FF, 0x00FF00, 0x838300}},
    };
    for (const Case& c : cases) {
        const std::uint32_t masks = c.compression == 3 ? 12 : 0, offset = 14 + 40 + masks, data = 8;
        std::vector<std::uint8_t> b{'B', 'M'};
        Put(b, offset + data, 4);
        Put(b, 0, 4);
        Put(b, offset, 4);
        for (std::uint32_t v : {40u, 4u, 1u}) Put(b, v, 4);
        Put(b, 1, 2);
        Put(b, 16, 2);
        for (std::uint32_t v : {c.compression, data, 2835u, 2835u, 0u, 0u}) Put(b, v, 4);
        if (masks != 0)
            for (std::uint32_t m : c.masks) Put(b, m, 4);
        for (std::uint16_t p : c.pixels) Put(b, p, 2);
        const std::string file = std::string(c.name) + ".bmp";
        WriteBytes(file, b);
        classlib::TImage image(nullptr);
        image.Picture->LoadFromFile(file);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.Canvas->Pixels[x][0], c.expected[x]) << c.name << " at " << x;
    }
}

TEST(BitmapLimits, TooManyPixelsAreRefusedBeforeDecodingWhateverTheCompression) {
    ScratchDir dir;
    const std::int64_t held = classlib::HeldPixels();
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        // 64 bytes declaring 16384 x 16384 in RLE8: once 2.4 GB and 14 s to refuse.
        {"rle8.bmp", FromHex("424d40000000000000003e0000002800000000400000004000000100080001000000020000000000000000"
                             "000000020000000000000000000000ffffff000001")},
        {"rle4.bmp", Header(4096, 4096, 4, 2, 2)},
        {"mono.bmp", Header(2049, 2048, 1, 0, Rows(2049, 2048, 1))},
        {"topdown.bmp", Header(2048, -2049, 1, 0, Rows(2048, 2049, 1))},
        {"os2.bmp", Header(2049, 2048, 1, 0, Rows(2049, 2048, 1), true)},
    };
    for (const auto& [name, bytes] : cases) {
        WriteBytes(name, bytes);
        ExpectRefused(name, "more than the 4194304 one picture may have");
    }
    EXPECT_EQ(classlib::HeldPixels(), held);
}

TEST(BitmapLimits, OnePictureMayHaveUpToItsLimit) {
    ScratchDir dir;
    WriteBytes("max.bmp", Header(2048, 2048, 1, 0, Rows(2048, 2048, 1)));
    const classlib::Bitmap b = classlib::LoadBitmapFile("max.bmp");
    EXPECT_EQ(static_cast<std::int64_t>(b.Width()) * b.Height(), classlib::kMaxPicturePixels);
    EXPECT_EQ(b.Pixel(2047, 2047), 0u);
}

TEST(BitmapLimits, AFileLargerThanAnyPictureWithinTheLimitIsNotRead) {
    ScratchDir dir;
    // The 1-bit 16384 x 16384 picture of 32 MiB, as a sparse file.
    WriteBytes("big.bmp", Header(16384, 16384, 1, 0, 0));
    std::filesystem::resize_file("big.bmp", 32u << 20);
    ExpectRefused("big.bmp", "bytes");
}

TEST(BitmapLimits, AllPicturesTogetherStayWithinTheirLimit) {
    ScratchDir dir;
    // Each picture of the largest size from a file of its own, dated an hour back: pictures
    // loaded from one unchanged file share its pixels (picture_cache.h), and whether one
    // written moments ago is shared depends on how long the loads took after it was written.
    int files = 0;
    const auto another = [&files] {
        const std::string name = "max" + std::to_string(files++) + ".bmp";
        WriteBytes(name, Header(2048, 2048, 1, 0, Rows(2048, 2048, 1)));
        std::filesystem::last_write_time(name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        return name;
    };
    const std::int64_t before = classlib::HeldPixels();
    ASSERT_LT(before, classlib::kMaxPicturePixels);  // what other tests left: nothing to speak of
    std::vector<std::unique_ptr<classlib::TImage>> scene;
    for (std::int64_t held = before; held + classlib::kMaxPicturePixels <= classlib::kMaxHeldPixels;
         held += classlib::kMaxPicturePixels) {
        scene.push_back(std::make_unique<classlib::TImage>(nullptr));
        scene.back()->Picture->LoadFromFile(another());
    }
    ASSERT_GE(scene.size(), 3u);
    const auto loaded = static_cast<std::int64_t>(scene.size());
    // Copies share their pixels and cost nothing more.
    const classlib::Bitmap copy = scene[0]->Picture->Graphic();
    EXPECT_EQ(classlib::HeldPixels(), before + loaded * classlib::kMaxPicturePixels);

    classlib::TImage refused(nullptr);
    const std::string oneMore = another();
    try {
        refused.Picture->LoadFromFile(oneMore);
        FAIL() << "the scene's limit let one more picture in";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message, "Bitmap image is not valid");
        EXPECT_NE(e.Detail.find("all pictures together"), std::string::npos) << e.Detail;
    }
    EXPECT_TRUE(refused.Picture->Empty());

    // Freed pictures give their share back.
    scene.clear();
    EXPECT_EQ(classlib::HeldPixels(), before + classlib::kMaxPicturePixels);  // the copy still holds one
    refused.Picture->LoadFromFile(oneMore);
    EXPECT_FALSE(refused.Picture->Empty());
}

// Loads max.bmp (a 1-bit 2048 x 2048 picture: half a MiB in the file and in SDL's surface) with
// room in the address space for those but not for the 16 MiB of its decoded pixels, and exits 0
// on the clean refusal.
[[noreturn]] void LoadWithLittleMemory() {
    LimitAddressSpace(std::int64_t{8} << 20);
    try {
        classlib::LoadBitmapFile("max.bmp");
        std::exit(1);
    } catch (const classlib::Exception& e) {
        std::exit(e.Message == "Bitmap image is not valid" && e.Detail == "max.bmp: out of memory" ? 0 : 2);
    } catch (...) {
        std::exit(3);
    }
}

TEST(BitmapLimitsDeathTest, RunningOutOfMemoryIsARefusalToo) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves address space beyond any limit set here";
    }
    if (!kAddressSpaceLimit) GTEST_SKIP() << "no limit on a process's address space here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDir dir;
    WriteBytes("max.bmp", Header(2048, 2048, 1, 0, Rows(2048, 2048, 1)));
    EXPECT_EXIT(LoadWithLittleMemory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
