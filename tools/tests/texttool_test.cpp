// The text and arc-text tools through the point input's script: typed keys and clicks in, stored
// texts out; editing a text in place and undoing it; arc text on its circle; the commands chosen
// while typing; the longest text.
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "tools/tests/textfixture.h"
#include <cmath>

namespace {
using namespace texttest;
using shapetest::Cancel;
using shapetest::DialogDriver;
using shapetest::Ok;

class TextTool : public TextDocument {
protected:
    // Clears fs first, so a status left by an earlier run cannot satisfy a later check. The events
    // must already be in input. The result is 1 when the text was finished, even an empty one, and
    // 0 when the tool was cancelled or a command took over.
    int Run(short arc = 0) {
        fs = FuncStatus{};
        return arc ? HF_DrawArcText(&fs, nullptr) : HF_DrawText(&fs, nullptr);
    }
    int RunWith(short flags, short arc = 0) {
        fs = FuncStatus{};
        fs.inputFlags = flags;
        return arc ? HF_DrawArcText(&fs, nullptr) : HF_DrawText(&fs, nullptr);
    }
    // The messages posted to the view (taken off its queue).
    std::vector<UINT> ViewMessages() {
        std::vector<UINT> out;
        MSG m;
        // Takes every message off the queue and keeps the mouse buttons in their order, so a
        // second call sees only what was posted since.
        while (::PeekMessageA(&m, view, 0, 0, PM_REMOVE))
            if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) out.push_back(m.message);
        return out;
    }
};

TEST_F(TextTool, TypedKeysMakeTheTextWhereTheClickWas) {
    struct Case {
        const char* what;
        std::function<void(NVInputScript&)> keys;
        const char* text;
    } cases[] = {
        {"letters", [](NVInputScript& s) { for (char c : std::string("Sign")) s.Char(c); }, "Sign"},
        {"backspace", [](NVInputScript& s) { for (char c : std::string("Signs")) s.Char(c); s.Key(VK_BACK); }, "Sign"},
        {"a letter put in with the arrow keys",
         [](NVInputScript& s) { for (char c : std::string("Sgn")) s.Char(c); s.Key(VK_LEFT).Key(VK_LEFT).Char('i'); },
         "Sign"},
        {"the Delete key deletes forward",
         [](NVInputScript& s) {
             // The caret stands at 5 after typing; three steps left bring it to 2, before X. The
             // key and CMD_CLEAR together may remove one letter only: a second deletion would take
             // g as well and leave Sin.
             for (char c : std::string("SiXgn")) s.Char(c);
             s.Key(VK_LEFT).Key(VK_LEFT).Key(VK_LEFT).Key(VK_DELETE).Command(CMD_CLEAR);
         },
         "Sign"},
        {"Enter breaks the line", [](NVInputScript& s) { s.Char('S').Char('i').Key(VK_RETURN).Char('g').Char('n'); },
         "Si\rgn"},
        {"control characters stay out", [](NVInputScript& s) { s.Char('S').Char(1).Char(9).Char('i'); }, "Si"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Clear();
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        input = NVInputScript{};
        input.Click(1, 1.5);
        c.keys(input);
        // Escape finishes the text and stores it; the typing is not thrown away, so Run gives 1
        // and FS_DONE.
        input.Key(VK_ESCAPE);
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(fs.status, FS_DONE);
        ASSERT_EQ(Texts().size(), 1u);
        const TextData& t = *Texts()[0];
        EXPECT_EQ(t.text, c.text);
        EXPECT_DOUBLE_EQ(t.x, 1);
        EXPECT_DOUBLE_EQ(t.y, 1.5);
        EXPECT_DOUBLE_EQ(t.size, 0.5);
        EXPECT_FALSE(t.outline.empty());
        EXPECT_EQ(env.modified, 1);
        EXPECT_EQ(env.textToolState, 1);
    }
    // The text is one undo step.
    EXPECT_EQ(Undo(), 0);
    EXPECT_TRUE(Objects().empty());
}

TEST_F(TextTool, ATextClickedIsEditedInPlaceAndUndoBringsTheOldOneBack) {
    int32_t e = StoreText("Sgn", 1, 1);
    const TextData before = *Text(e);
    // The middle of the caret between S and g, laid out at the same (1, 1) as the stored text. The
    // click therefore opens that text with the caret at 1, and the i turns Sgn into Sign.
    NVPoint at = CaretAt("Sgn", 1, 1, 1);
    input.Click(at.x, at.y).Char('i').Key(VK_ESCAPE);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text, "Sign");
    EXPECT_DOUBLE_EQ(Texts()[0]->x, 1);
    // StoreText frees the undo memory, so the one step counted here is the edit: the new text in
    // and the old one out.
    EXPECT_EQ(db.UndoSteps(), 1u);
    ASSERT_EQ(Undo(), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(*Texts()[0] == before);

    // A click just past the last letter, near the text but not on it, types at its end.
    NVPoint end = CaretAt("Sgn", 3, 1, 1);
    input = NVInputScript{};
    // A tenth of the size, 0.1 x 0.5 = 0.05 inch or 5 pixels in this view, to the right of the
    // caret after n.
    input.Click(end.x + 0.1 * Texts()[0]->size, end.y).Char('s').Key(VK_ESCAPE);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text, "Sgns");
    ASSERT_EQ(Undo(), 0);

    // Not selectable: a click on it starts a new text there instead.
    db.SetFlags(Objects()[0], kFlagNotSelectable);
    input = NVInputScript{};
    input.Click(at.x, at.y).Char('X').Key(VK_ESCAPE);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0]->text, "Sgn");
    EXPECT_EQ(Texts()[1]->text, "X");
}

TEST_F(TextTool, AClickOffTheTextEndsItAndStartsTheNextAction) {
    // The second click lies far from the letter and has two jobs: it ends the text, with no Escape
    // needed, and it is posted to the view again as a button down and up, so the next action can
    // start from it.
    input.Click(1, 1).Char('A').Click(3.5, 0.5);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(fs.status, FS_DONE);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text, "A");
    EXPECT_EQ(ViewMessages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

    // An empty text ends as well and leaves nothing behind.
    input = NVInputScript{};
    input.Click(2, 2).Key(VK_ESCAPE);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(db.UndoSteps(), 1u) << "an empty text is no undo step";
}

TEST_F(TextTool, ArcTextRunsRoundTheCircleGivenEachWay) {
    // The clicks in order, and the circle they must give. Start (2, 2.5) and centre (2, 1) are 1.5
    // apart. The diameter from (1, 1) to (3, 1) has its middle at (2, 1) and half its length is 1.
    // The three points all lie 1 from (2, 1).
    struct Case {
        const char* what;
        short mods;
        std::vector<NVPoint> points;
        double cx, cy, r;
    } cases[] = {
        {"start point and centre", 0, {{2, 2.5}, {2, 1}}, 2, 1, 1.5},
        {"a diameter (Shift)", NV_KEY_SHIFT, {{1, 1}, {3, 1}}, 2, 1, 1},
        {"three points (Ctrl)", NV_KEY_CENTRE, {{1, 1}, {2, 2}, {3, 1}}, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Clear();
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        input = NVInputScript{};
        // Only the first click carries the key: it decides how the clicks after it are read.
        input.Click(c.points[0].x, c.points[0].y, c.mods);
        for (size_t i = 1; i < c.points.size(); ++i) input.Click(c.points[i].x, c.points[i].y);
        TypeKeys("ARC");
        input.Key(VK_ESCAPE);
        EXPECT_EQ(Run(1), 1);
        ASSERT_EQ(Texts().size(), 1u);
        const TextData& t = *Texts()[0];
        EXPECT_EQ(t.text, "ARC");
        EXPECT_NEAR(t.arcRadius, c.r, 1e-9);
        EXPECT_NEAR(t.x, c.points[0].x, 1e-9);
        EXPECT_NEAR(t.y, c.points[0].y, 1e-9);
        EXPECT_NEAR(env.arcTextSpec.radius, c.r, 1e-9);
        // Every letter stands on the circle, outside it, no higher than a letter.
        for (const NVOutlinePath& p : t.outline) {
            // Measures the start point of each outline path from the centre. With radius 1.5 it
            // must lie between 1.48 and 2: the 0.02 gives the letters' lower edges some room, and
            // 0.5 is the text size.
            double d = std::hypot(p.start.x - c.cx, p.start.y - c.cy);
            EXPECT_GT(d, c.r - 0.02);
            EXPECT_LT(d, c.r + 0.5);
        }
    }
}

TEST_F(TextTool, CommandsChosenWhileTypingWorkOnTheTextBeingTyped) {
    const std::string typed = "hello world";
    // The ends of a selection count caret places in hello world: 0 to 5 is hello, 6 to 11 is
    // world, and both 0 to 6 and 5 to 11 take the space with them. A justification of 1 is left, 0
    // is centred.
    struct Case {
        const char* what;
        int from, to;  // the selection made by dragging over the text (none when equal)
        std::vector<short> commands;
        const char* text;
        short justification;
    } cases[] = {
        {"upper case of the selection", 0, 5, {CMD_UPPERCASE}, "HELLO world", 1},
        {"switched case", 6, 11, {CMD_SWITCHCASE}, "hello WORLD", 1},
        {"cut and paste elsewhere", 0, 6, {CMD_CUTTOCLIPBOARD}, "world", 1},
        {"the selection deleted", 5, 11, {CMD_CLEAR}, "hello", 1},
        {"centred", 0, 0, {CMD_CHANGECENTERJUSTIFY}, "hello world", 0},
        {"right, then left", 0, 0, {CMD_CHANGERIGHTJUSTIFY, CMD_CHANGELEFTJUSTIFY}, "hello world", 1},
        {"kerning without a selection changes nothing", 0, 0, {CMD_KERNTEXT_LOOSE}, "hello world", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Clear();
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        env.justification = 1;
        input = NVInputScript{};
        input.Click(0.5, 1.5);
        TypeKeys(typed);
        if (c.from != c.to) {
            // CaretAt uses the current style and the typed text's start point, so both ends of the
            // drag fall between letters. It has to come after the justification is set.
            NVPoint a = CaretAt(typed, c.from, 0.5, 1.5), b = CaretAt(typed, c.to, 0.5, 1.5);
            input.Drag(a.x, a.y).Click(b.x, b.y);
        }
        for (short id : c.commands) input.Command(id);
        input.Key(VK_ESCAPE);
        EXPECT_EQ(Run(), 1);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0]->text, c.text);
        EXPECT_EQ(Texts()[0]->justification, c.justification);
    }
    // What was cut is on the clipboard, and pastes back.
    db.Clear();
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    input = NVInputScript{};
    input.Click(0.5, 1.5);
    TypeKeys("X");
    // This pastes what the third case cut, hello with its space. The fourth case's CMD_CLEAR came
    // later but left the clipboard alone; otherwise world would come back here.
    input.Command(CMD_PASTEFROMCLIPBOARD).Key(VK_ESCAPE);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text, "Xhello ");

    // A command that may not run inside a text ends it and runs next.
    db.Clear();
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    input = NVInputScript{};
    input.Click(0.5, 1.5).Char('Z').Command(CMD_DRAWOVAL);
    EXPECT_EQ(Run(), 0);
    // The result 0 with a command's number in the status passes that command on to be run next.
    // The typed Z is stored first, without an Escape.
    EXPECT_EQ(fs.status, CMD_DRAWOVAL);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text, "Z");
}

TEST_F(TextTool, TheTextDialogGivesATextPlacedWithOneClick) {
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        shapetest::Type(d, 100, "OPEN\r\nNOW");
        Ok(d);
    });
    dialogs.Then([](HWND d) { Cancel(d); });
    input.Click(1, 2);
    EXPECT_EQ(RunWith(FS_FLAG_DIALOG), 1);
    ASSERT_EQ(Texts().size(), 1u);
    // The dialog's line end of two characters, CR and LF, becomes the single CR that a stored text
    // uses.
    EXPECT_EQ(Texts()[0]->text, "OPEN\rNOW");
    EXPECT_DOUBLE_EQ(Texts()[0]->x, 1);

    // Cancelled, nothing is stored and the tool ends as cancelled.
    EXPECT_EQ(RunWith(FS_FLAG_DIALOG), 0);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(dialogs.Opened(), 2);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(TextTool, ATextAsLongAsATextCanBeTakesNoMoreAndSaysSo) {
    // A stored text of the longest length but one letter.
    TextData t;
    t.x = 0.5, t.y = 1.5, t.size = 0.5, t.text = std::string(NV_MAX_TEXT_BYTES - 1, 'x');
    char face[LF_FACESIZE] = "";
    CIDsToFontName(env.fontFamily, 0, face, nullptr);
    t.font = face;
    int32_t e = 0;
    ASSERT_EQ(db.StoreText(t, kFillSolid, 0, &e), 0);
    NVMessageRecorder messages;
    // The place after the first x is the same in a string of two as in the long one. There is room
    // for one more letter: a goes in at 1, giving xax, and b and c are refused.
    NVPoint at = CaretAt("xx", 1, 0.5, 1.5);
    input.Click(at.x, at.y).Char('a').Char('b').Char('c').Key(VK_ESCAPE);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->text.size(), static_cast<size_t>(NV_MAX_TEXT_BYTES));
    EXPECT_EQ(Texts()[0]->text.substr(0, 3), "xax");
    ASSERT_EQ(messages.Seen.size(), 1u) << "told once; the further keys only beep";
    EXPECT_EQ(messages.Seen[0].resourceId, IDS_TEXT_TOO_LONG);
}

}  // namespace
