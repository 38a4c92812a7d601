// tests/shell/form_resource_test.cpp: the main form as its resource makes it, and the entry's
// creation path: Form1 set before FormCreate runs, Timer1 armed, the four handlers bound.
#include <gtest/gtest.h>

#include "shell/Unit1.h"
#include "support/test_bitmaps.h"

using namespace classlib;


namespace {

TEST(FormResource, WindowTimerAndBindingsAsDesigned) {
    testing_support::ScratchDir empty;  // no bitmaps: the scene fails at its first picture
    ::testing::internal::CaptureStderr();
    Application->Title = "Game";
    Application->CreateForm(Form1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(Form1, nullptr);
    EXPECT_NE(err.find("Game: Cannot open file "), std::string::npos) << err;

    EXPECT_EQ(Form1->Left, 237);
    EXPECT_EQ(Form1->Top, 270);
    EXPECT_EQ(Form1->Width, 835);
    EXPECT_EQ(Form1->Height, 480);
    EXPECT_EQ(Form1->Caption, "Game");
    EXPECT_TRUE(Form1->AlphaBlend);
    EXPECT_EQ(Form1->Color, clBtnFace);
    ASSERT_NE(Form1->Timer1, nullptr);
    EXPECT_EQ(Form1->Timer1->Interval, 100u);
    EXPECT_TRUE(Form1->Timer1->Enabled);
    EXPECT_TRUE(Form1->Timer1->OnTimer);
    EXPECT_TRUE(Form1->OnCreate);
    EXPECT_TRUE(Form1->OnKeyDown);
    EXPECT_TRUE(Form1->OnKeyUp);
    EXPECT_EQ(Form1->Timer1->Owner(), Form1);
    EXPECT_EQ(Application->MainForm(), Form1);

    // The scene is incomplete, so no event may reach the handlers; none may crash either.
    EXPECT_FALSE(Form1->CreatedWhole);
    for (Word key : {Word('D'), Word('E'), Word('F'), Word('Q'), Word(32)}) {
        Application->DispatchKeyDown(key);
        Application->DispatchKeyUp(key);
    }
    Application->DispatchTimer(*Form1->Timer1);

    delete Form1;
    Form1 = nullptr;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
