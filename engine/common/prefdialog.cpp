/*
 * Edits the caller's preference values in a modal dialog and writes them back only after the typed
 * numbers have passed. SetupWindow fills the controls and greys those whose address is null;
 * CanClose checks the numbers into locals, then stores everything. Lengths are held in inches and
 * shown multiplied by Factor, so Factor must be set before the first Length call, and ReadLength
 * has to divide by the same value.
 */
#include "engine/common/prefdialog.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "framework/dialog.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum : int { NV_MSG_INVALID_SIZE = 41 };

class TPreferenceDialog : public TDialog {
public:
    TPreferenceDialog(TWindow* parent, NVPreferenceSettings& s)
        : TDialog(parent, IDD_PREFERENCES, GetResModule()), S(s) {}

protected:
    void SetupWindow() override {
        // Lengths are shown in the drawing unit the dialog opens with.
        Factor = GetUnitConvertFactor(S.drawingUnit ? *S.drawingUnit : NV_DEFAULT_DRAWING_UNIT);
        // The label and Factor stay with the opening unit: picking another drawing unit in the
        // dialog rescales nothing, and typed lengths are still read in the unit named here.
        SetItemText(IDC_PREF_LENGTHUNIT, GetUnitName(S.drawingUnit ? *S.drawingUnit : NV_DEFAULT_DRAWING_UNIT));

        Check(IDC_PREF_SHOWCOLORS, S.showColors);
        Check(IDC_PREF_SHOWFILLS, S.showFills);
        Check(IDC_PREF_DISPLAYWORD, S.displayWord);
        Check(IDC_PREF_STARTLAST, S.startInLastFolder);
        Check(IDC_PREF_GREY, S.greyBackground);

        if (S.scrollStep) SetItemText(IDC_PREF_SCROLLSTEP, std::to_string(*S.scrollStep).c_str());
        else EnableItem(IDC_PREF_SCROLLSTEP, false);
        Length(IDC_PREF_GRIDX, S.gridX);
        Length(IDC_PREF_GRIDY, S.gridY);
        Length(IDC_PREF_SNAPX, S.snapX);
        Length(IDC_PREF_SNAPY, S.snapY);
        Text(IDC_PREF_LASTFOLDER, S.lastFolder);
        Text(IDC_PREF_MAINDICT, S.mainDictionary);
        Text(IDC_PREF_USERDICT, S.userDictionary);

        // The list index doubles as the stored code, 0 English and 1 Metric, so the order of the
        // two additions matters.
        HWND system = GetItemHandle(IDC_PREF_UNITSYSTEM);
        ::SendMessageA(system, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("English"));
        ::SendMessageA(system, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Metric"));
        if (S.unitSystem) ::SendMessageA(system, CB_SETCURSEL, *S.unitSystem ? 1 : 0, 0);
        else EnableItem(IDC_PREF_UNITSYSTEM, false);
        Units(IDC_PREF_DRAWUNIT, S.drawingUnit);
        Units(IDC_PREF_FONTUNIT, S.fontUnit);
    }

    bool CanClose() override {
        // Every value is checked before anything is written, so a refused OK changes nothing.
        int step = 0;
        // The null test comes first, so the greyed control of a setting left out is not read and
        // cannot block OK.
        if (S.scrollStep && !ReadInt(IDC_PREF_SCROLLSTEP, 1, 100, &step)) return Refuse(IDC_PREF_SCROLLSTEP);
        double gx = 0, gy = 0, sx = 0, sy = 0;
        if (S.gridX && !ReadLength(IDC_PREF_GRIDX, &gx)) return Refuse(IDC_PREF_GRIDX);
        if (S.gridY && !ReadLength(IDC_PREF_GRIDY, &gy)) return Refuse(IDC_PREF_GRIDY);
        if (S.snapX && !ReadLength(IDC_PREF_SNAPX, &sx)) return Refuse(IDC_PREF_SNAPX);
        if (S.snapY && !ReadLength(IDC_PREF_SNAPY, &sy)) return Refuse(IDC_PREF_SNAPY);

        if (S.scrollStep) *S.scrollStep = static_cast<short>(step);
        if (S.gridX) *S.gridX = gx;
        if (S.gridY) *S.gridY = gy;
        if (S.snapX) *S.snapX = sx;
        if (S.snapY) *S.snapY = sy;
        Store(IDC_PREF_SHOWCOLORS, S.showColors);
        Store(IDC_PREF_SHOWFILLS, S.showFills);
        Store(IDC_PREF_DISPLAYWORD, S.displayWord);
        Store(IDC_PREF_STARTLAST, S.startInLastFolder);
        Store(IDC_PREF_GREY, S.greyBackground);
        StoreText(IDC_PREF_LASTFOLDER, S.lastFolder, S.lastFolderSize);
        StoreText(IDC_PREF_MAINDICT, S.mainDictionary, S.dictionarySize);
        StoreText(IDC_PREF_USERDICT, S.userDictionary, S.dictionarySize);
        // With nothing selected Selection gives -1, which is stored as 0, English.
        if (S.unitSystem) *S.unitSystem = static_cast<short>(Selection(IDC_PREF_UNITSYSTEM) == 1 ? 1 : 0);
        StoreUnit(IDC_PREF_DRAWUNIT, S.drawingUnit);
        StoreUnit(IDC_PREF_FONTUNIT, S.fontUnit);
        return true;
    }

private:
    void Check(int id, const int* value) {
        if (value) ::CheckDlgButton(Handle, id, *value ? BST_CHECKED : BST_UNCHECKED);
        else EnableItem(id, false);
    }
    void Store(int id, int* value) {
        if (value) *value = ::IsDlgButtonChecked(Handle, id) == BST_CHECKED ? 1 : 0;
    }
    // With a Factor of 2.54, 0.5 inch is shown as 1.27; %g gives up to six significant digits.
    void Length(int id, const double* inches) {
        if (!inches) { EnableItem(id, false); return; }
        char text[64];
        std::snprintf(text, sizeof text, "%g", *inches * Factor);
        SetItemText(id, text);
    }
    void Text(int id, const char* value) {
        if (value) SetItemText(id, value);
        else EnableItem(id, false);
    }
    // Text too long for the buffer is cut: a size of 4 keeps abc of abcdef. The last byte is set
    // to zero because strncpy adds no terminator when the text fills its count.
    void StoreText(int id, char* value, int size) {
        if (!value || size <= 0) return;
        std::string text = GetItemText(id);
        std::strncpy(value, text.c_str(), static_cast<size_t>(size) - 1);
        value[size - 1] = '\0';
    }
    void Units(int id, const short* code) {
        if (!code) { EnableItem(id, false); return; }
        HWND combo = GetItemHandle(id);
        for (short u = NV_UNIT_FIRST; u <= NV_UNIT_LAST; ++u)
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetUnitName(u)));
        // A code outside the known units shows as the first unit, and OK then stores that one.
        short current = IsValidUnitCode(*code) ? *code : NV_UNIT_FIRST;
        ::SendMessageA(combo, CB_SETCURSEL, current - NV_UNIT_FIRST, 0);
    }
    // Undoes the offset of Units: index 2 becomes NV_UNIT_FIRST + 2. No selection gives a negative
    // index, and the old code stays.
    void StoreUnit(int id, short* code) {
        int sel = Selection(id);
        if (code && sel >= 0) *code = static_cast<short>(NV_UNIT_FIRST + sel);
    }
    int Selection(int id) const { return static_cast<int>(::SendMessageA(GetItemHandle(id), CB_GETCURSEL, 0, 0)); }

    bool ReadInt(int id, int lo, int hi, int* out) const {
        std::string text = GetItemText(id);
        char* end = nullptr;
        // strtol stops at the first character it cannot use, so 12x leaves end on the x and is
        // refused. Empty text leaves end on the terminator and needs its own test; a number too
        // big for long is clamped and fails the range.
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
        *out = static_cast<int>(v);
        return true;
    }
    // A positive length in the shown unit, as inches.
    bool ReadLength(int id, double* inches) const {
        std::string text = GetItemText(id);
        // strtod expects a point in the default C locale, so where the decimal sign is a comma 1,5
        // becomes 1.5 first.
        for (char& c : text)
            if (c == GetDecimalChar()) c = '.';
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // strtod also accepts inf and nan, which isfinite turns away; the Factor test keeps the
        // division below from a zero or negative divisor.
        if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0 || Factor <= 0) return false;
        *inches = v / Factor;
        return true;
    }
    // Returns false so that CanClose can hand it straight on; the whole text is selected so that
    // typing replaces it.
    bool Refuse(int id) {
        ShowPCMessage(NV_MSG_INVALID_SIZE, Handle);
        ::SetFocus(GetItemHandle(id));
        ::SendMessageA(GetItemHandle(id), EM_SETSEL, 0, -1);
        return false;
    }

    NVPreferenceSettings& S;
    double Factor = 1.0;
};

}  // namespace

int DoPreference(HWND parent, NVPreferenceSettings* settings) {
    if (!settings) return 0;
    TPreferenceDialog dialog(TWindow::FromHandle(parent), *settings);
    return dialog.Execute() == IDOK ? 1 : 0;
}
