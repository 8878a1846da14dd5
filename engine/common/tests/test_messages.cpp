// Telling the user: numbered messages from the resource library, the message window, the progress bar
// and the wait cursor.
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// The buffer starts out empty, so an id for which nothing is written into it comes back as an
// empty string instead of stray stack bytes.
std::string Res(int id) {
    char buf[1024] = "";
    GetResString(id, buf, sizeof buf);
    return buf;
}

TEST(Messages, EachFunctionShowsItsResourceStringWithTheCaption) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing. The number
        // therefore stands both in the lambda and in the table, and the two must be changed
        // together.
        void (*show)();
        const char* function;
        int number, resourceId;
        UINT icon;
    } cases[] = {
        {[] { ShowPCMessage(41); }, "ShowPCMessage", 41, 41, MB_ICONINFORMATION},
        {[] { ShowErrorMsg(3); }, "ShowErrorMsg", 3, 3, MB_ICONERROR},
        {[] { ShowWarningMsg(3); }, "ShowWarningMsg", 3, NV_STR_WARNING_BASE + 3, MB_ICONWARNING},
        {[] { TellUser(112); }, "TellUser", 112, 112, MB_ICONINFORMATION},
        {[] { ShowAnyMessage(6146); }, "ShowAnyMessage", 6146, 6146, MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        // A new recorder for each case starts with an empty list, so the count of one below
        // belongs to this call alone.
        NVMessageRecorder rec;
        c.show();
        // This must be fatal, because the next line takes a reference to the first entry.
        ASSERT_EQ(rec.Seen.size(), 1u) << c.function;
        const NVMessage& m = rec.Seen[0];
        EXPECT_EQ(m.function, c.function);
        EXPECT_EQ(m.number, c.number);
        EXPECT_EQ(m.resourceId, c.resourceId);
        // Guards the comparison that follows: with an empty reference string it would no longer
        // show that the right text was chosen.
        ASSERT_FALSE(Res(c.resourceId).empty()) << c.resourceId;
        EXPECT_EQ(m.text, Res(c.resourceId));
        EXPECT_EQ(m.caption, "Norvane-Studio");
        // The style word packs several fields, so each is masked out before comparing. MB_OK is
        // zero and can be recognised only this way, not by testing a bit.
        EXPECT_EQ(m.style & MB_ICONMASK, c.icon) << c.function;
        EXPECT_EQ(m.style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
        EXPECT_TRUE(m.style & MB_TASKMODAL) << "no owner window: task-modal";
    }
    // The same code means different things to the error and the warning function.
    EXPECT_NE(Res(3), Res(NV_STR_WARNING_BASE + 3));
}

// The answers are queued first and used up in order, one per question. AskUser gets yes then no,
// and ShowYesNoMsg gets no then yes, so a function that ignored its answer or took the wrong one
// would fail.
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
    EXPECT_EQ(rec.Seen[0].text, Res(154));
    EXPECT_EQ(rec.Seen[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    // Entries 0 and 1 came from AskUser, so index 2 is the first ShowYesNoMsg.
    EXPECT_EQ(rec.Seen[2].function, "ShowYesNoMsg");
    EXPECT_EQ(rec.Seen[2].resourceId, 6148);
}

TEST(Messages, AMissingStringOrACodeOutOfRangeStillTellsWhichMessageItWas) {
    NVMessageRecorder rec;
    ShowErrorMsg(998);
    ShowErrorMsg(6146);  // a string number, not an error code: not the closing text
    ShowAnyMessage(29998);
    ASSERT_EQ(rec.Seen.size(), 3u);
    EXPECT_NE(rec.Seen[0].text.find("998"), std::string::npos) << rec.Seen[0].text;
    EXPECT_NE(rec.Seen[0].text.find("ShowErrorMsg"), std::string::npos);
    EXPECT_NE(rec.Seen[1].text.find("6146"), std::string::npos) << rec.Seen[1].text;
    // Zero records that no resource string stands behind the message. The number 6146 does have a
    // string, which ShowAnyMessage may show, but ShowErrorMsg must not borrow it.
    EXPECT_EQ(rec.Seen[1].resourceId, 0);
    EXPECT_NE(rec.Seen[2].text.find("29998"), std::string::npos);
}

TEST(Messages, TheBoxBelongsToATopLevelWindowOrTheModalWindowOverIt) {
    // STATIC is a system window class, so nothing has to be registered first. The window is never
    // shown, and only its place in the window hierarchy matters here.
    HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND child = ::CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 5, 5, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    NVMessageRecorder rec;
    TellUser(110, owner);
    // A box owned by a child window would leave its frame enabled and could stand below it.
    TellUser(110, child);
    // While a modal window of the owner disables it, the box belongs to that window.
    HWND modal = ::CreateWindowExA(0, "STATIC", "modal", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(modal, nullptr);
    ::SetActiveWindow(modal);
    ::EnableWindow(owner, FALSE);
    // Passing the child takes both steps at once: from the child up to its top-level window, and
    // from that disabled window to the active modal one.
    TellUser(110, child);
    ASSERT_EQ(rec.Seen.size(), 3u);
    EXPECT_EQ(rec.Seen[0].owner, owner);
    // The task-modal style is for boxes without an owner. With one, the owner is what the box
    // blocks.
    EXPECT_FALSE(rec.Seen[0].style & MB_TASKMODAL);
    EXPECT_EQ(rec.Seen[1].owner, owner);
    EXPECT_EQ(rec.Seen[2].owner, modal);
    ::DestroyWindow(modal);
    ::DestroyWindow(owner);
}

TEST(Messages, RecordersNestAndPutTheOuterOneBack) {
    NVMessageRecorder outer;
    {
        // The inner recorder lives only to the end of this block, and its destructor has to hand
        // recording back before the next message is shown.
        NVMessageRecorder inner;
        ShowPCMessage(9);
        EXPECT_EQ(inner.Seen.size(), 1u);
    }
    ShowPCMessage(9);
    // Exactly one entry proves two things: the inner message did not reach the outer recorder, and
    // the later one did.
    EXPECT_EQ(outer.Seen.size(), 1u);
}

TEST(MessageWindow, ShowsAndKeepsItsText) {
    SetMessageString("before");
    EXPECT_STREQ(GetMessageString(), "before") << "kept without a window";
    InitMessageWindow(nullptr);
    // The handle is copied because GetMessageWindow returns null after disposal, and the old
    // handle is still needed to check that the window is really gone.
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
    // A second disposal finds no window and must do nothing.
    DisposeMessageWindow();
}

// The value is held between 0 and 100: 250 becomes 100 and -5 becomes 0.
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

// Code 0 starts and code 2 ends a wait, while code 1 leaves the depth alone. The depth runs 0, 1,
// 1, 2 through the starts, then 1, 0 and again 0, since the surplus end must not push it below
// zero and swallow a later start.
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
