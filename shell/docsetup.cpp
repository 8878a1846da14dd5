// Making a document window (SetupDoc) and what the lists need of one. The only file of the shell that
// knows the document window's class.
#include "shell/appwindow.h"
#include "shell/docaccess.h"
#include "shell/doclist.h"
#include "shell/msgloop.h"
#include "commands/docservices.h"
#include "engine/common/common.h"
#include "patterns/patternfill.h"
#include <cstdio>
#include <exception>

#if __has_include("shell/docwindow.h")
#include "shell/docwindow.h"

HWND NVDocHandle(TNVDocWindow* doc) { return doc ? doc->GetHandle() : nullptr; }
LocalEnv* NVDocEnv(TNVDocWindow* doc) { return doc ? &doc->Env : nullptr; }
void NVDocMakeCurrent(TNVDocWindow* doc) { if (doc) doc->DocEnvToLocalEnv(); }
void NVDocDelete(TNVDocWindow* doc) { delete doc; }
void NVDocShowFloatPalettes(TNVDocWindow* doc, int show) {
    const NVDocumentServices* s = NVGetDocumentServices();
    if (doc && s && s->ShowFloatPalettes) s->ShowFloatPalettes(doc, show);
}
TNVDocWindow* NVDocFromHandle(HWND handle) { return dynamic_cast<TNVDocWindow*>(TWindow::FromHandle(handle)); }

TNVDocWindow* TNVAppWindow::SetupDoc(const char* path, short kind, short fileType) {
    const NVDocumentServices* s = NVGetDocumentServices();
    bool maximise = true;
    TNVDocWindow* previous = nullptr;
    if (LocalEnv* current = CurrentEnv(); current && current->docWindow) {
        if (s && s->StoreMainPalette) s->StoreMainPalette();
        if (s && s->GetPalettesPos) s->GetPalettesPos();
        FlushMenuIcon(1);
        previous = current->docWindowObj;
        maximise = ::IsZoomed(current->docWindow) != 0;
    }
    TNVDocWindow* doc = nullptr;
    // A document whose set-up failed goes whole: its window, its palettes, its working files and its
    // place in the document list (closing only the window left the rest behind, palettes still
    // shown). Past its palettes, the next close does not record their places, and a new drawing
    // gives its number back.
    auto giveUp = [&](bool palettesMade) {
        if (palettesMade) {
            TNVDocWindow::SkipNextPalettesPos();
            if (kind == 1 && ChildCount > 0) --ChildCount;
        }
        delete doc;
        return nullptr;
    };
    try {
        doc = new TNVDocWindow(*this, path);
        if (maximise) doc->Attr.Style |= WS_MAXIMIZE;
        if (doc->Create()) {
            if (maximise) ::ShowWindow(doc->GetHandle(), SW_SHOWMAXIMIZED);
            doc->Env.docWindowObj = doc;
            doc->Env.docWindow = doc->GetHandle();
            doc->Env.openFileType = fileType;
        }
        if (!doc->OpenPalettes()) return giveUp(false);
        if (doc->Env.rulersShown) doc->ShowRuler();
        doc->Env.tempPattern = 0;
        // The gradient, stripe and pattern lists: a new drawing starts from the preference lists,
        // any other from empty ones (its own lists come from its file).
        if (!doc->MakeWorkingFileNames() || !doc->FillWorkingLists(kind == 1 ? 1 : 0)) return giveUp(true);
        {
            // The pattern menu comes from the document's own library.
            LocalEnv* was = _gLocalEnv;
            _gLocalEnv = &doc->Env;
            InitializePatternMenu();
            _gLocalEnv = was;
        }
        if (!doc->OpenDrawArea(kind, fileType)) {
            giveUp(true);
            if (previous && maximise && NVDocHandle(previous)) ::ShowWindow(NVDocHandle(previous), SW_SHOWMAXIMIZED);
            return nullptr;
        }
        doc->DocEnvToLocalEnv();
        if (s && s->SetPalettesPos) s->SetPalettesPos();
        if (doc->Env.showFills && s && s->SetViewToggle) s->SetViewToggle(CMD_DOSHOWFILLS, true);
    } catch (...) {
        // Whatever broke half-way, the half-made document goes and the user is told.
        DeleteLastDoc();
        char text[256] = "";
        GetResString(12036, text, sizeof text);
        NVMessageBox(text, MB_OK, Handle);
        return nullptr;
    }
    NVDocShowFloatPalettes(previous, SW_HIDE);
    if (!doc->Env.untitled && path && path[0]) RemoveRecentMenuItem(path);
    if (!doc->Env.active) doc->Env.active = 1;
    // The menus greyed while no drawing was open come back now: the drawing's commands wait inside
    // its own loops, so the main loop may not see it open for a long time.
    NVUpdateMenuBar(::GetParent(Handle));
    return doc;
}

#else
// Until the document window is built no drawing can be made: every creation fails cleanly.
HWND NVDocHandle(TNVDocWindow*) { return nullptr; }
LocalEnv* NVDocEnv(TNVDocWindow*) { return nullptr; }
void NVDocMakeCurrent(TNVDocWindow*) {}
void NVDocDelete(TNVDocWindow*) {}
void NVDocShowFloatPalettes(TNVDocWindow*, int) {}
TNVDocWindow* NVDocFromHandle(HWND) { return nullptr; }

TNVDocWindow* TNVAppWindow::SetupDoc(const char* path, short kind, short fileType) {
    Printf("SetupDoc(%s, %d, %d): no document window", path ? path : "", kind, fileType);
    if (kind == 1 && ChildCount > 0) --ChildCount;
    return nullptr;
}
#endif
