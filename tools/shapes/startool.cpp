// The starburst (CMD_STARBURST) and regular polygon (CMD_REGPOLYGON) tools and their dialogs. Both
// shapes are stored as one closed path of straight sides.
#include "tools/shapes/startool.h"
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum : int { MSG_INVALID_SIZE = 41, MSG_STAR_RADII = 69, MSG_POLYGON_SIDES = 70 };
enum : int { PROMPT_PLACE = 12, PROMPT_CENTRE_AND_SIZE = 79, PROMPT_STAR_INNER = 80 };
enum : int { PREVIEW_FRAME = 1101 };

// Stores the closed outline through the points, as one undo step; a store that fails takes away what
// was stored of it. The new compound, 0 when nothing was stored.
int32_t StoreClosedPath(const std::vector<NVPoint>& pts) {
    // Too few points leave before SetMark(5), so the marks stay paired: from here on, both the
    // failing and the successful way out pass SetMark(6).
    if (pts.size() < 2) return 0;
    SetMark(5);
    int32_t compound = 0, path = 0, segment = 0;
    bool failed = StoreCompound(ShapeWorkList(), &compound, &path, 1, 1, 0, 1, ShapeFillMode()) != 0;
    if (!failed) failed = StoreMoveTo(path, &segment, pts[0].x, pts[0].y, 0, 0, 0, 0, 1, 1) != 0;
    // For n points this stores n sides. With three points the indices are 1, 2 and 0, so the third
    // line leads back to the coordinates given to StoreMoveTo.
    for (size_t i = 1; i <= pts.size() && !failed; ++i) {
        const NVPoint& p = pts[i % pts.size()];  // the last side ends exactly on the start
        failed = StoreLineTo(path, &segment, p.x, p.y, 0, 1) != 0;
    }
    // The compound index starts at 0, so the delete is skipped when no compound was made. It runs
    // before SetMark(6) to stay within the same undo step.
    if (failed) {
        if (compound) DeleteElement(compound, 0, 0);
        SetMark(6);
        return 0;
    }
    // RedrawCompound takes its area from the extent in the list entry, so the extent must be
    // brought up to date before the index is handed back.
    UpdateCompoundExt(compound);
    SetMark(6);
    return compound;
}

void RedrawCompound(int32_t compound, int mode) {
    const ListEntry& e = _gListPtr[compound];
    PortRegen(e.xmin, e.ymin, e.xmax, e.ymax, mode);
}

bool BadLength(double v) { return v < 0.0 || FEQ(v, 0.0); }

// ---- previews --------------------------------------------------------------------------------------

// Fills and frames the preview; its centre and the preview radius in pixels.
void PreviewFrame(HDC dc, const RECT& frame, POINT* centre, double* radius) {
    ::FillRect(dc, &frame, ::GetSysColorBrush(COLOR_WINDOW));
    ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    *centre = POINT{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    *radius = 0.9 * std::min(frame.right - frame.left, frame.bottom - frame.top) / 2.0;
}

// The grey line from the centre at the angle (the view's y runs downwards).
void AngleLine(HDC dc, POINT centre, double radius, double angle) {
    // The pen is made for this one line. The old pen has to be selected back before the delete,
    // because GDI objects must not be deleted while selected into a device context.
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, centre.x, centre.y, nullptr);
    ::LineTo(dc, centre.x + static_cast<int>(std::lround(radius * std::cos(angle))),
             centre.y - static_cast<int>(std::lround(radius * std::sin(angle))));
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// ---- dialogs ----------------------------------------------------------------------------------------

// The dialogs of both tools: the way of drawing, then the count and the sizes, with a live preview.
class TNVShapePreviewDialog : public TNVGenericDialog {
public:
    // Items from firstSizeItem to the end of the array are the ones CheckEnability switches, so
    // the sizes and the angle must come last in the array.
    TNVShapePreviewDialog(int resourceId, ItemDataInfo* items, short count, int firstSizeItem)
        : TNVGenericDialog(ShapeDialogParent(), resourceId, GetUnitType(), GetDecimalPoint(), items, count,
                           GetResModule()),
          FirstSizeItem(firstSizeItem) {}

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        // The preview rectangle stays empty until here; it is read once, after the base class has
        // set up the window, and used by both DoPreview versions.
        Preview = GetItemRect(PREVIEW_FRAME);
    }
    // The count stays enabled in both ways of drawing; the sizes and the angle only for the fixed size.
    void CheckEnability() override {
        short mode = 0;
        GetItemCurrData(0, &mode, sizeof mode);
        // With a first size item of 2, the starburst switches items 2 to 4 and the polygon items 2
        // and 3. Item 0 must be the radio group, since the mode is read from it.
        for (int i = FirstSizeItem; i < GetItemCount(); ++i) EnableItem(i, mode == 1);
    }
    void Paint(HDC dc, bool, const TRect&) override { DoPreview(dc); }
    LRESULT WMChildResponse(WPARAM wp, LPARAM lp) override {
        LRESULT result = TNVGenericDialog::WMChildResponse(wp, lp);
        // The base class handles the message first, then the preview is drawn at once from the
        // current item values, without waiting for a paint message. Handle is tested after that
        // call because GetDC needs this dialog's window.
        if ((lp == NV_ID_VALUE || lp == NV_ID_RADIO) && Handle) {
            HDC dc = ::GetDC(Handle);
            DoPreview(dc);
            ::ReleaseDC(Handle, dc);
        }
        return result;
    }
    // Called with the paint context or with one fetched for a single change, so an implementation
    // must draw the whole preview each time and not keep the context.
    virtual void DoPreview(HDC dc) = 0;

    RECT Preview{};
    int FirstSizeItem;
};

class TNVStarburstDialog : public TNVShapePreviewDialog {
public:
    TNVStarburstDialog(ItemDataInfo* items, short count) : TNVShapePreviewDialog(IDD_STARBURST, items, count, 2) {}

protected:
    // The item numbers follow the array built in HDH_Starburst: mode, points, inner, outer,
    // degrees. The values go into locals, so the record does not change while the user is still
    // typing.
    void DoPreview(HDC dc) override {
        short mode = 0, points = 0;
        double inner = 0.0, outer = 0.0, degrees = 0.0;
        GetItemCurrData(0, &mode, sizeof mode);
        GetItemCurrData(1, &points, sizeof points);
        GetItemCurrData(2, &inner, sizeof inner);
        GetItemCurrData(3, &outer, sizeof outer);
        GetItemCurrData(4, &degrees, sizeof degrees);
        DrawStarPreview(dc, Preview, mode, points, inner, outer, DegreeToRad(degrees));
    }
};

class TNVRegularPolyDialog : public TNVShapePreviewDialog {
public:
    TNVRegularPolyDialog(ItemDataInfo* items, short count) : TNVShapePreviewDialog(IDD_REGPOLYGON, items, count, 2) {}

protected:
    // Item 2, the radius, is not read: the preview polygon is sized by the frame, so only the
    // number of sides and, for the fixed size, the angle change the picture.
    void DoPreview(HDC dc) override {
        short mode = 0, sides = 0;
        double degrees = 0.0;
        GetItemCurrData(0, &mode, sizeof mode);
        GetItemCurrData(1, &sides, sizeof sides);
        GetItemCurrData(3, &degrees, sizeof degrees);
        DrawPolyPreview(dc, Preview, mode, sides, DegreeToRad(degrees));
    }
};

// ---- the commands ----------------------------------------------------------------------------------

// A record never filled in (older preference files keep them so): the tool runs again with its dialog
// first, to be given its shape.
int AskFirst(FuncStatus* fs, short command) {
    // Replaces the cancelled status set by ShapeCommandRecord with the command's own number, and
    // the flag asks for the dialog.
    fs->status = command;
    fs->inputFlags = FS_FLAG_DIALOG;
    return 0;
}

// The click gives the centre; everything else comes from the record, which is not written. The
// status becomes FS_DONE only once the path has been stored.
void StarFixed(FuncStatus* fs, StarburstRecord* r) {
    NVStarShape star;
    star.inner = r->inner, star.outer = r->outer, star.angle = r->angle, star.points = r->points;
    ShapeStepBegin(PROMPT_PLACE);
    NVSetRubberBand(RubStar, &star);
    double x = 0.0, y = 0.0;
    if (GetCoord(&x, &y, fs) != FS_POINT) return;
    if (BuildStarPath(x, y, &star)) fs->status = FS_DONE;
}

void StarInteractive(FuncStatus* fs, StarburstRecord* r) {
    NVStarShape star;
    star.points = r->points;
    ShapeStepBegin(PROMPT_CENTRE_AND_SIZE);
    if (GetCoord(&star.cx, &star.cy, fs) != FS_POINT) return;

    // The outer points: a circle around the centre.
    double centre[2] = {star.cx, star.cy};
    // Clears what the first point left in the input record. The band and the twoPoint flag must be
    // set after this call.
    NVClearCoordInfo();
    NVSetRubberBand(RubCenterCircle, centre);
    ShapeLive().twoPoint = 1;
    double x = 0.0, y = 0.0;
    if (GetCoord(&x, &y, fs) != FS_POINT) return;
    // The distance from the centre to the click is the outer radius: centre (1, 1) and click (4,
    // 5) give 5. The inner radius starts at the same value, and a click on the centre ends the
    // command with nothing stored.
    star.inner = star.outer = Distance(star.cx, star.cy, x, y);
    if (FEQ(star.outer, 0.0)) return;

    // The inner points and the turn, as the band leaves them.
    ShapeStepBegin(PROMPT_STAR_INNER);
    star.state = 0;
    NVSetRubberBand(RubStarFreehand, &star);
    NVSetShiftConstraint(ShiftAngularLine, centre);
    // This click only ends the step; its x and y are not used, because the shape is taken from the
    // star structure the band worked on.
    if (GetCoord(&x, &y, fs) != FS_POINT) return;
    if (!BuildStarPath(star.cx, star.cy, &star)) return;
    // The record is written only after the path was stored, so a refused or abandoned star leaves
    // the earlier sizes in place. The mode and the number of points are not touched.
    r->inner = star.inner;
    r->outer = star.outer;
    r->angle = star.angle;
    fs->status = FS_DONE;
}

void PolyFixed(FuncStatus* fs, RegPolygonRecord* r) {
    NVPolyShape poly;
    poly.radius = r->radius, poly.angle = r->angle, poly.sides = r->sides;
    ShapeStepBegin(PROMPT_PLACE);
    NVSetRubberBand(RubPoly, &poly);
    double x = 0.0, y = 0.0;
    if (GetCoord(&x, &y, fs) != FS_POINT) return;
    if (BuildRegPolyPath(x, y, &poly)) fs->status = FS_DONE;
}

// One drag after the centre gives both size and turn: the radius is measured from the click, the
// angle is taken from the structure handed to the band. As with the star, the record changes only
// after a successful store.
void PolyInteractive(FuncStatus* fs, RegPolygonRecord* r) {
    NVPolyShape poly;
    poly.sides = r->sides;
    ShapeStepBegin(PROMPT_CENTRE_AND_SIZE);
    if (GetCoord(&poly.cx, &poly.cy, fs) != FS_POINT) return;

    double centre[2] = {poly.cx, poly.cy};
    NVClearCoordInfo();
    NVSetRubberBand(RubPolyFreeHand, &poly);
    NVSetShiftConstraint(ShiftAngularLine, centre);
    ShapeLive().twoPoint = 1;
    double x = 0.0, y = 0.0;
    if (GetCoord(&x, &y, fs) != FS_POINT) return;
    poly.radius = Distance(poly.cx, poly.cy, x, y);
    if (!BuildRegPolyPath(poly.cx, poly.cy, &poly)) return;
    r->radius = poly.radius;
    r->angle = poly.angle;
    r->sides = poly.sides;
    fs->status = FS_DONE;
}

}  // namespace

// Returns 1 when the star was stored and redrawn, otherwise 0 with nothing left in the drawing.
// Equal radii are accepted, an inner radius of 3 with an outer of 2 is not, and a radius within
// the tolerance of zero is refused even when positive.
int BuildStarPath(double cx, double cy, const NVStarShape* star) {
    if (!star) return 0;
    double inner = star->inner, outer = star->outer;
    if (inner > outer || inner < 0.0 || outer <= 0.0 || star->points < 2 || FEQ(inner, 0.0) || FEQ(outer, 0.0))
        return 0;
    int32_t compound = StoreClosedPath(NVStarVertices(cx, cy, inner, outer, star->angle, star->points));
    if (!compound) return 0;
    RedrawCompound(compound, 0);
    return 1;
}

// Returns 1 or 0 like BuildStarPath. Three sides are the least that enclose an area, and a radius
// of zero within the tolerance is refused.
int BuildRegPolyPath(double cx, double cy, const NVPolyShape* poly) {
    if (!poly || poly->sides < 3 || FEQ(poly->radius, 0.0)) return 0;
    int32_t compound = StoreClosedPath(NVPolyVertices(cx, cy, poly->radius, poly->angle, poly->sides));
    if (!compound) return 0;
    RedrawCompound(compound, 6);
    return 1;
}

void DrawStarPreview(HDC dc, const RECT& frame, short mode, short points, double inner, double outer,
                     double angle) {
    POINT centre;
    double radius;
    PreviewFrame(dc, frame, &centre, &radius);
    // Only the proportion of the radii is shown, since the outer one always fills the frame: inner
    // 1 and outer 4 give 0.25. The interactive way has no sizes yet and shows 0.5 at angle 0. An
    // outer radius that is not positive gives -1, which the test before DrawStar rejects.
    double ratio = 0.5;
    if (mode == 1) {
        ratio = outer > 0.0 ? inner / outer : -1.0;
    } else {
        angle = 0.0;
    }
    NVStarShape star;
    // The shape structure holds drawing units, so the pixel radius is converted through the
    // current view.
    star.outer = (*_gDrawScreen)->ScreenDistanceToDrawing(radius);
    star.inner = star.outer * ratio;
    star.angle = angle;
    star.points = points;
    // Values can be incomplete while the user types, such as 1 point or an inner radius above the
    // outer. The star is then left out, but the frame and the angle line still appear.
    if (star.inner <= star.outer && star.inner > 0.0 && points > 1 && !FEQ(star.inner, 0.0))
        DrawStar(dc, &centre, &star, 1);
    AngleLine(dc, centre, radius, angle);
}

void DrawPolyPreview(HDC dc, const RECT& frame, short mode, short sides, double angle) {
    POINT centre;
    double radius;
    PreviewFrame(dc, frame, &centre, &radius);
    if (mode != 1) angle = 0.0;
    NVPolyShape poly;
    poly.radius = (*_gDrawScreen)->ScreenDistanceToDrawing(radius);
    poly.angle = angle;
    poly.sides = sides;
    // Fewer than three sides draw no polygon; the frame and the angle line remain.
    if (poly.radius > 0.0 && sides > 2 && !FEQ(poly.radius, 0.0)) DrawPoly(dc, &centre, &poly, 1);
    AngleLine(dc, centre, radius, angle);
}

// Edits the record in the dialog and returns 1 when it holds accepted values. On cancel it returns
// 0 with the record as it was on entry.
short HDH_Starburst(void* record) {
    auto* r = static_cast<StarburstRecord*>(record);
    if (!r) return 0;
    const StarburstRecord before = *r;
    for (;;) {
        // The record keeps radians and the dialog shows degrees, so pi / 2 appears as 90. It is
        // worked out in each round because the record is put back after a refusal.
        double degrees = RadToDegree(r->angle);
        ItemDataInfo items[5];
        SetRButtonDataInfo(&items[0], 2, NV_DATA_WHOLE, &r->mode, 2);
        SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_WHOLE, &r->points, 2);
        SetItemDataInfo(&items[2], NV_ITEM_VALUE, NV_DATA_LENGTH, &r->inner, 8);
        SetItemDataInfo(&items[3], NV_ITEM_VALUE, NV_DATA_LENGTH, &r->outer, 8);
        SetItemDataInfo(&items[4], NV_ITEM_VALUE, NV_DATA_PLAIN, &degrees, 8);
        TNVStarburstDialog dialog(items, 5);
        if (ShapeRunDialog(dialog) != IDOK) {
            *r = before;
            return 0;
        }
        // The values are copied into the record before they are checked, which is why both the
        // cancel and the refusal have to restore the saved copy.
        GetItemData(&items[0], &r->mode, 2);
        GetItemData(&items[1], &r->points, 2);
        GetItemData(&items[2], &r->inner, 8);
        GetItemData(&items[3], &r->outer, 8);
        GetItemData(&items[4], &degrees, 8);
        r->angle = DegreeToRad(degrees);
        int message = 0;
        // The first matching test decides the message: an inner radius of 0 with 1 point reports
        // the size, while radii 3 and 2 report the star message.
        if (r->inner < 0.0 || r->outer <= 0.0 || FEQ(r->inner, 0.0) || FEQ(r->outer, 0.0)) message = MSG_INVALID_SIZE;
        else if (r->inner > r->outer || r->points < 2) message = MSG_STAR_RADII;
        if (!message) return 1;
        // After the message the dialog opens again with the values from before the command's
        // dialog, not with the refused ones.
        ShowPCMessage(message);
        *r = before;
    }
}

// Works like HDH_Starburst, with the same restore on cancel and refusal; the item order must match
// the numbers read in TNVRegularPolyDialog.
short HDH_RegPolygon(void* record) {
    auto* r = static_cast<RegPolygonRecord*>(record);
    if (!r) return 0;
    const RegPolygonRecord before = *r;
    for (;;) {
        double degrees = RadToDegree(r->angle);
        ItemDataInfo items[4];
        SetRButtonDataInfo(&items[0], 2, NV_DATA_WHOLE, &r->mode, 2);
        SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_WHOLE, &r->sides, 2);
        SetItemDataInfo(&items[2], NV_ITEM_VALUE, NV_DATA_LENGTH, &r->radius, 8);
        SetItemDataInfo(&items[3], NV_ITEM_VALUE, NV_DATA_PLAIN, &degrees, 8);
        TNVRegularPolyDialog dialog(items, 4);
        if (ShapeRunDialog(dialog) != IDOK) {
            *r = before;
            return 0;
        }
        GetItemData(&items[0], &r->mode, 2);
        GetItemData(&items[1], &r->sides, 2);
        GetItemData(&items[2], &r->radius, 8);
        GetItemData(&items[3], &degrees, 8);
        r->angle = DegreeToRad(degrees);
        int message = 0;
        // The radius is checked before the sides, so a radius of 0 with 2 sides reports the size.
        if (BadLength(r->radius)) message = MSG_INVALID_SIZE;
        else if (r->sides < 3) message = MSG_POLYGON_SIDES;
        if (!message) return 1;
        ShowPCMessage(message);
        *r = before;
    }
}

// The return value is 0 on every way out; the outcome is in the status, which stays cancelled
// unless a later step changes it.
int HF_Starburst(FuncStatus* fs, void* record) {
    auto* r = ShapeCommandRecord<StarburstRecord>(fs, record);
    if (!r) return 0;
    // Both fields must be exactly zero to count as never filled in; a record with 5 points and
    // outer radius 0 goes on to the tool.
    if (r->points == 0 && r->outer == 0.0) return AskFirst(fs, CMD_STARBURST);
    if (r->mode == 1) StarFixed(fs, r);
    else StarInteractive(fs, r);
    return 0;
}

int HF_RegPolygon(FuncStatus* fs, void* record) {
    auto* r = ShapeCommandRecord<RegPolygonRecord>(fs, record);
    if (!r) return 0;
    if (r->sides == 0 && r->radius == 0.0) return AskFirst(fs, CMD_REGPOLYGON);
    // Mode 1 places the stored polygon; any other value is treated as interactive.
    if (r->mode == 1) PolyFixed(fs, r);
    else PolyInteractive(fs, r);
    return 0;
}
