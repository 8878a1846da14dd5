// Radiant stripes (CMD_RADIENTSTRIPE): wedges around a centre like the spokes of a wheel. The dialog
// HDH_RadientStripe previews them over the selection and lets the user drag the centre; HF_RadientStripe
// hands the record to the effects library.
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "tools/effects/stripepreview.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>

namespace {

enum : int { ITEM_CX, ITEM_CY, ITEM_WEDGES, ITEM_PERCENT, ITEM_KEEP, ITEM_COUNT };
// Its index among the value fields, which equals its item index because the centre's two value
// fields come first and no other kind stands between.
enum : int { FIELD_WEDGES = 2 };

// The share of the wedges can be set in the percent field or with the slider, and WMChildResponse
// carries each change over to the other. The centre's two fields are its only store: dragging
// writes them and DrawStripe reads them back.
class TNVRadiantStripeDialog : public TNVStripePreviewDialog {
public:
    TNVRadiantStripeDialog(TWindow* parent, int resource, double x0, double y0, double x1, double y1,
                           ItemDataInfo* items, short count, TModule* module)
        : TNVStripePreviewDialog(parent, resource, x0, y0, x1, y1, items, count, module) {
        // Only the object is made here; its window follows in SetupWindow, once the dialog has one
        // to hold it.
        Slider = new TNVScrollBar(this, NV_ID_SCROLLBAR + 2, 2);
    }
    ~TNVRadiantStripeDialog() override { delete Slider; }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        Started = true;
        SetupPreview(false);
        Slider->Create();
        Slider->SetRange(0, 100);
        Slider->SetPosition(static_cast<int>(std::trunc(ItemReal(ITEM_PERCENT))));
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // The slider sees each message first, and one that it takes goes no further.
        if (TNVScrollBar::Route(msg, wp, lp, {Slider})) return TRUE;
        if (msg == WM_LBUTTONDOWN) {
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            if (::PtInRect(&Preview, p)) {
                DragCentre(p);
                return TRUE;
            }
        }
        return TNVStripePreviewDialog::WindowProc(msg, wp, lp);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT r = TNVStripePreviewDialog::WMChildResponse(index, controlClass);
        if (!Started || Writing) return r;
        if (controlClass == NV_ID_VALUE) {
            if (index == FIELD_WEDGES && ItemShort(ITEM_WEDGES) < 1) WriteItem(ITEM_WEDGES, short{1});
            double p = ItemReal(ITEM_PERCENT), kept = std::clamp(p, 0.0, 100.0);
            if (kept != p) WriteItem(ITEM_PERCENT, kept);
            // The slider holds whole percents while the field keeps its fraction: 33.7 stays in
            // the field and puts the slider at 33.
            Slider->SetPosition(static_cast<int>(std::trunc(kept)));
            RedrawPreview();
        } else if (controlClass == NV_ID_SCROLLBAR && index == 2) {
            WriteItem(ITEM_PERCENT, static_cast<double>(Slider->GetPosition()));
            RedrawPreview();
        } else if (controlClass == NV_ID_CHECK) {
            RedrawPreview();
        }
        return r;
    }
    void Paint(HDC dc, bool, const TRect&) override { DrawPreview(dc); }

    // With keep on, the wedges are covered; with it off, the gaps between them. The early returns
    // follow the same rule where there are no wedges or no gaps.
    void DrawStripe(HDC target, const RECT& rect) override {
        const NVPoint c{ItemReal(ITEM_CX), ItemReal(ITEM_CY)};
        // The fraction is dropped, so 0.9 percent counts as no wedges at all.
        const int n = ItemShort(ITEM_WEDGES), p = static_cast<int>(std::trunc(ItemReal(ITEM_PERCENT)));
        const bool keep = ItemLong(ITEM_KEEP) != 0;
        if (p <= 0) {
            if (!keep) CoverAll(target, rect);
            return;
        }
        if (p >= 100 || n <= 0) {
            if (keep) CoverAll(target, rect);
            return;
        }
        if (n == 1) {
            // One wedge and one gap, one of them more than half the turn: each as two triangles.
            const double wedge = 2 * NV_PI * p / 100.0;
            double a = keep ? 0 : wedge, b = keep ? wedge : 2 * NV_PI;
            const double D = Reach(c);
            for (int half = 0; half < 2; ++half) {
                double from = a + (b - a) * half / 2, to = a + (b - a) * (half + 1) / 2;
                // Dividing by the cosine of half the triangle's angle puts its outer edge, not
                // just its corners, at distance D. With p at most 99 that half angle stays below
                // 90 degrees, so the cosine is positive.
                double R = D / std::cos((to - from) / 2);
                CoverPolygon(target, {c, {c.x + R * std::cos(from), c.y + R * std::sin(from)},
                                      {c.x + R * std::cos(to), c.y + R * std::sin(to)}});
            }
            return;
        }
        std::vector<NVPoint> first(static_cast<size_t>(n) + 2), second(static_cast<size_t>(n) + 2);
        // Starts as degenerate, so nothing is drawn unless RadiantWedgePoints clears it.
        int degenerate = 1;
        RadiantWedgePoints(c.x, c.y, n, p, X0, Y0, X1, Y1, first.data(), second.data(), &degenerate);
        if (degenerate) return;
        for (int i = 0; i < n; ++i) {
            if (keep) CoverPolygon(target, {c, first[i], second[i]});
            else CoverPolygon(target, {c, first[(i + 1) % n], second[i]});
        }
    }

private:
    // The diagonal of the selection's box grown to hold the centre.
    double Reach(NVPoint c) const {
        // No corner of the selection is further from the centre than this, even with the centre
        // dragged outside. For a box 100 by 50 and a centre 50 to its right at mid height, it is
        // the diagonal of 150 by 50, about 158.
        double x0 = std::min(X0, c.x), x1 = std::max(X1, c.x), y0 = std::min(Y0, c.y), y1 = std::max(Y1, c.y);
        return std::hypot(x1 - x0, y1 - y0);
    }
    // The centre follows the mouse at the preview's scale; up on the screen is up in the drawing.
    void DragCentre(POINT press) {
        const double k = PreviewUnitsPerPixel();
        // The centre at the press is the base for the whole drag: each move adds its full distance
        // to it, so rounding does not build up.
        const double cx0 = ItemReal(ITEM_CX), cy0 = ItemReal(ITEM_CY);
        DragInPreview(press, [&](POINT from, POINT, POINT now) {
            WriteItem(ITEM_CX, cx0 + (now.x - from.x) * k);
            WriteItem(ITEM_CY, cy0 + (from.y - now.y) * k);
            RedrawPreview();
        });
    }

    TNVScrollBar* Slider;  // 802: the wedges' share of their step
    bool Started = false;
};

}  // namespace

// Gives 1 after OK with the record updated, and 0 for a null record, no selection box or a cancel.
int HDH_RadientStripe(void* record) {
    if (!record) return 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!NVStripeSelectionBox(&x0, &y0, &x1, &y1)) return 0;
    RadientStripeRecord* r = static_cast<RadientStripeRecord*>(record);
    if (r->count < 1) {  // never filled in: twelve wedges of half their step
        r->count = 12;
        r->percent = 50;
    }
    // The dialog starts at the selection's centre, not the one last used.
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, percent = std::clamp<int>(r->percent, 0, 100);
    short n = r->count;
    int32_t keep = r->keepGaps ? 1 : 0;
    ItemDataInfo items[ITEM_COUNT];
    SetItemDataInfo(&items[ITEM_CX], NV_ITEM_VALUE, NV_DATA_LENGTH, &cx, sizeof cx);
    SetItemDataInfo(&items[ITEM_CY], NV_ITEM_VALUE, NV_DATA_LENGTH, &cy, sizeof cy);
    SetItemDataInfo(&items[ITEM_WEDGES], NV_ITEM_VALUE, NV_DATA_WHOLE, &n, sizeof n);
    SetItemDataInfo(&items[ITEM_PERCENT], NV_ITEM_VALUE, NV_DATA_PLAIN, &percent, sizeof percent);
    SetItemDataInfo(&items[ITEM_KEEP], NV_ITEM_CHECK, NV_DATA_SWITCH, &keep, sizeof keep);
    TNVRadiantStripeDialog dialog(ShapeDialogParent(), IDD_RADIANT_STRIPE, x0, y0, x1, y1, items, ITEM_COUNT,
                                  GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    GetItemData(&items[ITEM_CX], &r->cx, sizeof r->cx);
    GetItemData(&items[ITEM_CY], &r->cy, sizeof r->cy);
    GetItemData(&items[ITEM_WEDGES], &r->count, sizeof r->count);
    GetItemData(&items[ITEM_PERCENT], &percent, sizeof percent);
    // Cut to a whole number like the preview's own percentage, so 62.8 is stored as the 62 that
    // was drawn.
    r->percent = static_cast<int16_t>(std::trunc(std::clamp(percent, 0.0, 100.0)));
    GetItemData(&items[ITEM_KEEP], &r->keepGaps, sizeof r->keepGaps);
    return 1;
}

int HF_RadientStripe(FuncStatus* status, void* record) {
    // Set before the call, so that whatever STP_RadientStripe reports in the status stands.
    status->status = FS_DONE;
    return STP_RadientStripe(status, record);
}
