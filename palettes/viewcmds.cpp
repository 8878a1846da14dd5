// The view commands: pan, zoom (click, box, all), zoom in and out, previous view, redraw, measure and
// the display switches. All but measure run inside a waiting command and end done, so that it goes on.
#include "palettes/viewcmds.h"
#include "commands/handlers.h"
#include "commands/menustatus.h"
#include "engine/common/common.h"
#include "palettes/toolpalette.h"
#include "palettes/viewlayout.h"
#include <utility>

namespace {

enum : short {
    kZoomOutFlag = NV_KEY_ALT,      // word 1 after the point: zoom out instead of in
    kClickDouble = 1,               // word 2: the click kind
    kClickDrag = 2,
};
enum : int { kPromptMeasureFrom = 29, kPromptMeasureTo = 30 };

// The fill setting to restore when outline direction is switched off. It is one value for the
// program, not a field of LocalEnv; other code reaches it through the two accessors below.
int gRememberedFills = 1;

ScreenInfo& Draw() { return **_gDrawScreen; }

// The settings a screen holds for its document, which a change of view leaves alone.
void KeepSettings(ScreenInfo& to, const ScreenInfo& from) {
    // Scale and the x1 to y2 bounds are left out on purpose, as they are the view itself. A new
    // per-document field of ScreenInfo must be added here, or going back to the previous view
    // would bring its old value back too. The page fields are pointers, so both screens end up
    // sharing the same values.
    to.rulerOriginX = from.rulerOriginX;
    to.rulerOriginY = from.rulerOriginY;
    to.drawingUnit = from.drawingUnit;
    to.fontUnit = from.fontUnit;
    to.unitFactor = from.unitFactor;
    to.gridX = from.gridX;
    to.gridY = from.gridY;
    to.snapX = from.snapX;
    to.snapY = from.snapY;
    to.pageX = from.pageX;
    to.pageY = from.pageY;
    to.pageWidth = from.pageWidth;
    to.pageHeight = from.pageHeight;
    to.mediaX0 = from.mediaX0;
    to.mediaY0 = from.mediaY0;
    to.mediaX1 = from.mediaX1;
    to.mediaY1 = from.mediaY1;
}

void SetFillsButton(bool down) {
    if (viewToolPalette) viewToolPalette->AdjustToggleButtonHiliteStatusByID(CMD_DOSHOWFILLS, down ? 1 : 0);
}

double CentreX(const ScreenInfo& s) { return (s.x1 + s.x2) * 0.5; }
double CentreY(const ScreenInfo& s) { return (s.y1 + s.y2) * 0.5; }

bool SameView(const ScreenInfo& a, const ScreenInfo& b) {
    return FEQ(a.scale, b.scale) && FEQ(a.x1, b.x1) && FEQ(a.y1, b.y1) && FEQ(a.x2, b.x2) && FEQ(a.y2, b.y2);
}

// Waits for a point with grid and snap off; the temporary state is put back afterwards.
short PointWithoutSnap(double* x, double* y, FuncStatus* status) {
    // The state is read before snapping is turned off and restored whatever the wait returns, so
    // an override that was already in force survives. A snap toggle made during the wait changes
    // just the temporary value, which the restore discards.
    int override = 0, value = 0;
    GetGridSnapTempFlag(&override, &value);
    TempGridSnapOff();
    short got = GetCoordOnly(x, y, status);
    SetGridSnapTempFlag(override, value);
    return got;
}

}  // namespace

// Keeps a single step: each call overwrites the view saved before. It has to run before the view
// changes, since it copies the current screen whole.
void SavePrevScreen() { **_gPrevScreen = **_gDrawScreen; }

void SwapPrevScreen() {
    ScreenInfo& draw = **_gDrawScreen;
    ScreenInfo& prev = **_gPrevScreen;
    // Must be a copy taken before the swap, because draw is a reference and its contents are about
    // to be exchanged. Both screens then get the current settings, so a unit changed since the
    // save is not undone. A second call returns to the first view: scales 4 and 2 become 2 and 4,
    // then 4 and 2 again.
    const ScreenInfo settings = draw;
    std::swap(draw, prev);
    KeepSettings(draw, settings);
    KeepSettings(prev, settings);
    draw.SetScrollValue(draw.x1, draw.y1);
}

bool IsSameScreen(const ScreenInfo& a, const ScreenInfo& b) { return IsSameScreenMapping(a, b); }

int NVRememberedFills() { return gRememberedFills; }
void NVSetRememberedFills(int value) { gRememberedFills = value; }

int HF_Pan(FuncStatus* status, void*) {
    if (gCurAry) SetActiveCursor(gCurAry->cursor[CURS_PAN]);
    NVClearCoordInfo();
    gGInfo->live.firstPoint = 1;
    double grab[2] = {0.0, 0.0};
    if (GetCoordOnly(&grab[0], &grab[1], status) != FS_POINT) return 0;

    NVSetRubberBand(RubLine, grab);
    gGInfo->live.twoPoint = 1;
    double x2 = 0.0, y2 = 0.0;
    if (GetCoordOnly(&x2, &y2, status) != FS_POINT) return 0;

    // Saved only once both points are in, so a pan abandoned halfway leaves the previous view
    // untouched.
    SavePrevScreen();
    // The centre moves opposite to the drag. With the centre at 100, a point grabbed at 30 and
    // dropped at 50 gives a centre of 80; the point was 70 left of the centre and is now 50 left,
    // where the drop was.
    ScreenInfo& s = Draw();
    // The grabbed point moves to where it was dropped.
    s.AssignDrawingVars(CentreX(s) + grab[0] - x2, CentreY(s) + grab[1] - y2, s.scale);
    status->status = FS_DONE;
    return 1;
}

int HF_Zoom(FuncStatus* status, void*) {
    NVClearCoordInfo();
    NVSetRubberBand(RubZoom, nullptr);
    double x = 0.0, y = 0.0;
    if (PointWithoutSnap(&x, &y, status) != FS_POINT) return 0;

    // Both values belong to the first click and are taken now, because the drag case passes the
    // same status to a second wait.
    const bool zoomOut = (status->inputFlags & kZoomOutFlag) != 0;
    const short click = status->keyOrClick;
    ScreenInfo& s = Draw();
    // A drag with the zoom-out flag is not a box: it falls through to the last case and zooms out
    // around the first point. A double click shows everything, with or without that flag.
    if (click == kClickDrag && !zoomOut) {
        NVClearCoordInfo();
        double corner[2] = {x, y};
        NVSetRubberBand(RubRoundRect, corner);
        gGInfo->live.twoPoint = 1;
        double x2 = 0.0, y2 = 0.0;
        if (PointWithoutSnap(&x2, &y2, status) != FS_POINT) return 0;
        SavePrevScreen();
        // A box with no width or no height gives no usable scale, so the view stays as it is.
        if (!FEQ(x, x2) && !FEQ(y, y2)) s.ZoomBy2Points(x, y, x2, y2, 6);
    } else if (click == kClickDouble) {
        SavePrevScreen();
        LocalEnv* env = CurrentEnv();
        ZoomAll(env ? env->currentImage : nullptr, env ? env->templateShown : 0);
    } else {
        SavePrevScreen();
        // The clicked point becomes the centre. From scale 1 a plain click gives 2, and one with
        // the zoom-out flag 0.5.
        s.AssignDrawingVars(x, y, s.scale * (zoomOut ? 0.5 : 2.0));
    }
    status->status = FS_DONE;
    return 1;
}

int HF_ZoomIn(FuncStatus* status, void*) {
    SavePrevScreen();
    ScreenInfo& s = Draw();
    s.AssignDrawingVars(CentreX(s), CentreY(s), s.scale * 2.0);
    status->status = FS_DONE;
    return 1;
}

int HF_ZoomOut(FuncStatus* status, void*) {
    SavePrevScreen();
    ScreenInfo& s = Draw();
    s.AssignDrawingVars(CentreX(s), CentreY(s), s.scale * 0.5);
    status->status = FS_DONE;
    return 1;
}

int HF_PrevScreen(FuncStatus* status, void*) {
    // A copy, since Draw() refers to the very record the swap overwrites. The rulers and the
    // drawing are redone only if the mapping really changed.
    const ScreenInfo before = Draw();
    SwapPrevScreen();
    if (!IsSameScreen(Draw(), before)) {
        NVRedrawRulers();
        Regen();
    }
    status->status = FS_DONE;
    return 1;
}

int HF_ZoomAll(FuncStatus* status, void*) {
    SavePrevScreen();
    LocalEnv* env = CurrentEnv();
    ScreenInfo& s = Draw();
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    bool extent = false;
    // The target is chosen in order: the whole drawing when the dialog flag is set, else the
    // selection if there is one, else the page.
    if (status->inputFlags & FS_FLAG_DIALOG) {
        FindEntireDrawingExtents(&x1, &y1, &x2, &y2, 1, 0);
        extent = true;
    } else if (env && env->selectionCount > 0) {
        FindStackExtent(&x1, &y1, &x2, &y2, 0, 1);
        extent = true;
    }
    if (extent) {
        // A flat extent, such as that of a single vertical line, cannot set a scale and leaves the
        // view alone.
        if (!FEQ(x1, x2) && !FEQ(y1, y2)) s.ZoomBy2Points(x1, y1, x2, y2, 6);
    } else {
        const ScreenInfo before = s;
        const double px = *s.pageX, py = *s.pageY;
        s.ZoomBy2Points(px, py, px + *s.pageWidth, py + *s.pageHeight, 6);
        // Already on the page: redraw all the same, the user asked for it.
        if (SameView(s, before)) Regen();
    }
    status->status = FS_DONE;
    return 1;
}

int HF_ZoomActual(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    return 1;
}

int HF_Redraw(FuncStatus* status, void*) {
    Regen();
    status->status = FS_DONE;
    return 1;
}

int HF_Measure(FuncStatus* status, void*) {
    SetCommandText(kPromptMeasureFrom);
    NVClearCoordInfo();
    gGInfo->live.firstPoint = 1;
    double from[2] = {0.0, 0.0};
    if (GetCoord(&from[0], &from[1], status) != FS_POINT) return 0;

    SetCommandText(kPromptMeasureTo);
    NVClearCoordInfo();
    NVSetRubberBand(RubLine, from);
    NVSetShiftConstraint(ShiftLine, from);
    gGInfo->live.twoPoint = 1;
    double x2 = 0.0, y2 = 0.0;
    if (GetCoord(&x2, &y2, status) != FS_POINT) return 0;

    const ScreenInfo& s = Draw();
    // Both points are turned into ruler coordinates only after the input, because the rubber band
    // and the constraint use drawing coordinates. With the ruler origin at (10, 0), the point (12,
    // 5) becomes (2, 5); the distance is unaffected.
    double x1 = from[0] - s.rulerOriginX, y1 = from[1] - s.rulerOriginY;
    x2 -= s.rulerOriginX;
    y2 -= s.rulerOriginY;
    LocalEnv* env = CurrentEnv();
    HWND doc = env ? env->docWindow : nullptr;
    // Two clicks on one spot have no length to report, so the location is shown instead, at the
    // midpoint of the two.
    if (FEQ(Distance(x1, y1, x2, y2), 0.0)) DoLocationDialog(doc, (x1 + x2) * 0.5, (y1 + y2) * 0.5);
    else DoMeasureDialog(doc, x1, y1, x2, y2);
    status->status = FS_DONE;
    return 1;
}

int HF_DoShowColor(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    env->showColors = !env->showColors;
    SetActiveColor();
    Regen();
    return 1;
}

int HF_DoShowPreview(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    env->showPreview = !env->showPreview;
    UpdateLayoutCheckMark();
    return 1;
}

int HF_DoShowFills(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    // The setting is forced to 0 and the button drawn up to match, instead of toggling.
    // gRememberedFills is not touched, so a request made while direction is shown does not alter
    // what comes back later.
    if (env->mode == DOC_MODE_PLOT || env->showDirection) {
        // Fills stay off while outlines show their direction (and in plot mode).
        env->showFills = 0;
        SetFillsButton(false);
        return 1;
    }
    env->showFills = !env->showFills;
    SetFillsButton(env->showFills != 0);
    Regen();
    return 1;
}

int HF_DoShowDirection(FuncStatus* status, void*) {
    status->status = FS_DONE;
    LocalEnv* env = CurrentEnv();
    if (!env || env->mode == DOC_MODE_PLOT) return 1;
    env->showDirection = !env->showDirection;
    if (env->showDirection) {
        // Must be read before showFills is cleared, or 0 would be remembered. Fills at 1 go to 0
        // while direction is shown and return to 1 afterwards; fills at 0 stay 0 throughout.
        gRememberedFills = env->showFills;
        env->showFills = 0;
    } else {
        env->showFills = gRememberedFills;
    }
    SetFillsButton(env->showFills != 0);
    Regen();
    return 1;
}
