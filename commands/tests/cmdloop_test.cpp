// The command loop's transitions, driven with fake dialog and command handlers.
#include "commands/cmdloop.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every row asks what follows CMD_DRAWOVAL when CMD_SKETCH is the default, so an oval in the
// result means repeat, a sketch means fall back and 0 means leave the loop. The rows 2999 and 3000
// pin the border: 2999 still counts as a command identifier, 3000 leaves.
TEST(CommandAfter, PicksTheNextCommandFromTheStatus) {
    struct Case {
        short status;
        bool repeats;
        short next;
        // True only where the status itself names the next command; the flags in word 1 are meant
        // for that command, not for a repeat or a default.
        bool keepFlags;
    } cases[] = {
        {-2, false, CMD_SKETCH, false},  {-2, true, CMD_DRAWOVAL, false},  // done: the default, or again
        {-3, false, CMD_SKETCH, false},  {-3, true, CMD_SKETCH, false},    // cancelled
        {-10, false, 0, false},  {-11, false, 0, false},  {3000, false, 0, false},  // leave
        {2999, false, 2999, true},  {CMD_DRAWCIRCLE, true, CMD_DRAWCIRCLE, true},  // chosen meanwhile: flags carry over
        {0, false, CMD_SKETCH, false},  {-1, false, CMD_SKETCH, false},  {-4, false, CMD_SKETCH, false},
        {-6, false, CMD_SKETCH, false},  {-9, false, CMD_SKETCH, false},  {-12, false, CMD_SKETCH, false},
    };
    for (const auto& c : cases) {
        NVNextCommand n = NVCommandAfter(CMD_DRAWOVAL, c.status, c.repeats, CMD_SKETCH);
        EXPECT_EQ(n.command, c.next) << "status " << c.status << " repeats " << c.repeats;
        EXPECT_EQ(n.keepFlags, c.keepFlags) << "status " << c.status;
    }
}

// One run of a command as the fake dispatcher sees it.
struct Step {
    short status;                         // left in word 0
    // Defaults to 0, so a step wipes the flags the loop passed in unless it sets some itself.
    short setFlags = 0;                   // word 1 as the command leaves it
    std::function<void()> effect = {};    // anything else the command does
};

// The loop takes plain function pointers as hooks, so the static ones below reach the running test
// through self. The script supplies one step per command run, and the vectors record what the loop
// did for the test to compare.
struct LoopFixture : ::testing::Test {
    static LoopFixture* self;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    std::deque<Step> script;
    std::vector<short> ran;
    std::vector<short> dialogs;
    std::vector<short> flagsSeen;
    int dialogAnswer = 1;
    std::function<void()> onDialog;
    std::vector<std::pair<int, FuncInfo>> savedRows;

    static int Dialog(short id) {
        self->dialogs.push_back(id);
        if (self->onDialog) self->onDialog();
        return self->dialogAnswer;
    }
    static int Command(short id, FuncStatus* status) {
        self->ran.push_back(id);
        self->flagsSeen.push_back(status->inputFlags);
        EXPECT_EQ(status->status, FS_CANCELLED) << "word 0 is -3 when a command starts";
        // With the script used up the fake leaves the loop, so a test without a script sees
        // exactly one command. The identifier is recorded before this check, so the leaving
        // command shows in ran too.
        if (self->script.empty() || self->ran.size() > 50) {
            status->status = FS_LEAVE_LOOP;
            return 0;
        }
        Step s = self->script.front();
        self->script.pop_front();
        status->status = s.status;
        status->inputFlags = s.setFlags;
        if (s.effect) s.effect();
        return 0;
    }

    void SetUp() override {
        self = this;
        savedEnv = _gLocalEnv;
        env.docWindow = reinterpret_cast<HWND>(1);
        _gLocalEnv = &env;
        static const NVCommandLoopHooks hooks{Dialog, Command};
        NVSetCommandLoopHooks(&hooks);
    }
    void TearDown() override {
        // Unhooked before self is cleared, because both hooks go through self.
        NVSetCommandLoopHooks(nullptr);
        for (auto& [row, info] : savedRows) funcInfo[row] = info;
        _gLocalEnv = savedEnv;
        self = nullptr;
    }
    // Sets flags of a command's row for this test.
    FuncInfo& Row(short id) {
        int row = GetFuncIndex(id);
        static FuncInfo none{};
        EXPECT_GE(row, 0) << id << " is in the command table";
        // A command that isn't in the table gets a dummy row, so the caller's write can't land
        // outside funcInfo.
        if (row < 0) return none;
        // The whole row is kept for TearDown, which writes the copies back in the order taken, so
        // call Row once per command in a test. The three flags are then cleared, and the test sets
        // what it needs through the returned reference, which is the live table entry.
        savedRows.emplace_back(row, funcInfo[row]);
        funcInfo[row].repeats = 0;
        funcInfo[row].hasDialog = 0;
        funcInfo[row].keepsSelection = 0;
        return funcInfo[row];
    }
};
LoopFixture* LoopFixture::self = nullptr;

// 0, a negative number and an identifier absent from the table must all start CMD_SKETCH. env
// begins with defaultCommand 0, so the last check also shows that the loop stores the default in
// the document.
TEST_F(LoopFixture, StartsWithTheDefaultForNoOrAnUnknownCommand) {
    Row(CMD_SKETCH);
    for (short first : {short(0), short(-5), short(31999)}) {
        ran.clear();
        FuncMainLoop(first);
        EXPECT_EQ(ran, std::vector<short>{CMD_SKETCH}) << "first " << first;
        EXPECT_EQ(env.defaultCommand, CMD_SKETCH);
    }
}

TEST_F(LoopFixture, RunsEachNextCommandByTheStatusItLeft) {
    Row(CMD_SKETCH);
    Row(CMD_DRAWOVAL).repeats = 1;
    Row(CMD_DRAWCIRCLE);
    // Traced: oval done, oval done again, oval leaves the circle's identifier, circle done and not
    // repeating gives the sketch, a cancelled sketch gives the sketch, and 3000 ends the loop: six
    // steps, six runs.
    script = {{-2}, {-2}, {CMD_DRAWCIRCLE}, {-2}, {-3}, {3000}};
    FuncMainLoop(CMD_DRAWOVAL);
    // The oval repeats after done; the circle (chosen meanwhile) goes back to the default when done.
    EXPECT_EQ(ran, (std::vector<short>{CMD_DRAWOVAL, CMD_DRAWOVAL, CMD_DRAWOVAL, CMD_DRAWCIRCLE, CMD_SKETCH,
                                       CMD_SKETCH}));
    EXPECT_TRUE(script.empty());
}

TEST_F(LoopFixture, ADialogRequestCarriesIntoTheCommandChosenMeanwhileAndNoFurther) {
    Row(CMD_SKETCH);
    Row(CMD_DRAWOVAL);
    Row(CMD_DRAWCIRCLE);
    // The oval leaves both the circle's identifier and the dialog flag. The circle's row has
    // hasDialog 0, so its dialog can only come from the flag, and its own step leaves 0 in word 1
    // before the sketch starts.
    script = {{CMD_DRAWCIRCLE, FS_FLAG_DIALOG}, {-2}, {-10}};
    FuncMainLoop(CMD_DRAWOVAL);
    EXPECT_EQ(ran, (std::vector<short>{CMD_DRAWOVAL, CMD_DRAWCIRCLE, CMD_SKETCH}));
    EXPECT_EQ(dialogs, std::vector<short>{CMD_DRAWCIRCLE});
    EXPECT_EQ(flagsSeen, (std::vector<short>{0, FS_FLAG_DIALOG, 0}));
}

TEST_F(LoopFixture, ACancelledDialogSkipsTheCommand) {
    Row(CMD_SKETCH);
    Row(CMD_DRAWOVAL).hasDialog = 1;
    dialogAnswer = 0;
    // One step is enough: the oval does not start after its dialog answers 0, so the sketch that
    // follows takes the step and leaves.
    script = {{-10}};
    FuncMainLoop(CMD_DRAWOVAL);
    EXPECT_EQ(dialogs, std::vector<short>{CMD_DRAWOVAL});
    EXPECT_EQ(ran, std::vector<short>{CMD_SKETCH});
}

TEST_F(LoopFixture, EndsWhenTheDocumentGoes) {
    Row(CMD_SKETCH);
    // The status -2 alone would start the default command; the cleared docWindow must win, which
    // leaves the second step unused.
    script = {{-2, 0, [this] { env.docWindow = nullptr; }}, {-2}};
    FuncMainLoop(CMD_SKETCH);
    EXPECT_EQ(ran, std::vector<short>{CMD_SKETCH});
    EXPECT_EQ(script.size(), 1u);
}

// Without a document nothing runs and nothing is written into the placeholder that stands for "no
// document", also when the running command's document goes (a close) and the placeholder becomes
// current in the middle of a run.
TEST_F(LoopFixture, ThePlaceholderOfNoDocumentIsNeverWritten) {
    Row(CMD_SKETCH);
    Row(CMD_DRAWOVAL).hasDialog = 1;
    std::vector<unsigned char> before(sizeof nullLocalEnv);
    std::memcpy(before.data(), &nullLocalEnv, before.size());
    auto untouched = [&] { return std::memcmp(&nullLocalEnv, before.data(), before.size()) == 0; };

    _gLocalEnv = &nullLocalEnv;
    FuncMainLoop(CMD_DRAWOVAL, true);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(untouched()) << "no document";

    _gLocalEnv = &env;
    // The status asks for the circle, yet only the sketch may show up in ran, since no document is
    // current any more.
    script = {{CMD_DRAWCIRCLE, 0, [] { _gLocalEnv = &nullLocalEnv; }}};
    FuncMainLoop(CMD_SKETCH);
    EXPECT_EQ(ran, std::vector<short>{CMD_SKETCH});
    EXPECT_TRUE(untouched()) << "the document closed by its command";

    _gLocalEnv = &env;
    ran.clear();
    dialogAnswer = 0;
    onDialog = [] { _gLocalEnv = &nullLocalEnv; };
    FuncMainLoop(CMD_DRAWOVAL);
    EXPECT_EQ(dialogs, std::vector<short>{CMD_DRAWOVAL});
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(untouched()) << "the document closed while its dialog was open";
}

TEST_F(LoopFixture, ModeSwitchesAreNotHighlightedOtherCommandsAre) {
    std::vector<short> highlighted;
    // A plain callback pointer needs a lambda without captures, so it reaches the local vector
    // through this static one.
    static std::vector<short>* sink = nullptr;
    sink = &highlighted;
    NVLinkNewToolPalette([](short id) -> int {
        sink->push_back(id);
        return 1;
    });
    Row(CMD_SKETCH);
    Row(CMD_DRAWMODE);
    script = {{-3}, {-10}};
    FuncMainLoop(CMD_DRAWMODE);
    // Unlinked before the local vector goes, since sink still points at it.
    NVLinkNewToolPalette(nullptr);
    EXPECT_EQ(ran, (std::vector<short>{CMD_DRAWMODE, CMD_SKETCH}));
    EXPECT_EQ(highlighted, std::vector<short>{CMD_SKETCH});
}

TEST_F(LoopFixture, TheSelectionStaysOnlyForCommandsThatWorkOnIt) {
    DrawingDatabase db;
    NVSetCurrentDrawing(&db);
    ASSERT_NE(db.StoreColorLayer(RGBColor{0, 0, 0}, "Black"), 0);
    int32_t oval = 0;
    ASSERT_EQ(db.StoreOval(0, 0, 1, 1, 0, 1, 0, &oval), 0);
    Row(CMD_SKETCH);
    Row(CMD_DRAWOVAL).keepsSelection = 1;
    Row(CMD_DRAWCIRCLE);
    script = {{CMD_DRAWCIRCLE}, {-10}};
    db.InsertSelection(oval);
    // The document's count is kept apart from the drawing's selection, so the test sets both and
    // then expects both to drop to 0 when the circle starts.
    env.selectionCount = 1;
    flagsSeen.clear();
    FuncMainLoop(CMD_DRAWOVAL);
    EXPECT_EQ(ran, (std::vector<short>{CMD_DRAWOVAL, CMD_DRAWCIRCLE}));
    EXPECT_EQ(db.SelectionCount(), 0u) << "the circle does not keep the selection";
    EXPECT_EQ(env.selectionCount, 0u) << "and the document's count follows";

    db.InsertSelection(oval);
    ran.clear();
    script = {{-10}};
    FuncMainLoop(CMD_DRAWOVAL);
    EXPECT_EQ(db.SelectionCount(), 1u) << "the oval keeps it";
    NVSetCurrentDrawing(nullptr);
}

// Many selected objects are cleared by repainting the view from the off-screen image.
TEST_F(LoopFixture, ClearingManyObjectsRepaintsFromTheOffScreenImage) {
    HWND view = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen), image = ::CreateCompatibleDC(screen);
    HBITMAP targetBits = ::CreateCompatibleBitmap(screen, 20, 20), imageBits = ::CreateCompatibleBitmap(screen, 20, 20);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldTarget = ::SelectObject(target, targetBits), oldImage = ::SelectObject(image, imageBits);
    RECT all{0, 0, 20, 20};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(image, &all, red);
    ::DeleteObject(red);
    env.viewWindow = view;
    env.viewDC = target;
    env.offscreenDC = image;
    Row(CMD_SKETCH);
    // The border lies between 10 and 11: the target is filled white before each run and stays
    // white at 10, while at 11 the red off-screen image must have been copied over it.
    for (uint32_t selected : {10u, 11u}) {
        ::FillRect(target, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        env.selectionCount = selected;
        script = {{-10}};
        FuncMainLoop(CMD_SKETCH);
        COLORREF seen = ::GetPixel(target, 5, 5);
        if (selected > 10) EXPECT_EQ(seen, RGB(255, 0, 0)) << selected << " selected";
        else EXPECT_EQ(seen, RGB(255, 255, 255)) << selected << " selected";
    }
    env.viewDC = env.offscreenDC = nullptr;
    env.viewWindow = nullptr;
    ::SelectObject(target, oldTarget);
    ::SelectObject(image, oldImage);
    ::DeleteObject(targetBits);
    ::DeleteObject(imageBits);
    ::DeleteDC(target);
    ::DeleteDC(image);
    ::DestroyWindow(view);
}

}  // namespace
