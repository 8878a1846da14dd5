// The base of the engine's small value dialogs: numbers, lengths and text sizes shown in the current
// units, read back with a word to the user when what was typed is no number (the field marked and the
// dialog left open), radio groups and check boxes. The current document window is the parent.
#pragma once
#include "framework/dialog.h"
#include <windows.h>
#include <string>

// The unit label beside lengths, and the one beside text sizes.
enum : int { IDC_UNIT = 1200, IDC_FONT_UNIT = 1201 };

class TEditValueDialog : public TDialog {
public:
    explicit TEditValueDialog(int resourceId, HWND parent = nullptr);

    bool Run() { return Execute() == IDOK; }

protected:
    void ShowUnit();
    void ShowFontUnit();
    void ShowNumber(int id, double value, int decimals);
    void ShowLength(int id, double inches);
    // A text size (inches) in the font unit.
    void ShowSize(int id, double inches);

    // False (the user told, the field marked) when the text is not a number.
    bool ReadNumber(int id, double* value);
    bool ReadLength(int id, double* inches);
    bool ReadSize(int id, double* inches);
    bool Refuse(int id, int message);
    void Check(int id, bool on) { ::CheckDlgButton(Handle, id, on ? BST_CHECKED : BST_UNCHECKED); }
    bool Checked(int id) const { return ::IsDlgButtonChecked(Handle, id) == BST_CHECKED; }
    void Choose(int first, int count, int chosen);
    int Chosen(int first, int count) const;
};
