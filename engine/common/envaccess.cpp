/*
 * Reads and updates the current document's environment through CurrentEnv, whose null result makes
 * the accessors answer null, zero or false, or do nothing. The main window, the point-input record
 * and the command table are reached through globals instead, so they do not depend on a current
 * document.
 */
#include "engine/common/envaccess.h"
#include "engine/common/envcells.h"
#include "engine/common/functable.h"
#include "engine/common/floatwin.h"
#include "engine/common/screen.h"

HWND NVEnvDocWindow() {
    LocalEnv* e = CurrentEnv();
    return e ? e->docWindow : nullptr;
}

HWND NVEnvViewWindow() {
    LocalEnv* e = CurrentEnv();
    return e ? e->viewWindow : nullptr;
}

HDC NVEnvViewDC() {
    LocalEnv* e = CurrentEnv();
    return e ? e->viewDC : nullptr;
}

HWND NVEnvMainWindow() { return gGlobalEnv ? gGlobalEnv->mainFrame : nullptr; }

bool NVEnvSnapOn() {
    LocalEnv* e = CurrentEnv();
    return e && e->snapOn != 0;
}

short NVEnvTakePendingCommand(int* dialogRequest) {
    if (dialogRequest) *dialogRequest = 0;
    LocalEnv* e = CurrentEnv();
    // With no command pending, the document's dialog-request flag stays set and the caller sees 0.
    if (!e || !e->docWindow || e->pendingCommand == 0) return 0;
    short id = e->pendingCommand;
    // Cleared as it is taken, so the same command is not handed out twice.
    e->pendingCommand = 0;
    if (dialogRequest) *dialogRequest = e->dialogRequest;
    e->dialogRequest = 0;
    return id;
}

bool NVEnvHasDocument() {
    LocalEnv* e = CurrentEnv();
    return e && e->docWindow;
}

GetCoordInfo* NVEnvCoordInfo() { return gGInfo; }

bool NVEnvIsCallable(short id) {
    short row = GetFuncIndex(id);
    // A negative row must not index funcInfo, so it counts as not callable.
    return row >= 0 && funcInfo[row].callable != 0;
}

short NVEnvSubId() {
    LocalEnv* e = CurrentEnv();
    return e ? e->subId : 0;
}

void NVEnvSetLastMouse(double x, double y) {
    if (LocalEnv* e = CurrentEnv()) {
        e->lastMouseX = x;
        e->lastMouseY = y;
    }
}

void NVEnvShowCursorPosition(double x, double y) {
    LocalEnv* e = CurrentEnv();
    if (!e || !e->readout || e->readout->GetKind() != READOUT_POSITION) return;
    // Either pointer level may be null, and the point is then shown unshifted. With rulerOriginX
    // at 2, an x of 5 reads 3.
    const ScreenInfo* s = _gDrawScreen ? *_gDrawScreen : nullptr;
    if (s) {
        x -= s->rulerOriginX;
        y -= s->rulerOriginY;
    }
    // Unchanged values are not painted again.
    if (e->readout->GetValue(0) == x && e->readout->GetValue(1) == y) return;
    e->readout->SetReadout(READOUT_POSITION, x, y);
}

const void* NVEnvCurrentDocument() { return CurrentEnv(); }
