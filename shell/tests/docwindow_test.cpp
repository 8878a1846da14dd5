// Document windows: a new drawing in an MDI child, its parameter block, painting, scrolling and
// mouse input of its drawing window, two documents with their own environments, the palette
// notifications, closing and the working files.
#include "shell/docwindow.h"
#include "tests/support/pump.h"
#include "documents/drawwindow.h"
#include "palettes/palettecreate.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include "engine/common/getcoord.h"
#include "tests/support/dialoguser.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <memory>

namespace {

using nvtest::Pump;

bool Exists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Copies the bytes with memcpy because offsets such as 110 are not multiples of eight, so a direct
// double store there could be misaligned.
void PutDouble(unsigned char* b, int off, double v) { std::memcpy(b + off, &v, sizeof v); }
void PutWord(unsigned char* b, int off, short v) { std::memcpy(b + off, &v, sizeof v); }

// Gives each test a real frame with an MDI client, a known preference block and clean globals.
// Documents are locals of the test bodies, so they are destroyed before TearDown takes away the
// frame, the readout and the preferences they work with.
class DocWindows : public ::testing::Test {
protected:
    void SetUp() override {
        savedPrefs = gPrefs;
        prefs = std::make_unique<PrefMem>();
        std::memset(prefs.get(), 0, sizeof *prefs);
        unsigned char* b = prefs->paramBlock;
        // Seven is odd, so any 256 neighbouring bytes all differ: byte 0 is 3, byte 36 is 255,
        // byte 37 wraps to 6. A copy shifted by a few bytes therefore cannot pass the byte
        // comparison in the first test. The fields that need meaningful values are written over
        // the pattern afterwards.
        for (int i = 0; i < NV_PARAM_BLOCK_SIZE; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
        PutDouble(b, 110, 0.0);
        PutDouble(b, 118, 0.0);
        PutDouble(b, 126, 4.0);  // page 4 by 3 inches
        PutDouble(b, 134, 3.0);
        for (int off : {4360, 4362, 4364}) PutWord(b, off, -1);  // white substrate
        // These words and the 32-bit value at 6930 come back in the first test as the display
        // switches. They differ enough to show which offset feeds which entry of blockDisplay:
        // 4376 gives 2, 5482 gives 3, 5488 gives -1 and 4352 gives 5.
        PutWord(b, 4358, 1);
        PutWord(b, 4370, 0);
        PutWord(b, 4376, 2);
        PutWord(b, 5482, 3);
        PutWord(b, 5488, -1);
        PutWord(b, 4328, 1);
        PutWord(b, 4352, 5);
        // Too large for 16 bits: code that read only the low word would get 70000 - 65536 = 4464.
        int32_t wide = 70000;
        std::memcpy(b + 6930, &wide, 4);
        gPrefs = prefs.get();

        client = new TMDIClient;
        frame = std::make_unique<TMDIFrame>("frame", ::CreateMenu(), client);
        frame->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        frame->Attr.X = frame->Attr.Y = 0;
        frame->Attr.W = 800;
        frame->Attr.H = 600;
        ASSERT_TRUE(frame->Create());
        // The readout is a global shared with other tests, so the previous pointer is put aside
        // here and put back in TearDown.
        savedReadout = freadout;
        freadout = CreateFloatReadout(frame.get(), frame->GetHandle());
        ASSERT_TRUE(freadout->Create());
        std::memset(gGInfo, 0, sizeof *gGInfo);
        SetGridSnapTempFlag(0, 0);
    }
    void TearDown() override {
        // Posted messages are handled while the windows they were sent to still exist. After that
        // the readout goes before the frame, which is its parent.
        Pump();
        delete freadout;
        freadout = savedReadout;
        frame.reset();
        // Must happen before the fixture is destroyed, because gPrefs still points into the block
        // that the prefs member owns.
        gPrefs = savedPrefs;
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
    }
    // A new untitled drawing as the client makes it.
    std::unique_ptr<TNVDocWindow> NewDoc(const char* name) {
        // The steps run in the order a document needs here: window, palettes, file names, the
        // lists kept in those files, then the drawing area. They use EXPECT because the ASSERT
        // macros return without a value and cannot stand in a function that returns one, so a
        // failed step is recorded and the document is still handed back.
        auto doc = std::make_unique<TNVDocWindow>(*client, name);
        nvtest::DialogUser user;
        // The answer is set up before any of the calls below, so that the page size dialog finds
        // its OK press waiting and the test does not stop for a user.
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        EXPECT_TRUE(doc->Create());
        EXPECT_EQ(doc->OpenPalettes(), 1);
        EXPECT_EQ(doc->MakeWorkingFileNames(), 1);
        EXPECT_EQ(doc->FillWorkingLists(0), 1);
        EXPECT_EQ(doc->OpenDrawArea(1, 0), 1);
        Pump();
        return doc;
    }

    std::unique_ptr<PrefMem> prefs;
    PrefMem* savedPrefs = nullptr;
    TNVReadout* savedReadout = nullptr;
    TMDIClient* client = nullptr;
    std::unique_ptr<TMDIFrame> frame;
};

TEST_F(DocWindows, NewDrawingHoldsThePreferenceCopyWithItsLinks) {
    auto doc = NewDoc("Untitle1.NV");
    LocalEnv& env = doc->Env;
    ASSERT_NE(env.drawWindow, nullptr);
    ASSERT_NE(env.paramBlock, nullptr);
    const unsigned char* b = env.paramBlock;
    // The whole preference copy, but for the one word the set-up clears.
    for (int i = 0; i < NV_PARAM_BLOCK_SIZE; ++i) {
        // The pattern leaves 49, 56, 63 and 70 in these four bytes of the preferences, so zeros
        // here prove that they were cleared and not merely copied. Any other difference ends the
        // test at the first bad byte instead of reporting thousands.
        if (i >= 3810 && i < 3814) EXPECT_EQ(b[i], 0) << i;
        else if (b[i] != prefs->paramBlock[i]) FAIL() << "block byte " << i << " differs";
    }
    // Addresses are compared, not values: the screen must point into this document's own block, so
    // that a change to the block is seen by the screen at once. A pointer into the preferences or
    // to a separate copy would hold equal numbers and still fail.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.pageX), b + 110);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.pageY), b + 118);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.pageWidth), b + 126);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.pageHeight), b + 134);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.mediaX0), b + 2912);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.mediaY0), b + 2920);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.mediaX1), b + 2928);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(doc->DrawScreen.mediaY1), b + 2936);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(env.panelSetup), b + 2832);
    const int panel[5] = {2906, 2944, 2952, 3048, 3056};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(env.panelLinks[i], b + panel[i]) << panel[i];
    const int links[4] = {3238, 3494, 4196, 4254};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(env.blockLinks[i], b + links[i]) << links[i];
    EXPECT_EQ(env.blockLink3754, b + 3754);
    EXPECT_EQ(env.blockLink938, b + 938);
    EXPECT_EQ(env.byteLinks[0], b + 3808);
    EXPECT_EQ(env.byteLinks[1], b + 3809);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(env.substrate), b + 4360);
    EXPECT_DOUBLE_EQ(env.stepValue, 0.001);
    EXPECT_EQ(env.kernWord1, 1);
    EXPECT_DOUBLE_EQ(env.kernDouble1, 0.5);
    EXPECT_EQ(env.jobInfo.version, 5);
    // The display switches, widened from their block words.
    EXPECT_EQ(env.showColors, 1);
    EXPECT_EQ(env.showFills, 0);
    EXPECT_EQ(env.templateShown, 1);
    // The -1 needs sign extension, since the same word widened as unsigned would be 65535, and
    // 70000 needs a full 32-bit read.
    const int32_t display[5] = {2, 3, -1, 5, 70000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(env.blockDisplay[i], display[i]) << i;
    EXPECT_EQ(env.untitled, 1);
    EXPECT_EQ(env.modified, 0);
    EXPECT_NE(env.workBlock, nullptr);
    EXPECT_NE(env.textBlock, nullptr);
    // System cursors loaded with a null instance are shared, so loading the arrow again yields the
    // same handle and a plain comparison works.
    EXPECT_EQ(gCurAry->cursor[CURS_ARROW], ::LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(gCurAry->cursor[CURS_ACTIVE], gCurAry->cursor[CURS_ARROW]);
    // The drawing cursors come from the resource library.
    struct Slot { int slot, id; };
    for (const Slot& c : {Slot{CURS_SPLIT, 122}, Slot{CURS_ADD_POINT, 120}, Slot{CURS_DRAW, 112}, Slot{CURS_ZOOM, 109},
                          Slot{CURS_APPLY, 125}, Slot{CURS_ROTATE, 139}}) {
        // Checks the resource itself first, so a library that lacks the cursor is told apart from
        // a slot that was filled wrongly.
        ASSERT_NE(::LoadCursorA(GetResHInstance(), MAKEINTRESOURCEA(c.id)), nullptr) << c.id;
        HCURSOR cur = gCurAry->cursor[c.slot];
        ASSERT_NE(cur, nullptr) << c.slot;
        EXPECT_NE(cur, ::LoadCursorA(nullptr, IDC_CROSS)) << c.slot;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(cur, &info)) << c.slot;
        EXPECT_EQ(info.xHotspot, 16u);  // the library's crosshairs point at their centre
        // GetIconInfo creates new bitmaps that the caller has to delete. The colour bitmap is null
        // for a monochrome cursor, hence the tests.
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
    }
    EXPECT_STREQ(env.path, "Untitle1.NV");
    EXPECT_EQ(env.docWindow, doc->GetHandle());
}

TEST_F(DocWindows, DrawingWindowPaintsItsImageScrollsAndTakesPoints) {
    auto doc = NewDoc("Untitle1.NV");
    LocalEnv& env = doc->Env;
    HWND view = env.viewWindow;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(env.offscreenDC, nullptr);
    ::InvalidateRect(view, nullptr, FALSE);
    ::UpdateWindow(view);
    // The page on its white substrate is in the image, the desk around it is not, and the screen
    // shows the image.
    int x0, y0;
    // Drawing y grows upward, so on a page 3 inches high the point (0, 3) is the top left corner.
    // Five pixels right and down lies on the page, five pixels left and up on the desk, and both
    // samples stay clear of the edge itself.
    doc->DrawScreen.DrawingToScreen(0.0, 3.0, &x0, &y0);
    EXPECT_EQ(::GetPixel(env.offscreenDC, x0 + 5, y0 + 5), RGB(255, 255, 255));
    EXPECT_NE(::GetPixel(env.offscreenDC, x0 - 5, y0 - 5), RGB(255, 255, 255));
    HDC screen = ::GetDC(view);
    EXPECT_EQ(::GetPixel(screen, x0 - 5, y0 - 5), ::GetPixel(env.offscreenDC, x0 - 5, y0 - 5));
    EXPECT_EQ(::GetPixel(screen, x0 + 5, y0 + 5), ::GetPixel(env.offscreenDC, x0 + 5, y0 + 5));
    ::ReleaseDC(view, screen);

    // A line down moves the view down by one scroll unit; the end regenerates.
    TScroller* s = env.drawWindow->Scroller;
    ASSERT_NE(s, nullptr);
    // The scroller needs a range to move in; with none, the line down below would leave the
    // position where it was.
    s->SetRange(200, 200);
    double top = doc->DrawScreen.y1;
    long before = s->YPos;
    ::SendMessageA(view, WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_GT(s->YPos, before);
    // Position times unit gives pixels, and dividing by the scale gives drawing units. With a unit
    // of 10 pixels and a scale of 100, each step lowers the top edge by 0.1, downward because
    // drawing y grows upward.
    EXPECT_NEAR(doc->DrawScreen.y1, doc->DrawScreen.originY - s->YPos * s->YUnit / doc->DrawScreen.scale, 1e-9);
    EXPECT_LT(doc->DrawScreen.y1, top);
    EXPECT_EQ(env.scrolling, 0);
    ::SendMessageA(view, WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(env.scrollY, 0) << "the end of a scroll paints through the normal path";

    // A click with no command waiting only records the point.
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 50));
    ::PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
    // The click was only posted, so lastMouseX and lastMouseY are not set until the queue has been
    // run.
    Pump();
    double ex, ey;
    doc->DrawScreen.ScreenToDrawing(60, 50, &ex, &ey);
    EXPECT_DOUBLE_EQ(env.lastMouseX, ex);
    EXPECT_DOUBLE_EQ(env.lastMouseY, ey);

    // A command's point input gets the click in drawing units through the document's view.
    NVClearCoordInfo();
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 80));
    ::PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(100, 80));
    // There is no Pump here on purpose: the click has to be in the queue still when GetCoord looks
    // for it, as pumping would hand it to the window beforehand.
    double x = 0, y = 0;
    FuncStatus st{};
    EXPECT_EQ(GetCoord(&x, &y, &st), FS_POINT);
    doc->DrawScreen.ScreenToDrawing(100, 80, &ex, &ey);
    EXPECT_DOUBLE_EQ(x, ex);
    EXPECT_DOUBLE_EQ(y, ey);
}

TEST_F(DocWindows, TwoDrawingsKeepTheirOwnEnvironments) {
    auto a = NewDoc("Untitle1.NV");
    auto b = NewDoc("Untitle2.NV");
    EXPECT_NE(a->Env.paramBlock, b->Env.paramBlock);
    // A document is current only when all these globals agree. The two screen globals are
    // dereferenced because they lead to a pointer to the screen, while the environment is compared
    // by its own address.
    auto expectCurrent = [](TNVDocWindow& d) {
        EXPECT_EQ(_gLocalEnv, &d.Env);
        EXPECT_EQ(*_gDrawScreen, &d.DrawScreen);
        EXPECT_EQ(*_gPrevScreen, &d.PrevScreen);
        EXPECT_EQ(NVGetCurrentDrawing(), d.Drawing.get());
        EXPECT_EQ(mainPalette, d.MainPalette);
        EXPECT_EQ(viewToolPalette, d.ViewPalette);
        EXPECT_EQ(fcmdinfo, d.CmdInfo);
    };
    // The document created last is the current one; the explicit switches that follow go both ways
    // without activating a window.
    expectCurrent(*b);
    a->DocEnvToLocalEnv();
    expectCurrent(*a);
    b->DocEnvToLocalEnv();
    expectCurrent(*b);
    EXPECT_NE(a->MainPalette, b->MainPalette);

    // A background drawing paints its own image and leaves the current document as it was.
    ::InvalidateRect(a->Env.viewWindow, nullptr, FALSE);
    ::UpdateWindow(a->Env.viewWindow);
    expectCurrent(*b);

    // Closing the current one makes the other current; closing the last leaves none.
    b.reset();
    expectCurrent(*a);
    a.reset();
    EXPECT_EQ(_gLocalEnv, &nullLocalEnv);
    // The shared empty environment must not have picked up the window of a closed document.
    EXPECT_EQ(nullLocalEnv.docWindow, nullptr);
}

TEST_F(DocWindows, PaletteNotificationsAndCloseReachTheirOwnDocument) {
    auto a = NewDoc("Untitle1.NV");
    auto b = NewDoc("Untitle2.NV");
    // Messages go straight to this handle while the second document is current, so a handler that
    // used the global environment would change the wrong one.
    HWND ah = a->GetHandle();
    struct Case { short code; short command; int dialog; };
    // A negative code asks for the same command with its dialog. The code travels in the high word
    // of WPARAM: -5 would be sent as 65531 and has to be read back as a signed short.
    const Case cases[] = {{CMD_DRAWOVAL, CMD_DRAWOVAL, 0}, {-CMD_DRAWOVAL, CMD_DRAWOVAL, 1}, {-CMD_SKETCH, CMD_SKETCH, 1}};
    for (const Case& c : cases) {
        ::SendMessageA(ah, WM_COMMAND, MAKEWPARAM(NV_DOC_PALETTE_BUTTON, static_cast<WORD>(c.code)), 0);
        EXPECT_EQ(a->Env.pendingCommand, c.command) << c.code;
        EXPECT_EQ(a->Env.dialogRequest, c.dialog) << c.code;
    }
    ::SendMessageA(ah, WM_COMMAND, NV_DOC_PALETTE_CLOSED, 9300);
    EXPECT_EQ(a->Env.pendingCommand, CMD_TOGGLEVIEWTOOL);
    // Cleared so that the next message is seen to queue nothing, rather than leaving the earlier
    // command in place.
    a->Env.pendingCommand = 0;
    ::SendMessageA(ah, WM_COMMAND, NV_DOC_PALETTE_CLOSED, 9301);
    EXPECT_EQ(a->Env.pendingCommand, 0) << "only the view palette's close box toggles it";
    EXPECT_EQ(::SendMessageA(ah, WM_COMMAND, NV_DOC_ACTIVE_BUTTON, 0), a->MainPalette->GetActiveButtonID());

    // Close asked of the background document is queued on that document, not on the current one.
    ASSERT_EQ(_gLocalEnv, &b->Env);
    b->Env.pendingCommand = 0;
    ::SendMessageA(ah, WM_CLOSE, 0, 0);
    EXPECT_EQ(a->Env.pendingCommand, CMD_CLOSEDOC);
    EXPECT_EQ(b->Env.pendingCommand, 0);
    EXPECT_TRUE(::IsWindow(ah)) << "the close command destroys the window, not the close request";
}

TEST_F(DocWindows, WorkingFilesLiveAsLongAsTheDocument) {
    auto doc = NewDoc("Untitle1.NV");
    LocalEnv& env = doc->Env;
    const char* names[6] = {env.gradientFile, env.gradientBackup, env.stripeFile,
                            env.stripeBackup, env.patternFile, env.patternBackup};
    for (const char* n : names) {
        EXPECT_NE(std::strstr(n, "_nv"), nullptr) << n;
        for (const char* m : names) {
            // Compares pointers, to skip an entry against itself; the check inside compares the
            // text, so two fields holding the same file name fail.
            if (m != n) {
                EXPECT_STRNE(n, m);
            }
        }
    }
    for (const char* n : {env.gradientFile, env.stripeFile, env.patternFile}) EXPECT_TRUE(Exists(n)) << n;
    for (const char* n : {env.gradientBackup, env.stripeBackup, env.patternBackup})
        EXPECT_FALSE(Exists(n)) << "only the name of a backup is kept: " << n;
    // A damaged library beside the program: the list starts empty, and the user hears of it once.
    char program[MAX_PATH];
    ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    *std::strrchr(program, '\\') = 0;
    const std::string library = std::string(program) + "\\stripe.str";
    if (FILE* f = std::fopen(library.c_str(), "wb")) {
        std::fputs("not a library", f);
        std::fclose(f);
    }
    {
        // Catches the messages for this block only. Both fills succeed in spite of the bad file,
        // and together they leave a single message.
        NVMessageRecorder messages;
        EXPECT_EQ(doc->FillWorkingLists(1), 1);
        EXPECT_EQ(doc->FillWorkingLists(1), 1);
        // Stops here on a wrong count, because the next line indexes the first message.
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_NE(messages.Seen[0].text.find("stripe.str"), std::string::npos) << messages.Seen[0].text;
    }
    ::DeleteFileA(library.c_str());
    // Starts with an entry so that an empty result proves the read replaced the contents and did
    // not just leave the vector alone.
    std::vector<std::string> stripes{"left over"};
    EXPECT_TRUE(NVReadFillList(env.stripeFile, NV_FILL_LIST_STRIPES, &stripes));
    EXPECT_TRUE(stripes.empty());
    // Copies the names, because the pointers above lead into the environment, which is gone once
    // the document is reset.
    std::string kept[3] = {env.gradientFile, env.stripeFile, env.patternFile};
    for (const std::string& n : kept) EXPECT_TRUE(Exists(n.c_str())) << n;
    doc.reset();
    for (const std::string& n : kept) EXPECT_FALSE(Exists(n.c_str())) << n;
}

TEST(DrawWindowSteps, ScrollStepsAndThumbScaling) {
    struct Step { long step; int percent; int expected; };
    // The step is scaled by the percentage but never falls below 1, so scrolling always moves: 10
    // at 50 percent is 5, while 3 at 10 percent rounds down to 0 and becomes 1, as does the
    // negative result for -50.
    for (const Step& s : {Step{10, 100, 10}, Step{10, 50, 5}, Step{10, 0, 1}, Step{10, -50, 1}, Step{3, 10, 1}})
        EXPECT_EQ(TNVDrawWindow::ScaledStep(s.step, s.percent), s.expected) << s.step << " " << s.percent;
    // A thumb position reaches at most 32767. Ranges up to that use it unchanged; longer ones are
    // scaled, so 16384 in a range of 65534 gives 16384 * 65534 / 32767 = 32768. In the last case
    // the product is about 6.5 billion, more than 32 bits hold.
    EXPECT_EQ(TNVDrawWindow::ThumbToPosition(100, 32767), 100);
    EXPECT_EQ(TNVDrawWindow::ThumbToPosition(16384, 65534), 32768);
    EXPECT_EQ(TNVDrawWindow::ThumbToPosition(32767, 200000), 200000) << "the end of a long range";
}

TEST(DrawWindowSteps, DrawAreaOnlyForTheDrawingWindowClass) {
    // Only the class name differs from the real drawing window, so the refusal below can come from
    // nothing else.
    struct Other : TNVDrawWindow {
        using TNVDrawWindow::TNVDrawWindow;
        const char* GetClassName() const override { return "Other"; }
    };
    RECT r{0, 0, 10, 10};
    Other o(nullptr, r);
    // Values unlike those of the window's own rectangle, so that any write to it would show; a
    // refused call returns 0 and leaves the caller's rectangle untouched.
    RECT out{1, 2, 3, 4};
    EXPECT_EQ(o.GetDrawArea(&out), 0);
    EXPECT_EQ(out.left, 1);
    EXPECT_EQ(out.bottom, 4);
}

}  // namespace
