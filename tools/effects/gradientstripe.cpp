// Gradient stripes (CMD_GRADIENTSTRIPE): the dialog HDH_GradientStripe, with the preview of the stripes
// over the selection and two pictures that open menus of pictures (the stripes' direction, and which way
// their widths change), and HF_GradientStripe, which hands the record to the effects library.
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
// These values are added to MENU_HORIZONTAL and IDB_STRIPE_ORIENTATION, so the menu ids and
// bitmaps must keep the same order.
enum : short { HORIZONTAL, VERTICAL, ANGLED };
enum : int { MODE_FRAME = 1102, ORIENTATION_FRAME = 1103 };
enum : UINT { MENU_HORIZONTAL = 10, MENU_VERTICAL = 11, MENU_ANGLED = 12, MENU_MODE_FIRST = 13, MENU_MODE_LAST = 16 };
// The order matches the items array in HDH_GradientStripe. The FIELD_ numbers count the value
// items alone, leaving out the radio buttons and the list: ITEM_FIRST is item 8 but value field 6.
enum : int { ITEM_MEASURE, ITEM_COUNT_OF_STRIPES, ITEM_START, ITEM_END, ITEM_GAP_KIND, ITEM_RATIO, ITEM_GAP_LENGTH,
             ITEM_ANGLE, ITEM_FIRST, ITEM_SECOND, ITEM_HEIGHT_SHOWN, ITEM_WIDTH_SHOWN, ITEM_KEEP, ITEM_COUNT };
// Value fields by their index among the value fields.
enum : int { FIELD_COUNT = 0, FIELD_FIRST = 6, FIELD_SECOND = 7 };

// The length percentages of the offsets count from: the selection's extent across the stripes.
double ReferenceLength(double x0, double y0, double x1, double y1, short orientation) {
    return orientation == VERTICAL ? std::fabs(x1 - x0) : std::fabs(y1 - y0);
}

// Mode and Orientation come from the picture menus, not from items, so the dialog keeps its own
// copies and hands them to the caller on OK. LayOut turns the fields into stripes for both the
// preview and the check made by Ok, so what is drawn and what is accepted follow the same rules.
class TNVGradientStripeDialog : public TNVStripePreviewDialog {
public:
    TNVGradientStripeDialog(TWindow* parent, int resource, double x0, double y0, double x1, double y1, short* mode,
                            short* orientation, short measureMode, ItemDataInfo* items, short count, TModule* module)
        : TNVStripePreviewDialog(parent, resource, x0, y0, x1, y1, items, count, module), CallerMode(mode),
          CallerOrientation(orientation), Mode(*mode), Orientation(*orientation), Measure(measureMode),
          Factor(GetUnitConvertFactor(GetUnitType())) {}

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        // Until this is set, CheckEnability and the reactions in WMChildResponse do nothing, so
        // calls made while the base sets up have no effect. CheckEnability is therefore called
        // once more at the end.
        Started = true;
        SetupPreview(true);
        ModePicture = GetItemRect(MODE_FRAME);
        OrientationPicture = GetItemRect(ORIENTATION_FRAME);
        GapKind = ItemShort(ITEM_GAP_KIND);
        CheckEnability();
    }
    void CheckEnability() override {
        if (!Started) return;
        short measure = ItemShort(ITEM_MEASURE);
        // Measure must change before the offsets are written, because ItemWritten labels them by
        // it.
        if (measure != Measure) {
            // The offsets keep their lengths in the other way of showing them.
            Measure = measure;
            const double L = Reference();
            for (int item : {ITEM_START, ITEM_END}) {
                double v = ItemReal(item);
                // With a factor of 1 and a reference of 200, an offset of 50 becomes 50 * 100 /
                // 200 = 25 percent, and 25 goes back to 25 * 200 * 0.01 = 50. A reference near
                // zero gives 0 instead of a division by it.
                double shown = measure == 1 ? (L > 1e-8 ? v * 100 / L / Factor : 0.0) : Factor * v * L * 0.01;
                WriteItem<double>(item, shown);
            }
        }
        ShowOffsetUnits();
        EnableItem(ITEM_GAP_LENGTH, ItemShort(ITEM_GAP_KIND) != 0);
        EnableItem(ITEM_ANGLE, Orientation == ANGLED);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT r = TNVStripePreviewDialog::WMChildResponse(index, controlClass);
        // Reports caused by WriteItem stop here. DrawStripe writes the two size fields while
        // drawing, so answering them could start a redraw inside a redraw.
        if (!Started || Writing) return r;
        if (controlClass == NV_ID_VALUE) {
            if (index == FIELD_FIRST || index == FIELD_SECOND) return r;  // shown only
            // A count below 1 is raised to 1 before the redraw, since LayOut refuses it.
            if (index == FIELD_COUNT && ItemShort(ITEM_COUNT_OF_STRIPES) < 1) WriteItem<short>(ITEM_COUNT_OF_STRIPES, 1);
            RedrawPreview();
        } else if (controlClass == NV_ID_COMBO) {
            short kind = ItemShort(ITEM_GAP_KIND);
            // The list may report without a change; only a new gap kind enables or disables the
            // gap length and redraws.
            if (kind != GapKind) {
                GapKind = kind;
                EnableItem(ITEM_GAP_LENGTH, kind != 0);
                RedrawPreview();
            }
        } else if (controlClass == NV_ID_CHECK || controlClass == NV_ID_RADIO) {
            RedrawPreview();
        }
        return r;
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_LBUTTONDOWN:
            if (EvLButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))})) return TRUE;
            break;
        case WM_MEASUREITEM: {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            if (m && m->CtlType == ODT_MENU) {
                // The width is held at 8 or more, as a negative result would turn into a huge
                // unsigned number.
                m->itemWidth = static_cast<UINT>(std::max(8, xDeviceToDlgUnit(36) - 18));
                // EvLButtonDown raises the menu by this same height for each row, so the two must
                // change together.
                m->itemHeight = static_cast<UINT>(xDeviceToDlgUnit(32));
                return TRUE;
            }
            break;
        }
        case WM_DRAWITEM:
            if (EvDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
            break;
        default:
            break;
        }
        return TNVStripePreviewDialog::WindowProc(msg, wp, lp);
    }
    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        // A menu choice arrives without a control handle, which keeps it apart from a control
        // whose id happens to lie in the same range.
        if (!control && id >= MENU_HORIZONTAL && id <= MENU_MODE_LAST) return CheckMenu(id);
        TNVStripePreviewDialog::EvCommand(id, control, notifyCode);
    }
    void Paint(HDC dc, bool, const TRect& area) override {
        if (TRect(Preview).Touches(area)) DrawPreview(dc);
        DrawPictures(dc);
    }
    void Ok() override {
        if (!ProcessOkValue()) return;
        // Stripes that do not fit keep the dialog open with a message. The caller's mode and
        // orientation are written only past this point, so cancelling leaves them alone.
        if (!Fits()) {
            ShowPCMessage(MSG_INVALID_SIZE, Handle);
            return;
        }
        *CallerMode = Mode;
        *CallerOrientation = Orientation;
        CloseWindow(IDOK);
    }

    void DrawStripe(HDC target, const RECT& rect) override {
        Layout l;
        // When the fields give no layout nothing is covered, and the two size fields keep their
        // last values.
        if (!LayOut(&l)) return;
        double first = 0, second = 0;
        GradientStripeSizes(l.low.x, l.low.y, l.high.x, l.high.y, l.n, l.start, l.end, l.gapKind, 1, l.gap, l.ratio,
                            l.keep, &first, &second);
        WriteItem<double>(ITEM_FIRST, first);
        WriteItem<double>(ITEM_SECOND, second);
        std::vector<NVInterval> bands;
        // The bands are the strips to cover. For a box from 0 to 10 with stripes at 2 to 4 and 6
        // to 7, keep covers what lies between them, 0 to 2, 4 to 6 and 7 to 10; without it the
        // stripes themselves are covered.
        if (l.keep) {
            double from = l.low.y;
            for (short i = 0; i < l.count; ++i) {
                bands.push_back({from, l.from[i].y});
                from = l.to[i].y;
            }
            bands.push_back({from, l.high.y});
        } else {
            for (short i = 0; i < l.count; ++i) bands.push_back({l.from[i].y, l.to[i].y});
        }
        const bool turned = Orientation != HORIZONTAL && !FEQ(l.turn, 0.0);
        const double s = std::sin(l.turn), c = std::cos(l.turn);
        for (const NVInterval& b : bands) {
            // Level bands are covered as plain rows, one pixel inside the rectangle so that its
            // edge stays.
            if (!turned) {
                RECT inner = rect;
                ::InflateRect(&inner, -1, -1);
                CoverRows(target, inner, b.a, b.b);
                continue;
            }
            // A turned band is made as a level rectangle reaching l.reach to both sides of the
            // centre, then its corners are rotated about that centre.
            std::vector<NVPoint> p{{l.centre.x - l.reach, b.a}, {l.centre.x + l.reach, b.a},
                                   {l.centre.x + l.reach, b.b}, {l.centre.x - l.reach, b.b}};
            for (NVPoint& q : p) RotatePoint(&q.x, &q.y, l.centre.x, l.centre.y, s, c);
            CoverPolygon(target, p);
        }
    }

private:
    // The stripes as the effect will lay them out from the fields.
    struct Layout {
        short n = 0, gapKind = 0, count = 0;
        double start = 0, end = 0, ratio = 0, gap = 0, turn = 0, reach = 0;
        bool keep = false;
        NVPoint centre, low, high;
        std::vector<NVPoint> from, to;
    };
    // Lays the stripes out along y whatever their direction; l->turn is the rotation DrawStripe
    // applies afterwards. False means that the count is below 1, there is no box, the offsets or
    // the gap exceed its height, or GSGetCuttingBox gave no result.
    bool LayOut(Layout* l) {
        l->n = ItemShort(ITEM_COUNT_OF_STRIPES);
        if (l->n < 1) return false;
        const double L = Reference();
        l->start = ItemReal(ITEM_START);
        l->end = ItemReal(ITEM_END);
        // Percentages become lengths here, the same way HDH_GradientStripe does it after OK.
        if (ItemShort(ITEM_MEASURE) == 1) {
            l->start *= L * 0.01 * Factor;
            l->end *= L * 0.01 * Factor;
        }
        l->gapKind = ItemShort(ITEM_GAP_KIND);
        l->ratio = ItemReal(ITEM_RATIO) * 0.01;
        l->gap = ItemReal(ITEM_GAP_LENGTH);
        l->keep = ItemLong(ITEM_KEEP) != 0;
        double angle = std::fmod(DegreeToRad(ItemReal(ITEM_ANGLE)), 2 * NV_PI);
        // fmod keeps the sign, so -45 degrees is brought to 315 by adding a full turn.
        if (angle < 0) angle += 2 * NV_PI;
        // For vertical stripes the turn follows from the mode and the angle field is not used;
        // level stripes have none.
        l->turn = Orientation == VERTICAL ? NVGradientStripeTurn(0, Mode, 0) : Orientation == ANGLED ? angle : 0.0;
        if (!NVGradientStripeBox(l->turn, &l->centre, &l->low, &l->high, &l->reach)) return false;
        const double height = l->high.y - l->low.y;
        // In a box 100 high, offsets of 60 and 50 add up to 110 and do not fit.
        if (l->start + l->end > height || height < l->gap) return false;
        // GSGetCuttingBox writes into these arrays, so they are sized from n first; only the first
        // l->count entries are read afterwards.
        l->from.assign(static_cast<size_t>(l->n) + 2, NVPoint{});
        l->to.assign(static_cast<size_t>(l->n) + 2, NVPoint{});
        return GSGetCuttingBox(l->low, l->high, l->n, l->start, l->end, l->gapKind, Mode, 1, l->gap, l->ratio,
                               l->from.data(), l->to.data(), &l->count) != 0;
    }
    bool Fits() {
        Layout l;
        return LayOut(&l);
    }
    double Reference() const { return ReferenceLength(X0, Y0, X1, Y1, Orientation); }

    // The generic dialog labels a length with the unit; percentages are labelled again.
    void ItemWritten(int item) override {
        if (item == ITEM_START || item == ITEM_END) ShowOffsetUnits();
    }
    void ShowOffsetUnits() {
        for (int item : {ITEM_START, ITEM_END}) {
            // A field's unit label lies as far from NV_ID_UNIT_LABEL as the field does from
            // NV_ID_VALUE.
            int label = GetItemControlId(item) - NV_ID_VALUE + NV_ID_UNIT_LABEL;
            SetItemText(label, Measure == 1 ? "%" : GetUnitName(GetUnit()));
        }
    }

    // ---- the pictures and their menus ----
    void DrawPictures(HDC dc) {
        DisplayBitMapInMenu(GetResHInstance(), dc, MAKEINTRESOURCEA(IDB_GRADIENT_MODE + Mode), &ModePicture, 0);
        DisplayBitMapInMenu(GetResHInstance(), dc, MAKEINTRESOURCEA(IDB_STRIPE_ORIENTATION + Orientation),
                            &OrientationPicture, 0);
    }
    bool EvLButtonDown(POINT p) {
        bool modes = ::PtInRect(&ModePicture, p), orientations = ::PtInRect(&OrientationPicture, p);
        if (!modes && !orientations) return false;
        HMENU menu = ::CreatePopupMenu();
        // The click was on a picture, so it counts as handled even if no menu could be made.
        if (!menu) return true;
        int place = 0;
        // For an owner-drawn item the last argument is kept as its item data, so the bitmap id put
        // here is what EvDrawItem gets back.
        auto add = [&](UINT id, int bitmap) {
            ::AppendMenuA(menu, MF_OWNERDRAW, id, reinterpret_cast<const char*>(static_cast<INT_PTR>(bitmap)));
        };
        RECT at = orientations ? OrientationPicture : ModePicture;
        if (orientations) {
            for (UINT id = MENU_HORIZONTAL; id <= MENU_ANGLED; ++id) add(id, IDB_STRIPE_ORIENTATION + (id - MENU_HORIZONTAL));
            place = Orientation;
        } else {
            // Vertical stripes offer modes 0 and 1, the other directions modes 2 and 3. The place
            // is the row within that pair: mode 3 is row 1, so the menu starts one row above the
            // picture.
            UINT first = Orientation == VERTICAL ? MENU_MODE_FIRST : MENU_MODE_FIRST + 2;
            for (UINT id = first; id < first + 2; ++id) add(id, IDB_GRADIENT_MODE + (id - MENU_MODE_FIRST));
            place = Orientation == VERTICAL ? Mode : Mode - 2;
        }
        // The current choice comes up over the picture.
        POINT corner{at.left, at.top - std::clamp(place, 0, 2) * xDeviceToDlgUnit(32)};
        ::ClientToScreen(Handle, &corner);
        ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, corner.x, corner.y, 0, Handle, nullptr);
        ::DestroyMenu(menu);
        return true;
    }
    bool EvDrawItem(const DRAWITEMSTRUCT* d) {
        if (!d || d->CtlType != ODT_MENU) return false;
        short look;
        // Drawn whole, an item is marked when it is the current direction or mode; after that the
        // mark follows the selection. Other actions draw nothing but still count as handled.
        if (d->itemAction & ODA_DRAWENTIRE)
            look = d->itemID == MENU_HORIZONTAL + static_cast<UINT>(Orientation) ||
                           d->itemID == MENU_MODE_FIRST + static_cast<UINT>(Mode)
                       ? 1 : 0;
        else if (d->itemAction & ODA_SELECT)
            look = d->itemState == ODS_SELECTED ? 1 : 0;
        else
            return true;
        DisplayBitMapInMenu(GetResHInstance(), d->hDC, MAKEINTRESOURCEA(static_cast<WORD>(d->itemData)), &d->rcItem,
                            look);
        return true;
    }
    // A choice from the menus: the direction (the way the widths change follows) or the way they change.
    void CheckMenu(UINT id) {
        if (id >= MENU_MODE_FIRST) {
            Mode = static_cast<short>(id - MENU_MODE_FIRST);
        } else {
            Orientation = static_cast<short>(id - MENU_HORIZONTAL);
            // Each direction has its own pair of modes: those below NV_GRADIENT_UP for vertical
            // stripes, the rest for the others. A mode from the wrong pair is replaced by a
            // default, while going from horizontal to angled keeps it.
            if (Orientation == VERTICAL) {
                if (Mode >= NV_GRADIENT_UP) Mode = NV_GRADIENT_VERTICAL;
            } else if (Mode < NV_GRADIENT_UP) {
                Mode = NV_GRADIENT_UP;
            }
            // Choosing the angled direction puts 45 in the field even if it was chosen before.
            // WMChildResponse ignores this write, so the preview is redrawn explicitly below.
            WriteItem<double>(ITEM_ANGLE, Orientation == ANGLED ? 45.0 : 0.0);
            EnableItem(ITEM_ANGLE, Orientation == ANGLED);
        }
        RedrawPreview();
        HDC dc = ::GetDC(Handle);
        DrawPictures(dc);
        ::ReleaseDC(Handle, dc);
    }

    short* CallerMode;
    short* CallerOrientation;
    // Measure is the way the offsets are shown now; comparing it with the radio buttons is how
    // CheckEnability notices a switch.
    short Mode, Orientation, Measure;
    short GapKind = 0;
    double Factor;
    RECT ModePicture{}, OrientationPicture{};
    bool Started = false;
};

}  // namespace

int HDH_GradientStripe(void* record) {
    if (!record) return 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!NVStripeSelectionBox(&x0, &y0, &x1, &y1)) return 0;
    GradientStripeRecord* r = static_cast<GradientStripeRecord*>(record);
    // The whole record is replaced, and this happens before the dialog opens, so the defaults
    // remain after a cancel.
    if (r->count < 1) {  // never filled in: eight stripes that thin out upwards
        *r = GradientStripeRecord{};
        r->count = 8;
        r->ratio = 0.25;
        r->acrossHeight = 1;
        r->mode = NV_GRADIENT_UP;
    }
    const double f = GetUnitConvertFactor(GetUnitType());
    std::string kinds = NVResourceList(IDS_GRADIENT_GAP_KINDS);
    short mode = static_cast<short>(std::clamp<int>(r->mode, 0, 3));
    // acrossHeight must be tested first: a vertical record is stored with an angle of a quarter
    // turn and would otherwise be taken for an angled one.
    short orientation = r->acrossHeight == 0 ? VERTICAL : FEQ(r->angle, 0.0) ? HORIZONTAL : ANGLED;
    short measure = r->measureMode == 1 ? 1 : 0;
    double L = ReferenceLength(x0, y0, x1, y1, orientation);
    double start = r->startOffset, end = r->endOffset;
    // The record holds lengths in either case; with measure 1 they are turned into percentages for
    // the fields.
    if (measure == 1) {
        start = L > 1e-8 ? start * 100 / L / f : 0.0;
        end = L > 1e-8 ? end * 100 / L / f : 0.0;
    }
    short n = r->count, gapKind = static_cast<short>(std::clamp<int>(r->gapKind, 0, 1));
    // The ratio is shown in percent, so 0.25 appears as 25. The two stripe sizes start at 0 and
    // are filled in when the preview is drawn.
    double ratio = r->ratio * 100, gap = r->gapLength, degrees = RadToDegree(r->angle), first = 0, second = 0;
    double height = std::fabs(y1 - y0), wide = std::fabs(x1 - x0);
    int32_t keep = r->keepGaps ? 1 : 0;
    ItemDataInfo items[ITEM_COUNT];
    SetRButtonDataInfo(&items[ITEM_MEASURE], 2, NV_DATA_WHOLE, &measure, sizeof measure);
    SetItemDataInfo(&items[ITEM_COUNT_OF_STRIPES], NV_ITEM_VALUE, NV_DATA_WHOLE, &n, sizeof n);
    SetItemDataInfo(&items[ITEM_START], NV_ITEM_VALUE, NV_DATA_LENGTH, &start, sizeof start);
    SetItemDataInfo(&items[ITEM_END], NV_ITEM_VALUE, NV_DATA_LENGTH, &end, sizeof end);
    SetComboItemDataInfo(&items[ITEM_GAP_KIND], NV_DATA_WHOLE, &gapKind, kinds.c_str(), sizeof gapKind);
    SetItemDataInfo(&items[ITEM_RATIO], NV_ITEM_VALUE, NV_DATA_PLAIN, &ratio, sizeof ratio);
    SetItemDataInfo(&items[ITEM_GAP_LENGTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &gap, sizeof gap);
    SetItemDataInfo(&items[ITEM_ANGLE], NV_ITEM_VALUE, NV_DATA_PLAIN, &degrees, sizeof degrees);
    SetItemDataInfo(&items[ITEM_FIRST], NV_ITEM_VALUE, NV_DATA_LENGTH, &first, sizeof first);
    SetItemDataInfo(&items[ITEM_SECOND], NV_ITEM_VALUE, NV_DATA_LENGTH, &second, sizeof second);
    SetItemDataInfo(&items[ITEM_HEIGHT_SHOWN], NV_ITEM_VALUE, NV_DATA_LENGTH, &height, sizeof height);
    SetItemDataInfo(&items[ITEM_WIDTH_SHOWN], NV_ITEM_VALUE, NV_DATA_LENGTH, &wide, sizeof wide);
    SetItemDataInfo(&items[ITEM_KEEP], NV_ITEM_CHECK, NV_DATA_SWITCH, &keep, sizeof keep);
    TNVGradientStripeDialog dialog(ShapeDialogParent(), IDD_GRADIENT_STRIPE, x0, y0, x1, y1, &mode, &orientation,
                                   measure, items, ITEM_COUNT, GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;

    r->mode = mode;
    r->acrossHeight = orientation == VERTICAL ? 0 : 1;
    GetItemData(&items[ITEM_MEASURE], &r->measureMode, sizeof r->measureMode);
    GetItemData(&items[ITEM_COUNT_OF_STRIPES], &r->count, sizeof r->count);
    GetItemData(&items[ITEM_START], &start, sizeof start);
    GetItemData(&items[ITEM_END], &end, sizeof end);
    // The direction may have changed in the dialog, so the reference is taken again. For a
    // selection 100 wide and 200 high, 25 percent is 50 across the height but 25 across the width.
    // The measure must be read before this test.
    if (r->measureMode == 1) {
        L = ReferenceLength(x0, y0, x1, y1, orientation);
        start *= L * 0.01 * f;
        end *= L * 0.01 * f;
    }
    r->startOffset = start;
    r->endOffset = end;
    GetItemData(&items[ITEM_GAP_KIND], &r->gapKind, sizeof r->gapKind);
    GetItemData(&items[ITEM_RATIO], &ratio, sizeof ratio);
    r->ratio = ratio * 0.01;
    GetItemData(&items[ITEM_GAP_LENGTH], &r->gapLength, sizeof r->gapLength);
    GetItemData(&items[ITEM_ANGLE], &degrees, sizeof degrees);
    // The typed angle counts for the angled direction alone; the other two store a fixed one,
    // which the next opening uses to tell horizontal from angled.
    r->angle = orientation == HORIZONTAL ? 0.0 : orientation == VERTICAL ? NV_PI / 2 : DegreeToRad(degrees);
    GetItemData(&items[ITEM_KEEP], &r->keepGaps, sizeof r->keepGaps);
    return 1;
}

int HF_GradientStripe(FuncStatus* status, void* record) { return STP_GradientStripe(status, record); }
