// The scan dialog the scanner drivers show through GetScannerInfo: the scan's fields beside a
// picture of the scanner bed, on which the user previews, draws the scan box, zooms and pans.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "framework/module.h"
#include "images/scandialog.h"
#include "images/scanentry.h"
#include "images/scanview.h"

namespace {

// The scan settings of the run: each scan dialog starts from them.
struct ScanRun {
    double x = 0, y = 0;           // the box's top left corner on the bed
    double width = 2, height = 2;  // drawing units
    double brightness = 50, contrast = 50;  // percent
};
// x and y are handed to the dialog by address and change while it runs. The other fields are
// copied into locals by GetScannerInfo and written back after OK.
ScanRun gRun;

// Items of the dialog, in binding order.
enum { I_BRIGHT, I_CONTRAST, I_HEIGHT, I_WIDTH, I_RES, I_SIZE, I_TEXT, I_MODE, I_LOWRES, I_COUNT };

// The numbers are also the places in the tool strip from the top: DrawTools draws tool i in
// ToolRect(i), and ButtonDown turns a click's height back into the number.
enum { TOOL_BOX, TOOL_ZOOM, TOOL_PAN };

// Layout constants pass through P across and Q down, and the results serve as client coordinates
// of the dialog. Drawing and hit tests must use the same conversion to agree.
int P(int x) { return xDeviceToDlgUnit(x); }
int Q(int y) { return yDeviceToDlgUnit(y); }
NVScanRect R(int l, int t, int r, int b) { return NVScanRect{P(l), Q(t), P(r), Q(b)}; }
RECT Win(const NVScanRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Sizes, resolution and brightness live in the dialog's fields, the box's corner in *OriginX and
// *OriginY, and the zoom and scroll state in View. ScanRect joins the three into the box on the
// screen. A drag works on temporary members, and ButtonUp puts its result into the lasting state.
class TNVScanDialog : public TNVGenericDialog {
public:
    TNVScanDialog(TWindow* parent, tagNewImageRecord* image, TScannerLimits* limits, double* originX,
                  double* originY, int16_t kind, ItemDataInfo* items)
        : TNVGenericDialog(parent, IDD_SCAN, GetUnitType(), 3, items, I_COUNT, GetResModule()),
          Image(image), Limits(limits), OriginX(originX), OriginY(originY), Kind(kind),
          HBar(new TNVScrollBar(this, NV_ID_SCROLLBAR)), VBar(new TNVScrollBar(this, NV_ID_SCROLLBAR + 1)) {
        // WMChildResponse gets this index back and passes it to View.ScrollTo as the axis: 0
        // across, 1 down.
        HBar->ChildIndex = 0;
        VBar->ChildIndex = 1;
        BedW = limits->BedWidth();
        BedH = limits->BedHeight();
        // PreviewDepth is how far down the bed the next preview goes, PreviewedDepth how far the
        // picture now held reaches. They differ once the ruler's arrow is moved.
        PreviewDepth = PreviewedDepth = BedH / 2;
    }
    // The dialog is a local of GetScannerInfo, so this runs before the driver gets its answer,
    // after OK and Cancel alike.
    ~TNVScanDialog() override {
        delete HBar;
        delete VBar;
        // The driver scans into a clean record.
        if (Image) InitImageRecord(Image);
    }
    const char* GetClassName() const override { return "TNVScanDialog"; }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        // The bars must exist before FitBed below, because ViewChanged passes over a bar without a
        // window and its range would stay unset.
        HBar->Create();
        VBar->Create();
        const NVScanRect h = R(270, 294, 450, 312), v = R(450, 8, 468, 294);
        ::MoveWindow(HBar->GetHandle(), h.left, h.top, h.Width(), h.Height(), TRUE);
        ::MoveWindow(VBar->GetHandle(), v.left, v.top, v.Width(), v.Height(), TRUE);
        // Fit needs the area and the bed size, so they are set before FitBed.
        View.area = R(270, 8, 450, 294);
        View.bedWidth = BedW;
        View.bedHeight = BedH;
        Ruler = NVComputeScanRuler(GetUnitFactor() * BedH, Q(140), BedH);
        FitBed();
    }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = ::BeginPaint(Handle, &ps);
                Paint(dc);
                ::EndPaint(Handle, &ps);
                return TRUE;
            }
            case WM_HSCROLL:
            case WM_VSCROLL:
                if (TNVScrollBar::Route(msg, wp, lp, {HBar, VBar})) return TRUE;
                break;
            case WM_SETCURSOR:
                // wp is the window under the cursor, so child controls keep their own cursors. A
                // dialog procedure hands the result of this message back through DWLP_MSGRESULT;
                // returning TRUE alone would not stop the default cursor from being set.
                if (reinterpret_cast<HWND>(wp) == Handle && LOWORD(lp) == HTCLIENT) {
                    SetCursorFor(Mouse(), wp);
                    ::SetWindowLongPtrA(Handle, DWLP_MSGRESULT, TRUE);
                    return TRUE;
                }
                break;
            case WM_LBUTTONDOWN: ButtonDown(Point(lp), (wp & MK_CONTROL) != 0); return TRUE;
            case WM_MOUSEMOVE: MouseMove(Point(lp)); return TRUE;
            case WM_LBUTTONUP: ButtonUp(Point(lp), (wp & MK_CONTROL) != 0); return TRUE;
            // Another window took the mouse in mid-drag: the drag is dropped and its result is not
            // applied.
            case WM_CAPTURECHANGED:
                if (Drag != DRAG_NONE) EndDrag();
                break;
            case WM_LBUTTONDBLCLK:
                // The first click of the pair has already zoomed by 2 or 0.5 in ButtonUp; the
                // second shows the whole bed again. No drag is started here, so the button release
                // that follows does nothing.
                if (Tool == TOOL_ZOOM && View.area.Contains(Point(lp).x, Point(lp).y)) {
                    FitBed();
                    return TRUE;
                }
                // Windows sends this message in place of the second WM_LBUTTONDOWN, so elsewhere
                // it must count as a plain press or quick clicks would be lost.
                ButtonDown(Point(lp), (wp & MK_CONTROL) != 0);
                return TRUE;
        }
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }

    void EvCommand(UINT id, HWND control, UINT code) override {
        if (id == NV_ID_BUTTON) {
            Preview();
            return;
        }
        TNVGenericDialog::EvCommand(id, control, code);
        // Sizes and the resolution are brought within the scanner's limits once the user leaves the
        // field (not while a number is half typed).
        if (code == EN_KILLFOCUS && Ready) {
            // A value field's control id is NV_ID_VALUE plus its index in the binding order, so
            // the enum and the dialog's ids must change together.
            if (id == NV_ID_VALUE + int(I_HEIGHT)) FitSize(I_HEIGHT, BedH, OriginY);
            else if (id == NV_ID_VALUE + int(I_WIDTH)) FitSize(I_WIDTH, BedW, OriginX);
            else if (id == NV_ID_VALUE + int(I_RES)) {
                // With limits of 75 and 600, an entry of 1200 becomes 600 and 50 becomes 75; an
                // entry within them is left as typed.
                int16_t res = Int16(I_RES), fitted = std::clamp(res, Limits->resolutionMin, Limits->resolutionMax);
                if (fitted != res) SetItemCurrData(I_RES, &fitted, sizeof fitted);
            }
        }
    }

    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT result = TNVGenericDialog::WMChildResponse(index, controlClass);
        if (controlClass == NV_ID_SCROLLBAR) {
            // The bar already stands at its new position, so the view follows it and is redrawn.
            // ViewChanged works the other way, setting the bars from the view.
            View.ScrollTo(static_cast<int>(index), (index == 0 ? HBar : VBar)->GetPosition());
            RedrawPreview();
        } else if (controlClass == NV_ID_VALUE) {
            // The size estimate depends on these three fields; the others need no new estimate.
            if (index == I_HEIGHT || index == I_WIDTH || index == I_RES) UpdateSize();
            RedrawPreview();
        } else if (controlClass == NV_ID_RADIO) {
            RedrawPreview();
        }
        return result;
    }

private:
    // A kind other than DRAG_NONE goes with a captured mouse: StartDrag sets both and EndDrag
    // clears both.
    enum DragKind { DRAG_NONE, DRAG_ARROW, DRAG_ZOOM, DRAG_PAN, DRAG_BOX };

    // While the mouse is captured it may lie left of or above the window. The cast to short keeps
    // such a coordinate negative: -5 would otherwise read as 65531.
    static POINT Point(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }
    POINT Mouse() const {
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(Handle, &p);
        return p;
    }
    double Double(int index) {
        double v = 0;
        GetItemCurrData(index, &v, sizeof v);
        return v;
    }
    int16_t Int16(int index) {
        int16_t v = 0;
        GetItemCurrData(index, &v, sizeof v);
        return v;
    }

    // A size beyond the bed becomes the bed's and moves the box to the bed's edge: 14 on a bed of
    // 11 gives 11 with the origin at 0. A negative size becomes 0, and a size in range returns
    // without being rewritten.
    void FitSize(int index, double bedSize, double* origin) {
        double v = Double(index);
        if (v > bedSize) {
            v = bedSize;
            *origin = 0;
        } else if (v < 0) {
            v = 0;
        } else {
            return;
        }
        SetItemCurrData(index, &v, sizeof v);
        UpdateSize();
        RedrawPreview();
    }

    void UpdateSize() {
        int32_t size = NVScanSizeKB(Int16(I_RES), Double(I_WIDTH), Double(I_HEIGHT));
        SetItemCurrData(I_SIZE, &size, sizeof size);
    }

    // The scan box on the screen from the fields.
    NVScanRect ScanRect() {
        NVScanRect r;
        View.ImageToView(*OriginX, *OriginY, &r.left, &r.top);
        // The scale is in pixels per drawing unit, so a width of 2 at scale 40 gives 80 pixels.
        // Rounding the size apart from the corner keeps it the same wherever the view is scrolled.
        r.right = r.left + static_cast<int>(NVScanRound(Double(I_WIDTH) * View.scale));
        r.bottom = r.top + static_cast<int>(NVScanRound(Double(I_HEIGHT) * View.scale));
        return r;
    }

    void FitBed() {
        View.Fit(0, 0, BedW, BedH);
        ViewChanged();
    }
    // Call this after a change of zoom or position that did not come from the scroll bars; it
    // brings both bars in line and redraws.
    void ViewChanged() {
        for (int axis = 0; axis < 2; ++axis) {
            TNVScrollBar* bar = axis == 0 ? HBar : VBar;
            if (!bar->GetHandle()) continue;
            bar->SetRange(0, View.ScrollRange(axis));
            bar->SetPosition(View.ScrollPosition(axis));
            // A range of 200 gives a line step of 10 and a page step of 50. Below 20 the division
            // gives 0, and the lower bound of 1 keeps the arrows working.
            bar->LineStep = std::max(1, View.ScrollRange(axis) / 20);
            bar->PageStep = std::max(1, View.ScrollRange(axis) / 4);
        }
        RedrawPreview();
    }
    // Draws at once instead of waiting for WM_PAINT, so the picture keeps up with a drag.
    void RedrawPreview() {
        if (!Handle) return;
        HDC dc = ::GetDC(Handle);
        DrawPreview(dc);
        ::ReleaseDC(Handle, dc);
    }
    // The ruler and the tools are redrawn without the bed, which spares stretching the preview at
    // each move of the arrow.
    void RedrawSide() {
        HDC dc = ::GetDC(Handle);
        DrawRuler(dc);
        DrawTools(dc);
        ::ReleaseDC(Handle, dc);
    }

    void Paint(HDC dc) {
        // The square where the two scroll bars meet, which neither of them covers.
        RECT corner = Win(R(450, 294, 468, 312));
        ::FrameRect(dc, &corner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        DrawPreview(dc);
        DrawRuler(dc);
        DrawTools(dc);
    }

    // The bed, the preview on it and the scan box, drawn off the screen and copied in one go.
    void DrawPreview(HDC target) {
        const NVScanRect& a = View.area;
        HDC dc = ::CreateCompatibleDC(target);
        HBITMAP bmp = ::CreateCompatibleBitmap(target, a.Width(), a.Height());
        // Either creation can fail alone, so whichever succeeded is freed; the picture already on
        // the screen stays.
        if (!dc || !bmp) {
            if (bmp) ::DeleteObject(bmp);
            if (dc) ::DeleteDC(dc);
            return;
        }
        // The bitmap is only as large as the area, so the origin is shifted by the area's corner
        // and the code below can draw in dialog coordinates. With a.left at 400, x = 400 lands in
        // column 0. The shift is undone before BitBlt, which reads from (0, 0).
        HGDIOBJ oldBmp = ::SelectObject(dc, bmp);
        ::SetViewportOrgEx(dc, -a.left, -a.top, nullptr);
        RECT area = Win(a);
        HBRUSH grey = ::CreateSolidBrush(RGB(224, 224, 224));
        ::FillRect(dc, &area, grey);
        ::DeleteObject(grey);
        NVScanRect bed = View.BedRect();
        RECT bedRect = Win(bed);
        ::FillRect(dc, &bedRect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // The picture spans the bed's width but reaches down only to PreviewedDepth. A preview
        // made at depth 7 is still drawn over the upper 7 after the arrow has moved to 10; using
        // PreviewDepth would stretch it.
        if (Image && Image->dib && PreviewedDepth > 0) {
            RECT shown{};
            View.ImageToView(0, 0, reinterpret_cast<int*>(&shown.left), reinterpret_cast<int*>(&shown.top));
            View.ImageToView(BedW, PreviewedDepth, reinterpret_cast<int*>(&shown.right),
                             reinterpret_cast<int*>(&shown.bottom));
            StretchImage(dc, Image, shown);
        }
        ::FrameRect(dc, &bedRect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // The fields keep the old box until the button is released, so during a drag the box comes
        // from DragBox.
        NVScanRect box = Drag == DRAG_BOX ? DragBox : ScanRect();
        DrawBox(dc, box);
        if (Drag == DRAG_ZOOM) {
            NVScanRect z{Press.x, Press.y, Now.x, Now.y};
            // The user may drag up or to the left, and DrawFocusRect needs its sides in order.
            NVOrderBox(&z);
            RECT zr = Win(z);
            ::DrawFocusRect(dc, &zr);
        } else if (Drag == DRAG_PAN) {
            int old = ::SetROP2(dc, R2_NOT);
            ::MoveToEx(dc, Press.x, Press.y, nullptr);
            ::LineTo(dc, Now.x, Now.y);
            ::SetROP2(dc, old);
        }
        ::FrameRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        ::SetViewportOrgEx(dc, 0, 0, nullptr);
        ::BitBlt(target, a.left, a.top, a.Width(), a.Height(), dc, 0, 0, SRCCOPY);
        ::SelectObject(dc, oldBmp);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
    }

    // The scan box inverts what lies under it, so that it shows on any preview.
    static void DrawBox(HDC dc, const NVScanRect& b) {
        // White combined by XOR inverts the colours. The horizontal lines stop 2 pixels short of
        // the corners, because a pixel drawn twice would turn back to what it was.
        HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
        HGDIOBJ old = ::SelectObject(dc, pen);
        int rop = ::SetROP2(dc, R2_XORPEN);
        ::MoveToEx(dc, b.left + 2, b.top, nullptr);
        ::LineTo(dc, b.right - 2, b.top);
        ::MoveToEx(dc, b.left + 2, b.bottom, nullptr);
        ::LineTo(dc, b.right - 2, b.bottom);
        ::MoveToEx(dc, b.left, b.top, nullptr);
        ::LineTo(dc, b.left, b.bottom);
        ::MoveToEx(dc, b.right, b.top, nullptr);
        ::LineTo(dc, b.right, b.bottom);
        ::SetROP2(dc, rop);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }

    // Q(12) is the top of the scale. DrawRuler starts there too and MouseMove subtracts it again,
    // so the three must agree. At 20 pixels per unit, a depth of 5.5 lies 110 pixels below it.
    int ArrowY(double value) const { return Q(12) + static_cast<int>(NVScanRound(value * Ruler.pixelsPerUnit)); }
    // The area runs past both ends of the scale, so that the arrow can be grabbed at depth 0 and
    // at the full depth.
    NVScanRect ArrowArea() const { return NVScanRect{P(222), Q(8), P(236), Q(20) + Ruler.length}; }

    void DrawRuler(HDC dc) {
        // Wide and tall enough to wipe the arrow's last position and the label below the scale.
        RECT side{P(200), Q(4), P(238), Q(40) + Ruler.length};
        ::FillRect(dc, &side, ::GetSysColorBrush(COLOR_BTNFACE));
        if (Ruler.length <= 0) return;
        const int x = P(210), top = Q(12);
        auto tick = [&](int y, int to) {
            ::MoveToEx(dc, x, y, nullptr);
            ::LineTo(dc, to, y);
        };
        int y = top;
        // A turn draws a long tick and a short one half a step below. With a count of 3 and a half
        // step of 10, long ticks fall at 0, 20 and 40 and short ones at 10, 30 and 50; the tick
        // after the loop closes the scale at 60. The bed's end gets its own tick, as it need not
        // fall on a step.
        for (int i = 0; i < Ruler.count; ++i) {
            tick(y, P(222));
            tick(y + Ruler.halfStepPixels, P(216));
            y += 2 * Ruler.halfStepPixels;
        }
        tick(y, P(222));
        tick(top + Ruler.length, P(227));
        ::MoveToEx(dc, x, top, nullptr);
        ::LineTo(dc, x, top + Ruler.length + 1);
        char label[32];
        std::snprintf(label, sizeof label, "%.1f", GetUnitFactor() * BedH);
        HGDIOBJ font = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::TextOutA(dc, P(212), top + Ruler.length + Q(5), label, static_cast<int>(std::strlen(label)));
        ::SelectObject(dc, font);
        // The arrow follows the mouse through ArrowValue; PreviewDepth keeps its value until the
        // release.
        DrawArrow(dc, ArrowY(Drag == DRAG_ARROW ? ArrowValue : PreviewDepth));
    }

    void DrawArrow(HDC dc, int y) {
        POINT tri[3] = {{P(225), y}, {P(235), y - Q(5)}, {P(235), y + Q(5)}};
        HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
        ::Polygon(dc, tri, 3);
        ::SelectObject(dc, brush);
        ::SelectObject(dc, pen);
    }

    // The tools lie 27 layout units apart, the step by which ButtonDown divides, so the two must
    // change together.
    NVScanRect ToolRect(int i) const { return R(244, 27 * i + 9, 269, 27 * i + 35); }

    // The tool strip: scan box, zoom and pan, the current one shown pressed.
    void DrawTools(HDC dc) {
        RECT strip = Win(R(243, 8, 270, 90));
        ::FillRect(dc, &strip, ::GetSysColorBrush(COLOR_BTNFACE));
        ::FrameRect(dc, &strip, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        for (int i = 0; i < 3; ++i) {
            NVScanRect t = ToolRect(i);
            RECT r = Win(t);
            ::DrawEdge(dc, &r, i == Tool ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            const int cx = (t.left + t.right) / 2, cy = (t.top + t.bottom) / 2, s = std::max(4, t.Width() / 4);
            HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
            HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            if (i == TOOL_BOX) {
                ::Rectangle(dc, cx - s, cy - s + 2, cx + s, cy + s - 2);
            } else if (i == TOOL_ZOOM) {
                ::Ellipse(dc, cx - s, cy - s, cx + s / 2, cy + s / 2);
                ::MoveToEx(dc, cx + s / 3, cy + s / 3, nullptr);
                ::LineTo(dc, cx + s, cy + s);
            } else {
                ::MoveToEx(dc, cx - s, cy, nullptr);
                ::LineTo(dc, cx + s + 1, cy);
                ::MoveToEx(dc, cx, cy - s, nullptr);
                ::LineTo(dc, cx, cy + s + 1);
            }
            ::SelectObject(dc, brush);
            ::SelectObject(dc, pen);
            if (i == Tool) {
                RECT in{t.left + 2, t.top + 2, t.right - 2, t.bottom - 2};
                ::InvertRect(dc, &in);
            }
        }
    }

    // The Ctrl key is tested as in ButtonUp, so the zoom cursor shows which way a click would
    // zoom.
    void SetCursorFor(POINT p, WPARAM) {
        int slot = CURS_ARROW;
        if (View.area.Contains(p.x, p.y))
            slot = Tool == TOOL_BOX ? CURS_DRAW : Tool == TOOL_ZOOM ? ((::GetKeyState(VK_CONTROL) < 0) ? CURS_ZOOM_OUT : CURS_ZOOM)
                                                                    : CURS_PAN;
        // Without a loaded cursor the system's cross stands in for the drawing one and the arrow
        // for the rest.
        HCURSOR c = gCurAry ? gCurAry->cursor[slot] : nullptr;
        ::SetCursor(c ? c : ::LoadCursor(nullptr, slot == CURS_DRAW ? IDC_CROSS : IDC_ARROW));
    }

    void ButtonDown(POINT p, bool) {
        Press = Now = p;
        NVScanRect arrow = ArrowArea();
        // The arrow is caught within 9 pixels above or below its tip, and it is tested before the
        // tools and the bed.
        if (arrow.Contains(p.x, p.y) && std::abs(p.y - ArrowY(PreviewDepth)) <= 9) {
            StartDrag(DRAG_ARROW);
            // Starting from the present depth means that a click without a move leaves the depth
            // unchanged.
            ArrowValue = PreviewDepth;
            return;
        }
        NVScanRect strip = R(243, 8, 269, 89);
        if (strip.Contains(p.x, p.y)) {
            // The strip is 81 layout units high, so its bottom edge could give 81 / 27 = 3, which
            // is no tool; the clamp makes it 2. The divisor is kept at 1 or more against a
            // division by zero.
            Tool = std::clamp<int>((p.y - strip.top) / std::max(1, Q(27)), 0, 2);
            RedrawSide();
            return;
        }
        if (!View.area.Contains(p.x, p.y)) return;
        if (Tool == TOOL_ZOOM) return StartDrag(DRAG_ZOOM);
        if (Tool == TOOL_PAN) return StartDrag(DRAG_PAN);
        NVScanRect box = ScanRect();
        int hit = NVScanBoxHit(box, View.BedRect(), p.x, p.y);
        if (hit == NV_SCANHIT_NONE) return;
        // The point that stays where it is and the one that follows the mouse.
        Hit = hit;
        // Dragging an edge changes one side of this copy, so it must start as the present box.
        DragBox = box;
        if (hit < NV_SCANHIT_EDGE) {
            // For the top left corner, 0, the opposite is 2 and the anchor is the right and bottom
            // sides. For the top right corner, 1, it is 3, and the anchor is the left and bottom
            // sides.
            const int opposite = (hit + 2) % 4;  // corners run clockwise from the top left
            Anchor.x = opposite == 1 || opposite == 2 ? box.right : box.left;
            Anchor.y = opposite >= 2 ? box.bottom : box.top;
        } else if (hit == NV_SCANHIT_NEW) {
            // A new box starts empty at the press and grows from there.
            Anchor = p;
            DragBox = NVScanRect{p.x, p.y, p.x, p.y};
        }
        StartDrag(DRAG_BOX);
    }

    // The capture brings the moves and the release here even when the mouse leaves the dialog;
    // without it a release outside would leave the drag running.
    void StartDrag(DragKind kind) {
        Drag = kind;
        ::SetCapture(Handle);
    }

    void MouseMove(POINT p) {
        if (Drag == DRAG_NONE) return;
        Now = p;
        switch (Drag) {
            case DRAG_ARROW: {
                // This reverses ArrowY. A depth off the bed, or a ruler without a scale, leaves
                // ArrowValue at its last good value, so the arrow stops at that point.
                double v = (p.y - Q(12)) / Ruler.pixelsPerUnit;
                if (Ruler.pixelsPerUnit > 0 && v >= 0 && v <= BedH) ArrowValue = v;
                RedrawSide();
                return;
            }
            case DRAG_BOX:
                // Resizing pauses while the mouse is outside the picture; a new box goes on
                // following it and is held by the bed's edges.
                if (Hit != NV_SCANHIT_NEW && !View.area.Contains(p.x, p.y)) return;
                DragBox = DraggedBox(p);
                RedrawPreview();
                return;
            default: RedrawPreview(); return;
        }
    }

    NVScanRect DraggedBox(POINT p) const {
        NVScanRect b = DragBox;
        // The box is built afresh from the anchor and the mouse, so it may be drawn past the
        // anchor. With the anchor at x = 300 and the mouse at 250, ordering gives left 250 and
        // right 300.
        if (Hit < NV_SCANHIT_EDGE || Hit == NV_SCANHIT_NEW) {
            b = NVScanRect{Anchor.x, Anchor.y, p.x, p.y};
        } else if (Hit == 4) {
            b.top = p.y;
        } else if (Hit == 5) {
            b.right = p.x;
        } else if (Hit == 6) {
            b.bottom = p.y;
        } else {
            b.left = p.x;
        }
        NVOrderBox(&b);
        NVKeepBoxInBed(&b, View.BedRect());
        return b;
    }

    void ButtonUp(POINT p, bool ctrl) {
        // EndDrag clears Drag, so the kind is kept first. Ending the drag before the work lets the
        // redraws below show the final state without the drag's marks.
        DragKind kind = Drag;
        if (kind == DRAG_NONE) return;
        Now = p;
        EndDrag();
        switch (kind) {
            case DRAG_ARROW: PreviewDepth = ArrowValue; RedrawSide(); break;
            case DRAG_ZOOM: {
                NVScanRect z{Press.x, Press.y, p.x, p.y};
                NVOrderBox(&z);
                // A frame of more than 3 pixels both ways is fitted to the view; anything smaller
                // counts as a click and zooms about the press point.
                if (z.Width() > 3 && z.Height() > 3) {
                    double x0, y0, x1, y1;
                    View.ViewToImage(z.left, z.top, &x0, &y0);
                    View.ViewToImage(z.right, z.bottom, &x1, &y1);
                    View.Fit(x0, y0, x1, y1);
                } else {
                    double x, y;
                    View.ViewToImage(Press.x, Press.y, &x, &y);
                    View.ZoomAt(ctrl || ::GetKeyState(VK_CONTROL) < 0 ? 0.5 : 2.0, x, y);
                }
                ViewChanged();
                break;
            }
            case DRAG_PAN:
                // The distance runs from the release back to the press, in bed units: a drag of 80
                // pixels to the right at scale 40 passes -2.
                View.Pan((Press.x - p.x) / View.scale, (Press.y - p.y) / View.scale);
                ViewChanged();
                break;
            case DRAG_BOX: {
                // A resize released outside the picture keeps the last box shown inside it.
                if (View.area.Contains(p.x, p.y) || Hit == NV_SCANHIT_NEW) DragBox = DraggedBox(p);
                // ScanRect reads the origin and both size fields, so all of them are set before
                // the redraw. At scale 40, a box 80 pixels wide puts 2 in the width field.
                View.ViewToImage(DragBox.left, DragBox.top, OriginX, OriginY);
                double w = DragBox.Width() / View.scale, h = DragBox.Height() / View.scale;
                SetItemCurrData(I_WIDTH, &w, sizeof w);
                SetItemCurrData(I_HEIGHT, &h, sizeof h);
                UpdateSize();
                RedrawPreview();
                break;
            }
            default: break;
        }
    }

    void EndDrag() {
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // at once and that handler would otherwise end the drag a second time.
        Drag = DRAG_NONE;
        if (::GetCapture() == Handle) ::ReleaseCapture();
    }

    void Preview() {
        float bright = static_cast<float>(Double(I_BRIGHT)), contrast = static_cast<float>(Double(I_CONTRAST));
        int16_t res = Int16(I_RES);
        int32_t low = 0;
        GetItemCurrData(I_LOWRES, &low, sizeof low);
        InitImageRecord(Image);
        const int16_t b = Limits->CalBrightness(bright), c = Limits->CalContrast(contrast);
        // A kind without a case below keeps -1: the bed is redrawn but PreviewedDepth stays.
        int ok = -1;
        AnimateWaitCursor(0);
        switch (Kind) {
            case 0: ok = UmaxPreview(Image, low ? 72 : res, b, c, PreviewDepth, ChangeOrient); break;
            // The depth comes before brightness and contrast here, but after them in the other two
            // calls.
            case 1: ok = HPPreview(Image, low ? 72 : res, PreviewDepth, b, c, ChangeOrient); break;
            case 4:
            case 5:
            case 6:
                // For a low resolution preview these kinds use the scanner's own minimum, where
                // the two above use 72.
                ok = PanaPreview(GetParent(), Image, low ? Limits->resolutionMin : res, b, c, PreviewDepth, ChangeOrient);
                break;
        }
        AnimateWaitCursor(2);
        if (ok == 0) return;
        // The depth is adopted only after a preview that worked, since DrawPreview stretches the
        // picture to it.
        if (ok > 0) PreviewedDepth = PreviewDepth;
        RedrawPreview();
    }

    tagNewImageRecord* Image;
    TScannerLimits* Limits;
    // Both point into gRun, so a dragged box moves the run's origin at once, before OK is chosen.
    double* OriginX;
    double* OriginY;
    int16_t Kind;
    TNVScrollBar* HBar;
    TNVScrollBar* VBar;
    NVScanView View;
    NVScanRuler Ruler;
    double BedW = 0, BedH = 0;
    double PreviewDepth = 0, PreviewedDepth = 0, ArrowValue = 0;
    int Tool = TOOL_BOX;
    DragKind Drag = DRAG_NONE;
    // Corners are 0 to 3 clockwise from the top left; 4, 5 and 6 are the top, right and bottom
    // edges, and DraggedBox takes the remaining edge code as the left.
    int Hit = NV_SCANHIT_NONE;
    // Client coordinates: where the button went down, where the mouse was last, and the fixed
    // point, which is set for corners and new boxes but not for edges.
    POINT Press{}, Now{}, Anchor{};
    NVScanRect DragBox;
};

}  // namespace

// Returns 1 with *scan filled in after OK. It returns 0 when scan or limits is null, when there is
// no resource module, and on any other answer; *scan is then left as it was.
int GetScannerInfo(TWindow* drawWindow, ScanParamRecord* scan, TScannerLimits* limits, tagNewImageRecord* image,
                   char* driverText, int16_t kind) {
    if (!scan || !limits) return 0;
    double brightness = gRun.brightness, contrast = gRun.contrast, height = gRun.height, width = gRun.width;
    int16_t resolution = scan->resolution, mode = scan->mode;
    int32_t size = NVScanSizeKB(resolution, width, height);
    char text[5] = "";
    // Four bytes are copied whatever they hold, so driverText must have that many; the fifth byte
    // of text stays 0 and ends the string.
    if (driverText) std::memcpy(text, driverText, 4);
    // The switch starts on in each dialog and is not read back: it governs previews, not the scan.
    int32_t lowResolution = 1;
    ItemDataInfo items[I_COUNT];
    // The items are bound to locals by address, so those must outlive the dialog, and each item
    // must sit at the index its enum name gives.
    SetItemDataInfo(&items[I_BRIGHT], NV_ITEM_VALUE, NV_DATA_PLAIN, &brightness, sizeof brightness);
    SetItemDataInfo(&items[I_CONTRAST], NV_ITEM_VALUE, NV_DATA_PLAIN, &contrast, sizeof contrast);
    SetItemDataInfo(&items[I_HEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &height, sizeof height);
    SetItemDataInfo(&items[I_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &width, sizeof width);
    SetItemDataInfo(&items[I_RES], NV_ITEM_VALUE, NV_DATA_WHOLE, &resolution, sizeof resolution);
    SetItemDataInfo(&items[I_SIZE], NV_ITEM_VALUE, NV_DATA_LONG, &size, sizeof size);
    SetItemDataInfo(&items[I_TEXT], NV_ITEM_VALUE, NV_DATA_TEXT, text, sizeof text);
    SetRButtonDataInfo(&items[I_MODE], 2, NV_DATA_WHOLE, &mode, sizeof mode);
    SetItemDataInfo(&items[I_LOWRES], NV_ITEM_CHECK, NV_DATA_SWITCH, &lowResolution, sizeof lowResolution);
    TWindow* parent = drawWindow && drawWindow->GetParent() ? drawWindow->GetParent() : drawWindow;
    TNVScanDialog dialog(parent, image, limits, &gRun.x, &gRun.y, kind, items);
    TModule* module = GetResModule();
    if (!module || module->ExecDialog(&dialog) != IDOK) return 0;
    GetItemData(&items[I_BRIGHT], &brightness, sizeof brightness);
    GetItemData(&items[I_CONTRAST], &contrast, sizeof contrast);
    GetItemData(&items[I_HEIGHT], &height, sizeof height);
    GetItemData(&items[I_WIDTH], &width, sizeof width);
    GetItemData(&items[I_RES], &resolution, sizeof resolution);
    GetItemData(&items[I_MODE], &mode, sizeof mode);
    gRun.brightness = brightness;
    gRun.contrast = contrast;
    // FitSize acts when a field loses the focus, so the sizes are held to the bed once more here.
    gRun.height = std::min(height, limits->BedHeight());
    gRun.width = std::min(width, limits->BedWidth());
    scan->resolution = std::clamp(resolution, limits->resolutionMin, limits->resolutionMax);
    scan->mode = mode;
    // Corner and size become two corners: x 1, y 0.5, width 2 and height 3 give 1, 0.5, 3 and 3.5.
    scan->box = BoundaryBox{gRun.x, gRun.y, gRun.x + gRun.width, gRun.y + gRun.height};
    // The resolution and box are passed by address, so the check can change what the driver gets;
    // gRun keeps the values from before it.
    limits->CheckLimits(&scan->resolution, &scan->box);
    scan->contrast = limits->CalContrast(static_cast<float>(contrast));
    scan->brightness = limits->CalBrightness(static_cast<float>(brightness));
    return 1;
}

void ShowScannerError(int16_t code) { ShowErrorMsg(NVScannerErrorMessage(code)); }

// Tests start every run of the scan dialog from the first settings.
void NVResetScanSettings() { gRun = ScanRun{}; }
