#include "documents/filehooks.h"

namespace {
NVFileDialogState gState;
// Registered before the program's own code runs, as the dialogs expect.
const UINT gListSelChanged = ::RegisterWindowMessageA("commdlg_LBSelChangedNotify");
// Controls of the program's own file dialog templates.
enum : int { kPreviewBox = 1041, kTypeBox = 1136 };
}  // namespace

NVFileDialogState& NVFileDialogs() { return gState; }
UINT NVListSelChangedMessage() { return gListSelChanged; }

// A plain save writes the program's own format: its type list stays on that entry, and the preview
// check box follows the save-with-preview switch. The name checks are the common dialog's.
UINT_PTR CALLBACK FileSaveHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    NVFileDialogState& s = NVFileDialogs();
    if (msg == WM_INITDIALOG) {
        ::CheckDlgButton(dialog, kPreviewBox, (s.previews & NV_PREVIEW_SAVE) ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(dialog, kTypeBox), FALSE);
        s.chosenCode = 0;
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
        if (::IsDlgButtonChecked(dialog, kPreviewBox) == BST_CHECKED) s.previews |= NV_PREVIEW_SAVE;
        else s.previews &= static_cast<unsigned char>(~NV_PREVIEW_SAVE);
    }
    return 0;
}

// Not built yet: previews, format tracking and the name checks. Returning 0 leaves every message to
// the common dialog.
UINT_PTR CALLBACK FileOpenHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK TemplateOpenHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK FileSaveAsHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK TemplateSaveAsHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK TemplateSaveAsWithPreviewHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
