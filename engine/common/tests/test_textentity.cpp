// Texts between the drawing and the editor's records, with the system's real fonts: stored and
// opened again unchanged, a missing font replaced with one word to the user, the font's own pair
// kerning, and the outlines that kerning measures.
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace {

// The family GDI uses for a name: the font list holds the real names (Wine: Liberation Sans).
std::string RealFamily(const char* name) {
    LOGFONTA lf{};
    // A negative height asks for the size of the characters themselves, without the internal
    // leading.
    lf.lfHeight = -20;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", name);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // GDI does not refuse an unknown family: the font mapper picks the nearest one when the font
    // is selected, and GetTextFace then names that choice.
    HFONT f = ::CreateFontIndirectA(&lf);
    // The previous font is kept so that it can be selected again before the new one is deleted,
    // since a font must not be deleted while a device context holds it.
    HGDIOBJ old = ::SelectObject(dc, f);
    char face[LF_FACESIZE] = "";
    ::GetTextFaceA(dc, sizeof face, face);
    ::SelectObject(dc, old);
    ::DeleteObject(f);
    ::DeleteDC(dc);
    return face;
}

// Gives the text code the surroundings it reaches through globals: the font list and table, the
// local environment and a current drawing. The pointers refer to members of the fixture, so SetUp
// installs them and TearDown takes them back before the members go. Tests fill chars through Put
// and then store, open or measure it.
class TextEntity : public ::testing::Test {
protected:
    void SetUp() override {
        // The font list has to exist before names can be turned into ids further down.
        ASSERT_GT(CreateFontList(nullptr, 1), 0);
        InitFontTableInfo();
        std::memset(&env, 0, sizeof env);
        _gLocalEnv = &env;
        // The style goes into an environment already cleared and installed; clearing it afterwards
        // would wipe the style.
        NVInitTextStyle(&env);
        db.StoreColorLayer(RGBColor{200, 0, 0}, "Red");
        db.StoreColorLayer(RGBColor{0, 0, 200}, "Blue");
        NVSetCurrentDrawing(&db);
        sans = RealFamily("Arial");
        serif = RealFamily("Times New Roman");
        ASSERT_TRUE(CFontNameToIDs(sans.c_str(), "", &sansId, &sansStyle));
        ASSERT_TRUE(CFontNameToIDs(serif.c_str(), "Bold", &serifId, &serifStyle));
        ASSERT_TRUE(NewCharInfoHandle(&chars));
    }
    void TearDown() override {
        DisposeCharInfoHandle(&chars);
        NVSetCurrentDrawing(nullptr);
        // env dies with the fixture, so the global is put back on an object that outlives it.
        _gLocalEnv = &nullLocalEnv;
        DestroyFontTable();
        DestroyATMFontList();
    }
    // Characters of the text in the sans family ('|' is a line break).
    void Put(const std::string& s) {
        for (size_t i = 0; i < s.size(); ++i) {
            CharInfo c{};
            // The cast keeps characters above 127 from turning negative in the wider code field.
            c.code = s[i] == '|' ? 13 : static_cast<unsigned char>(s[i]);
            c.fontFamily = sansId;
            c.fontStyle = sansStyle;
            ASSERT_TRUE(InsertCharInfoContent(&chars, static_cast<int>(i), &c));
        }
        // A zeroed record closes the text. StoreEntireString is handed the characters without a
        // count, so it needs this end mark.
        CharInfo end{};
        InsertCharInfoContent(&chars, static_cast<int>(s.size()), &end);
    }
    // Gives null if the entry is not a text. The result points at the drawing's own data, so take
    // a copy before changing anything in it.
    const TextData* Stored(int32_t e) const { return std::get_if<TextData>(db.Data(e)); }

    LocalEnv env{};
    DrawingDatabase db;
    StringInstance chars{};
    std::string sans, serif;
    short sansId = 0, sansStyle = 0, serifId = 0, serifStyle = 0;
};

TEST_F(TextEntity, StoredAndOpenedAgainUnchanged) {
    // The positions are 0 for A, 1 for V, 2 for the break, 3 for W, 4 for o and 5 for the end
    // record. The changes below are spread over them so that a value landing on the wrong
    // character shows.
    Put("AV|Wo");
    chars.chars[0].kerning = -0.05f;
    chars.chars[1].fontFamily = serifId, chars.chars[1].fontStyle = serifStyle, chars.chars[1].sizeOffset = 0.5f;
    chars.chars[2].kerning = 0.25f;  // the break: extra line spacing
    chars.chars[4].angleOffset = 0.2;
    StringInfo info;
    MTEStringInfoInit(&info);
    MTEStringInfoSetToCurrent(&info);
    // Set after MTEStringInfoSetToCurrent, which fills the record from the current settings and
    // could overwrite these.
    info.x = 2, info.y = 3, info.angle = 0.1, info.justification = 0;
    int32_t e = 0;
    ASSERT_TRUE(StoreEntireString(&info, chars.chars, db.WorkListHead(), &e));
    ASSERT_NE(e, 0);

    const TextData* t = Stored(e);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "AV\rWo");
    EXPECT_EQ(t->font, sans);
    ASSERT_EQ(t->fonts.size(), 1u);
    EXPECT_EQ(t->fonts[0].family, serif);
    EXPECT_EQ(t->fonts[0].style, "Bold");
    ASSERT_EQ(t->chars.size(), 5u);
    // Font 1 means the first entry of fonts; the text's main family is kept in font and is not
    // repeated in that list.
    EXPECT_EQ(t->chars[1].font, 1);
    EXPECT_FLOAT_EQ(t->chars[1].sizeOffset, 0.5f);
    EXPECT_DOUBLE_EQ(t->size, 1.0);
    EXPECT_DOUBLE_EQ(t->lineSpacing, 1.2);
    EXPECT_FALSE(t->outline.empty());
    EXPECT_EQ(db.Entry(e).colorId, db.ActiveColorId()) << "a new text takes the active colour";
    EXPECT_EQ(db.Entry(e).fill, kFillSolid);
    // The letters stand where the layout puts them: the outline lies within the characters' boxes.
    NVExtent box = db.EntityExtent(e);
    EXPECT_GT(box.xmax - box.xmin, 1.0);
    // The text starts at y = 3 and a line takes 1.2, so reaching below 1.8 shows that the second
    // line was set beneath the first.
    EXPECT_LT(box.ymin, 3 - 1.2);

    // Opened again: the same characters and settings; stored again from them: the same text.
    StringInstance back{};
    ASSERT_TRUE(NewCharInfoHandle(&back));
    StringInfo again{};
    // Starting at 9 makes sure that the 0 expected below was really written.
    short count = 0, justification = 9;
    ASSERT_TRUE(ConvertToMTEFormat(e, &back, &again, &count, &justification));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(justification, 0);
    // The loop runs to 5 inclusive, so the end record is compared as well.
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(back.chars[i].code, chars.chars[i].code) << i;
        EXPECT_EQ(back.chars[i].fontFamily, chars.chars[i].fontFamily) << i;
        EXPECT_EQ(back.chars[i].fontStyle, chars.chars[i].fontStyle) << i;
        EXPECT_FLOAT_EQ(back.chars[i].kerning, chars.chars[i].kerning) << i;
        EXPECT_FLOAT_EQ(back.chars[i].sizeOffset, chars.chars[i].sizeOffset) << i;
        EXPECT_NEAR(back.chars[i].angleOffset, chars.chars[i].angleOffset, 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(again.x, 2);
    EXPECT_NEAR(again.angle, 0.1, 1e-12);
    EXPECT_EQ(again.attrsSet, 1);
    EXPECT_EQ(again.colorId, db.Entry(e).colorId);

    // Stored again in another colour's time, it keeps its own colour.
    db.SetActiveColorIndex(1);
    int32_t e2 = 0;
    ASSERT_TRUE(StoreEntireString(&again, back.chars, db.WorkListHead(), &e2));
    EXPECT_EQ(db.Entry(e2).colorId, db.Entry(e).colorId);
    TextData a = *Stored(e), b = *Stored(e2);
    // The angles went through radians and back: the letters may move by rounding, no more.
    ASSERT_EQ(a.outline.size(), b.outline.size());
    for (size_t k = 0; k < a.outline.size(); ++k) {
        ASSERT_EQ(a.outline[k].segs.size(), b.outline[k].segs.size());
        EXPECT_NEAR(a.outline[k].start.x, b.outline[k].start.x, 1e-9);
        EXPECT_NEAR(a.outline[k].segs.back().p.y, b.outline[k].segs.back().p.y, 1e-9);
    }
    // The outlines have been compared within a tolerance, so one is copied over the other and the
    // exact comparison then judges the rest of the fields.
    b.outline = a.outline;
    EXPECT_TRUE(a == b);
    DisposeCharInfoHandle(&back);
}

TEST_F(TextEntity, AMissingFontIsReplacedAndTheUserToldOnce) {
    TextData t;
    t.x = 1, t.y = 1, t.size = 1, t.text = "Sign", t.font = "No Such Family", t.style = "Bold";
    // Stored directly with a small triangle as outline, so the text can name a family that is not
    // installed and the outline is easy to recognise later.
    t.outline = {NVOutlinePath{{1, 1}, {{false, {}, {}, {2, 1}}, {false, {}, {}, {2, 2}}}, true}};
    int32_t e = 0;
    ASSERT_EQ(db.StoreText(t, kFillSolid, 0, &e), 0);
    NVMessageRecorder messages;
    StringInfo info{};
    short count = 0;
    ASSERT_TRUE(ConvertToMTEFormat(e, &chars, &info, &count, nullptr));
    // The second conversion repeats the replacement, but the recorder must still hold a single
    // message.
    ASSERT_TRUE(ConvertToMTEFormat(e, &chars, &info, &count, nullptr));
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("No Such Family"), std::string::npos);
    EXPECT_NE(messages.Seen[0].text.find(NVFallbackFamily()), std::string::npos);
    char face[LF_FACESIZE] = "";
    CIDsToFontName(chars.chars[0].fontFamily, 0, face, nullptr);
    EXPECT_STREQ(face, NVFallbackFamily());
    EXPECT_TRUE(Stored(e)->outline == t.outline) << "the drawing shows it as it was saved";
}

TEST_F(TextEntity, BlankTextsAreNotStored) {
    Put("  | ");
    StringInfo info;
    MTEStringInfoInit(&info);
    MTEStringInfoSetToCurrent(&info);
    // Starts at 5 so that the 0 checked below proves that the failed call clears it.
    int32_t e = 5;
    EXPECT_FALSE(StoreEntireString(&info, chars.chars, db.WorkListHead(), &e));
    EXPECT_EQ(e, 0);
    EXPECT_TRUE(db.ChainMembers(db.WorkListHead()).empty());
}

TEST_F(TextEntity, PairKerningComesFromTheFontAndTheTableOverridesIt) {
    double capHeight = GetCapHeightRatio(sansId, sansStyle);
    EXPECT_GT(capHeight, 0.6);
    EXPECT_LT(capHeight, 0.8);
    // At a cap height of capHeight the em is 1: the value is the font's pair in em.
    double av = MTEGetKernPairVal(sansId, sansStyle, capHeight, 'A', 'V', 'V');
    // The pair value differs between the fonts a system may supply for Arial, so a range is
    // tested: negative, but no more than 0.15 em.
    EXPECT_LT(av, -0.03);
    EXPECT_GT(av, -0.15);
    EXPECT_EQ(MTEGetKernPairVal(sansId, sansStyle, capHeight, 'A', 13, 13), 0.0);

    std::string table = nvtest::ScratchFolder("textentity") + "/pairs.fkn";
    // The table file is the mark "NVFK", a 16-bit version and face count, a 32-byte face name, a
    // 32-bit pair count, and for each pair two character codes and an amount: 50 bytes for the one
    // pair here.
    FILE* f = std::fopen(table.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    char name[32] = {};
    std::snprintf(name, sizeof name, "%s", sans.c_str());
    uint16_t version = 1, faces = 1, a = 'A', v = 'V';
    uint32_t pairs = 1;
    int16_t amount = 40;
    std::fwrite("NVFK", 1, 4, f), std::fwrite(&version, 2, 1, f), std::fwrite(&faces, 2, 1, f);
    std::fwrite(name, 1, 32, f), std::fwrite(&pairs, 4, 1, f);
    std::fwrite(&a, 2, 1, f), std::fwrite(&v, 2, 1, f), std::fwrite(&amount, 2, 1, f);
    std::fclose(f);
    ASSERT_EQ(LoadKerningTable(table.c_str()), 1);
    // The amount is in thousandths of an em, so 40 gives 0.04. It is positive where the font's own
    // value is negative, so the result can only have come from the table.
    EXPECT_NEAR(MTEGetKernPairVal(sansId, sansStyle, capHeight, 'A', 'V', 'V'), 0.04, 1e-9);
    // The loaded table is not tied to the fixture, so it is released here to keep it out of the
    // tests that follow.
    FreeKerningTable();
}

TEST_F(TextEntity, OutlinesForMeasuringComeOnePathPerLetter) {
    Put("Li l");
    StringInfo info;
    MTEStringInfoInit(&info);
    MTEStringInfoSetToCurrent(&info);
    // Emptied first, so the count of four paths cannot include anything left on the scratch list.
    CleanWorkHead(kHeadScratch);
    EXPECT_EQ(MTETextOutline(kHeadScratch, &chars, &info, 4, 4, 0, 0, 0, 0), 4);
    std::vector<int32_t> paths = db.ChainMembers(kHeadScratch);
    ASSERT_EQ(paths.size(), 4u);
    // The paths follow the characters: 0 is L, 1 is i, 2 the space and 3 the l.
    NVExtent L = db.EntityExtent(paths[0]), i = db.EntityExtent(paths[1]), space = db.EntityExtent(paths[2]);
    EXPECT_LT(L.xmax, i.xmin + 0.05) << "letters in order along the line";
    EXPECT_NEAR(space.xmax - space.xmin, 0, 1e-12) << "a space is one point";
    EXPECT_NEAR(FloatCharWidth(&info, &chars.chars[2]), 0.278, 0.02) << "a space of Arial's width";
    CleanWorkHead(kHeadScratch);
}

}  // namespace
