#include "documents/filehooks.h"

namespace {
NVFileDialogState gState;
// Registered before the program's own code runs, as the dialogs expect.
const UINT gListSelChanged = ::RegisterWindowMessageA("commdlg_LBSelChangedNotify");
}  // namespace

NVFileDialogState& NVFileDialogs() { return gState; }
UINT NVListSelChangedMessage() { return gListSelChanged; }

// Not built yet: previews, format tracking and the name checks. Returning 0 leaves every message to
// the common dialog.
UINT_PTR CALLBACK FileOpenHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK TemplateOpenHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK FileSaveHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK FileSaveAsHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK TemplateSaveAsHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
UINT_PTR CALLBACK TemplateSaveAsWithPreviewHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
