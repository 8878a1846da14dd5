// Hook procedures of the program's own file dialog templates (22002 to 22005) and the state they
// share with the dialogs. The hooks add the previews, keep the chosen format code and check the
// names; until they are built each lets the common dialog do its own work, and the dialogs take the
// format code from the type list.
#pragma once
#include <windows.h>

// State shared by the file dialogs and their hooks (the dialogs are modal and never nested).
struct NVFileDialogState {
    short chosenCode = -1;        // set by a hook when the type list changes; -1 when none did
    char* chosenPath = nullptr;   // set by a hook when the user confirmed a file (heap, freed by the dialog)
    unsigned char previews = 0;   // NV_PREVIEW_... bits
    unsigned char templateStop = 0;  // the template save dialog's stop button was pressed
};
enum : unsigned char {
    NV_PREVIEW_DRAWING_OPEN = 1,
    NV_PREVIEW_SAVE = 2,  // write a preview into the saved drawing
    NV_PREVIEW_TEMPLATE_OPEN = 4,
    NV_PREVIEW_TEMPLATE_SAVE = 8,
};
NVFileDialogState& NVFileDialogs();
// The message the dialogs send when a list or combo box selection changes.
UINT NVListSelChangedMessage();

UINT_PTR CALLBACK FileOpenHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK TemplateOpenHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK FileSaveHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK FileSaveAsHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK TemplateSaveAsHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK TemplateSaveAsWithPreviewHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
