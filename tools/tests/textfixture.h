// A document with the system's fonts for the text tests: the shape tests' view (400 x 300 pixels,
// 100 to the inch), the font list, the document's text style at half an inch, and helpers that store
// texts and find where their characters stand.
#pragma once
#include "tools/tests/shapefixture.h"
#include <string>

namespace texttest {

class TextDocument : public shapetest::ShapeDocument {
protected:
    void SetUp() override {
        ShapeDocument::SetUp();
        ASSERT_GT(CreateFontList(nullptr, 1), 0);
        InitFontTableInfo();
        NVInitTextStyle(&env);
        env.textSize = 0.5;
        env.showFills = 1;
        gGlobalEnv->newText = 0;
        TextStyleCurToNew(&env);
    }
    void TearDown() override {
        ShapeDocument::TearDown();
        DestroyFontTable();
        DestroyATMFontList();
    }

    // The characters of a string ('|' breaks the line) in the current style.
    void Chars(const std::string& s, StringInstance* chars) {
        ASSERT_TRUE(NewCharInfoHandle(chars));
        for (size_t i = 0; i <= s.size(); ++i) {
            CharInfo c{};
            MTECharInfoSetToCurrent(&c);
            c.code = i < s.size() ? (s[i] == '|' ? 13 : static_cast<unsigned char>(s[i])) : 0;
            InsertCharInfoContent(chars, static_cast<int>(i), &c);
        }
    }
    StringInfo Settings(double x, double y) {
        StringInfo info;
        MTEStringInfoInit(&info);
        MTEStringInfoSetToCurrent(&info);
        info.x = x;
        info.y = y;
        GetTextTransformMatrix(&info);
        return info;
    }
    // Stores a text in the current style at (x, y); its entity.
    int32_t StoreText(const std::string& s, double x, double y) {
        StringInstance chars{};
        Chars(s, &chars);
        StringInfo info = Settings(x, y);
        int32_t e = 0;
        StoreEntireString(&info, chars.chars, 0, &e);
        DisposeCharInfoHandle(&chars);
        db.FreeUndoMemory();
        return e;
    }
    // Where the caret stands before character index of the string at (x, y): the middle of the caret.
    NVPoint CaretAt(const std::string& s, int index, double x, double y) {
        StringInstance chars{};
        Chars(s, &chars);
        StringInfo info = Settings(x, y);
        NVTextLayout layout;
        NVLayoutChars(info, chars.chars, static_cast<int>(s.size()), &layout);
        DisposeCharInfoHandle(&chars);
        NVPoint foot, head;
        layout.Caret(static_cast<size_t>(index), &foot, &head);
        return NVPoint{(foot.x + head.x) / 2, (foot.y + head.y) / 2};
    }
    const TextData* Text(int32_t e) const { return std::get_if<TextData>(db.Data(e)); }
    std::vector<const TextData*> Texts() const {
        std::vector<const TextData*> out;
        for (int32_t e : Objects())
            if (const TextData* t = Text(e)) out.push_back(t);
        return out;
    }
    // Typed keys: Enter for '|'.
    void TypeKeys(const std::string& s) {
        for (char c : s) {
            if (c == '|') input.Key(VK_RETURN);
            else input.Char(static_cast<unsigned char>(c));
        }
    }
};

}  // namespace texttest
