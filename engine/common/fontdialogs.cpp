// The engine's font and size dialogs.
//
// Font chooser (IDD_CHOOSE_FONT): list box 600 the families, 601 the styles of the one chosen, 1101
// the sample drawn in the font chosen. Size (IDD_TEXT_SIZE): 100 the size in the font unit, 1201 the
// unit. Size change (IDD_MODIFY_TEXT_SIZE): 100 the percentage, 101 a size added, 1201 the unit.
#include "engine/common/fonts.h"
#include "engine/common/valuedialog.h"
#include "engine/resources/resids.h"
#include <cstdio>
#include <string>

namespace {

// IDC_TEXT_SIZE and IDC_PERCENT may share the value 100 because they belong to different dialog
// templates.
enum : int { IDC_FAMILIES = 600, IDC_STYLES = 601, IDC_SAMPLE = 1101, IDC_TEXT_SIZE = 100, IDC_PERCENT = 100, IDC_ADD = 101 };

// The largest text size the dialogs take: a letter of 1000 inches.
constexpr double kLargestSize = 1000.0;

// Family and Style point at the caller's buffers, which must outlive the dialog and hold
// LF_FACESIZE and 32 characters. Only CanClose writes to them.
class TChooseFontDialog : public TEditValueDialog {
public:
    // A null sample becomes an empty string, which DrawSample takes as the request to show the
    // family's own name.
    TChooseFontDialog(HWND parent, char* family, char* style, const char* sample)
        : TEditValueDialog(IDD_CHOOSE_FONT, parent), Family(family), Style(style), Sample(sample ? sample : "") {}

protected:
    void SetupWindow() override {
        NVFontFamily* list = nullptr;
        short count = 0;
        GetFontFamilyInfo(&list, &count);
        // Names go in by list order and the row number later serves as the family id, so the list
        // box must not sort its rows.
        for (short i = 0; i < count; ++i) ::SendDlgItemMessageA(Handle, IDC_FAMILIES, LB_ADDSTRING, 0, (LPARAM)list[i].Name);
        // CFontNameToIDs leaves both ids alone when the family is unknown, so these zeros open the
        // dialog on the first family and style.
        short f = 0, s = 0;
        CFontNameToIDs(Family, Style, &f, &s);
        ::SendDlgItemMessageA(Handle, IDC_FAMILIES, LB_SETCURSEL, f, 0);
        // FillStyles reads the family from the list box, so it has to follow LB_SETCURSEL.
        FillStyles(s);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // Both lists arrive here. A new family restarts at style 0, since a style id means nothing
        // in another family; either change redraws the sample.
        if (msg == WM_COMMAND && HIWORD(wp) == LBN_SELCHANGE) {
            if (LOWORD(wp) == IDC_FAMILIES) FillStyles(0);
            ::InvalidateRect(GetItemHandle(IDC_SAMPLE), nullptr, TRUE);
            return TRUE;
        }
        if (msg == WM_COMMAND && HIWORD(wp) == LBN_DBLCLK) {
            CmOk();
            return TRUE;
        }
        if (msg == WM_DRAWITEM && wp == IDC_SAMPLE) {
            DrawSample(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        return TEditValueDialog::WindowProc(msg, wp, lp);
    }
    // With no family selected the id is -1, CIDsToFontName returns 0 and the dialog stays open. A
    // missing style counts as style 0.
    bool CanClose() override {
        short f = Selected(IDC_FAMILIES), s = Selected(IDC_STYLES);
        return CIDsToFontName(f, s < 0 ? 0 : s, Family, Style) != 0;
    }

private:
    // Gives -1 (LB_ERR) when nothing is selected, which the callers test for.
    short Selected(int id) const { return static_cast<short>(::SendDlgItemMessageA(Handle, id, LB_GETCURSEL, 0, 0)); }
    void FillStyles(short chosen) {
        ::SendDlgItemMessageA(Handle, IDC_STYLES, LB_RESETCONTENT, 0, 0);
        NVFontFamily* list = nullptr;
        short count = 0;
        GetFontFamilyInfo(&list, &count);
        short f = Selected(IDC_FAMILIES);
        // The old styles are already gone here, so without a valid family the style list stays
        // empty.
        if (!list || f < 0 || f >= count) return;
        for (short s = 0; s < list[f].StyleCount; ++s)
            ::SendDlgItemMessageA(Handle, IDC_STYLES, LB_ADDSTRING, 0, (LPARAM)list[f].Styles[s].Name);
        ::SendDlgItemMessageA(Handle, IDC_STYLES, LB_SETCURSEL, chosen < list[f].StyleCount ? chosen : 0, 0);
    }
    void DrawSample(const DRAWITEMSTRUCT& d) {
        RECT r = d.rcItem;
        ::FillRect(d.hDC, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::FrameRect(d.hDC, &r, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        short f = Selected(IDC_FAMILIES), s = Selected(IDC_STYLES);
        // The negative height asks for a character height of 60 percent of the box: a box 50
        // pixels high gives -50 * 6 / 10 = -30.
        HFONT font = NVCreateFontById(f, s < 0 ? 0 : s, -(r.bottom - r.top) * 6 / 10);
        char name[LF_FACESIZE] = "";
        CIDsToFontName(f, 0, name, nullptr);
        std::string text = Sample.empty() ? std::string(name) : Sample;
        // Without a font (no font table or unknown ids) the text is drawn in whatever font the
        // device context holds.
        HGDIOBJ old = font ? ::SelectObject(d.hDC, font) : nullptr;
        ::SetBkMode(d.hDC, TRANSPARENT);
        ::DrawTextA(d.hDC, text.c_str(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        // The old font goes back first, because GDI must not delete a font still selected into a
        // device context.
        if (old) ::SelectObject(d.hDC, old);
        if (font) ::DeleteObject(font);
    }
    char* Family;
    char* Style;
    std::string Sample;
};

class TTextSizeDialog : public TEditValueDialog {
public:
    TTextSizeDialog(HWND parent, double* size) : TEditValueDialog(IDD_TEXT_SIZE, parent), Size(size) {}

protected:
    void SetupWindow() override {
        ShowFontUnit();
        ShowSize(IDC_TEXT_SIZE, *Size);
    }
    bool CanClose() override {
        double v = 0;
        if (!ReadSize(IDC_TEXT_SIZE, &v)) return false;
        // Written as !(v > 0) so that a NaN is refused too; v <= 0 would let it through.
        if (!(v > 0) || v > kLargestSize) return Refuse(IDC_TEXT_SIZE, IDS_TEXT_BAD_SIZE);
        *Size = v;
        return true;
    }

private:
    double* Size;
};

class TModifySizeDialog : public TEditValueDialog {
public:
    TModifySizeDialog(HWND parent, double* pair) : TEditValueDialog(IDD_MODIFY_TEXT_SIZE, parent), Pair(pair) {}

protected:
    void SetupWindow() override {
        ShowFontUnit();
        // A factor is shown as a percentage, 1.25 as 125; zero or a negative factor is shown as
        // 100, no change.
        ShowNumber(IDC_PERCENT, (Pair[0] > 0 ? Pair[0] : 1.0) * 100.0, 1);
        ShowSize(IDC_ADD, Pair[1]);
    }
    bool CanClose() override {
        double percent = 0, add = 0;
        if (!ReadNumber(IDC_PERCENT, &percent)) return false;
        // The upper bound of 100000 percent is a factor of 1000.
        if (!(percent > 0) || percent > 100000) return Refuse(IDC_PERCENT, IDS_TEXT_BAD_SIZE);
        if (!ReadSize(IDC_ADD, &add)) return false;
        if (add < -kLargestSize || add > kLargestSize) return Refuse(IDC_ADD, IDS_TEXT_BAD_SIZE);
        // Both fields have passed their checks before either value is stored, so a refusal never
        // leaves half a pair. 125 percent is stored as 1.25.
        Pair[0] = percent / 100.0;
        Pair[1] = add;
        return true;
    }

private:
    double* Pair;
};

}  // namespace

int NVChooseFont(HWND parent, char* family, char* style, const char* sample) {
    if (!family || !style) return 0;
    TChooseFontDialog d(parent, family, style, sample);
    return d.Run() ? 1 : 0;
}

int GetSelectFont(HWND parent, char* family, char* style) { return NVChooseFont(parent, family, style, nullptr); }

int DoChangeFontSize(HWND parent, double* size) {
    if (!size) return 0;
    // The dialog edits a copy, so the caller's size changes only on OK. A size of zero or less
    // starts at 1 inch.
    double v = *size > 0 ? *size : 1.0;
    TTextSizeDialog d(parent, &v);
    if (!d.Run()) return 0;
    *size = v;
    return 1;
}

int DoModifyTextSize(HWND parent, double* pair) {
    if (!pair) return 0;
    double v[2] = {pair[0], pair[1]};
    TModifySizeDialog d(parent, v);
    if (!d.Run()) return 0;
    pair[0] = v[0];
    pair[1] = v[1];
    return 1;
}
