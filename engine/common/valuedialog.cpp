/*
 * Moves numbers between edit fields and doubles for the dialogs derived from this base. Lengths
 * are held in inches, multiplied by the unit's factor when shown and divided by it when read; text
 * sizes do the same with the drawing screen's font unit. A failed read ends in one refusal that
 * returns false, and the caller's variable is left unwritten.
 */
#include "engine/common/valuedialog.h"
#include "engine/common/envcells.h"
#include "engine/common/messages.h"
#include "engine/common/resmodule.h"
#include "engine/common/screen.h"
#include "engine/common/units.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

TEditValueDialog::TEditValueDialog(int resourceId, HWND parent)
    : TDialog(TWindow::FromHandle(parent ? parent : CurrentEnvOrEmpty().docWindow), resourceId, GetResModule()) {
    // The base constructor received null for a window without a framework object, so the plain
    // handle is set as owner instead.
    if (parent && !TWindow::FromHandle(parent)) SetOwner(parent);
}

void TEditValueDialog::ShowUnit() { SetItemText(IDC_UNIT, GetUnitName(GetUnitType())); }
void TEditValueDialog::ShowFontUnit() { SetItemText(IDC_FONT_UNIT, GetUnitName((*_gDrawScreen)->fontUnit)); }

void TEditValueDialog::ShowNumber(int id, double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Only digits after a point may be stripped: 2.500 becomes 2.5 and 3.000 becomes 3, while 100
    // printed without decimals keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.0001 at three decimals prints as -0.000 and is stripped to -0.
    if (s == "-0") s = "0";
    for (char& c : s)
        if (c == '.') c = GetDecimalChar();
    SetItemText(id, s.c_str());
}

void TEditValueDialog::ShowLength(int id, double inches) { ShowNumber(id, inches * GetUnitFactor(), GetDecimalPoint()); }

void TEditValueDialog::ShowSize(int id, double inches) {
    short unit = (*_gDrawScreen)->fontUnit;
    ShowNumber(id, inches * GetUnitConvertFactor(unit), GetUnitDecimals(unit));
}

bool TEditValueDialog::ReadNumber(int id, double* value) {
    std::string text = GetItemText(id);
    for (char& c : text)
        if (c == GetDecimalChar()) c = '.';
    // strtod skips leading blanks but stops at trailing ones, which would fail the end test below.
    size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed, so 12abc is refused, and so are inf and nan, which strtod
    // accepts.
    if (text.empty() || *end != '\0' || !std::isfinite(v)) return Refuse(id, IDS_EDIT_NOT_A_NUMBER);
    *value = v;
    return true;
}

bool TEditValueDialog::ReadLength(int id, double* inches) {
    double v = 0;
    if (!ReadNumber(id, &v)) return false;
    double f = GetUnitFactor();
    *inches = f > 0 ? v / f : v;
    return true;
}

bool TEditValueDialog::ReadSize(int id, double* inches) {
    double v = 0;
    if (!ReadNumber(id, &v)) return false;
    double f = GetUnitConvertFactor((*_gDrawScreen)->fontUnit);
    *inches = f > 0 ? v / f : v;
    return true;
}

bool TEditValueDialog::Refuse(int id, int message) {
    ShowAnyMessage(message, Handle);
    ::SetFocus(GetItemHandle(id));
    ::SendMessageA(GetItemHandle(id), EM_SETSEL, 0, -1);
    return false;
}

void TEditValueDialog::Choose(int first, int count, int chosen) {
    ::CheckRadioButton(Handle, first, first + count - 1, first + (chosen >= 0 && chosen < count ? chosen : 0));
}

// With no button checked the answer is 0, the same as for the first button.
int TEditValueDialog::Chosen(int first, int count) const {
    for (int i = 0; i < count; ++i)
        if (Checked(first + i)) return i;
    return 0;
}
