#include "documents/filehooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "documents/dialognames.h"
#include "documents/filepreview.h"
#include "documents/findfile.h"
#include "documents/formatcodes.h"
#include "engine/common/common.h"

namespace {

NVFileDialogState gState;
// Registered before the program's own code runs, as the dialogs expect.
const UINT gListSelChanged = ::RegisterWindowMessageA("commdlg_LBSelChangedNotify");
// The placed template the template save dialog shows (its dialogs are never nested).
tagNewImageRecord* gSavedImage = nullptr;

std::string Text(HWND dialog, int id) {
    char text[MAX_PATH + 1] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void SetSwitch(unsigned char bit, bool on) {
    if (on) gState.previews |= bit;
    else gState.previews &= static_cast<unsigned char>(~bit);
}

// The type list's chosen entry: its format code and its pattern.
short ChosenType(HWND dialog, std::string* pattern) {
    HWND types = ::GetDlgItem(dialog, NV_FD_TYPES);
    LRESULT sel = types ? ::SendMessageA(types, CB_GETCURSEL, 0, 0) : CB_ERR;
    std::string name;
    if (sel >= 0) {
        LRESULT n = ::SendMessageA(types, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
        if (n > 0) {
            name.assign(static_cast<size_t>(n) + 1, '\0');
            ::SendMessageA(types, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name.data()));
            name.resize(std::strlen(name.c_str()));
        }
    }
    std::string p;
    short code = GetFormatFilterAndCode(name.c_str(), &p, IsWindows95());
    if (pattern) *pattern = p;
    return code;
}

void SetPreviewBox(HWND dialog, bool enabled, bool checked) {
    ::EnableWindow(::GetDlgItem(dialog, NV_FD_PREVIEW_BOX), enabled);
    ::CheckDlgButton(dialog, NV_FD_PREVIEW_BOX, checked ? BST_CHECKED : BST_UNCHECKED);
}

RECT PreviewArea(HWND dialog) { return NVPreviewAreaOf(dialog, NV_FD_PREVIEW); }

void ClearPreview(HWND dialog) { NVPreviewClear(dialog, PreviewArea(dialog)); }

// The folder the dialog shows becomes the current one (the copy of its text is kept with it).
void ChangeDirectory(HWND dialog) {
    const std::string folder = Text(dialog, NV_FD_FOLDER_TEXT);
    ::SetDlgItemTextA(dialog, NV_FD_FOLDER_COPY, folder.c_str());
    if (!folder.empty()) ::SetCurrentDirectoryA(folder.c_str());
}

// A repaint of the preview area schedules one preview; each repaint starts the wait again.
void RearmPreviewTimer(HWND dialog) {
    ::KillTimer(dialog, NV_FD_PREVIEW_TIMER);
    RECT update, area = PreviewArea(dialog), both;
    if (::GetUpdateRect(dialog, &update, FALSE) && ::IntersectRect(&both, &update, &area))
        ::SetTimer(dialog, NV_FD_PREVIEW_TIMER, NV_FD_PREVIEW_DELAY, nullptr);
}

// Previews with the wait cursor; a file without a picture shows the cross.
void FileDoPreview(HWND dialog, const std::string& path) {
    RECT r = PreviewArea(dialog);
    NVPreviewClear(dialog, r);
    RECT inner{r.left, r.top, r.right - 1, r.bottom - 1};
    AnimateWaitCursor(0);
    const bool drawn = NVPreviewDrawingFile(dialog, path.c_str(), inner);
    AnimateWaitCursor(2);
    if (!drawn) NVPreviewCross(dialog, inner);
}

void TemplateDoPreview(HWND dialog, const std::string& path) {
    RECT r = PreviewArea(dialog);
    NVPreviewClear(dialog, r);
    RECT inner = r;
    ::InflateRect(&inner, -1, -1);
    AnimateWaitCursor(0);
    const bool drawn = NVPreviewRasterFile(dialog, path.c_str(), inner);
    AnimateWaitCursor(2);
    if (!drawn) NVPreviewCross(dialog, inner);
}

void PreviewSavedImage(HWND dialog) {
    RECT r = PreviewArea(dialog);
    NVPreviewClear(dialog, r);
    if (gSavedImage) NVPreviewImageRecord(dialog, gSavedImage, r);
}

bool IsFolder(const std::string& path) {
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool IsFile(const std::string& path) {
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

void ShowFileSize(HWND dialog, const std::string& path) {
    char text[32] = "";
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (IsFile(path) && ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        std::snprintf(text, sizeof text, "%lluKB", size / 1024);
    }
    ::SetDlgItemTextA(dialog, NV_FD_FILE_SIZE, text);
}

// OK in an open dialog: a pattern filters the list, a folder is opened, a name that is no file is
// refused; a file is the chosen path. True when the dialog is to stay.
bool ConfirmOpen(HWND dialog) {
    const std::string name = Text(dialog, NV_FD_NAME);
    const std::string path = NVDialogCurrentPath(dialog);
    if (HasWildcard(name) || IsFolder(path)) return false;
    if (!IsFile(path)) {
        char text[512] = "";
        GetResString(12149, text, sizeof text);
        NVMessageBox(text, MB_OK | MB_ICONWARNING, dialog);
        return true;
    }
    std::free(gState.chosenPath);
    gState.chosenPath = ::_strdup(path.c_str());
    return false;
}

// OK in a save dialog: a name without an extension gets the one given; an existing file is replaced
// only when the user says so. True when the dialog is to stay.
bool ConfirmSave(HWND dialog, const std::string& extension) {
    std::string name = Text(dialog, NV_FD_NAME);
    if (name.empty() || HasWildcard(name)) return false;
    name = NVNameWithExtension(name, extension);
    ::SetDlgItemTextA(dialog, NV_FD_NAME, name.c_str());
    const std::string path = NVDialogCurrentPath(dialog);
    if (!IsFile(path)) return false;
    const std::string text = NVFormatResString(12150, path.c_str());
    return NVMessageBox(text.c_str(), MB_ICONWARNING | MB_YESNO, dialog) != IDYES;
}

// The type list of a save dialog changed: the format code, and the name's extension for that type.
short FollowSaveType(HWND dialog) {
    std::string pattern;
    const short code = ChosenType(dialog, &pattern);
    gState.chosenCode = code;
    const std::string name = Text(dialog, NV_FD_NAME);
    if (!name.empty() && !HasWildcard(name))
        ::SetDlgItemTextA(dialog, NV_FD_NAME, NVNameForPattern(name, pattern).c_str());
    return code;
}

// Ends the dialog as accepted, the way the hooks of these dialogs do it.
void EndAccepted(HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDABORT, 1); }

bool IsSelectionChange(UINT msg) { return gListSelChanged && msg == gListSelChanged; }

// A change of the type list. Some dialogs tell the hook through the selection-change message;
// others only put the type's pattern into the name field: then the hook learns of it from the
// list's own notification, once the dialog has done its part, with the name typed before.
constexpr UINT kTypeListChanged = WM_APP + 0x51;
std::string gNameBeforeType;
bool gTypeTold = false;
enum class TypeList { Other, Changed, Done };
TypeList TypeListMessage(HWND dialog, UINT msg, WPARAM wp) {
    if (IsSelectionChange(msg) && static_cast<int>(wp) == NV_FD_TYPES) {
        gTypeTold = true;
        return TypeList::Changed;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == NV_FD_TYPES && HIWORD(wp) == CBN_SELCHANGE) {
        gNameBeforeType = Text(dialog, NV_FD_NAME);
        gTypeTold = false;
        ::PostMessageA(dialog, kTypeListChanged, 0, 0);
        return TypeList::Other;
    }
    if (msg == kTypeListChanged) {
        if (gTypeTold) return TypeList::Done;
        ::SetDlgItemTextA(dialog, NV_FD_NAME, gNameBeforeType.c_str());
        return TypeList::Changed;
    }
    return TypeList::Other;
}

// The preview timer's messages: a repaint arms it, its tick previews when the box is checked. True
// when msg was one of them, with the hook's answer.
bool PreviewTimerMessage(HWND dialog, UINT msg, WPARAM wp, void (*preview)(HWND), UINT_PTR* answer) {
    if (msg == WM_PAINT) {
        RearmPreviewTimer(dialog);
        *answer = FALSE;
        return true;
    }
    if (msg != WM_TIMER || wp != NV_FD_PREVIEW_TIMER) return false;
    ::KillTimer(dialog, NV_FD_PREVIEW_TIMER);
    if (Checked(dialog, NV_FD_PREVIEW_BOX)) {
        ChangeDirectory(dialog);
        preview(dialog);
    }
    *answer = TRUE;
    return true;
}
void PreviewTypedDrawing(HWND dialog) { FileDoPreview(dialog, NVDialogCurrentPath(dialog)); }
void PreviewTypedTemplate(HWND dialog) { TemplateDoPreview(dialog, NVDialogCurrentPath(dialog)); }

// The type list of an open dialog changed: its code, its pattern in the name field, no preview.
void OpenTypeChanged(HWND dialog) {
    std::string pattern;
    gState.chosenCode = ChosenType(dialog, &pattern);
    ::SetDlgItemTextA(dialog, NV_FD_NAME, pattern.c_str());
    ClearPreview(dialog);
}

// A selection in the file, folder or drive list of an open dialog: a folder or drive chosen becomes
// the current one, and the file the dialog then names is previewed when the box is checked (the
// template dialog also shows its size). True when msg was one of them.
bool OpenListSelection(HWND dialog, UINT msg, WPARAM wp, void (*preview)(HWND, const std::string&), bool size) {
    if (!IsSelectionChange(msg)) return false;
    const int control = static_cast<int>(wp);
    if (control == NV_FD_FOLDERS || control == NV_FD_DRIVES) ChangeDirectory(dialog);
    const std::string path = NVDialogCurrentPath(dialog);
    if (size) ShowFileSize(dialog, path);
    if (control != NV_FD_FILES && control != NV_FD_FOLDERS && control != NV_FD_DRIVES) return false;
    if (Checked(dialog, NV_FD_PREVIEW_BOX)) preview(dialog, path);
    return true;
}

}  // namespace

NVFileDialogState& NVFileDialogs() { return gState; }
UINT NVListSelChangedMessage() { return gListSelChanged; }

std::string NVDialogCurrentPath(HWND dialog) {
    return NVDialogPath(Text(dialog, NV_FD_FOLDER_TEXT), Text(dialog, NV_FD_NAME));
}

UINT_PTR CALLBACK FileOpenHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    auto decide = [dialog] {
        gState.chosenCode = ChosenType(dialog, nullptr);
        const bool preview = !NVOpenHasNoPreview(gState.chosenCode);
        SetSwitch(NV_PREVIEW_DRAWING_OPEN, preview);
        SetPreviewBox(dialog, preview, preview);
    };
    if (msg == WM_INITDIALOG) {
        decide();
        return TRUE;
    }
    if (UINT_PTR answer; PreviewTimerMessage(dialog, msg, wp, PreviewTypedDrawing, &answer)) return answer;
    switch (TypeListMessage(dialog, msg, wp)) {
    case TypeList::Changed:
        OpenTypeChanged(dialog);
        decide();
        return TRUE;
    case TypeList::Done: return TRUE;
    default: break;
    }
    if (OpenListSelection(dialog, msg, wp, FileDoPreview, false)) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case IDOK: return ConfirmOpen(dialog) ? TRUE : FALSE;
    case NV_FD_FIND_FILE: {
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        char found[MAX_PATH] = "";
        if (DoFindFileDialog(dialog, found)) {
            std::free(gState.chosenPath);
            gState.chosenPath = ::_strdup(found);
            gState.chosenCode = 0;
            EndAccepted(dialog);
        } else {
            ::SetActiveWindow(dialog);
        }
        return TRUE;
    }
    case NV_FD_PREVIEW_BOX:
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        if (Checked(dialog, NV_FD_PREVIEW_BOX)) {
            FileDoPreview(dialog, NVDialogCurrentPath(dialog));
            SetSwitch(NV_PREVIEW_DRAWING_OPEN, true);
        } else {
            ClearPreview(dialog);
            SetSwitch(NV_PREVIEW_DRAWING_OPEN, false);
        }
        return TRUE;
    default: return FALSE;
    }
}

UINT_PTR CALLBACK TemplateOpenHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        ::CheckDlgButton(dialog, NV_FD_PREVIEW_BOX, (gState.previews & NV_PREVIEW_TEMPLATE_OPEN) ? BST_CHECKED : BST_UNCHECKED);
        gState.chosenCode = ChosenType(dialog, nullptr);
        return TRUE;
    }
    if (UINT_PTR answer; PreviewTimerMessage(dialog, msg, wp, PreviewTypedTemplate, &answer)) return answer;
    switch (TypeListMessage(dialog, msg, wp)) {
    case TypeList::Changed:
        OpenTypeChanged(dialog);
        ShowFileSize(dialog, NVDialogCurrentPath(dialog));
        return TRUE;
    case TypeList::Done: return TRUE;
    default: break;
    }
    if (OpenListSelection(dialog, msg, wp, TemplateDoPreview, true)) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case IDOK: return ConfirmOpen(dialog) ? TRUE : FALSE;
    case NV_FD_PREVIEW_BOX:
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        SetSwitch(NV_PREVIEW_TEMPLATE_OPEN, Checked(dialog, NV_FD_PREVIEW_BOX));
        if (Checked(dialog, NV_FD_PREVIEW_BOX)) TemplateDoPreview(dialog, NVDialogCurrentPath(dialog));
        else ClearPreview(dialog);
        return TRUE;
    default: return FALSE;
    }
}

// A plain save writes the program's own format: its type list stays on that entry, and the preview
// check box follows the save-with-preview switch.
UINT_PTR CALLBACK FileSaveHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        ::CheckDlgButton(dialog, NV_FD_PREVIEW_BOX, (gState.previews & NV_PREVIEW_SAVE) ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(dialog, NV_FD_TYPES), FALSE);
        gState.chosenCode = 0;
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
        SetSwitch(NV_PREVIEW_SAVE, Checked(dialog, NV_FD_PREVIEW_BOX));
        return ConfirmSave(dialog, gState.defaultExtension) ? TRUE : FALSE;
    }
    return FALSE;
}

UINT_PTR CALLBACK FileSaveAsHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    auto typeChanged = [dialog] {
        const short code = FollowSaveType(dialog);
        const bool preview = !NVSaveHasNoPreview(code);
        SetSwitch(NV_PREVIEW_SAVE, preview);
        SetPreviewBox(dialog, preview, preview);
    };
    const TypeList type = TypeListMessage(dialog, msg, wp);
    if (msg == WM_INITDIALOG || type == TypeList::Changed) {
        typeChanged();
        return TRUE;
    }
    if (type == TypeList::Done) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    if (LOWORD(wp) == NV_FD_PREVIEW_BOX && HIWORD(wp) == BN_CLICKED) {
        SetSwitch(NV_PREVIEW_SAVE, Checked(dialog, NV_FD_PREVIEW_BOX));
        return TRUE;
    }
    if (LOWORD(wp) == IDOK) {
        SetSwitch(NV_PREVIEW_SAVE, Checked(dialog, NV_FD_PREVIEW_BOX));
        return ConfirmSave(dialog, GetVectorExtension(ChosenType(dialog, nullptr))) ? TRUE : FALSE;
    }
    return FALSE;
}

UINT_PTR CALLBACK TemplateSaveAsHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        ::ShowWindow(::GetDlgItem(dialog, NV_FD_PREVIEW_BOX), SW_HIDE);
        FollowSaveType(dialog);
        return TRUE;
    }
    switch (TypeListMessage(dialog, msg, wp)) {
    case TypeList::Changed: FollowSaveType(dialog); return TRUE;
    case TypeList::Done: return TRUE;
    default: break;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK)
        return ConfirmSave(dialog, GetRasterExtension(ChosenType(dialog, nullptr))) ? TRUE : FALSE;
    return FALSE;
}

UINT_PTR CALLBACK TemplateSaveAsWithPreviewHookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        ::CheckDlgButton(dialog, NV_FD_PREVIEW_BOX, (gState.previews & NV_PREVIEW_TEMPLATE_SAVE) ? BST_CHECKED : BST_UNCHECKED);
        gState.chosenCode = ChosenType(dialog, nullptr);
        auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lp);
        gSavedImage = ofn ? reinterpret_cast<tagNewImageRecord*>(ofn->lCustData) : nullptr;
        if (ofn) ofn->lCustData = 0;
        return TRUE;
    }
    if (UINT_PTR answer; PreviewTimerMessage(dialog, msg, wp, PreviewSavedImage, &answer)) return answer;
    switch (TypeListMessage(dialog, msg, wp)) {
    case TypeList::Changed: FollowSaveType(dialog); return TRUE;
    case TypeList::Done: return TRUE;
    default: break;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case NV_FD_PREVIEW_BOX:
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        SetSwitch(NV_PREVIEW_TEMPLATE_SAVE, Checked(dialog, NV_FD_PREVIEW_BOX));
        if (Checked(dialog, NV_FD_PREVIEW_BOX)) {
            ChangeDirectory(dialog);
            PreviewSavedImage(dialog);
        } else {
            ClearPreview(dialog);
        }
        return TRUE;
    case IDOK: return ConfirmSave(dialog, GetRasterExtension(ChosenType(dialog, nullptr))) ? TRUE : FALSE;
    case NV_FD_NO_MORE:
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        gState.templateStop = 1;
        EndAccepted(dialog);
        return TRUE;
    default: return FALSE;
    }
}
