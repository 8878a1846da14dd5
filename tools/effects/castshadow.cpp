// The cast shadow dialog (CMD_CASTSHADOW): the shadow's type, colour, height (percent of the objects'
// height) and angle, each with a scroll bar, and the sample letter's shadow slanted by the effects
// library's own point transform, to drag by its height and angle. The shadow itself is the effects
// library's.
#include "commands/handlers.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/effects/shadowdialog.h"
#include "tools/effects/shadowmath.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>

namespace {

// Edits a cast shadow in the dialog's own units and gives it back in the record's. HDH_CastShadow
// turns the record's fractional height and radian angle into percent and degrees in local
// variables, runs the dialog on them and writes the record back after OK. Inside the dialog the
// item fields are the shared state: typing, scrolling and dragging write to them, and DrawShadow
// reads height and angle from them at each repaint. A scroll bar holds a rounded copy of its
// field, so code that changes a height or an angle has to bring field and bar together.
constexpr double kLetterScale = 0.7;
constexpr double kMostHeight = 2000;  // percent

class TNVCastShadowDialog : public TNVShadowDialog {
public:
    // These are indexes into the items array that HDH_CastShadow fills, so the order here and the
    // set-up there must agree. CAST_ITEMS is the array's size.
    enum : int { ITEM_TYPE, ITEM_SIZE, ITEM_COLOUR, ITEM_HEIGHT, ITEM_ANGLE, ITEM_SELHEIGHT, ITEM_SELWIDTH, CAST_ITEMS };

    // The two bars belong to this object from here to the destructor; their windows come later, in
    // SetupWindow.
    TNVCastShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth, ItemDataInfo* items,
                        short count, int objectColour, TModule* module)
        : TNVShadowDialog(parent, resourceId, selHeight, selWidth, items, count, kLetterScale, objectColour, module) {
        HeightBar = new TNVScrollBar(this, NV_ID_SCROLLBAR);
        AngleBar = new TNVScrollBar(this, NV_ID_SCROLLBAR + 1);
        // WMChildResponse tells the bars apart by this index: 0 is the height, 1 the angle.
        AngleBar->ChildIndex = 1;
        AngleBar->PageStep = 15;
        HeightBar->PageStep = 50;
    }
    ~TNVCastShadowDialog() override {
        delete HeightBar;
        delete AngleBar;
    }
    const char* GetClassName() const override { return "TNVCastShadowDialog"; }

protected:
    // The base set-up runs first because the rules and bar positions below read the item fields.
    // Each bar gets its range before its position.
    void SetupWindow() override {
        TNVShadowDialog::SetupWindow();
        TypeRule();
        ShadowColour = NVShadowColourOfChoice(static_cast<int>(GetItem(ITEM_COLOUR)->value), ColourCount);
        HeightBar->Create();
        AngleBar->Create();
        HeightBar->SetRange(0, static_cast<int>(kMostHeight));
        AngleBar->SetRange(0, 360);
        // The bars start where the values are.
        HeightBar->SetPosition(static_cast<int>(std::lround(std::clamp(ItemValue(ITEM_HEIGHT), 0.0, kMostHeight))));
        // The angle goes through radians so that TurnInto can bring it into one turn before it is
        // rounded to the bar's whole degrees.
        AngleBar->SetPosition(static_cast<int>(std::lround(RadToDegree(nvshadow::TurnInto(DegreeToRad(ItemValue(ITEM_ANGLE)))))));
    }
    void CheckRelief(UINT notifyCode) override {
        if (notifyCode == CBN_SELENDOK) TypeRule();
    }
    // The bars get the first look at a message. What Route takes goes no further.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (TNVScrollBar::Route(msg, wp, lp, {HeightBar, AngleBar})) return TRUE;
        return TNVShadowDialog::WindowProc(msg, wp, lp);
    }
    // After the generic dialog's own response, a changed field moves its bar and a moved bar
    // writes its field. indexInClass counts among controls of one class, so the value fields are
    // size 0, height 1 and angle 2, which differs from their ITEM_ numbers.
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override {
        LRESULT result = TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
        if (controlClass == NV_ID_VALUE && indexInClass == 1) {
            HeightBar->SetPosition(static_cast<int>(std::lround(ItemValue(ITEM_HEIGHT))));
        } else if (controlClass == NV_ID_VALUE && indexInClass == 2) {
            AngleBar->SetPosition(static_cast<int>(std::lround(ItemValue(ITEM_ANGLE))));
            FlatRule();
        } else if (controlClass == NV_ID_SCROLLBAR && indexInClass == 0) {
            SetItemValue(ITEM_HEIGHT, HeightBar->GetPosition());
        } else if (controlClass == NV_ID_SCROLLBAR && indexInClass == 1) {
            SetItemValue(ITEM_ANGLE, AngleBar->GetPosition());
            FlatRule();
        }
        Redraw();
        return result;
    }
    // A size below 0 and a height outside 0 to 2000 percent are refused.
    bool ValuesTaken() override {
        // A greyed size field is not checked, since the chosen type makes no use of it.
        if (::IsWindowEnabled(GetItemHandle(GetItem(ITEM_SIZE)->controlId)) && ItemValue(ITEM_SIZE) < 0)
            return RefuseItem(ITEM_SIZE, NV_MSG_INVALID_SIZE);
        const double h = ItemValue(ITEM_HEIGHT);
        if (h < 0 || h > kMostHeight) return RefuseItem(ITEM_HEIGHT, NV_MSG_INVALID_SIZE);
        return true;
    }
    // Hit-tests the press against the letter's region and then follows the mouse: a press on the
    // letter moves the letter, one elsewhere in the frame changes the shadow's height and angle.
    void EvLButtonDown(POINT at) override {
        if (!InFrame(at)) return;
        const double x = LetterX, y = LetterY;
        PlaceRegions(true);
        const bool letter = ::PtInRegion(ObjectRgn, at.x, at.y) != FALSE;
        RECT box{};
        ::GetRgnBox(ObjectRgn, &box);
        // Angle and height are taken once, at the press. Each mouse move is worked out from these
        // and the whole distance since the press, so rounding does not pile up during the drag.
        const double a = nvshadow::TurnInto(DegreeToRad(ItemValue(ITEM_ANGLE))), h0 = ItemValue(ITEM_HEIGHT);
        // The height is a divisor below, so a letter without height counts as 1.
        const double letterHeight = Letter.GetHeight() > 0 ? Letter.GetHeight() : 1;
        DragLoop([&](POINT cursor, bool shift) {
            if (letter) {
                DragLetter(at, cursor, x, y, box);
                return;
            }
            // Up and along the shadow's way raise it and turn it that way.
            const bool behind = a <= NV_PI;
            // For angles over half a turn both directions are reversed, so pulling left and down
            // counts as positive. A press at (100, 100) with the cursor at (90, 120) then gives ex
            // = 10 and ey = 20.
            const double ex = behind ? cursor.x - at.x : at.x - cursor.x, ey = behind ? at.y - cursor.y : cursor.y - at.y;
            double h = 0, t = 0;
            // Pixels become percent of the letter's height. With a LetterScale of 0.7 and a letter
            // height of 100, a pull of 35 pixels is 35 * 100 / 0.7 / 100 = 50 percent.
            nvshadow::CastDrag(a, h0, ex * 100 / LetterScale / letterHeight, ey * 100 / LetterScale / letterHeight, &h, &t);
            double degrees = RadToDegree(t);
            // With shift down just the angle is adjusted; the height stays as CastDrag gave it.
            if (shift) nvshadow::EightAngle(&degrees, nullptr);
            SetItemValue(ITEM_HEIGHT, h);
            SetItemValue(ITEM_ANGLE, degrees);
            HeightBar->SetPosition(static_cast<int>(std::lround(h)));
            AngleBar->SetPosition(static_cast<int>(std::lround(degrees)));
        });
        PlaceRegions(false);
    }
    // Takes the letter's outline in pixels, moves each of its points by the cast transform and
    // fills the result, then draws the letter itself on top. The order matters, as the letter has
    // to cover its shadow.
    void DrawShadow(HDC dc) override {
        HDC p = BeginPreview(dc);
        const double h = ItemValue(ITEM_HEIGHT), a = nvshadow::TurnInto(DegreeToRad(ItemValue(ITEM_ANGLE)));
        const double lx = PixelX(0), ly = PixelY(0);
        // Outer contour and counter lie one after the other in a single array, so that one loop
        // can transform both and PolyPolygon can split them again by counts.
        POINT points[TNVLetterA::OUTER + TNVLetterA::COUNTER];
        Letter.GetOutlineLetterA(lx, ly, LetterScale, LetterScale, points, points + TNVLetterA::OUTER);
        RECT e{};
        Letter.GetExtentLetterA(lx, ly, LetterScale, LetterScale, &e);
        // The height upwards, in pixels (downwards is positive on the screen).
        const double r = (e.top - e.bottom) * h * 0.01;
        double vx = 0, vy = 0;
        // When no cast vector comes back, the points keep the plain outline and the shadow lies
        // exactly under the letter.
        if (NVCastVector(r, a, &vx, &vy)) {
            // The transform's frame is the letter's extent: its origin is the lower left corner,
            // one axis runs along the bottom edge and the other from the bottom edge to the top.
            const double base[2] = {static_cast<double>(e.left), static_cast<double>(e.bottom)};
            const double axis1[2] = {static_cast<double>(e.right - e.left), 0};
            const double axis2[2] = {0, static_cast<double>(e.top - e.bottom)};
            const double cast[2] = {vx, -vy};
            for (POINT& pt : points) {
                const double in[2] = {static_cast<double>(pt.x), static_cast<double>(pt.y)};
                double out[2] = {in[0], in[1]};
                CSH_CastXformPt(base, axis1, axis2, cast, in, out);
                pt = POINT{static_cast<LONG>(out[0]), static_cast<LONG>(out[1])};
            }
        }
        const INT counts[2] = {TNVLetterA::OUTER, TNVLetterA::COUNTER};
        {
            // The enclosing braces end this object's life before the letter is drawn.
            TNVPreviewPaint shadow(p, ColourOf(ShadowColour));
            ::PolyPolygon(p, points, counts, 2);
        }
        Letter.ShowLetterA(p, lx, ly, LetterScale, LetterScale, ColourOf(ObjectColour));
        EndPreview(dc, p);
    }

private:
    // Only the types that spread or keep a gap have a size.
    void TypeRule() {
        short t = 0;
        GetItemCurrData(ITEM_TYPE, &t, sizeof t);
        // These are list places counted from 0. The record counts from 1, so they are its types 3
        // to 5.
        const bool sized = t >= 2 && t <= 4;
        // The field is really overwritten: going to a type without a size and back again leaves 0,
        // not the earlier size.
        if (!sized) SetItemValue(ITEM_SIZE, 0);
        EnableItem(ITEM_SIZE, sized);
    }
    // Thrown flat (0, 180 or 360 degrees) the shadow has no height.
    void FlatRule() {
        const double angle = ItemValue(ITEM_ANGLE);
        if (FEQ(angle, 0) || FEQ(angle, 180) || FEQ(angle, 360)) {
            SetItemValue(ITEM_HEIGHT, 0);
            HeightBar->SetPosition(0);
        }
    }

    TNVScrollBar* HeightBar;
    TNVScrollBar* AngleBar;
};

}  // namespace

// Returns 1 when OK was pressed and the record holds the new values, and 0 for a null record, a
// failed start or a cancelled dialog.
int HDH_CastShadow(void* record) {
    auto* r = static_cast<CastShadowRecord*>(record);
    NVShadowSetup s;
    if (!r || !NVBeginShadowDialog(IDS_CAST_SHADOW_TYPES, &s)) return 0;
    // These defaults go straight into the record and stay there after a cancel. The type is still
    // 0 then, so the next call works them out afresh for its own selection.
    if (r->type == 0) {  // never set: half as high, thrown back to the right
        r->height = 0.5;
        r->angle = DegreeToRad(45);
        r->typeSize = 0.05 * nvshadow::PercentBase(s.selHeight, s.selWidth);
    }
    short type = NVShadowTypeChoice(r->type, kCastShadowTypes), colour = s.colourChoice;
    // The record's height is a fraction: 0.5 becomes 50 percent, and 30 would be cut to the limit
    // of 2000.
    double size = NVFiniteSize(r->typeSize), height = std::clamp(NVFiniteValue(r->height) * 100, 0.0, kMostHeight);
    double angle = RadToDegree(nvshadow::TurnInto(NVFiniteValue(r->angle))), selHeight = s.selHeight, selWidth = s.selWidth;
    // The items are tied to the local variables by address, and the sizes given must match them: 2
    // for a short, 8 for a double. The locals therefore have to outlive the dialog.
    ItemDataInfo items[TNVCastShadowDialog::CAST_ITEMS];
    SetComboItemDataInfo(&items[TNVCastShadowDialog::ITEM_TYPE], NV_DATA_WHOLE, &type, s.types.c_str(), 2);
    SetItemDataInfo(&items[TNVCastShadowDialog::ITEM_SIZE], NV_ITEM_VALUE, NV_DATA_LENGTH, &size, 8);
    SetComboItemDataInfo(&items[TNVCastShadowDialog::ITEM_COLOUR], NV_DATA_WHOLE, &colour, s.colours.c_str(), 2);
    SetItemDataInfo(&items[TNVCastShadowDialog::ITEM_HEIGHT], NV_ITEM_VALUE, NV_DATA_PLAIN, &height, 8);
    SetItemDataInfo(&items[TNVCastShadowDialog::ITEM_ANGLE], NV_ITEM_VALUE, NV_DATA_PLAIN, &angle, 8);
    // The selection's height and width are handed to the dialog as items but not read back
    // afterwards.
    SetItemDataInfo(&items[TNVCastShadowDialog::ITEM_SELHEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &selHeight, 8);
    SetItemDataInfo(&items[TNVCastShadowDialog::ITEM_SELWIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &selWidth, 8);
    TNVCastShadowDialog dialog(ShapeDialogParent(), IDD_CAST_SHADOW, s.selHeight, s.selWidth, items,
                               TNVCastShadowDialog::CAST_ITEMS, s.objectColour, GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    GetItemData(&items[TNVCastShadowDialog::ITEM_TYPE], &type, 2);
    GetItemData(&items[TNVCastShadowDialog::ITEM_SIZE], &size, 8);
    GetItemData(&items[TNVCastShadowDialog::ITEM_COLOUR], &colour, 2);
    GetItemData(&items[TNVCastShadowDialog::ITEM_HEIGHT], &height, 8);
    GetItemData(&items[TNVCastShadowDialog::ITEM_ANGLE], &angle, 8);
    // List places start at 0 and record types at 1, which leaves 0 free to mean never set.
    r->type = static_cast<int16_t>(type + 1);
    r->typeSize = size;
    r->height = height * 0.01;
    r->angle = DegreeToRad(angle);
    // The list place is turned into a colour by the same call that SetupWindow uses for the
    // preview.
    r->colorIndex = static_cast<int16_t>(NVShadowColourOfChoice(colour, s.colourCount));
    return 1;
}
