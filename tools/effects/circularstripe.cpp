// Circular stripes (CMD_CIRCULARSTRIPE): rings around a centre. The dialog HDH_CircularStripe previews
// them over the selection, lets the user drag the centre and choose by two pictures whether the rings
// widen or narrow outwards; HF_CircularStripe hands the record to the effects library.
//
// The radii are lengths, or percentages of the largest radius (from the centre to the selection's
// farthest corner); the record keeps them as the dialog shows them, the end radius as the distance from
// the centre, like the start.
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "tools/effects/stripepreview.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>

namespace {

// Lets the user set up rings around a centre and previews them by covering what the effect would
// take away. HDH_CircularStripe fills local values from the record and the selection box, runs the
// dialog and copies the values back after OK. The dialog keeps its state in the item fields, apart
// from the ring style, which it writes through a pointer into the caller's variable. A change to a
// field, the centre or the style first passes the limits that apply to it and then redraws the
// preview. Code that needs a radius as a length gets it from Length, whichever measure is shown.
enum : int { MSG_INVALID_SIZE = 41 };
enum : int { STYLE0_FRAME = 1103, STYLE1_FRAME = 1102 };
// The indexes of the items array that HDH_CircularStripe fills; both must keep the same order.
enum : int { ITEM_MEASURE, ITEM_CX, ITEM_CY, ITEM_RINGS, ITEM_START, ITEM_RATIO, ITEM_GAP, ITEM_END, ITEM_KEEP,
             ITEM_COUNT };
enum : int { FIELD_CX, FIELD_CY, FIELD_RINGS, FIELD_START, FIELD_RATIO, FIELD_GAP, FIELD_END };

class TNVCircularStripeDialog : public TNVStripePreviewDialog {
public:
    // The style pointer must stay valid as long as the dialog. Its target changes at once on a
    // click, but a cancel leaves the record alone because the caller copies the style after OK.
    TNVCircularStripeDialog(TWindow* parent, int resource, double x0, double y0, double x1, double y1, short* style,
                            short measureMode, ItemDataInfo* items, short count, TModule* module)
        : TNVStripePreviewDialog(parent, resource, x0, y0, x1, y1, items, count, module), Style(style),
          Measure(measureMode), Factor(GetUnitConvertFactor(GetUnitType())) {}

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        SetupPreview(false);
        Pictures[0] = GetItemRect(STYLE0_FRAME);
        Pictures[1] = GetItemRect(STYLE1_FRAME);
        // Until this is set, CheckEnability, Paint and the corrections in WMChildResponse do
        // nothing, since the preview and the picture rectangles are not ready. The two calls below
        // bring the labels and radii into line afterwards.
        Started = true;
        ShowRadiusUnits();
        KeepRadiiWithin();
    }
    // Acts when the measure has really changed, because converting the radii a second time would
    // spoil them.
    void CheckEnability() override {
        if (!Started) return;
        short measure = ItemShort(ITEM_MEASURE);
        if (measure == Measure) return;
        // The radii keep their lengths in the other way of showing them.
        Measure = measure;
        const double largest = Largest();
        for (int item : {ITEM_START, ITEM_END}) {
            double v = ItemReal(item);
            // A percentage is stored divided by Factor, as the length field multiplies by it for
            // show. With largest 200, Factor 2 and a start of 50, the stored value is 50 * 100 /
            // 200 / 2 = 12.5, shown as 25. The way back is 200 * 12.5 * 0.01 * 2 = 50. A largest
            // radius of about zero gives 0 instead of a division by it.
            WriteItem(item, measure == 1 ? (largest > 1e-8 ? v * 100 / largest / Factor : 0.0) : largest * v * 0.01 * Factor);
        }
        ShowRadiusUnits();
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_LBUTTONDOWN) {
            // The casts to short keep the sign of coordinates left of or above the client area.
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            if (::PtInRect(&Preview, p)) {
                DragCentre(p);
                return TRUE;
            }
            for (short s = 0; s < 2; ++s)
                if (::PtInRect(&Pictures[s], p) && *Style != s) {
                    *Style = s;
                    HDC dc = ::GetDC(Handle);
                    DrawPictures(dc);
                    ::ReleaseDC(Handle, dc);
                    RedrawPreview();
                }
        }
        return TNVStripePreviewDialog::WindowProc(msg, wp, lp);
    }
    // Brings typed values into range before the preview uses them: at least one ring, a negative
    // start radius made positive, ratio and gap share within 0 to 100. So -5 becomes 5 for the
    // start, and 130 becomes 100 for the ratio. The radii are capped last. While Writing is set
    // none of this runs.
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT r = TNVStripePreviewDialog::WMChildResponse(index, controlClass);
        if (!Started || Writing) return r;
        if (controlClass == NV_ID_VALUE) {
            if (ItemShort(ITEM_RINGS) < 1) WriteItem(ITEM_RINGS, short{1});
            if (ItemReal(ITEM_START) < 0) WriteItem(ITEM_START, -ItemReal(ITEM_START));
            for (int item : {ITEM_RATIO, ITEM_GAP}) {
                double v = ItemReal(item), kept = std::clamp(v, 0.0, 100.0);
                if (kept != v) WriteItem(item, kept);
            }
            KeepRadiiWithin();
            RedrawPreview();
        } else if (controlClass == NV_ID_CHECK || controlClass == NV_ID_RADIO) {
            RedrawPreview();
        }
        return r;
    }
    void Ok() override {
        if (!ProcessOkValue()) return;
        // The radii are compared as lengths, so the same tolerance serves both measures. Written
        // as a negation, the test also refuses a difference that is not a number.
        if (!(Length(ITEM_END) - Length(ITEM_START) > 1e-8)) {
            // The rings need room between the start and the end radius.
            ShowPCMessage(MSG_INVALID_SIZE, Handle);
            return;
        }
        CloseWindow(IDOK);
    }
    void Paint(HDC dc, bool, const TRect&) override {
        if (!Started) return;
        DrawPictures(dc);
        DrawPreview(dc);
    }

    // Works out the gaps as intervals of radius and covers either those or their complement. With
    // a gap share of about 0 the list stays empty: nothing is covered, or with the gaps kept,
    // everything is.
    void DrawStripe(HDC target, const RECT& rect) override {
        const NVPoint c{ItemReal(ITEM_CX), ItemReal(ITEM_CY)};
        const int n = std::max<int>(ItemShort(ITEM_RINGS), 1);
        const double start = Length(ITEM_START), end = Length(ITEM_END);
        const double ratio = ItemReal(ITEM_RATIO) * 0.01, share = ItemReal(ITEM_GAP) * 0.01;
        const bool keep = ItemLong(ITEM_KEEP) != 0;
        const double largest = Largest();
        // A start radius that reaches the largest one leaves no room for rings, so nothing is
        // covered.
        if (!(largest > start + 1e-8)) return;
        const double beyond = 2 * largest + 1;  // out past every corner of the preview
        // What the effect takes away: the gaps between the rings, or with the gaps kept everything else.
        std::vector<NVInterval> gaps;
        // A full share makes the whole band from start to end one gap, without asking the library.
        if (share >= 1.0 - 1e-8) {
            gaps.push_back({start, end});
        } else if (share > 1e-8) {
            // The library's gap boxes for straight stripes serve for the rings too: they are laid
            // along y from start to end, and just the y of each corner is used as a radius.
            std::vector<NVPoint> from(static_cast<size_t>(n) + 2), to(static_cast<size_t>(n) + 2);
            short count = 0;
            double gap = CcStripeGetGapSize(end - start, ratio, static_cast<short>(n), share);
            stp_gethorizontalgapboxes(1, ratio, *Style == 1 ? 4 : 3, gap, static_cast<short>(n), NVPoint{0, start},
                                      NVPoint{0, end}, from.data(), to.data(), &count);
            for (short i = 0; i < count; ++i) gaps.push_back({from[i].y, to[i].y});
        }
        if (!keep) {
            for (const NVInterval& g : gaps) CoverRing(target, c, g.a, g.b);
            return;
        }
        // Covers what lies between the gaps. Gaps 10 to 12 and 14 to 16 give covered rings 0 to
        // 10, 12 to 14 and 16 to beyond. This counts on the gaps coming in rising order without
        // overlap.
        double from = 0;
        for (const NVInterval& g : gaps) {
            CoverRing(target, c, from, g.a);
            from = g.b;
        }
        CoverRing(target, c, from, beyond);
        (void)rect;
    }

private:
    // The generic dialog labels a length with the unit; percentages are labelled again.
    void ItemWritten(int item) override {
        if (item == ITEM_START || item == ITEM_END) ShowRadiusUnits();
    }
    void ShowRadiusUnits() {
        for (int item : {ITEM_START, ITEM_END})
            SetItemText(GetItemControlId(item) - NV_ID_VALUE + NV_ID_UNIT_LABEL,
                        Measure == 1 ? "%" : GetUnitName(GetUnit()));
    }
    // The radius that reaches every corner of the selection from the centre shown.
    double Largest() {
        double r = 0;
        CcStripeGetMaxR(ItemReal(ITEM_CX), ItemReal(ITEM_CY), X0, Y0, X1, Y1, &r);
        return r;
    }
    // A radius field as a length.
    double Length(int item) {
        double v = ItemReal(item);
        // Undoes both the percentage and the division by Factor: 12.5 with a largest radius of 200
        // and Factor 2 is 50.
        return Measure == 1 ? v * Largest() * 0.01 * Factor : v;
    }
    // Neither radius reaches beyond the largest one.
    void KeepRadiiWithin() {
        const double top = Measure == 1 ? 100 / Factor : Largest();
        for (int item : {ITEM_START, ITEM_END})
            if (ItemReal(item) > top) WriteItem(item, top);
    }
    // Adds each mouse step to the centre fields. The y difference is reversed because screen y
    // grows downwards: at 0.5 units per pixel, 10 pixels right and 4 up add 5 to x and 2 to y.
    void DragCentre(POINT press) {
        const double k = PreviewUnitsPerPixel();
        DragInPreview(press, [&](POINT, POINT last, POINT now) {
            WriteItem(ITEM_CX, ItemReal(ITEM_CX) + (now.x - last.x) * k);
            WriteItem(ITEM_CY, ItemReal(ITEM_CY) + (last.y - now.y) * k);
            KeepRadiiWithin();
            RedrawPreview();
        });
    }
    void DrawPictures(HDC dc) {
        for (short s = 0; s < 2; ++s) {
            DisplayDialogBitMap(GetResHInstance(), dc, IDB_RING_STYLE + s, &Pictures[s], 1);
            // The bitmap has just been drawn afresh, so inverting it marks the chosen style and
            // cannot undo an earlier inversion.
            if (s == *Style) ::InvertRect(dc, &Pictures[s]);
            ZRTFrameRect(dc, &Pictures[s], RGB(0, 0, 0));
        }
    }

    short* Style;
    short Measure;
    double Factor;
    RECT Pictures[2]{};
    bool Started = false;
};

}  // namespace

// Returns 1 with the record filled in after OK, and 0 for a null record, no selection box or a
// cancelled dialog.
int HDH_CircularStripe(void* record) {
    if (!record) return 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!NVStripeSelectionBox(&x0, &y0, &x1, &y1)) return 0;
    CircularStripeRecord* r = static_cast<CircularStripeRecord*>(record);
    // The defaults are written into the record itself and survive a cancel. The end radius then
    // keeps its to-the-edge mark and is worked out again for the next selection.
    if (r->count < 1) {  // never filled in: five rings out to the edge, half of it gaps
        *r = CircularStripeRecord{};
        r->count = 5;
        r->gapShare = 50;
        r->endRadius = NV_RING_TO_EDGE;
    }
    const double f = GetUnitConvertFactor(GetUnitType());
    // The centre starts in the middle of the current selection; the one stored in the record is
    // not taken up.
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, largest = 0;
    CcStripeGetMaxR(cx, cy, x0, y0, x1, y1, &largest);
    short measure = r->measureMode == 1 ? 1 : 0, n = r->count, style = r->style == 1 ? 1 : 0;
    double start = std::fabs(r->startRadius), end = std::fabs(r->endRadius);
    // From half the mark upwards an end radius means out to the edge, and is replaced by 100
    // percent or by the largest radius as a length.
    if (r->endRadius >= NV_RING_TO_EDGE / 2) end = measure == 1 ? 100 : largest;
    // Percentages show in a length field: kept divided by the unit's factor, so that they show as typed.
    if (measure == 1) {
        start /= f;
        end /= f;
    }
    double ratio = std::clamp<int>(r->ratio, 0, 100), share = std::clamp<int>(r->gapShare, 0, 100);
    int32_t keep = r->keepGaps ? 1 : 0;
    ItemDataInfo items[ITEM_COUNT];
    SetRButtonDataInfo(&items[ITEM_MEASURE], 2, NV_DATA_WHOLE, &measure, sizeof measure);
    SetItemDataInfo(&items[ITEM_CX], NV_ITEM_VALUE, NV_DATA_LENGTH, &cx, sizeof cx);
    SetItemDataInfo(&items[ITEM_CY], NV_ITEM_VALUE, NV_DATA_LENGTH, &cy, sizeof cy);
    SetItemDataInfo(&items[ITEM_RINGS], NV_ITEM_VALUE, NV_DATA_WHOLE, &n, sizeof n);
    SetItemDataInfo(&items[ITEM_START], NV_ITEM_VALUE, NV_DATA_LENGTH, &start, sizeof start);
    SetItemDataInfo(&items[ITEM_RATIO], NV_ITEM_VALUE, NV_DATA_PLAIN, &ratio, sizeof ratio);
    SetItemDataInfo(&items[ITEM_GAP], NV_ITEM_VALUE, NV_DATA_PLAIN, &share, sizeof share);
    SetItemDataInfo(&items[ITEM_END], NV_ITEM_VALUE, NV_DATA_LENGTH, &end, sizeof end);
    SetItemDataInfo(&items[ITEM_KEEP], NV_ITEM_CHECK, NV_DATA_SWITCH, &keep, sizeof keep);
    // The measure goes in twice: as an item the user can change, and by value as the state from
    // which CheckEnability notices a change.
    TNVCircularStripeDialog dialog(ShapeDialogParent(), IDD_CIRCULAR_STRIPE, x0, y0, x1, y1, &style, measure, items,
                                   ITEM_COUNT, GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    GetItemData(&items[ITEM_CX], &r->cx, sizeof r->cx);
    GetItemData(&items[ITEM_CY], &r->cy, sizeof r->cy);
    GetItemData(&items[ITEM_RINGS], &r->count, sizeof r->count);
    GetItemData(&items[ITEM_RATIO], &ratio, sizeof ratio);
    GetItemData(&items[ITEM_GAP], &share, sizeof share);
    // The record keeps whole percentages, so 33.7 is stored as 33, although the preview drew with
    // the fraction.
    r->ratio = static_cast<int16_t>(std::trunc(std::clamp(ratio, 0.0, 100.0)));
    r->gapShare = static_cast<int16_t>(std::trunc(std::clamp(share, 0.0, 100.0)));
    GetItemData(&items[ITEM_END], &end, sizeof end);
    GetItemData(&items[ITEM_KEEP], &keep, sizeof keep);
    r->keepGaps = keep ? 1 : 0;
    r->style = style;
    // The measure has to be read before the radii, because it decides whether they are multiplied
    // by the unit's factor again: a stored 12.5 with factor 2 goes back as 25 percent.
    GetItemData(&items[ITEM_MEASURE], &r->measureMode, sizeof r->measureMode);
    GetItemData(&items[ITEM_START], &start, sizeof start);
    r->startRadius = r->measureMode == 1 ? start * f : start;
    r->endRadius = r->measureMode == 1 ? end * f : end;
    return 1;
}

// The status is set to done before the library gets the same status object, and the library's
// result is returned unchanged.
int HF_CircularStripe(FuncStatus* status, void* record) {
    status->status = FS_DONE;
    return STP_CircularStripe(status, record);
}
