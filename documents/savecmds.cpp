/*
 * Takes the save commands from their parameter records through the file dialogs to
 * SaveSignDrawing, and notes the outcome in the current LocalEnv: path, untitled, modified,
 * savePreview and saveFileType. Those fields change only after a write has succeeded, so a
 * cancelled dialog or a failed save leaves the document as it was. Attentions and selection are
 * dropped before a drawing is written, but kept when the selection itself is what gets saved.
 * Reverting goes the other way: it empties the drawing and its memory blocks, then has the draw
 * window set itself up again.
 */
#include "documents/savecmds.h"

#include <cstdio>
#include <cstring>

#include "commands/handlers.h"
#include "documents/dochooks.h"
#include "documents/drawwindow.h"
#include "documents/filedialogs.h"
#include "documents/saving.h"
#include "engine/common/common.h"
#include "engine/edit2/formatcalls.h"
#include "palettes/toolpalette.h"
#include "shell/docwindow.h"

namespace {

std::string ResText(int id) {
    char text[256] = "";
    GetResString(id, text, sizeof text);
    return text;
}

// The document takes a new name: its path and its window's caption.
void TakeName(LocalEnv& env, const char* name) {
    // A name longer than env.path is cut and still ends with a NUL; the caption is set from the
    // stored path, so the two agree.
    std::snprintf(env.path, sizeof env.path, "%s", name);
    if (env.docWindow) ::SetWindowTextA(env.docWindow, env.path);
}

// The handle is taken by reference and nulled, so a second call does nothing. Pointers obtained
// from the block are not touched: the caller must null them itself.
void FreeBlock(HGLOBAL& handle) {
    if (!handle) return;
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    handle = nullptr;
}

short LastSaveAsType() { return gPrefs ? gPrefs->lastSaveAsType : 0; }

}  // namespace

int SaveCurrentDrawing(int previewFlag) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewWindow) return 0;
    if (!env->untitled) {
        // A named document is written as type 0 with its own savePreview; the previewFlag argument
        // counts only for an untitled one.
        int r = SaveSignDrawing(env->path, 0, env->savePreview);
        if (r) env->saveFileType = 0;
        return r;
    }
    std::string title = ResText(6044);
    char name[MAX_PATH];
    // The dialog edits a copy, so env->path still holds the old name if the user cancels or the
    // write fails.
    std::snprintf(name, sizeof name, "%s", env->path);
    if (!SaveNorvaDoc(name, &previewFlag, title.c_str(), ".NV")) return 0;
    if (!SaveSignDrawing(name, 0, previewFlag)) return 0;
    TakeName(*env, name);
    env->untitled = 0;
    env->savePreview = previewFlag;
    env->saveFileType = 0;
    return 1;
}

int SaveSelectionAsClipArt(int previewFlag) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewWindow) return 0;
    std::string title = ResText(6014);
    char name[MAX_PATH] = "";
    if (SaveNorvaDoc(name, &previewFlag, title.c_str(), ".ca")) CopyNorvaScript(name, previewFlag);
    return 0;
}

int HDH_SaveDoc(void*) { return 1; }

// Returning 0 covers no record, nothing selected and a refused question; saveSelection is set only
// after a yes.
int HDH_SaveAsDoc(void* record) {
    auto* r = static_cast<SaveAsDocRecord*>(record);
    if (!r || GetSelectCount() == 0 || !ShowYesNoMsg(6013)) return 0;
    r->saveSelection = 1;
    return 1;
}

int HF_SaveDoc(FuncStatus* status, void* record) {
    auto* r = static_cast<SaveDocRecord*>(record);
    ClearAllAttentions();
    ResetSelectStack();
    LocalEnv* env = CurrentEnv();
    if (SaveCurrentDrawing(r && r->previewFlag > 0 ? 1 : 0) && env) {
        // What was saved cannot be undone past.
        FreeUndoMemory();
        env->untitled = 0;
        env->modified = 0;
    }
    if (env) env->lastActivity = ::GetTickCount();
    if (status) status->status = FS_DONE;
    return 1;
}

int HF_SaveAsDoc(FuncStatus* status, void* record) {
    auto* r = static_cast<SaveAsDocRecord*>(record);
    int preview = r && r->previewFlag > 0 ? 1 : 0;
    int result = 0;
    LocalEnv* env = CurrentEnv();
    if (r && r->saveSelection) {
        // Cleared before the save, so the same record used again leads to an ordinary save as.
        r->saveSelection = 0;
        SetCommandText(82);
        result = SaveSelectionAsClipArt(preview);
    } else {
        short type = LastSaveAsType();
        ClearAllAttentions();
        ResetSelectStack();
        if (env && env->viewWindow) {
            char name[MAX_PATH];
            std::snprintf(name, sizeof name, "%s", env->path);
            int asTemplate = 0;
            if (SaveAsNorvaDoc(name, &type, &preview, &asTemplate)) {
                // The chosen type is remembered even if it is refused below or the write fails; it
                // becomes the dialog's next starting value.
                if (gPrefs) gPrefs->lastSaveAsType = type;
                if (type > 14) {
                    ShowPCMessage(7);
                } else if ((result = SaveSignDrawing(name, type, preview)) != 0) {
                    // Only a native save makes the file the document's own; a foreign one is a copy.
                    if (type == 0) {
                        TakeName(*env, name);
                        env->untitled = 0;
                        env->savePreview = preview;
                    }
                    // Set for foreign types too, while the path stays: after a save as type 3, a
                    // named document still has its old path, and the next HF_SaveDoc writes there
                    // natively and sets this back to 0.
                    env->saveFileType = type;
                }
            }
        }
    }
    if (status) status->status = result ? FS_DONE : FS_CANCELLED;
    if (env) env->lastActivity = ::GetTickCount();
    return 1;
}

int HF_RevertDoc(FuncStatus* status, void*) {
    // Cancelled is the status from the start, so each early return below leaves it that way.
    if (status) status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    env->lastActivity = ::GetTickCount();
    TNVDocWindow* doc = env->docWindowObj;
    if (env->untitled || !env->modified || !doc || !env->drawWindow) return 1;
    if (NVFileMessage(MB_TASKMODAL | MB_ICONQUESTION | MB_OKCANCEL, 6015, env->path) != IDOK) return 1;
    // The drawing is thrown away only when its file can be read again.
    if (!FileExists(env->path)) {
        NVFileMessage(MB_OK | MB_ICONERROR, 6047, env->path);
        return 1;
    }
    if (doc->Drawing) doc->Drawing->Clear();
    if (env->panelInfoHandle) {
        ::GlobalFree(env->panelInfoHandle);
        env->panelInfoHandle = nullptr;
    }
    FreeBlock(env->paramBlockHandle);
    FreeBlock(env->workBlockHandle);
    FreeBlock(env->textBlockHandle);
    FreeBlock(env->colorExtentHandle);
    // These pointers belonged to the blocks just released and must not outlive them.
    env->paramBlock = nullptr;
    env->substrate = nullptr;
    env->workBlock = nullptr;
    env->textBlock = nullptr;
    KillAllTemplates();
    env->drawWindow->SetupDrawing(4, 0);
    SetActiveColor();
    if (env->colorBarWindow) ::SendMessageA(env->colorBarWindow, WM_COMMAND, 502, 0);
    // Back in draw mode, with its palette.
    if (mainPalette) mainPalette->Show(SW_HIDE);
    // The old palette is hidden first because this assignment loses the pointer to it; the global
    // and the document's own pointer must name the same palette.
    mainPalette = doc->MainPalette = doc->DrawPalette;
    if (mainPalette) mainPalette->Show(SW_SHOW);
    env->lastActivity = ::GetTickCount();
    if (status) status->status = FS_DONE;
    return 1;
}
