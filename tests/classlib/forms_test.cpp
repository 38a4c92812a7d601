// tests/classlib/forms_test.cpp: form creation order, ownership, the platform's exception handling
// around handlers, and a form whose creation failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "classlib/forms/forms.h"
#include "support/memory.h"
#include "support/test_bitmaps.h"

using namespace classlib;

namespace probe {

struct Log {
    std::vector<std::string> lines;
};
Log* log = nullptr;

class TProbeForm;
TProbeForm* ProbeForm = nullptr;
std::function<void()> create_hook;

class TProbeForm : public TForm {
public:
    TTimer* Timer1 = nullptr;
    explicit TProbeForm(TComponent* Owner) : TForm(Owner) {
        log->lines.push_back(std::string("constructor, reference ") + (ProbeForm == this ? "set" : "unset"));
    }
};

void ReadFormResource(TProbeForm& form) {
    log->lines.push_back("resource");
    form.Width = 835;
    form.Height = 480;
    form.Timer1 = new TTimer(&form);
    form.Timer1->Interval = 100;
    form.Timer1->OnTimer = [](TObject*) { log->lines.push_back("tick"); };
    form.OnCreate = [&form](TObject* sender) {
        log->lines.push_back(std::string("create, sender ") + (sender == ProbeForm ? "is" : "isn't") + " the form, timer " +
                             (form.Timer1 ? "made" : "missing"));
        if (create_hook) create_hook();
    };
    form.OnKeyDown = [](TObject*, Word& key, TShiftState) {
        log->lines.push_back("down " + std::to_string(key));
        if (key == 'X') throw Exception("key trouble");
        if (key == 'Y') throw std::runtime_error("library trouble");
    };
    form.OnKeyUp = [](TObject*, Word& key, TShiftState) { log->lines.push_back("up " + std::to_string(key)); };
}

}  // namespace probe

namespace {

// Each test has an application of its own in place of the program's one, so that what a test
// leaves in it (a failure shown, a title, a hint, a main form) reaches no other test, whatever
// the order they run in.
class Forms : public ::testing::Test {
protected:
    Forms() : program_(Application) {
        Application = &app_;
        probe::log = &log;
    }
    ~Forms() override {
        delete probe::ProbeForm;
        probe::ProbeForm = nullptr;
        probe::log = nullptr;
        Application = program_;
    }
    probe::Log log;

private:
    TApplication* const program_;
    TApplication app_;
};

TEST_F(Forms, CreateFormAssignsTheReferenceFirstAndFiresOnCreateLast) {
    Application->CreateForm(probe::ProbeForm);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"constructor, reference set", "resource",
                                                   "create, sender is the form, timer made"}));
    EXPECT_EQ(Application->MainForm(), probe::ProbeForm);
    ASSERT_EQ(Application->ActiveTimers().size(), 1u);
    EXPECT_EQ(Application->ActiveTimers()[0]->Interval, 100u);
    probe::ProbeForm->Timer1->Interval = 0;  // never fires, so the loops do not watch it
    EXPECT_TRUE(Application->ActiveTimers().empty());
}

TEST_F(Forms, HandlerExceptionsAreShownAndTheProgramGoesOn) {
    Application->CreateForm(probe::ProbeForm);
    Application->Title = "Game";
    ::testing::internal::CaptureStderr();
    Application->DispatchKeyDown('X');
    Application->DispatchKeyDown('Y');
    Application->DispatchKeyUp('X');
    Application->DispatchTimer(*probe::ProbeForm->Timer1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Game: key trouble"), std::string::npos) << err;
    EXPECT_NE(err.find("Game: library trouble"), std::string::npos) << err;
    EXPECT_EQ(log.lines.back(), "tick");
    EXPECT_EQ(log.lines[log.lines.size() - 2], "up 88");
}

// What the program's entry point shows for an exception it does not know, and whether the
// application counts it as the end of the program: never an empty message, never success.
TEST_F(Forms, ExceptionsFromOutsideTheLibraryAreNamedAndOutsideHandlersEndTheProgram) {
    const auto message = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return ForeignExceptionMessage(std::current_exception());
        }
    };
    EXPECT_EQ(message(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(message(std::runtime_error("disk on fire")), "disk on fire");
    EXPECT_EQ(message(std::runtime_error("")), "Unknown error");
    EXPECT_EQ(message(42), "Unknown error");

    Application->CreateForm(probe::ProbeForm);
    Application->Title = "Game";
    ::testing::internal::CaptureStderr();
    Application->DispatchKeyDown('Y');  // a handler's failure: shown, and the game goes on
    const bool after_handler = Application->Failed();
    Application->ShowException(Exception(message(std::bad_alloc())));  // as WinMain's catch-all does
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(after_handler);
    EXPECT_TRUE(Application->Failed());
    EXPECT_NE(err.find("Game: Out of memory\n"), std::string::npos) << err;
}

// A bitmap that is there but would not open is reported with why, not as a missing file.
TEST_F(Forms, AFileThatWouldNotOpenIsNotCalledMissing) {
    // The sanitizers' runtime needs file handles of its own to check a cast; with none left it
    // reports a fault that is not there.
    if (testing_support::kAddressSanitizer) GTEST_SKIP() << "no file handles left for the sanitizers' own checks";
    testing_support::ScratchDir dir;
    testing_support::WriteBmp24("ok.bmp", testing_support::Picture(2, 2, 0));
    Application->Title = "Game";
    Application->MissingFileHint = "reinstall the game";
    // No file handle left: the lowest free descriptor is the limit.
    const int spare = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(spare, 0);
    ::close(spare);
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit none = old;
    none.rlim_cur = static_cast<rlim_t>(spare);
    std::string message, detail;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    try {
        LoadBitmapFile("ok.bmp");
    } catch (const Exception& e) {
        message = e.Message;
        detail = e.Detail;
    }
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(message, "Cannot open file ok.bmp");
    EXPECT_EQ(detail, "too many open files");
    ::testing::internal::CaptureStderr();
    Application->ShowException(Exception(message, detail));
    Application->ShowException(Exception("Cannot open file gone.bmp"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Game: Cannot open file ok.bmp: too many open files\n  (looked in " + dir.path().string() + ")\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Game: Cannot open file gone.bmp\n  (looked in " + dir.path().string() + "; reinstall the game)\n"),
              std::string::npos)
        << err;
    Application->MissingFileHint.clear();
}

TEST_F(Forms, AFailedCreateLeavesTheFormOpenButDeaf) {
    testing_support::ScratchDir dir;
    testing_support::WriteBmp24("ok.bmp", testing_support::Picture(2, 2, 0));
    // OnCreate builds one image, then fails on a missing file as a real scene would.
    probe::create_hook = [] {
        auto* a = new TImage(probe::ProbeForm);
        a->Parent = probe::ProbeForm;
        a->Picture->LoadFromFile("ok.bmp");
        auto* b = new TImage(probe::ProbeForm);
        b->Parent = probe::ProbeForm;
        b->Picture->LoadFromFile("missing.bmp");
        probe::log->lines.push_back("not reached");
    };
    Application->Title = "Game";
    Application->MissingFileHint = "start from assets/";
    ::testing::internal::CaptureStderr();
    Application->CreateForm(probe::ProbeForm);
    const std::string err = ::testing::internal::GetCapturedStderr();
    probe::create_hook = nullptr;

    EXPECT_NE(err.find("Game: Cannot open file missing.bmp"), std::string::npos) << err;
    EXPECT_NE(err.find("looked in " + dir.path().string()), std::string::npos) << err;
    EXPECT_NE(err.find("start from assets/"), std::string::npos) << err;
    ASSERT_NE(probe::ProbeForm, nullptr);
    EXPECT_EQ(Application->MainForm(), probe::ProbeForm);
    EXPECT_FALSE(probe::ProbeForm->CreatedWhole);
    EXPECT_EQ(probe::ProbeForm->Controls().size(), 2u);  // the failed image stays, empty
    EXPECT_NE(log.lines.back(), "not reached");

    // No key or timer event reaches a half-built scene.
    const auto before = log.lines;
    Application->DispatchKeyDown('A');
    Application->DispatchKeyUp('A');
    Application->DispatchTimer(*probe::ProbeForm->Timer1);
    EXPECT_TRUE(Application->ActiveTimers().empty());
    EXPECT_EQ(log.lines, before);
}

TEST_F(Forms, ADamagedBitmapKeepsTheBoxTextAndIsNamedOnTheConsole) {
    testing_support::ScratchDir dir;
    testing_support::WriteBytes("lezem/bad.bmp", {'B', 'M', 1, 2, 3});
    std::string box;
    probe::create_hook = [&box] {
        auto* a = new TImage(probe::ProbeForm);
        a->Parent = probe::ProbeForm;
        try {
            a->Picture->LoadFromFile("lezem/bad.bmp");
        } catch (const Exception& e) {
            box = e.Message;  // what the error box shows
            throw;
        }
    };
    Application->Title = "Game";
    ::testing::internal::CaptureStderr();
    Application->CreateForm(probe::ProbeForm);
    const std::string err = ::testing::internal::GetCapturedStderr();
    probe::create_hook = nullptr;
    EXPECT_EQ(box, "Bitmap image is not valid");
    EXPECT_EQ(err, "Game: Bitmap image is not valid: lezem/bad.bmp: not a BMP file\n");
    EXPECT_FALSE(probe::ProbeForm->CreatedWhole);
}

TEST_F(Forms, OwnerFreesWhatItOwnsAndParentsForgetFreedChildren) {
    Application->CreateForm(probe::ProbeForm);
    auto* image = new TImage(probe::ProbeForm);
    image->Parent = probe::ProbeForm;
    auto* other = new TImage(probe::ProbeForm);
    other->Parent = probe::ProbeForm;
    delete image;  // freed early: the form must not draw or free it again
    ASSERT_EQ(probe::ProbeForm->Controls().size(), 1u);
    EXPECT_EQ(probe::ProbeForm->Controls()[0], other);
    EXPECT_EQ(probe::ProbeForm->Components().size(), 2u);  // Timer1 and the other image
    // The fixture deletes the form; under a sanitizer a double free or stale parent shows.
}

}  // namespace
