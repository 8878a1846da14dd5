// Hook procedures of the program's own file dialog templates (22002 to 22005) and the state they
// share with the dialogs. The hooks add the previews (drawn 300 ms after the preview area was last
// repainted, and at once when the highlighted file changes), keep the chosen format code and the
// typed name's extension in step with the type list, check that an opened file exists and ask
// before a saved one is replaced; the drawing open dialog offers Find File, the template save
// dialog a button that offers no more templates.
#pragma once
#include <windows.h>
#include <string>

// State shared by the file dialogs and their hooks (the dialogs are modal and never nested).
struct NVFileDialogState {
    short chosenCode = -1;        // set by a hook when the type list changes; -1 when none did
    char* chosenPath = nullptr;   // set by a hook when the user confirmed a file (heap, freed by the dialog)
    unsigned char previews = 0;   // NV_PREVIEW_... bits
    unsigned char templateStop = 0;  // the template save dialog's stop button was pressed
    std::string defaultExtension;    // a plain save gives it to a name typed without one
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

// Controls of the templates the hooks work with.
enum : int {
    NV_FD_PREVIEW_BOX = 1041, NV_FD_TYPES = 1136, NV_FD_DRIVES = 1137, NV_FD_FILES = 1120, NV_FD_FOLDERS = 1121,
    NV_FD_NAME = 1152, NV_FD_FOLDER_TEXT = 1088, NV_FD_FOLDER_COPY = 1092, NV_FD_PREVIEW = 1107,
    NV_FD_FIND_FILE = 1039, NV_FD_FILE_SIZE = 1039, NV_FD_NO_MORE = 500,
};
// The preview timer's identifier and delay.
enum : UINT { NV_FD_PREVIEW_TIMER = 1, NV_FD_PREVIEW_DELAY = 300 };

// The full path of the name typed into the dialog, within the folder it shows.
std::string NVDialogCurrentPath(HWND dialog);

UINT_PTR CALLBACK FileOpenHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK TemplateOpenHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK FileSaveHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK FileSaveAsHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK TemplateSaveAsHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
UINT_PTR CALLBACK TemplateSaveAsWithPreviewHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
