// The block and perspective shadow dialog (CMD_BLOCKSHADOW, CMD_PERSPECTIVESHADOW): one dialog in two
// modes. The block extrudes the sample letter towards its shadow; the perspective shadow extrudes a
// rectangle of the selection's proportions towards a far face shrunk by the scale, whose two top corners
// can be dragged to change the scale. The shadow itself is the effects library's.
#include "commands/handlers.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/effects/shadowdialog.h"
#include "tools/effects/shadowmath.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kLetterScale = 1.0;
// Half the side of a handle's square, in pixels.
constexpr int kHandleReach = 8;

// The scale lives in ITEM_SCALE as a percentage. The typed field, the scroll bar and a dragged
// handle all write it there, and the handles and the preview are worked out from it again, so
// neither keeps a scale of its own.
class TNVBlockShadowDialog : public TNVOffsetShadowDialog {
public:
    // Continues the base dialog's item numbers, so the array given to the constructor must hold
    // the offset items first and have BLOCK_ITEMS entries.
    enum : int { ITEM_OPTION = OFFSET_ITEMS, ITEM_SCALE, BLOCK_ITEMS };
    enum : int { MODE_BLOCK = 0, MODE_PERSPECTIVE = 1 };

    TNVBlockShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth, ItemDataInfo* items,
                         short count, short unitSwitch, int mode, int objectColour, TModule* module)
        : TNVOffsetShadowDialog(parent, resourceId, selHeight, selWidth, items, count, unitSwitch, kLetterScale,
                                objectColour, module),
          Mode(mode) {
        SelectFields = 7;
        Bar = new TNVScrollBar(this, NV_ID_SCROLLBAR);
        // The block keeps the base's letter region and needs no handle cursor; its half sizes stay
        // 0.
        if (Mode != MODE_PERSPECTIVE) return;
        HandleCursor = ::LoadCursorA(GetResHInstance(), MAKEINTRESOURCEA(IDC_SHADOW_HANDLE));
        if (!HandleCursor) HandleCursor = ::LoadCursorA(nullptr, IDC_SIZENS);
        nvshadow::PerspectiveSample(selHeight, selWidth, yDeviceToDlgUnit(50) * LetterScale,
                                    xDeviceToDlgUnit(50) * LetterScale, &HalfWidth, &HalfHeight, &PreviewScale);
        ::DeleteObject(ObjectRgn);
        // Replaces the base's region with the sample rectangle, centred on the origin, so that a
        // click is tested against what this mode draws. The old region is deleted first, or its
        // handle would be lost.
        ObjectRgn = ::CreateRectRgn(-HalfWidth, -HalfHeight, HalfWidth, HalfHeight);
    }
    ~TNVBlockShadowDialog() override { delete Bar; }
    const char* GetClassName() const override { return "TNVBlockShadowDialog"; }

    // The far face's scale (a fraction) in both directions.
    void GetShadowScale(double* sx, double* sy) { *sx = *sy = ItemValue(ITEM_SCALE) * 0.01; }

protected:
    void SetupWindow() override {
        TNVOffsetShadowDialog::SetupWindow();
        // False because nobody has chosen a relief yet: a stored option is kept even where the
        // relief disables it.
        Relief(false);
        Bar->Create();
        Bar->SetRange(0, 100);
        if (Mode == MODE_PERSPECTIVE) {
            Bar->SetPosition(static_cast<int>(std::lround(ItemValue(ITEM_SCALE))));
        } else {
            // The block has no scale to set, so its bar is parked at 100 and hidden.
            Bar->SetPosition(100);
            Bar->Show(SW_HIDE);
        }
        CheckEnability();
    }
    void CheckEnability() override {
        if (!Ready) return;
        TNVOffsetShadowDialog::CheckEnability();
        PlaceHandles();
    }
    void CheckRelief(UINT notifyCode) override {
        // Only a completed choice in the list counts, since it may clear the option.
        if (notifyCode == CBN_SELENDOK) Relief(true);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (TNVScrollBar::Route(msg, wp, lp, {Bar})) return TRUE;
        return TNVOffsetShadowDialog::WindowProc(msg, wp, lp);
    }
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override {
        LRESULT result = TNVOffsetShadowDialog::WMChildResponse(indexInClass, controlClass);
        if (controlClass == NV_ID_VALUE && indexInClass == 8) {
            // A typed 150 is written back as 100. The item keeps a fraction such as 37.6, while
            // the bar, which takes whole numbers, goes to 38.
            const double typed = ItemValue(ITEM_SCALE), scale = std::clamp(typed, 0.0, 100.0);
            if (scale != typed) SetItemValue(ITEM_SCALE, scale);
            Bar->SetPosition(static_cast<int>(std::lround(scale)));
            CheckEnability();
            Redraw();
        } else if (controlClass == NV_ID_SCROLLBAR) {
            // Moving the bar replaces any typed fraction with a whole percentage.
            SetItemValue(ITEM_SCALE, Bar->GetPosition());
            PlaceHandles();
            Redraw();
        } else if (controlClass == NV_ID_CHECK) {
            EnableItem(ITEM_SECOND, Checked());
        }
        return result;
    }
    bool EvSetCursor() override {
        // Claims the message during a drag so that the cursor does not change when the mouse
        // leaves the handle or the frame.
        if (Dragging) return true;
        if (!InFrame(LastMouse)) return false;
        ::SetCursor(OnHandle(LastMouse) ? HandleCursor : MoveCursor);
        return true;
    }
    void EvLButtonDown(POINT at) override {
        if (!InFrame(at)) return;
        // The values at the button press are kept for the whole drag, so each cursor position is
        // measured from the same start and rounding does not add up.
        const double dx = Length(ITEM_DX), dy = Length(ITEM_DY), x = LetterX, y = LetterY;
        // The regions must be in place before the hit test below reads ObjectRgn.
        PlaceRegions(true, dx, dy);
        // The handle is tested first and wins where it overlaps the letter; a press on neither
        // drags the shadow.
        const bool handle = OnHandle(at), letter = !handle && ::PtInRegion(ObjectRgn, at.x, at.y);
        RECT box{};
        ::GetRgnBox(ObjectRgn, &box);
        DragLoop([&](POINT cursor, bool shift) {
            if (handle) DragScale(cursor, dx, dy);
            else if (letter) DragLetter(at, cursor, x, y, box);
            else DragShadow(at, cursor, shift, dx, dy);
        });
        PlaceRegions(false);
        // The drag may have changed the offset or the scale, which both move the far face's
        // corners.
        PlaceHandles();
    }
    void DrawShadow(HDC dc) override {
        HDC p = BeginPreview(dc);
        const double dx = Length(ITEM_DX), dy = Length(ITEM_DY);
        double s = 1, unused = 1;
        GetShadowScale(&s, &unused);
        if (Mode == MODE_PERSPECTIVE) DrawPerspective(p, dx, dy, s);
        else DrawBlock(p, dx, dy, s);
        EndPreview(dc, p);
    }

private:
    bool Checked() {
        // Starts at 0, so an item that yields nothing reads as unchecked.
        int32_t on = 0;
        GetItemCurrData(ITEM_OPTION, &on, sizeof on);
        return on != 0;
    }
    // The far face can stand apart only for some reliefs, by the second size.
    void Relief(bool chosen) {
        const short t = ReliefType();
        ReliefSizeRule(t);
        const bool apart = NVBlockFaceApartType(t);
        // Only a choice by the user clears the option; otherwise it is just disabled.
        if (chosen && !apart) {
            int32_t off = 0;
            SetItemCurrData(ITEM_OPTION, &off, sizeof off);
        }
        EnableItem(ITEM_OPTION, apart);
        // The second size needs both a relief that allows it and the option checked.
        EnableItem(ITEM_SECOND, apart && Checked());
    }
    bool OnHandle(POINT p) const {
        return Mode == MODE_PERSPECTIVE && (::PtInRect(&Handles[0], p) || ::PtInRect(&Handles[1], p));
    }
    // The handles on the far face's top corners (perspective only), in client pixels.
    void PlaceHandles() {
        // PtInRect finds no point in an empty rectangle, so without the perspective mode nothing
        // is hit.
        Handles[0] = Handles[1] = RECT{};
        if (Mode != MODE_PERSPECTIVE) return;
        double s = 1, unused = 1;
        GetShadowScale(&s, &unused);
        // Frame's corner turns preview positions into client ones, which mouse messages use;
        // DrawPerspective leaves it out because it draws inside the preview.
        const double cx = Frame.left + PixelX(Length(ITEM_DX)), cy = Frame.top + PixelY(Length(ITEM_DY));
        // Must agree with the top corners DrawPerspective draws. With the centre at (60, 100),
        // half sizes 30 and 40 and scale 0.5, the corners are (45, 80) and (75, 80), and the first
        // handle spans 37 to 53 across and 72 to 88 down.
        const int top = ShortRound(cy - HalfHeight * s);
        const int xs[2] = {ShortRound(cx - HalfWidth * s), ShortRound(cx + HalfWidth * s)};
        for (int i = 0; i < 2; ++i)
            Handles[i] = RECT{xs[i] - kHandleReach, top - kHandleReach, xs[i] + kHandleReach, top + kHandleReach};
    }
    // A handle dragged to the cursor: the far face's half height reaches from its centre up to it.
    void DragScale(POINT cursor, double dx, double dy) {
        // Only the height of the cursor matters. With the centre at 100, the cursor at 80 and a
        // half height of 40, the scale is 20 / 40, or 50 percent; a cursor below the centre gives
        // a negative distance, clamped to 0.
        const double d = Frame.top + PixelY(dy) - cursor.y;
        const double e = Mode == MODE_PERSPECTIVE ? HalfHeight : Letter.GetHeight() * 0.5;
        const double scale = std::clamp(d / (e * LetterScale) * 100, 0.0, 100.0);
        SetItemValue(ITEM_SCALE, scale);
        Bar->SetPosition(static_cast<int>(std::lround(scale)));
    }
    // A rectangle's corners around a centre: bottom-left, top-left, top-right, bottom-right.
    static void Corners(double cx, double cy, double hw, double hh, POINT* out) {
        // Each edge is rounded once and shared by two corners, so the sides stay straight. The
        // fixed order lets corner i of one face be joined to corner i of the other.
        const int l = ShortRound(cx - hw), r = ShortRound(cx + hw), t = ShortRound(cy - hh), b = ShortRound(cy + hh);
        out[0] = POINT{l, b};
        out[1] = POINT{l, t};
        out[2] = POINT{r, t};
        out[3] = POINT{r, b};
    }
    void DrawPerspective(HDC p, double dx, double dy, double s) {
        POINT farFace[4], nearFace[4];
        Corners(PixelX(dx), PixelY(dy), HalfWidth * s, HalfHeight * s, farFace);
        Corners(PixelX(0), PixelY(0), HalfWidth * LetterScale, HalfHeight * LetterScale, nearFace);
        {
            // Painted from back to front: the far face, the four sides, then the near face over
            // them, which hides whatever lies behind it.
            TNVPreviewPaint shadow(p, ColourOf(ShadowColour));
            ::Polygon(p, farFace, 4);
            for (int i = 0; i < 4; ++i) {
                // Wraps 4 to 0, so the last side joins corner 3 to corner 0.
                const int j = nvshadow::WrapIndex(i + 1, 4);
                // Goes along the far edge and back along the near one; any other order would cross
                // itself and fill two triangles.
                const POINT side[4] = {farFace[i], farFace[j], nearFace[j], nearFace[i]};
                ::Polygon(p, side, 4);
            }
        }
        {
            TNVPreviewPaint object(p, ColourOf(ObjectColour));
            ::Polygon(p, nearFace, 4);
        }
        TNVPreviewPaint handles(p, 0xFFFFFF);
        const int mode = ::SetROP2(p, R2_XORPEN);
        DrawAttentionDot(p, farFace[1].x, farFace[1].y);
        // Under XOR a second dot on the same spot would erase the first, as at scale 0, where both
        // corners meet.
        if (farFace[2].x != farFace[1].x) DrawAttentionDot(p, farFace[2].x, farFace[2].y);
        ::SetROP2(p, mode);
    }
    void DrawBlock(HDC p, double dx, double dy, double s) {
        POINT so[TNVLetterA::OUTER], sc[TNVLetterA::COUNTER], oo[TNVLetterA::OUTER], oc[TNVLetterA::COUNTER];
        Letter.GetOutlineLetterA(PixelX(dx), PixelY(dy), s, s, so, sc);
        Letter.GetOutlineLetterA(PixelX(0), PixelY(0), LetterScale, LetterScale, oo, oc);
        {
            TNVPreviewPaint shadow(p, ColourOf(ShadowColour));
            Letter.ShowLetterA(p, PixelX(dx), PixelY(dy), s, s, ColourOf(ShadowColour));
            // Joins matching points of the two outlines, one quadrilateral an edge. Both callers
            // pass one edge fewer than the points, so the last point is not joined back to the
            // first here.
            auto sides = [p](const POINT* farFace, const POINT* nearFace, int edges, int count) {
                for (int i = 0; i < edges; ++i) {
                    const int j = nvshadow::WrapIndex(i + 1, count);
                    const POINT side[4] = {farFace[i], farFace[j], nearFace[j], nearFace[i]};
                    ::Polygon(p, side, 4);
                }
            };
            sides(sc, oc, TNVLetterA::COUNTER - 1, TNVLetterA::COUNTER);
            sides(so, oo, TNVLetterA::OUTER - 1, TNVLetterA::OUTER);
        }
        // Drawn last so that the front letter covers the sides and the far face.
        Letter.ShowLetterA(p, PixelX(0), PixelY(0), LetterScale, LetterScale, ColourOf(ObjectColour));
    }

    int Mode;
    TNVScrollBar* Bar = nullptr;
    HCURSOR HandleCursor = nullptr;
    short HalfWidth = 0, HalfHeight = 0;
    RECT Handles[2]{};
};

// Returns 1 only after OK, with the record updated; a null record, a failed start or any other way
// out of the dialog gives 0.
int RunBlockShadow(void* record, int resourceId, int mode) {
    auto* r = static_cast<BlockShadowRecord*>(record);
    NVShadowSetup s;
    if (!r || !NVBeginShadowDialog(IDS_BLOCK_SHADOW_TYPES, &s)) return 0;
    const bool block = mode == TNVBlockShadowDialog::MODE_BLOCK;
    if (r->type == 0) {  // never set: a block down and to the right, a perspective up and away
        // These first values go into the record itself, so they stay there even when the dialog is
        // cancelled.
        NVFirstOffsetShadow(r, s, block ? 0.15 : 0, block ? -0.15 : 0.8);
        r->scale = block ? 1.0 : 0.4;
        r->faceApart = 0;
    }
    // Reads the record, so it has to follow the first-time values above.
    NVOffsetShadowValues v = NVOffsetShadowStart(*r, kBlockShadowTypes, s);
    int32_t apart = r->faceApart ? 1 : 0;
    // The record holds a fraction and the dialog a percentage: 0.4 shows as 40, and 1.7 is held to
    // 100. A block ignores the stored scale and starts at 100.
    double scale = block ? 100 : std::clamp(NVFiniteValue(r->scale), 0.0, 1.0) * 100;
    ItemDataInfo items[TNVBlockShadowDialog::BLOCK_ITEMS];
    NVBindOffsetShadowItems(items, v, s);
    // The sizes 4 and 8 must match the int32_t and the double they describe.
    SetItemDataInfo(&items[TNVBlockShadowDialog::ITEM_OPTION], NV_ITEM_CHECK, NV_DATA_SWITCH, &apart, 4);
    SetItemDataInfo(&items[TNVBlockShadowDialog::ITEM_SCALE], NV_ITEM_VALUE, NV_DATA_PLAIN, &scale, 8);
    TNVBlockShadowDialog dialog(ShapeDialogParent(), resourceId, s.selHeight, s.selWidth, items,
                                TNVBlockShadowDialog::BLOCK_ITEMS, v.unit, mode, s.objectColour, GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    // The items are read back into the locals first, and only then does the record take them.
    NVTakeOffsetShadowItems(items, v, s);
    GetItemData(&items[TNVBlockShadowDialog::ITEM_OPTION], &apart, 4);
    GetItemData(&items[TNVBlockShadowDialog::ITEM_SCALE], &scale, 8);
    NVPutOffsetShadowValues(r, v, s);
    r->faceApart = apart;
    // Back to a fraction: 40 is stored as 0.4.
    r->scale = scale * 0.01;
    return 1;
}

}  // namespace

int HDH_BlockShadow(void* record) { return RunBlockShadow(record, IDD_BLOCK_SHADOW, TNVBlockShadowDialog::MODE_BLOCK); }

int HDH_PerspectiveShadow(void* record) {
    return RunBlockShadow(record, IDD_PERSPECTIVE_SHADOW, TNVBlockShadowDialog::MODE_PERSPECTIVE);
}
