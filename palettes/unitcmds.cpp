// Units, the ruler origin, the rulers, the grid and snapping: commands that run inside a waiting
// command and end done.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "framework/window.h"
#include "palettes/toolpalette.h"
#include "palettes/viewlayout.h"
#include <cstring>

namespace {

constexpr int kFlagDialogAccepted = FS_FLAG_DIALOG;

// The unit record holds the code in its second 32-bit word; the ruler origin record x and y after
// its first 32-bit field.
short UnitCode(const void* record) {
    // Copies two bytes of the 32-bit word, its low half on little-endian Windows, so a stored 3
    // comes back as 3. A null record yields 0, which the callers still put through IsValidUnitCode
    // before using it.
    short code = 0;
    if (record) std::memcpy(&code, static_cast<const char*>(record) + 4, sizeof code);
    return code;
}
// The doubles sit at offsets 4 and 12, which are not multiples of 8, so they are copied with
// memcpy rather than read through a double pointer. The record must not be null; both callers test
// it first.
void ReadOrigin(const void* record, double* x, double* y) {
    std::memcpy(x, static_cast<const char*>(record) + 4, sizeof *x);
    std::memcpy(y, static_cast<const char*>(record) + 12, sizeof *y);
}
void WriteOrigin(void* record, double x, double y) {
    std::memcpy(static_cast<char*>(record) + 4, &x, sizeof x);
    std::memcpy(static_cast<char*>(record) + 12, &y, sizeof y);
}

// Grid dots are drawn inverting: mode 2 takes them off before the screen changes, 1 puts them back.
void GridDots(const LocalEnv* env, int mode) {
    // Nothing is drawn without a shown grid and a view device context. The two calls around a
    // change cancel out only if gridShown keeps its value between them.
    if (env->gridShown && env->viewDC) (*_gDrawScreen)->DrawRulerGrid(env->viewDC, mode);
}

void RefreshReadout(const LocalEnv* env) {
    TNVReadout* readout = env->readout ? env->readout : freadout;
    if (readout && readout->GetHandle()) ::InvalidateRect(readout->GetHandle(), nullptr, TRUE);
}

}  // namespace

// Done is set before the checks, so a missing document or an invalid code ends the command with
// nothing changed. Inverted dots vanish only when drawn again at the same places, which is why
// they come off while the old unit still stands and go back after the factor and rulers are
// updated.
int HF_SetDrawingUnit(FuncStatus* status, void* record) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    short code = UnitCode(record);
    if (!env || !IsValidUnitCode(code)) return 1;
    ScreenInfo* screen = *_gDrawScreen;
    GridDots(env, 2);
    screen->drawingUnit = code;
    // Takes no argument, so the new unit must already be stored in the screen.
    screen->SetUnitConvertFactor();
    NVRedrawRulers();
    GridDots(env, 1);
    RefreshReadout(env);
    NVKeepDocumentDefaults();
    return 1;
}

int HF_SetFontUnit(FuncStatus* status, void* record) {
    status->status = FS_DONE;
    short code = UnitCode(record);
    if (!CurrentEnv() || !IsValidUnitCode(code)) return 1;
    ScreenInfo* screen = *_gDrawScreen;
    // Choosing the unit already in force leaves the font size menu and the document defaults
    // alone. On a change the menu is adjusted while fontUnit still holds the old code.
    if (code != screen->fontUnit) {
        ModifyFontSizeMenu(code);
        screen->fontUnit = code;
        NVKeepDocumentDefaults();
    }
    return 1;
}

int HF_SetRulerOrigin(FuncStatus* status, void* record) {
    LocalEnv* env = CurrentEnv();
    if (!env) {
        status->status = FS_DONE;
        return 1;
    }
    double x = 0.0, y = 0.0;
    // An accepted dialog supplies the origin in the record; without the flag or the record the
    // user is asked for a point instead.
    if ((status->inputFlags & kFlagDialogAccepted) && record) {
        ReadOrigin(record, &x, &y);
    } else {
        NVClearCoordInfo();
        NVSetRubberBand(RubCrossMark, nullptr);
        gGInfo->live.twoPoint = 1;
        // Any result but a point returns 0 with the status GetCoordOnly left, before the origin or
        // the grid dots are touched.
        if (GetCoordOnly(&x, &y, status) != FS_POINT) return 0;
    }
    ScreenInfo* screen = *_gDrawScreen;
    GridDots(env, 2);
    screen->rulerOriginX = x;
    screen->rulerOriginY = y;
    NVRedrawRulers();
    GridDots(env, 1);
    status->status = FS_DONE;
    return 1;
}

int HDH_SetRulerOrigin(void* record) {
    if (!record) return 0;
    LocalEnv* env = CurrentEnv();
    double x = 0.0, y = 0.0;
    ReadOrigin(record, &x, &y);
    int accepted = DoSetRulerOrigin(env ? env->docWindow : nullptr, &x, &y);
    // Written back only on acceptance, so a cancelled dialog leaves the record as it was.
    // HF_SetRulerOrigin reads the same offsets.
    if (accepted) WriteOrigin(record, x, y);
    return accepted;
}

int HF_ToggleRuler(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    if (env->rulersShown) NVHideRulers();
    else NVShowRulers(TWindow::FromHandle(env->docWindow));
    RECT area;
    // Showing or hiding rulers changes the room for the view, so the window is moved first and the
    // screen mapping then taken from its new client area. MoveWindow wants a size, not corners:
    // left 20 and right 420 give a width of 400.
    if (NVGetDrawArea(&area)) {
        ::MoveWindow(env->viewWindow, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        RECT client;
        ::GetClientRect(env->viewWindow, &client);
        (*_gDrawScreen)->UpdateDrawingInfo(client);
    }
    NVKeepDocumentDefaults();
    return 1;
}

int HF_ToggleGrid(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    env->gridShown = !env->gridShown;
    ClearAllAttentions();
    Regen();
    NVKeepDocumentDefaults();
    return 1;
}

int HF_ToggleSnap(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    int override = 0, value = 0;
    GetGridSnapTempFlag(&override, &value);
    // While a command holds snapping off (zooming does), only that temporary state changes.
    if (override) {
        // With override 1 and value 0 this stores 1 and 1; snapOn and the saved defaults keep the
        // user's lasting choice.
        SetGridSnapTempFlag(override, !value);
    } else {
        env->snapOn = !env->snapOn;
        NVKeepDocumentDefaults();
    }
    return 1;
}
