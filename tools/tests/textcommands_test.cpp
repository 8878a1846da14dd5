// The commands on selected texts: kerning, case changes, break apart and join together, each a stored
// text in and stored texts out, in one undo step.
#include "commands/handlers.h"
#include "tools/tests/textfixture.h"
#include "tools/text/breakjoin.h"
#include "tools/text/textkern.h"
#include <cmath>
#include <cstring>

namespace {
using namespace texttest;

class TextCommands : public TextDocument {
protected:
    void Select(std::initializer_list<int32_t> entities) {
        ResetSelectStack();
        for (int32_t e : entities) InsertSelectStack(e);
        env.selectionCount = GetSelectCount();
    }
    short Kern(short mode) {
        unsigned char record[6] = {};
        std::memcpy(record + 4, &mode, sizeof mode);
        fs = FuncStatus{};
        HF_KernText(&fs, record);
        return fs.status;
    }
    std::vector<float> Kerning(int32_t e) const {
        std::vector<float> out;
        for (const TextCharAttr& a : Text(e)->chars) out.push_back(a.kerning);
        return out;
    }
    std::vector<int32_t> Selected() const { return db.Selection(); }
};

TEST_F(TextCommands, WordKerningSpacesTheLettersAndTakesItAwayAgain) {
    int32_t e = StoreText("WAVE| LITTLE", 0.5, 2);
    int32_t kept = StoreText("WAVE", 0.5, 1);
    db.SetFlags2(kept, kFlag2Marked);
    db.FreeUndoMemory();
    const std::vector<float> pairsOnly = Kerning(e);
    Select({e, kept});
    EXPECT_EQ(Kern(1), FS_DONE);
    EXPECT_EQ(env.kerningMode, 1);
    ASSERT_EQ(Selected().size(), 2u);
    int32_t tight = Selected()[0];
    EXPECT_EQ(Selected()[1], kept) << "a text marked to keep its kerning is left alone";
    std::vector<float> k1 = Kerning(tight);
    Kern(4);
    std::vector<float> k4 = Kerning(Selected()[0]);
    ASSERT_EQ(k1.size(), 12u);
    // Looser spacing moves each letter of a word further on than tighter spacing does; the last
    // letter of a word gets none.
    for (int i : {0, 1, 2, 7, 8, 9, 10}) EXPECT_GT(k4[static_cast<size_t>(i)], k1[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(k1[3], 0.0f);
    // The line break keeps its spacing; the space before LITTLE is no word's and keeps its value.
    EXPECT_EQ(k4[4], pairsOnly[4]);
    // Mode 0 takes the kerning away, also the font's pairs, but not the break's spacing.
    Kern(0);
    std::vector<float> none = Kerning(Selected()[0]);
    none[4] = 0;  // the break
    EXPECT_EQ(none, std::vector<float>(none.size(), 0.0f));
    // The old texts went: still two objects, the kerning commands were three undo steps.
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_EQ(db.UndoSteps(), 3u);

    // Without a selection only the mode for new text is set.
    ResetSelectStack();
    env.selectionCount = 0;
    EXPECT_EQ(Kern(3), FS_CANCELLED);
    EXPECT_EQ(env.kerningMode, 3);
    EXPECT_EQ(env.kerningCopy, 3);
}

TEST_F(TextCommands, PairKerningFillsOnlyLettersThatHaveNone) {
    StringInstance chars{};
    Chars("AVA|V", &chars);
    chars.chars[2].kerning = 0.5f;  // set by hand
    StringInfo info = Settings(0, 0);
    ApplyPairKerning(&info, &chars);
    EXPECT_LT(chars.chars[0].kerning, -0.01f) << "A before V comes closer";
    EXPECT_EQ(chars.chars[2].kerning, 0.5f);
    EXPECT_EQ(chars.chars[3].kerning, 0.0f) << "the break";
    EXPECT_EQ(chars.chars[4].kerning, 0.0f) << "the last letter";
    DisposeCharInfoHandle(&chars);
}

TEST_F(TextCommands, CaseCommandsStoreEachTextAgainInItsPlace) {
    int32_t below = StoreText("below", 0.5, 0.5);
    int32_t e = StoreText("hello world", 0.5, 2);
    int32_t above = StoreText("above", 0.5, 1);
    int32_t oval = 0;
    db.StoreOval(3, 2, 0.5, 0.5, 0, kFillSolid, 0, &oval);
    db.FreeUndoMemory();
    Select({e, oval});
    struct Case {
        int (*command)(FuncStatus*, void*);
        const char* text;
    } cases[] = {{HF_TitleCase, "Hello World"}, {HF_UpperCase, "HELLO WORLD"}, {HF_SentenceCase, "Hello world"},
                 {HF_SwitchCase, "hELLO WORLD"}, {HF_LowerCase, "hello world"}};
    for (const Case& c : cases) {
        c.command(&fs, nullptr);
        EXPECT_EQ(fs.status, FS_DONE);
        ASSERT_EQ(Selected().size(), 2u);
        EXPECT_EQ(Text(Selected()[0])->text, c.text);
        EXPECT_EQ(Selected()[1], oval) << "what is no text stays selected as it was";
        // In the drawing order where the old one stood.
        std::vector<int32_t> order = Objects();
        ASSERT_EQ(order.size(), 4u);
        EXPECT_EQ(order[0], below);
        EXPECT_EQ(order[1], Selected()[0]);
        EXPECT_EQ(order[2], above);
    }
    EXPECT_EQ(db.UndoSteps(), 5u);
    Undo();
    EXPECT_EQ(Text(Objects()[1])->text, "hELLO WORLD");
}

TEST_F(TextCommands, BreakApartPutsEachLineWhereItStood) {
    // Line spacing 1.2 x 0.5; the first break adds 0.1, the empty line's break 0.2.
    StringInstance chars{};
    Chars("AB|CD||EF| |", &chars);
    chars.chars[2].kerning = 0.1f;
    chars.chars[6].kerning = 0.2f;
    StringInfo info = Settings(1, 2.5);
    int32_t e = 0;
    ASSERT_TRUE(StoreEntireString(&info, chars.chars, 0, &e));
    DisposeCharInfoHandle(&chars);
    db.FreeUndoMemory();
    Select({e});
    HF_BreakApart(&fs, nullptr);
    EXPECT_EQ(fs.status, FS_DONE);
    // Blank lines give no text, but move those after them down.
    struct Line {
        const char* text;
        double y;
    } lines[] = {{"AB", 2.5}, {"CD", 2.5 - 0.6 - 0.1}, {"EF", 2.5 - 0.7 - 0.6 - 0.6 - 0.2}};
    ASSERT_EQ(Selected().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const TextData* t = Text(Selected()[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, lines[i].text);
        EXPECT_NEAR(t->x, 1, 1e-9);
        EXPECT_NEAR(t->y, lines[i].y, 1e-6) << lines[i].text;
    }
    EXPECT_EQ(Texts().size(), 3u);
    EXPECT_EQ(db.UndoSteps(), 1u);

    // A turned text's lines keep the turn and stand on their old base lines.
    db.Clear();
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    env.textAngle = 90;
    int32_t turned = StoreText("AB|CD", 2, 1);
    Select({turned});
    HF_BreakApart(&fs, nullptr);
    ASSERT_EQ(Selected().size(), 2u);
    const TextData* cd = Text(Selected()[1]);
    EXPECT_NEAR(cd->angle, 90, 1e-9);
    EXPECT_NEAR(cd->x, 2 + 0.6, 1e-9);
    EXPECT_NEAR(cd->y, 1, 1e-9);

    // A one-line text comes back as itself.
    db.Clear();
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    env.textAngle = 0;
    int32_t one = StoreText("SIGN", 1, 1);
    const TextData before = *Text(one);
    Select({one});
    HF_BreakApart(&fs, nullptr);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(*Texts()[0] == before);
}

TEST_F(TextCommands, JoinMakesOneTextOfLinesThatMeet) {
    int32_t a = StoreText("TOP", 1, 2);
    env.textSize = 0.25;
    int32_t b = StoreText("small", 3, 0.5);
    Select({a, b});
    HF_JoinTogether(&fs, nullptr);
    EXPECT_EQ(fs.status, FS_DONE);
    ASSERT_EQ(Texts().size(), 1u);
    const TextData& t = *Texts()[0];
    EXPECT_EQ(t.text, "TOP\rsmall");
    EXPECT_DOUBLE_EQ(t.x, 1);
    EXPECT_DOUBLE_EQ(t.y, 2);
    EXPECT_DOUBLE_EQ(t.size, 0.5);
    // The second text's letters keep their size; its line's ascent touches the first's descent.
    ASSERT_EQ(t.chars.size(), 9u);
    EXPECT_NEAR(t.chars[4].sizeOffset, -0.25, 1e-6);
    NVFontEm em = NVSystemGlyphs().Font(NVGlyphFontKey(t.font.c_str(), t.style.c_str()));
    double step = t.lineSpacing + t.chars[3].kerning;
    EXPECT_NEAR(step, em.descent * 0.5 + em.ascent * 0.25, 1e-5);
    EXPECT_EQ(Selected().size(), 1u);
    EXPECT_EQ(db.UndoSteps(), 1u);

    // Anything but texts in the selection: nothing happens.
    int32_t oval = 0;
    db.StoreOval(3, 2, 0.5, 0.5, 0, kFillSolid, 0, &oval);
    int32_t c = StoreText("MORE", 1, 1);
    Select({Objects()[0], oval, c});
    HF_JoinTogether(&fs, nullptr);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(TextCommands, TheNewTextSwitchFlips) {
    HF_ToggleNewText(&fs, nullptr);
    EXPECT_EQ(gGlobalEnv->newText, 1);
    EXPECT_EQ(fs.status, FS_DONE);
    HF_ToggleNewText(&fs, nullptr);
    EXPECT_EQ(gGlobalEnv->newText, 0);
}

}  // namespace
