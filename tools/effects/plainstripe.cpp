// Plain stripes (CMD_STRIPE): the dialog HDH_Stripe, which works out the stripes' width from their number
// and the gap, and previews them over the selection: horizontal, vertical or at an angle, chosen by
// clicking one of three pictures. The effects library's HF_Stripe cuts them.
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "tools/effects/effectdialogs.h"
#include "tools/effects/stripepreview.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace {

enum : int { MSG_INVALID_SIZE = 41 };
// The order is that of the three pictures: the value is added to control 1102 and to
// IDB_STRIPE_ORIENTATION, and it indexes Pictures.
enum : short { HORIZONTAL, VERTICAL, ANGLED };
enum : int { ITEM_COUNT_OF_STRIPES, ITEM_WIDTH, ITEM_GAP_KIND, ITEM_GAP_PERCENT, ITEM_GAP_LENGTH, ITEM_ANGLE,
             // The value fields must keep this relative order, because the FIELD_ numbers count
             // them without the combo: the gap percentage is item 3 but value field 2.
             ITEM_HEIGHT_SHOWN, ITEM_WIDTH_SHOWN, ITEM_KEEP, ITEM_COUNT };
// Value fields by their index among the value fields.
enum : int { FIELD_COUNT, FIELD_WIDTH, FIELD_GAP_PERCENT, FIELD_GAP_LENGTH, FIELD_ANGLE };

// The width is always derived: a change of number, gap, angle or orientation leads to
// UpdateStripeSize, which computes it from the length across the stripes, and then to a redraw
// that reads the items afresh. Orientation is no dialog item, so it is kept here and handed back
// through Caller.
class TNVStripeDialog : public TNVStripePreviewDialog {
public:
    TNVStripeDialog(TWindow* parent, int resource, double x0, double y0, double x1, double y1, ItemDataInfo* items,
                    short count, short* orientation, TModule* module)
        : TNVStripePreviewDialog(parent, resource, x0, y0, x1, y1, items, count, module), Caller(orientation),
          Orientation(*orientation) {}

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        // An angle of 0 would make angled stripes straight: they start at 45 degrees.
        Remembered = ItemReal(ITEM_ANGLE);
        if (FEQ(Remembered, 0.0)) {
            Remembered = 45;
            WriteItem<double>(ITEM_ANGLE, 45);
        }
        GapKind = ItemShort(ITEM_GAP_KIND);
        // CheckEnability and WMChildResponse do nothing until this is set, so it has to precede
        // the CheckEnability call below; Remembered and GapKind, which that call uses, are ready
        // by now.
        Started = true;
        SetupPreview(true);
        for (int i = 0; i < 3; ++i) Pictures[i] = GetItemRect(1102 + i);
        CheckEnability();
        UpdateStripeSize();
        EnableGapFields();
    }
    void CheckEnability() override {
        if (!Started) return;
        // The angle field shows 0 while the stripes run straight and brings back the angle last typed
        // when they are angled again; while angled, what is typed is the angle to remember.
        double angle = ItemReal(ITEM_ANGLE);
        if (Orientation == ANGLED) {
            // Only the first call after a return to angled stripes writes the angle back. With 30
            // typed, a click on horizontal shows 0 and keeps 30; a click on angled shows 30 again.
            if (AngleForced) {
                AngleForced = false;
                if (angle != Remembered) WriteItem<double>(ITEM_ANGLE, Remembered);
            } else {
                Remembered = angle;
            }
            EnableItem(ITEM_ANGLE, true);
        } else {
            if (!AngleForced) {
                AngleForced = true;
                // A 0 already in the field is not remembered, so the last useful angle survives.
                if (angle != 0) {
                    Remembered = angle;
                    WriteItem<double>(ITEM_ANGLE, 0);
                }
            }
            EnableItem(ITEM_ANGLE, false);
        }
        // The gap is checked after the angle has been settled, since AcrossLength reads the angle
        // field for angled stripes. A gap length is held to what the number of stripes allows, a
        // percentage only to 0 or more.
        if (GapKind != 0) {
            double gap = ItemReal(ITEM_GAP_LENGTH);
            double limited = NVPlainStripeGapLimit(AcrossLength(), ItemShort(ITEM_COUNT_OF_STRIPES), gap);
            if (limited != gap) WriteItem<double>(ITEM_GAP_LENGTH, limited);
        } else if (ItemReal(ITEM_GAP_PERCENT) < 0) {
            WriteItem<double>(ITEM_GAP_PERCENT, 0);
        }
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT r = TNVStripePreviewDialog::WMChildResponse(index, controlClass);
        // Writing stays set while this method changes fields, so a response raised by one of its
        // own writes ends here instead of starting another round.
        if (!Started || Writing) return r;
        Writing = true;
        if (controlClass == NV_ID_VALUE) {
            if (index == FIELD_COUNT && ItemShort(ITEM_COUNT_OF_STRIPES) < 1) WriteItem<short>(ITEM_COUNT_OF_STRIPES, 1);
            if (index == FIELD_GAP_PERCENT || index == FIELD_GAP_LENGTH) CheckEnability();
            if (index == FIELD_ANGLE) Remembered = ItemReal(ITEM_ANGLE);
            // Every value field leads here, the width field included, so a number entered there
            // gives way to the computed one.
            UpdateStripeSize();
            RedrawPreview();
        } else if (controlClass == NV_ID_COMBO) {
            short kind = ItemShort(ITEM_GAP_KIND);
            // Choosing the same kind again changes nothing and costs no redraw.
            if (kind != GapKind) {
                GapKind = kind;
                EnableGapFields();
                UpdateStripeSize();
                RedrawPreview();
            }
        } else if (controlClass == NV_ID_CHECK) {
            RedrawPreview();
        }
        Writing = false;
        return r;
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // The casts to short keep the sign: LOWORD and HIWORD are unsigned, and a negative
        // coordinate would otherwise become a large positive one.
        if (msg == WM_LBUTTONDOWN) EvLButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return TNVStripePreviewDialog::WindowProc(msg, wp, lp);
    }
    void Paint(HDC dc, bool, const TRect& area) override {
        if (TRect(Preview).Touches(area)) DrawPreview(dc);
        DrawPictures(dc);
    }
    void Ok() override {
        if (!ProcessOkValue()) return;
        // The width test is a negated comparison, so that a width that is not a number is refused
        // along with zero and negative ones.
        if (ItemShort(ITEM_COUNT_OF_STRIPES) < 1 || !(ItemReal(ITEM_WIDTH) > 0)) {
            // No room for the stripes: the user changes the number or the gap.
            ShowPCMessage(MSG_INVALID_SIZE, Handle);
            return;
        }
        *Caller = Orientation;
        CloseWindow(IDOK);
    }

    // The bands come as offsets from the selection's centre, across the stripes. Upright bands are
    // laid out in x, the others in y, and angled ones are built level and then turned about the
    // centre.
    void DrawStripe(HDC target, const RECT& rect) override {
        const int n = ItemShort(ITEM_COUNT_OF_STRIPES);
        const double w = ItemReal(ITEM_WIDTH);
        if (n < 1 || !(w > 1e-8)) return;
        // A percentage is taken of the stripe's width, not of the selection: a width of 20 with 50
        // percent gives a gap of 10.
        const double gap = ItemShort(ITEM_GAP_KIND) != 0 ? ItemReal(ITEM_GAP_LENGTH) : w * ItemReal(ITEM_GAP_PERCENT) * 0.01;
        if (!(w + gap > 1e-8)) return;
        const bool keep = ItemLong(ITEM_KEEP) != 0;
        // The remainder lies between -360 and 360 degrees, and the next line lifts negative ones:
        // -450 becomes -90 and then 270.
        double angle = std::fmod(DegreeToRad(ItemReal(ITEM_ANGLE)), 2 * NV_PI);
        if (angle < 0) angle += 2 * NV_PI;
        const double s = std::sin(angle), c = std::cos(angle);
        // Half a box's diagonal is at most 0.71 of its longer side, so a band reaching R to both
        // sides of the centre crosses a SpanX by SpanY box centred there at any angle.
        const double cx = (X0 + X1) / 2, cy = (Y0 + Y1) / 2, R = std::max(SpanX, SpanY);
        const double C = Orientation == VERTICAL ? cx : cy;
        for (const NVInterval& band : NVPlainStripeCoverBands(n, w, gap, keep)) {
            if (Orientation == VERTICAL) {
                CoverColumns(target, rect, C + band.a, C + band.b);
            } else if (Orientation == HORIZONTAL || FEQ(angle, 0.0)) {
                CoverRows(target, rect, C + band.a, C + band.b);
            } else {
                // A level rectangle 2R long, turned corner by corner about the centre.
                std::vector<NVPoint> p{{cx + R, C + band.a}, {cx - R, C + band.a}, {cx - R, C + band.b},
                                       {cx + R, C + band.b}};
                for (NVPoint& q : p) RotatePoint(&q.x, &q.y, cx, cy, s, c);
                CoverPolygon(target, p);
            }
        }
    }

private:

    void EnableGapFields() {
        EnableItem(ITEM_GAP_PERCENT, GapKind == 0);
        EnableItem(ITEM_GAP_LENGTH, GapKind != 0);
    }
    // The length across the stripes that the selection takes.
    double AcrossLength() {
        double angle = Orientation == ANGLED ? DegreeToRad(ItemReal(ITEM_ANGLE)) : 0.0;
        // Angled stripes at 0 degrees are measured like horizontal ones, across the height, just
        // as DrawStripe draws them as rows.
        bool acrossHeight = Orientation == HORIZONTAL || (Orientation == ANGLED && FEQ(angle, 0.0));
        return ProjectedExtent(X0, Y0, X1, Y1, angle, acrossHeight);
    }
    // Fewer than one stripe leaves the width as it stands, which avoids a division of the length
    // among none. The field is written only when the number differs.
    void UpdateStripeSize() {
        const int n = ItemShort(ITEM_COUNT_OF_STRIPES);
        if (n <= 0) return;
        double w = NVPlainStripeWidth(AcrossLength(), n, GapKind, ItemReal(ITEM_GAP_PERCENT) * 0.01, ItemReal(ITEM_GAP_LENGTH));
        if (w != ItemReal(ITEM_WIDTH)) WriteItem<double>(ITEM_WIDTH, w);
    }

    void EvLButtonDown(POINT p) {
        for (short i = 0; i < 3; ++i)
            if (::PtInRect(&Pictures[i], p) && i != Orientation) {
                Orientation = i;
                // The order matters: CheckEnability first puts the right angle into the field and
                // limits the gap, and UpdateStripeSize then computes the width from both.
                CheckEnability();
                UpdateStripeSize();
                RedrawPreview();
                HDC dc = ::GetDC(Handle);
                DrawPictures(dc);
                ::ReleaseDC(Handle, dc);
            }
    }
    void DrawPictures(HDC dc) {
        for (int i = 0; i < 3; ++i) {
            // The bitmap is drawn afresh before the chosen picture is inverted; inverting what is
            // already on the screen would turn the mark off at every second paint.
            DisplayDialogBitMap(GetResHInstance(), dc, IDB_STRIPE_ORIENTATION + i, &Pictures[i], 1);
            if (i == Orientation) {
                ::InvertRect(dc, &Pictures[i]);
                ZRTFrameRect(dc, &Pictures[i], RGB(0, 0, 0));
            }
        }
    }

    // Written only by an accepted OK, so a cancelled dialog leaves the caller's orientation alone.
    short* Caller;
    short Orientation;
    // The kind last acted on, against which a combo response is compared.
    short GapKind = 0;
    double Remembered = 45;  // the angle typed, kept while the orientation shows 0
    bool AngleForced = false;  // the angle field shows 0 for straight stripes
    RECT Pictures[3]{};
    bool Started = false;
};

}  // namespace

// Returns 1 only when the dialog was accepted and the record filled in; a null record, no
// selection box or a cancel gives 0. The defaults for an empty record are stored before the dialog
// runs, so they stay after a cancel.
int HDH_Stripe(void* record) {
    if (!record) return 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!NVStripeSelectionBox(&x0, &y0, &x1, &y1)) return 0;
    StripeRecord* r = static_cast<StripeRecord*>(record);
    if (r->count < 1) {  // never filled in: five stripes with gaps of half their width
        r->count = 5;
        r->gapKind = 1;
        r->gapFraction = 0.5;
        r->acrossHeight = 1;
        r->angle = 0;
    }
    std::string kinds = NVResourceList(IDS_STRIPE_GAP_KINDS);
    // The record has no orientation of its own. No acrossHeight means vertical, and otherwise the
    // angle decides: 0 is horizontal, anything else angled.
    short orientation = r->acrossHeight == 0 ? VERTICAL : FEQ(r->angle, 0.0) ? HORIZONTAL : ANGLED;
    // The record counts gap kinds from 1 and the combo from 0. Stored 1 becomes 0 and 2 becomes 1;
    // values outside that range go to the nearer end.
    short n = r->count, gapKind = static_cast<short>(std::clamp<int>(r->gapKind - 1, 0, 1));
    double width = r->width, percent = r->gapFraction * 100, gap = r->gapLength, degrees = RadToDegree(r->angle);
    double height = std::fabs(y1 - y0), wide = std::fabs(x1 - x0);
    int32_t keep = r->keepGaps ? 1 : 0;
    ItemDataInfo items[ITEM_COUNT];
    SetItemDataInfo(&items[ITEM_COUNT_OF_STRIPES], NV_ITEM_VALUE, NV_DATA_WHOLE, &n, sizeof n);
    SetItemDataInfo(&items[ITEM_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &width, sizeof width);
    SetComboItemDataInfo(&items[ITEM_GAP_KIND], NV_DATA_WHOLE, &gapKind, kinds.c_str(), sizeof gapKind);
    SetItemDataInfo(&items[ITEM_GAP_PERCENT], NV_ITEM_VALUE, NV_DATA_PLAIN, &percent, sizeof percent);
    SetItemDataInfo(&items[ITEM_GAP_LENGTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &gap, sizeof gap);
    SetItemDataInfo(&items[ITEM_ANGLE], NV_ITEM_VALUE, NV_DATA_PLAIN, &degrees, sizeof degrees);
    SetItemDataInfo(&items[ITEM_HEIGHT_SHOWN], NV_ITEM_VALUE, NV_DATA_LENGTH, &height, sizeof height);
    SetItemDataInfo(&items[ITEM_WIDTH_SHOWN], NV_ITEM_VALUE, NV_DATA_LENGTH, &wide, sizeof wide);
    SetItemDataInfo(&items[ITEM_KEEP], NV_ITEM_CHECK, NV_DATA_SWITCH, &keep, sizeof keep);
    TNVStripeDialog dialog(ShapeDialogParent(), IDD_STRIPE, x0, y0, x1, y1, items, ITEM_COUNT, &orientation,
                           GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    GetItemData(&items[ITEM_COUNT_OF_STRIPES], &r->count, sizeof r->count);
    GetItemData(&items[ITEM_WIDTH], &r->width, sizeof r->width);
    GetItemData(&items[ITEM_GAP_KIND], &gapKind, sizeof gapKind);
    r->gapKind = static_cast<int16_t>(gapKind + 1);
    GetItemData(&items[ITEM_GAP_PERCENT], &percent, sizeof percent);
    r->gapFraction = percent * 0.01;
    GetItemData(&items[ITEM_GAP_LENGTH], &r->gapLength, sizeof r->gapLength);
    r->acrossHeight = orientation == VERTICAL ? 0 : 1;
    GetItemData(&items[ITEM_ANGLE], &degrees, sizeof degrees);
    // Straight stripes store 0, whatever angle is remembered. Angled stripes left at 0 degrees
    // therefore come back as horizontal next time. The record holds radians, the field degrees.
    r->angle = orientation == ANGLED ? DegreeToRad(degrees) : 0.0;
    GetItemData(&items[ITEM_KEEP], &r->keepGaps, sizeof r->keepGaps);
    return 1;
}
