// Telling the user: numbered messages from the resource library, the message window, the progress bar
// and the wait cursor.
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Messages, EachFunctionShowsItsResourceStringWithTheCaption) {
    struct Case {
        void (*show)();
        const char* function;
        int number, resourceId;
        const char* text;
        UINT icon;
    } cases[] = {
        {[] { ShowPCMessage(41); }, "ShowPCMessage", 41, 30041, "The size is not valid. Enter a value greater than 0.", MB_ICONINFORMATION},
        {[] { ShowErrorMsg(3); }, "ShowErrorMsg", 3, 31003, "There is not enough memory to complete the operation.", MB_ICONERROR},
        {[] { ShowWarningMsg(20); }, "ShowWarningMsg", 20, 32020, "There is nothing to cut or plot.", MB_ICONWARNING},
        {[] { TellUser(112); }, "TellUser", 112, 33112, "The pattern library could not be created.", MB_ICONINFORMATION},
        {[] { ShowAnyMessage(6146); }, "ShowAnyMessage", 6146, 6146, "Closing Norvane-Studio...", MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        NVMessageRecorder rec;
        c.show();
        ASSERT_EQ(rec.Seen.size(), 1u) << c.function;
        const NVMessage& m = rec.Seen[0];
        EXPECT_EQ(m.function, c.function);
        EXPECT_EQ(m.number, c.number);
        EXPECT_EQ(m.resourceId, c.resourceId);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.caption, "Norvane-Studio");
        EXPECT_EQ(m.style & MB_ICONMASK, c.icon) << c.function;
        EXPECT_EQ(m.style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
        EXPECT_TRUE(m.style & MB_TASKMODAL) << "no owner window: task-modal";
    }
}

TEST(Messages, QuestionsReturnTheAnswer) {
    NVMessageRecorder rec;
    rec.Answer(IDYES);
    rec.Answer(IDNO);
    rec.Answer(IDNO);
    rec.Answer(IDYES);
    EXPECT_TRUE(AskUser(154));
    EXPECT_FALSE(AskUser(154));
    EXPECT_EQ(ShowYesNoMsg(6148), 0);
    EXPECT_EQ(ShowYesNoMsg(6148), 1);
    ASSERT_EQ(rec.Seen.size(), 4u);
    EXPECT_EQ(rec.Seen[0].text, "Select all panels for output?");
    EXPECT_EQ(rec.Seen[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(rec.Seen[2].function, "ShowYesNoMsg");
    EXPECT_EQ(rec.Seen[2].resourceId, 6148);
}

TEST(Messages, AMissingStringStillTellsWhichMessageItWas) {
    NVMessageRecorder rec;
    ShowErrorMsg(999);
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_NE(rec.Seen[0].text.find("999"), std::string::npos) << rec.Seen[0].text;
    EXPECT_NE(rec.Seen[0].text.find("ShowErrorMsg"), std::string::npos);
}

TEST(Messages, TheGivenOwnerOwnsTheBox) {
    HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    NVMessageRecorder rec;
    TellUser(110, owner);
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_EQ(rec.Seen[0].owner, owner);
    EXPECT_FALSE(rec.Seen[0].style & MB_TASKMODAL);
    ::DestroyWindow(owner);
}

TEST(Messages, RecordersNestAndPutTheOuterOneBack) {
    NVMessageRecorder outer;
    {
        NVMessageRecorder inner;
        ShowPCMessage(9);
        EXPECT_EQ(inner.Seen.size(), 1u);
    }
    ShowPCMessage(9);
    EXPECT_EQ(outer.Seen.size(), 1u);
}

TEST(MessageWindow, ShowsAndKeepsItsText) {
    SetMessageString("before");
    EXPECT_STREQ(GetMessageString(), "before") << "kept without a window";
    InitMessageWindow(nullptr);
    HWND w = GetMessageWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(::IsWindowVisible(w));
    SetMessageString("Closing Norvane-Studio...");
    EXPECT_STREQ(GetMessageString(), "Closing Norvane-Studio...");
    SetMessageString(nullptr);
    EXPECT_STREQ(GetMessageString(), "");
    DisposeMessageWindow();
    EXPECT_FALSE(::IsWindow(w));
    EXPECT_EQ(GetMessageWindow(), nullptr);
    DisposeMessageWindow();
}

TEST(ProgressBar, ValueIsClampedAndTheBarGoesAway) {
    InitProgressBar(nullptr, "0%", "100%", "Saving template.tif");
    HWND w = GetProgressBarWindow();
    ASSERT_NE(w, nullptr);
    SetProgressBar(40);
    EXPECT_EQ(GetProgressBarValue(), 40);
    SetProgressBar(250);
    EXPECT_EQ(GetProgressBarValue(), 100);
    SetProgressBar(-5);
    EXPECT_EQ(GetProgressBarValue(), 0);
    ReleaseProgressBar();
    EXPECT_FALSE(::IsWindow(w));
    SetProgressBar(10);  // no bar: only the value
    ReleaseProgressBar();
}

TEST(WaitCursor, StartsNestAndAnEndWithoutAStartIsIgnored) {
    EXPECT_EQ(GetWaitCursorDepth(), 0);
    AnimateWaitCursor(2);
    EXPECT_EQ(GetWaitCursorDepth(), 0);
    AnimateWaitCursor(0);
    AnimateWaitCursor(1);
    AnimateWaitCursor(0);
    EXPECT_EQ(GetWaitCursorDepth(), 2);
    AnimateWaitCursor(2);
    EXPECT_EQ(GetWaitCursorDepth(), 1);
    AnimateWaitCursor(2);
    AnimateWaitCursor(2);
    EXPECT_EQ(GetWaitCursorDepth(), 0);
}

}  // namespace
