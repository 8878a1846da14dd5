/*
 * Wraps the engine's input record, view, environment and drawing database for the shape commands.
 * A command normally calls ShapeStepBegin, then fills ShapeLive and sets its rubber band, then
 * asks for the point; the order matters because the first call clears the live state.
 * ShapePlaceBox runs that cycle itself until a click or an accept ends it, while GetPathStartPoint
 * only looks up a stored path.
 */
#include "tools/shapes/shapetool.h"
#include "engine/common/common.h"
#include "framework/dialog.h"
#include "framework/module.h"
#include <cmath>
#include <limits>

void ShapeStepBegin(int prompt) {
    SetCommandText(prompt);
    NVClearCoordInfo();
}

GetCoordLive& ShapeLive() { return NVCoordInfo()->live; }

double ShapePixels(double pixels) {
    double d = 0.0;
    (*_gDrawScreen)->ScreenDistanceToDrawing(pixels, &d);
    return d;
}

short ShapeFillMode() { return static_cast<short>(CurrentEnvOrEmpty().fillMode); }
int32_t ShapeWorkList() { return CurrentEnvOrEmpty().workListHead; }

void ShapeRedraw(int32_t entity) {
    double x1, y1, x2, y2;
    if (FindEntityExtent(&x1, &y1, &x2, &y2, entity, 0)) PortRegen(x1, y1, x2, y2, 5);
}

HWND ShapeDocWindow() { return CurrentEnvOrEmpty().docWindow; }
TWindow* ShapeDialogParent() { return TWindow::FromHandle(CurrentEnvOrEmpty().docWindow); }


int ShapeRunDialog(TDialog& dialog) {
    TModule* module = GetResModule();
    return module ? module->ExecDialog(&dialog) : -1;
}

bool ShapeBadSize(double v) { return FEQ(v, 0.0) || v < 0.0; }

bool ShapePlaceBox(FuncStatus* fs, double width, double height, double* cx, double* cy) {
    enum : int { PROMPT_PLACE_BOX = 32 };
    SetCommandText(PROMPT_PLACE_BOX);
    short anchor = 1;
    double box[4] = {0.0, 0.0, width, height};
    NVPositionBox placement{&anchor, box};
    double x = 0.0, y = 0.0;
    short st;
    for (;;) {
        // NaN marks the point as not given, so the test after the loop can tell whether GetCoord
        // wrote one. It is set again in each round.
        x = y = std::numeric_limits<double>::quiet_NaN();
        NVClearCoordInfo();
        ShapeLive().positioning = 1;
        NVSetRubberBand(RubPositionImage, &placement);
        st = GetCoord(&x, &y, fs);
        if (st == FS_KEY) {
            // Anchors run from 1 to 9 and wrap: 1 % 9 + 1 = 2, 9 % 9 + 1 = 1. The placement points
            // at this variable, so the next band sees the change.
            anchor = static_cast<short>(anchor % 9 + 1);
            continue;
        }
        if (st == FS_POINT || st == FS_ACCEPTED) break;
        return false;
    }
    if (std::isnan(x) || std::isnan(y)) {
        // An accept that gave no point: the box goes where the mouse last was.
        x = CurrentEnvOrEmpty().lastMouseX;
        y = CurrentEnvOrEmpty().lastMouseY;
    }
    *cx = x, *cy = y;
    if (st == FS_POINT) NVAnchorCentre(anchor, x, y, width / 2, height / 2, cx, cy);
    return true;
}

int GetPathStartPoint(int32_t path, double* x, double* y, double* c1x, double* c1y, double* c2x,
                      double* c2y, double* ex, double* ey, int32_t* curveSegment, short* curveFlag) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (curveFlag) *curveFlag = 0;
    if (!db) return 1;
    int32_t start = db->FirstMember(path);
    const ListEntry& e = db->Entry(start);
    const SegmentData* s = db->Data(start) ? std::get_if<SegmentData>(db->Data(start)) : nullptr;
    if (start == 0 || e.type != kEntMoveTo || !s) return 1;
    if (x) *x = s->v[0];
    if (y) *y = s->v[1];
    int32_t next = e.next;
    const EntityData* nd = db->Data(next);
    const SegmentData* c = nd ? std::get_if<SegmentData>(nd) : nullptr;
    // Without such a curve, curveSegment and the six doubles keep the caller's values; test
    // curveFlag before using them.
    if ((e.flags & kFlagClosed) && next && db->Entry(next).type == kEntCurveTo && c) {
        if (curveFlag) *curveFlag = 1;
        if (curveSegment) *curveSegment = next;
        double* out[6] = {c1x, c1y, c2x, c2y, ex, ey};
        for (int i = 0; i < 6; ++i)
            if (out[i]) *out[i] = c->v[i];
    }
    return 0;
}
