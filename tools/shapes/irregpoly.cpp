// The irregular polygon tool (CMD_IRREGPOLY): a polyline clicked point by point into one compound path. Each
// segment is its own undo step, so undo takes the polygon back a segment at a time.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/shapeinput.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"

namespace {

enum : int { PROMPT_FIRST_CORNER = 14 };

COLORREF CurrentColour() {
    if (!gCurrColor) return 0;
    return RGB(gCurrColor->red & 0xFF, gCurrColor->green & 0xFF, gCurrColor->blue & 0xFF);
}

// The polygon being drawn and its open change marks.
struct OpenPolygon {
    int32_t compound = 0, path = 0, first = 0;
    bool firstMarkOpen = false;  // the mark around the compound and its first segment
    bool segmentMarkOpen = false;

    void CloseMarks() {
        // The segment's mark lies inside the first one, so it is closed first. The flags are
        // cleared so that a second call does nothing.
        if (segmentMarkOpen) SetMark(6);
        if (firstMarkOpen) SetMark(6);
        segmentMarkOpen = firstMarkOpen = false;
    }
    // The extent is updated first because the redraw reads it from the list entry. Only
    // FS_ACCEPTED becomes FS_DONE; other statuses pass through.
    void Finish(FuncStatus* fs) {
        UpdateCompoundExt(compound);
        SetActiveColor();
        const ListEntry& e = _gListPtr[compound];
        PortRegen(e.xmin, e.ymin, e.xmax, e.ymax, 5);
        if (fs->status == FS_ACCEPTED) fs->status = FS_DONE;
    }
};

}  // namespace

short HDH_IrregPoly(void*) {
    Printf("HDH_IrregPoly");
    return 1;
}

int HF_IrregPoly(FuncStatus* fs, void*) {
    if (!fs) return 0;
    fs->status = FS_CANCELLED;
    short segments = 0;
    NVClearCoordInfo();
    SetCommandText(PROMPT_FIRST_CORNER);
    double x0 = 0.0, y0 = 0.0;
    if (GetCoord(&x0, &y0, fs) != FS_POINT) return 0;

    OpenPolygon poly;
    SetMark(5);
    // This mark stays open through the first segment. The calls run 5, 5, 6 for that segment, then
    // 6, 5, 6 for the second, so undoing the first segment also takes away the compound.
    poly.firstMarkOpen = true;
    if (StoreCompound(ShapeWorkList(), &poly.compound, &poly.path, 1, 1, 0, 1, ShapeFillMode())) {
        poly.CloseMarks();
        return 0;
    }
    int32_t segment = 0;
    if (StoreMoveTo(poly.path, &segment, x0, y0, 0, 0, 0, 0, 0, 1)) {
        DeleteElement(poly.compound, 0, 0);  // no empty compound stays behind
        poly.CloseMarks();
        return 0;
    }
    poly.first = _gListPtr[_gListPtr[poly.compound].ownChain].next;
    double prev[2] = {x0, y0};

    for (;;) {
        // The coordinate settings are cleared and set again for each point, with prev as the new
        // start of the rubber band.
        NVClearCoordInfo();
        NVSetRubberBand(RubLine, prev);
        ShapeLive().polyFlag = 1;
        NVSetShiftConstraint(ShiftLine, prev);
        ShapeLive().readoutEntry = 1;
        double x = 0.0, y = 0.0;
        if (GetCoord(&x, &y, fs) != FS_POINT) {
            // Without a segment there is only a start point, so the compound is removed. With one
            // or more, ending the input keeps the polygon open as drawn.
            if (poly.firstMarkOpen && segments == 0) {
                DeleteElement(poly.compound, poly.first, 0);
                poly.CloseMarks();
                return 0;
            }
            poly.CloseMarks();
            poly.Finish(fs);
            return 0;
        }

        // A click on the start point closes the polygon exactly there.
        double sx, sy, curve[6];
        int32_t curveSegment = 0;
        short curveFlag = 0;
        int hit = 0;
        bool closing = false;
        double pick = NVPickDistance();
        // A result of 0 means the start point was found. It is read back from the path, and x and
        // y take its exact values when the click lies within the pick distance.
        if (GetPathStartPoint(poly.path, &sx, &sy, &curve[0], &curve[1], &curve[2], &curve[3], &curve[4],
                              &curve[5], &curveSegment, &curveFlag) == 0 &&
            SelectPoint(x, y, sx, sy, &hit, pick, pick)) {
            x = sx;
            y = sy;
            closing = true;
        }

        ++segments;
        // The second segment ends the first step here, before its own mark opens.
        if (poly.firstMarkOpen && segments > 1) {
            SetMark(6);
            poly.firstMarkOpen = false;
        }
        SetMark(5);
        poly.segmentMarkOpen = true;
        if (StoreLineTo(poly.path, &segment, x, y, 0, 1)) {
            poly.CloseMarks();
            return 0;
        }
        DrawOneElement(segment, 1, CurrentColour(), 1);
        if (closing && curveFlag) DrawOneElement(curveSegment, 1, CurrentColour(), 1);
        LoadEntity(poly.compound);
        if (ReplaceRecord(poly.compound, poly.first)) {
            poly.CloseMarks();
            return 0;
        }
        UpdateCompoundExt(poly.compound);
        // Closed only after the line is stored and the compound's record and extent are updated,
        // so one undo step covers them together.
        SetMark(6);
        poly.segmentMarkOpen = false;

        if (closing) {
            fs->status = FS_DONE;
            poly.CloseMarks();
            poly.Finish(fs);
            return 0;
        }
        prev[0] = x;
        prev[1] = y;
    }
}
