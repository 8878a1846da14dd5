// The text dialogs of the format library.
//
// Text specification (IDD_TEXT_SPEC; IDD_ARC_TEXT_SPEC adds the circle): 100 the text, 700 the family,
// 701 its style, 101 the size (unit 1201), 102 the line spacing in percent of the size, 103 the
// angle in degrees, 300 to 302 left, centre and right, 400 vertical text; the arc dialog 104 the
// radius (unit 1200), 105 the start angle in degrees, 303 over the circle and 304 under it.
//
// Kerning (IDD_EDIT_KERNING): 1202 the font, 600 the pairs with their values, 100 the value of the
// pair chosen (thousandths of the em), 500 sets it.
#include "engine/edit2/textdialogs.h"
#include "engine/common/common.h"
#include "engine/common/valuedialog.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The ids of both dialogs stand in one list, so IDC_TEXT and IDC_PAIR_VALUE can both be 100.
// IDC_LEFT and IDC_OVER are each the first of a run of buttons, three and two long.
enum : int {
    IDC_TEXT = 100, IDC_TEXT_SIZE = 101, IDC_SPACING = 102, IDC_ANGLE = 103, IDC_RADIUS = 104, IDC_START = 105,
    IDC_LEFT = 300, IDC_OVER = 303, IDC_VERTICAL = 400, IDC_FAMILY = 700, IDC_STYLE = 701,
    IDC_PAIRS = 600, IDC_PAIR_VALUE = 100, IDC_SET = 500, IDC_KERN_FONT = 1202,
};

constexpr double kLargestSize = 1000.0;
constexpr double kDefaultSpacing = 1.2;

// SetupWindow shows the style, and CanClose checks the fields before it writes the first value
// back, so a refused or cancelled dialog leaves Style, Arc and Buffer as they were. All three
// belong to the caller; Arc is null for a text without a circle, and Buffer must hold
// NV_TEXT_BUFFER_BYTES bytes.
class TTextSpecDialog : public TEditValueDialog {
public:
    TTextSpecDialog(HWND parent, LocalEnv* style, ArcTextSpec* arc, char* buffer, bool editable = true)
        : TEditValueDialog(arc ? IDD_ARC_TEXT_SPEC : IDD_TEXT_SPEC, parent), Style(style), Arc(arc), Buffer(buffer),
          Editable(editable) {}

protected:
    void SetupWindow() override {
        ShowUnit();
        ShowFontUnit();
        ::SendDlgItemMessageA(Handle, IDC_TEXT, EM_LIMITTEXT, NV_MAX_TEXT_BYTES, 0);
        SetItemText(IDC_TEXT, Buffer);
        if (!Editable) ::SendDlgItemMessageA(Handle, IDC_TEXT, EM_SETREADONLY, TRUE, 0);
        NVFontFamily* list = nullptr;
        short count = 0;
        GetFontFamilyInfo(&list, &count);
        // The row in the family list serves as the family number, here and in CanClose, so the
        // list must keep the order of GetFontFamilyInfo.
        for (short i = 0; i < count; ++i) ::SendDlgItemMessageA(Handle, IDC_FAMILY, CB_ADDSTRING, 0, (LPARAM)list[i].Name);
        ::SendDlgItemMessageA(Handle, IDC_FAMILY, CB_SETCURSEL, Style->fontFamily, 0);
        // FillStyles reads the family chosen in the list, so it has to follow CB_SETCURSEL.
        FillStyles(Style->fontStyle);
        ShowSize(IDC_TEXT_SIZE, Style->textSize > 0 ? Style->textSize : 1.0);
        // textStyle1 is a multiple of the size: 1.2 is shown as 120, and 120 typed goes back as
        // 1.2.
        ShowNumber(IDC_SPACING, (Style->textStyle1 > 0 ? Style->textStyle1 : kDefaultSpacing) * 100.0, 1);
        ShowNumber(IDC_ANGLE, Style->textAngle, 2);
        Choose(IDC_LEFT, 3, Style->justification == 1 ? 0 : Style->justification == 0 ? 1 : 2);
        Check(IDC_VERTICAL, Style->verticalText != 0);
        if (Arc) {
            // The sign of the radius tells the side, negative for under the circle, so the field
            // shows the bare length and the buttons show the sign. A radius of 0 is offered as 3.
            ShowLength(IDC_RADIUS, std::fabs(Arc->radius) > 0 ? std::fabs(Arc->radius) : 3.0);
            ShowNumber(IDC_START, RadToDegree(Arc->startAngle), 2);
            Choose(IDC_OVER, 2, Arc->radius < 0 ? 1 : 0);
        }
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_COMMAND && LOWORD(wp) == IDC_FAMILY && HIWORD(wp) == CBN_SELCHANGE) {
            // Style numbers count within a family, so the old choice means nothing in the new one
            // and the first style is chosen.
            FillStyles(0);
            return TRUE;
        }
        return TEditValueDialog::WindowProc(msg, wp, lp);
    }
    bool CanClose() override {
        int length = ::GetWindowTextLengthA(GetItemHandle(IDC_TEXT));
        if (length > NV_MAX_TEXT_BYTES) return Refuse(IDC_TEXT, IDS_TEXT_TOO_LONG);
        double size = 0, spacing = 0, angle = 0, radius = 0, start = 0;
        if (!ReadSize(IDC_TEXT_SIZE, &size)) return false;
        if (!(size > 0) || size > kLargestSize) return Refuse(IDC_TEXT_SIZE, IDS_TEXT_BAD_SIZE);
        if (!ReadNumber(IDC_SPACING, &spacing)) return false;
        if (!(spacing > 0) || spacing > 10000) return Refuse(IDC_SPACING, IDS_TEXT_BAD_SIZE);
        if (!ReadNumber(IDC_ANGLE, &angle)) return false;
        if (Arc) {
            if (!ReadLength(IDC_RADIUS, &radius)) return false;
            if (!(radius > 0) || radius > 1e6) return Refuse(IDC_RADIUS, IDS_TEXT_BAD_RADIUS);
            if (!ReadNumber(IDC_START, &start)) return false;
        }
        // Everything was good: the text and the settings go back.
        ::GetWindowTextA(GetItemHandle(IDC_TEXT), Buffer, NV_TEXT_BUFFER_BYTES);
        short family = static_cast<short>(::SendDlgItemMessageA(Handle, IDC_FAMILY, CB_GETCURSEL, 0, 0));
        short style = static_cast<short>(::SendDlgItemMessageA(Handle, IDC_STYLE, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives -1 when nothing is chosen; a missing style becomes 0, and a family
        // that is not active leaves the old font in place.
        if (IsFontActive(family)) {
            Style->fontFamily = family;
            Style->fontStyle = style < 0 ? 0 : style;
        }
        Style->textSize = size;
        Style->textStyle1 = spacing / 100.0;
        // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
        Style->textAngle = std::fmod(angle, 360.0);
        int j = Chosen(IDC_LEFT, 3);
        Style->justification = static_cast<short>(j == 0 ? 1 : j == 1 ? 0 : -1);
        Style->verticalText = Checked(IDC_VERTICAL) ? 1 : 0;
        if (Arc) {
            Arc->radius = Chosen(IDC_OVER, 2) == 1 ? -radius : radius;
            Arc->startAngle = DegreeToRad(std::fmod(start, 360.0));
            Style->verticalText = 0;  // arc text runs along its circle
        }
        return true;
    }

private:
    // Without a valid family chosen the style list stays empty, and a style number past the
    // family's last falls back to the first.
    void FillStyles(short chosen) {
        ::SendDlgItemMessageA(Handle, IDC_STYLE, CB_RESETCONTENT, 0, 0);
        NVFontFamily* list = nullptr;
        short count = 0;
        GetFontFamilyInfo(&list, &count);
        short f = static_cast<short>(::SendDlgItemMessageA(Handle, IDC_FAMILY, CB_GETCURSEL, 0, 0));
        if (!list || f < 0 || f >= count) return;
        for (short s = 0; s < list[f].StyleCount; ++s)
            ::SendDlgItemMessageA(Handle, IDC_STYLE, CB_ADDSTRING, 0, (LPARAM)list[f].Styles[s].Name);
        ::SendDlgItemMessageA(Handle, IDC_STYLE, CB_SETCURSEL, chosen < list[f].StyleCount ? chosen : 0, 0);
    }

    LocalEnv* Style;
    ArcTextSpec* Arc;
    char* Buffer;
    bool Editable;
};

// The kerning font's family and style (SetActiveFontForKern keeps them as "family,style").
void KernFont(std::string* family, std::string* style) {
    std::string both = GetActiveFontForKern();
    // The cut is at the first comma; without one the whole string is the family and the style is
    // empty.
    size_t comma = both.find(',');
    *family = both.substr(0, comma);
    *style = comma == std::string::npos ? "" : both.substr(comma + 1);
}

// Edits the values in Pairs, where row i of the list box stands for Pairs[i], so the list box must
// not sort. Nothing reaches the kerning table from here: EditKerningDialog writes the changed
// values after Run, and a cancel drops them.
class TKerningDialog : public TEditValueDialog {
public:
    TKerningDialog(const std::string& text, void* record)
        : TEditValueDialog(IDD_EDIT_KERNING), Record(static_cast<unsigned char*>(record)) {
        KernFont(&Family, &StyleName);
        int key = NVGlyphFontKey(Family.c_str(), StyleName.c_str());
        // Takes each two neighbouring characters once: "AVAV" gives AV and VA. Codes below 32,
        // such as line breaks, make no pair. Testing i + 1 < size copes with an empty text, where
        // size - 1 would wrap round.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            auto pair = std::make_pair(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
            if (pair.first < 32 || pair.second < 32) continue;
            if (std::find_if(Pairs.begin(), Pairs.end(), [&](const Entry& e) { return e.pair == pair; }) != Pairs.end()) continue;
            Entry e;
            e.pair = pair;
            short table = 0;
            // A value in the kerning table goes before the font's own, which is scaled to
            // thousandths and rounded: -0.074 becomes -74.
            e.value = FindKerningTableValue(NVGlyphFontFamily(key), pair.first, pair.second, &table)
                          ? table
                          : static_cast<int>(std::lround(NVGlyphPairKerning(key, pair.first, pair.second) * 1000));
            // Kept so that a value changed and then set back counts as unchanged.
            e.original = e.value;
            Pairs.push_back(e);
        }
    }
    bool HasPairs() const { return !Pairs.empty(); }
    // The pairs whose value the user changed, for the kerning table.
    struct Entry {
        std::pair<unsigned char, unsigned char> pair;
        int value = 0, original = 0;
    };
    const std::vector<Entry>& Result() const { return Pairs; }
    const std::string& FontFamily() const { return Family; }

protected:
    void SetupWindow() override {
        SetItemText(IDC_KERN_FONT, (Family + (StyleName.empty() ? "" : " " + StyleName)).c_str());
        for (size_t i = 0; i < Pairs.size(); ++i) ::SendDlgItemMessageA(Handle, IDC_PAIRS, LB_ADDSTRING, 0, (LPARAM)Line(i).c_str());
        ::SendDlgItemMessageA(Handle, IDC_PAIRS, LB_SETCURSEL, 0, 0);
        ShowChosen();
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_COMMAND && LOWORD(wp) == IDC_PAIRS && HIWORD(wp) == LBN_SELCHANGE) {
            ShowChosen();
            return TRUE;
        }
        if (msg == WM_COMMAND && LOWORD(wp) == IDC_SET) {
            SetChosen();
            return TRUE;
        }
        return TEditValueDialog::WindowProc(msg, wp, lp);
    }
    // Closing also takes a number typed but not yet set with the button; a bad one keeps the
    // dialog open.
    bool CanClose() override { return SetChosen(); }

private:
    std::string Line(size_t i) const {
        char text[64];
        std::snprintf(text, sizeof text, "%c%c\t%d", Pairs[i].pair.first, Pairs[i].pair.second, Pairs[i].value);
        return text;
    }
    int Current() const { return static_cast<int>(::SendDlgItemMessageA(Handle, IDC_PAIRS, LB_GETCURSEL, 0, 0)); }
    void ShowChosen() {
        int i = Current();
        if (i >= 0 && i < static_cast<int>(Pairs.size())) ShowNumber(IDC_PAIR_VALUE, Pairs[static_cast<size_t>(i)].value, 0);
    }
    // Stores the typed value for the chosen pair and returns false only when it is unreadable or
    // outside -1000 to 1000. With no row chosen there is nothing to store, which counts as success
    // so that the dialog can close. The row's text holds the value, so the row is removed and put
    // back at the same place, then chosen again, since removing it drops the choice.
    bool SetChosen() {
        int i = Current();
        if (i < 0 || i >= static_cast<int>(Pairs.size())) return true;
        double v = 0;
        if (!ReadNumber(IDC_PAIR_VALUE, &v)) return false;
        if (v < -1000 || v > 1000) return Refuse(IDC_PAIR_VALUE, IDS_TEXT_BAD_SIZE);
        Pairs[static_cast<size_t>(i)].value = static_cast<int>(std::lround(v));
        if (Record) {
            // The value set last is left in the caller's record at byte 4, as 16 bits; the range
            // check above makes it fit.
            int16_t last = static_cast<int16_t>(Pairs[static_cast<size_t>(i)].value);
            std::memcpy(Record + 4, &last, sizeof last);
        }
        ::SendDlgItemMessageA(Handle, IDC_PAIRS, LB_DELETESTRING, i, 0);
        ::SendDlgItemMessageA(Handle, IDC_PAIRS, LB_INSERTSTRING, i, (LPARAM)Line(static_cast<size_t>(i)).c_str());
        ::SendDlgItemMessageA(Handle, IDC_PAIRS, LB_SETCURSEL, i, 0);
        return true;
    }

    unsigned char* Record;
    std::string Family, StyleName;
    std::vector<Entry> Pairs;
};

}  // namespace

int DoTextSpecDialog(HWND parent, LocalEnv* style, char* buffer, int, int) {
    if (!style || !buffer) return 0;
    TTextSpecDialog d(parent, style, nullptr, buffer);
    return d.Run() ? 1 : 0;
}

// A null arc would bring up the plain layout, so it is refused here.
int DoArcTextSpecDialog(HWND parent, LocalEnv* style, ArcTextSpec* arc, char* buffer, int, int) {
    if (!style || !buffer || !arc) return 0;
    TTextSpecDialog d(parent, style, arc, buffer);
    return d.Run() ? 1 : 0;
}

int NVTextSpecDialog(HWND parent, LocalEnv* style, ArcTextSpec* arc, char* buffer, bool textEditable) {
    if (!style || !buffer) return 0;
    TTextSpecDialog d(parent, style, arc, buffer, textEditable);
    return d.Run() ? 1 : 0;
}

// *changed is cleared first, so the early returns report no change. The result only says that the
// dialog was accepted; whether a pair differs from before is told by *changed alone.
int EditKerningDialog(const char* pairText, short* changed, void* record) {
    if (changed) *changed = 0;
    std::string text = pairText ? std::string(pairText, strnlen(pairText, 499)) : std::string();
    TKerningDialog d(text, record);
    if (!d.HasPairs()) {
        ShowAnyMessage(IDS_TEXT_KERN_NO_PAIRS);
        return 0;
    }
    if (!d.Run()) return 0;
    bool any = false;
    for (const auto& e : d.Result()) {
        if (e.value == e.original) continue;
        SetKerningTableValue(NVGlyphFontFamily(NVGlyphFontKey(d.FontFamily().c_str(), "")), e.pair.first, e.pair.second, static_cast<short>(e.value));
        any = true;
    }
    // A failed save is reported, yet *changed still becomes 1, because the values have already
    // been set and the caller has to kern its texts anew.
    if (any && !SaveKerningTable()) ShowAnyMessage(IDS_TEXT_KERN_NOT_SAVED);
    if (changed) *changed = any ? 1 : 0;
    return 1;
}

int DoModifyFont(HWND parent, char* family, char* style, const char* sample) {
    return NVChooseFont(parent, family, style, sample);
}
