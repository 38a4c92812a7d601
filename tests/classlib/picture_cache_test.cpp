// tests/classlib/picture_cache_test.cpp: pictures loaded from one unchanged file share one decoded
// copy; an edited, replaced, missing or damaged file is read again and fails as it always did.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "classlib/forms/forms.h"
#include "classlib/forms/picture_cache.h"
#include "support/test_bitmaps.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// Writes a 3 x 2 picture of one colour and dates it `age` back, as a file that has been lying
// there a while (a fresh one is never shared, see picture_cache.h).
void WriteAged(const fs::path& path, std::uint32_t colour, std::chrono::minutes age) {
    WriteBmp24(path, Picture(3, 2, colour));
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

std::string LoadError(classlib::TPicture& picture, const std::string& name) {
    try {
        picture.LoadFromFile(name);
    } catch (const classlib::Exception& e) {
        return e.Message;
    }
    return "";
}

class PictureCache : public ::testing::Test {
protected:
    ScratchDir dir;
    classlib::TPicture a, b, c;
};

TEST_F(PictureCache, OneUnchangedFileIsDecodedOnceForEveryPictureNamingIt) {
    WriteAged("Sid.bmp", kRed, std::chrono::minutes(60));
    fs::create_directories("sub");
    a.LoadFromFile("Sid.bmp");
    b.LoadFromFile("sub/../Sid.bmp");  // the same file, resolved
    c.LoadFromFile((dir.path() / "Sid.bmp").string());
    EXPECT_EQ(&a.Graphic(), &b.Graphic());
    EXPECT_EQ(&a.Graphic(), &c.Graphic());
    EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);
}

TEST_F(PictureCache, EveryChangeOfTheFileIsReadAgain) {
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"rewritten in place, same size, other time", [] { WriteAged("p.bmp", kBlue, std::chrono::minutes(30)); }},
        {"rewritten just now (times may not tell)", [] { WriteBmp24("p.bmp", Picture(3, 2, kBlue)); }},
        {"replaced by another file",
         [] {
             WriteAged("q.bmp", kBlue, std::chrono::minutes(60));
             fs::rename("q.bmp", "p.bmp");
         }},
        {"grown, same time",
         [] {
             const auto when = fs::last_write_time("p.bmp");
             WriteBmp24("p.bmp", Picture(4, 2, kBlue));
             fs::last_write_time("p.bmp", when);
         }},
    };
    for (const Case& test : cases) {
        WriteAged("p.bmp", kRed, std::chrono::minutes(60));
        classlib::TPicture before, after;
        before.LoadFromFile("p.bmp");
        test.change();
        after.LoadFromFile("p.bmp");
        EXPECT_NE(&before.Graphic(), &after.Graphic()) << test.what;
        EXPECT_EQ(after.Graphic().Pixel(0, 0), kBlue) << test.what;
        EXPECT_EQ(before.Graphic().Pixel(0, 0), kRed) << test.what << ": a loaded picture keeps its pixels";
    }
}

TEST_F(PictureCache, AMissingOrDamagedFileFailsAtEveryLoadThatNamesIt) {
    WriteAged("gone.bmp", kRed, std::chrono::minutes(60));
    a.LoadFromFile("gone.bmp");
    fs::remove("gone.bmp");
    EXPECT_EQ(LoadError(b, "gone.bmp"), "Cannot open file gone.bmp");
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);  // the picture that had it keeps it

    fs::create_directories("folder.bmp");
    EXPECT_EQ(LoadError(b, "folder.bmp"), "Cannot open file folder.bmp");

    WriteBytes("bad.bmp", {'B', 'M', 0, 0});
    fs::last_write_time("bad.bmp", fs::file_time_type::clock::now() - std::chrono::minutes(60));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LoadError(c, "bad.bmp"), "Bitmap image is not valid") << i;
        EXPECT_TRUE(c.Empty()) << i;
    }
    // A failed load leaves the picture as it was.
    EXPECT_EQ(LoadError(a, "bad.bmp"), "Bitmap image is not valid");
    EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);
}

// ---- Decoding ahead --------------------------------------------------------------------

TEST_F(PictureCache, FilesDecodedAheadAreTakenOnceAndFailuresComeAsBefore) {
    WriteAged("a.bmp", kRed, std::chrono::minutes(60));
    WriteAged("b.bmp", kRed, std::chrono::minutes(60));
    WriteAged("z.bmp", kRed, std::chrono::minutes(60));
    WriteBytes("bad.bmp", {'B', 'M', 0, 0});
    fs::last_write_time("bad.bmp", fs::file_time_type::clock::now() - std::chrono::minutes(60));
    classlib::TPicture d, e, f, g;
    {
        const classlib::PicturePreload preload({"a.bmp", "bad.bmp", "gone.bmp", "b.bmp", "z.bmp"});
        a.LoadFromFile("a.bmp");
        b.LoadFromFile("a.bmp");
        EXPECT_EQ(&a.Graphic(), &b.Graphic());
        EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);
        EXPECT_EQ(preload.Taken(), 1u);  // the second picture shares the first one's

        // A failure ahead is no failure yet: the form's own load reports it, at that picture.
        EXPECT_EQ(LoadError(c, "bad.bmp"), "Bitmap image is not valid");
        EXPECT_EQ(LoadError(d, "gone.bmp"), "Cannot open file gone.bmp");
        EXPECT_TRUE(c.Empty());
        EXPECT_TRUE(d.Empty());

        // Changed after the worker decoded it (it is done with b.bmp once z.bmp is ready): the
        // new pixels, never the stale ones.
        g.LoadFromFile("z.bmp");
        EXPECT_EQ(preload.Taken(), 2u);
        WriteAged("b.bmp", kBlue, std::chrono::minutes(30));
        e.LoadFromFile("b.bmp");
        EXPECT_EQ(e.Graphic().Pixel(0, 0), kBlue);

        // A file the list did not name loads as ever.
        WriteAged("other.bmp", kBlue, std::chrono::minutes(60));
        f.LoadFromFile("other.bmp");
        EXPECT_EQ(f.Graphic().Pixel(0, 0), kBlue);
        EXPECT_EQ(preload.Taken(), 2u);
    }
    // Gone with the preload, the pictures it handed over stay.
    EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);
}

// The page's start: files decoded one by one before the preload is made are taken from there,
// unless changed since; what was decoded of a file the program does not open is dropped.
TEST_F(PictureCache, FilesDecodedBeforeTheStartAreTakenUnlessChangedSince) {
    WriteAged("a.bmp", kRed, std::chrono::minutes(60));
    WriteAged("b.bmp", kRed, std::chrono::minutes(60));
    WriteAged("unopened.bmp", kRed, std::chrono::minutes(60));
    WriteBytes("bad.bmp", {'B', 'M', 0, 0});
    fs::last_write_time("bad.bmp", fs::file_time_type::clock::now() - std::chrono::minutes(60));
    for (const char* name : {"a.bmp", "b.bmp", "bad.bmp", "gone.bmp", "unopened.bmp"}) classlib::DecodeBeforeStart(name);
    WriteAged("b.bmp", kBlue, std::chrono::minutes(30));  // changed after it was decoded
    {
        const classlib::PicturePreload preload({"a.bmp", "b.bmp", "bad.bmp", "gone.bmp"});
        a.LoadFromFile("a.bmp");
        EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);
        EXPECT_EQ(preload.Taken(), 1u);
        b.LoadFromFile("b.bmp");
        EXPECT_EQ(b.Graphic().Pixel(0, 0), kBlue);
        EXPECT_EQ(preload.Taken(), 1u);  // read again, not taken stale
        EXPECT_EQ(LoadError(c, "bad.bmp"), "Bitmap image is not valid");
        classlib::TPicture d, e;
        EXPECT_EQ(LoadError(d, "gone.bmp"), "Cannot open file gone.bmp");
        e.LoadFromFile("unopened.bmp");
        EXPECT_EQ(preload.Taken(), 1u);
    }
}

TEST_F(PictureCache, APreloadLeftAtOnceWaitsForItsWorker) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back("p" + std::to_string(i) + ".bmp");
        WriteAged(files.back(), kRed, std::chrono::minutes(60));
    }
    { const classlib::PicturePreload preload(files); }
    a.LoadFromFile("p39.bmp");  // decoded by the form itself now
    EXPECT_EQ(a.Graphic().Pixel(0, 0), kRed);
}

}  // namespace
