#include "images/changecolor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/genericdlg.h"
#include "engine/common/imagerec.h"
#include "engine/common/messages.h"
#include "engine/common/resmodule.h"
#include "images/hsv.h"
#include "palettes/colorbars.h"
#include "engine/resources/resids.h"

namespace {

enum : int {
    ID_HUE = 100,
    ID_PREVIEW = 1001,
    ID_LAYER_PLACE = 1002,
    ID_TRACED_PLACE = 1003,
    ID_TRACKS = 1004,    // 1004 to 1006
    ID_POINTERS = 1007,  // 1007 to 1009
    ID_LAYER_BAR = 1100,
    ID_TRACED_BAR = 1101,
};

class TNVChangeColorDialog : public TNVGenericDialog {
public:
    TNVChangeColorDialog(TWindow* parent, tagColorInfo* layers, short layerCount, tagColorInfo* traced, short tracedCount,
                         RGBQUAD* result, short unit, int decimals, ItemDataInfo* items)
        : TNVGenericDialog(parent, IDD_CHANGE_COLOR, unit, decimals, items, 3, GetResModule()),
          Traced(traced), TracedCount(tracedCount), Result(result) {
        LayerBar = new NV_VisibleColorBar(this, ID_LAYER_BAR, 128, 124, 12, layerCount, layers, 1, layerCount, 18, 18, 30, 0,
                                          GetResModule());
        TracedBar = new NV_VisibleColorBar(this, ID_TRACED_BAR, 128, 158, 12, tracedCount, traced, 1, tracedCount, 18, 18,
                                           30, 0, GetResModule());
    }
    ~TNVChangeColorDialog() override {
        delete LayerBar;
        delete TracedBar;
        DisposeImageRecord(Swatch);
    }
    COLORREF Current() const { return Colour; }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        LayerBar->Create();
        TracedBar->Create();
        Preview = GetItemRect(ID_PREVIEW);
        for (int i = 0; i < 3; ++i) {
            Track[i] = GetItemRect(ID_TRACKS + i);
            Pointer[i] = GetItemRect(ID_POINTERS + i);
        }
        RECT a = GetItemRect(ID_LAYER_PLACE), b = GetItemRect(ID_TRACED_PLACE);
        LayerBar->movePalette(a.left, a.top);
        TracedBar->movePalette(b.left, b.top);
        for (int i = 0; i < 3; ++i) std::snprintf(Accepted[i], sizeof Accepted[i], "%s", GetItemText(ID_HUE + i).c_str());
        Colour = FromItems();
    }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        switch (msg) {
        case WM_LBUTTONDOWN: Press(p); return TRUE;
        case WM_MOUSEMOVE:
            if (Pressed && DragMode) Drag(DragMode - 1, p.x, true);
            return TRUE;
        case WM_LBUTTONUP:
            Pressed = 0, DragMode = 0;
            return TRUE;
        case NV_CB_STATUS: Picked(static_cast<int>(wp), static_cast<int>(lp)); return TRUE;
        case NV_CB_PAINTED: {
            HDC dc = ::GetDC(Handle);
            ShowModifiedColor(dc);
            ::ReleaseDC(Handle, dc);
            return TRUE;
        }
        default: break;
        }
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }

    void Paint(HDC dc, bool, const TRect&) override {
        ShowModifiedColor(dc);
        for (int i = 0; i < 3; ++i) {
            RECT t = Track[i];
            ::FillRect(dc, &t, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            ++t.right, ++t.bottom;
            ::FrameRect(dc, &t, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
        for (int i = 0; i < 3; ++i) ShowOneTriangle(dc, i);
    }

    void EvCommand(UINT id, HWND control, UINT code) override {
        TNVGenericDialog::EvCommand(id, control, code);
        if (code != EN_CHANGE || id < ID_HUE || id > ID_HUE + 2 || !Ready || Fixing) return;
        const int k = static_cast<int>(id) - ID_HUE;
        const NVFieldCheck c = NVCheckCountText(GetItemText(id).c_str(), Accepted[k], 100);
        if (c.replaced) {
            Fixing = true;
            SetItemText(id, c.text);
            ::SendDlgItemMessageA(Handle, id, EM_SETSEL, 0, -1);
            Fixing = false;
        }
        std::snprintf(Accepted[k], sizeof Accepted[k], "%s", c.text);
        UpdateFieldValue(FindItem(NV_ID_VALUE, k));
        HDC dc = ::GetDC(Handle);
        for (int i = k; i < 3; ++i) ShowOneTriangle(dc, i);
        Colour = FromItems();
        ShowModifiedColor(dc);
        ::ReleaseDC(Handle, dc);
    }

    void Ok() override {
        if (!ProcessOkValue()) return;  // a refused field keeps the dialog open
        Result->rgbRed = GetRValue(Colour);
        Result->rgbGreen = GetGValue(Colour);
        Result->rgbBlue = GetBValue(Colour);
        Result->rgbReserved = 0;
        TNVGenericDialog::Ok();
    }

private:
    short Item(int i) {
        short v = 0;
        GetItemCurrData(FindItem(NV_ID_VALUE, i), &v, sizeof v);
        return v;
    }
    void SetItem(int i, short v) { SetItemCurrData(FindItem(NV_ID_VALUE, i), &v, sizeof v); }
    COLORREF FromItems() { return HSL_TO_RGB(Item(0), Item(1), Item(2)); }

    void ShowModifiedColor(HDC dc) {
        DisposeImageRecord(Swatch);
        Swatch = nullptr;
        const COLORREF c = Colour;
        if (IM_CreateColorbarImage(&Swatch, &c, 0, 0)) StretchImage(dc, Swatch, Preview);
        RECT f = Preview;
        ++f.right, ++f.bottom;
        ::FrameRect(dc, &f, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }

    void ShowOneTriangle(HDC dc, int i) {
        const RECT& a = Pointer[i];
        const int h = a.bottom - a.top, w = a.right - a.left;
        RECT clear{a.left - h / 3, a.top, a.right + h / 3 + 1, a.bottom};
        HBRUSH bg = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        ::FillRect(dc, &clear, bg);
        ::DeleteObject(bg);
        const int x = a.left + static_cast<int>(Item(i) * 0.01 * w);
        POINT tri[3] = {{x - h / 3, a.bottom - h / 6}, {x + h / 3, a.bottom - h / 6}, {x, a.top + h / 6}};
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        ::Polygon(dc, tri, 3);
        ::SelectObject(dc, oldBrush);
    }

    void Drag(int i, int x, bool limit) {
        const RECT& t = Track[i];
        if (limit) x = std::min<int>(x, t.right);
        int offset = std::max<int>(0, x - t.left);
        const int width = std::max<int>(1, t.right - t.left);
        {
            const Guard quiet(Fixing);
            SetItem(i, static_cast<short>(std::min(100, offset * 100 / width)));
        }
        char text[8];
        std::snprintf(text, sizeof text, "%d", Item(i));
        std::snprintf(Accepted[i], sizeof Accepted[i], "%s", text);
        Colour = FromItems();
        HDC dc = ::GetDC(Handle);
        ShowModifiedColor(dc);
        ShowOneTriangle(dc, i);
        ::ReleaseDC(Handle, dc);
    }

    void Press(POINT p) {
        Pressed = 1;
        for (int i = 0; i < 3; ++i) {
            RECT area = Pointer[i];
            area.left -= 4, area.right += 4;  // the pointer's tip sticks out past the track's ends
            if (::PtInRect(&area, p)) {
                DragMode = static_cast<short>(i + 1);
                Drag(i, p.x, true);
                return;
            }
        }
    }

    void Picked(int bar, int position) {
        COLORREF c;
        const Guard quiet(Fixing);
        if (bar == ID_LAYER_BAR) c = LayerBar->getColor(position);
        else if (bar == ID_TRACED_BAR) c = position >= 0 && position < TracedCount ? Traced[position].color : 0;
        else return;
        Colour = c;
        short h, s, v;
        RGB_TO_HSL(&h, &s, &v, c);
        SetItem(0, h), SetItem(1, s), SetItem(2, v);
        for (int i = 0; i < 3; ++i) std::snprintf(Accepted[i], sizeof Accepted[i], "%d", Item(i));
        HDC dc = ::GetDC(Handle);
        ShowModifiedColor(dc);
        for (int i = 0; i < 3; ++i) ShowOneTriangle(dc, i);
        ::ReleaseDC(Handle, dc);
    }

    // Items set by the dialog itself are no typing.
    struct Guard {
        bool& flag;
        bool was;
        explicit Guard(bool& f) : flag(f), was(f) { flag = true; }
        ~Guard() { flag = was; }
    };

    tagColorInfo* Traced;
    short TracedCount;
    RGBQUAD* Result;
    COLORREF Colour = NV_PALETTE_RELATIVE;
    tagNewImageRecord* Swatch = nullptr;
    int Pressed = 0;
    short DragMode = 0;
    NV_VisibleColorBar* LayerBar;
    NV_VisibleColorBar* TracedBar;
    RECT Preview{}, Track[3]{}, Pointer[3]{};
    char Accepted[3][8] = {};
    bool Fixing = false;
};

}  // namespace

int DoChangeColorParam(HWND parent, tagColorInfo* colours, short count, RGBQUAD* result, COLORREF start, short unitType,
                       int decimals) {
    short hsv[3];
    RGB_TO_HSL(&hsv[0], &hsv[1], &hsv[2], start);
    // The drawing's colour layers, in their order.
    std::vector<tagColorInfo> layers;
    if (DrawingDatabase* db = NVGetCurrentDrawing()) {
        try {
            const int n = std::min(db->ColorCount(), 32767);
            layers.resize(n);
            for (int k = 0; k < n; ++k) {
                short status = 0;
                RGBColor c{};
                char name[64] = "";
                GetLayerInfoByLayerIndex(k, &status, &c, name);
                tagColorInfo& e = layers[k];
                e.color = (c.red >> 8) | (c.green >> 8) << 8 | (c.blue >> 8) << 16 | NV_PALETTE_RELATIVE;
                e.colorIndex = k;
                e.status = 2;
                std::snprintf(e.name, sizeof e.name, "%s", name);
            }
        } catch (const std::bad_alloc&) {
            ShowErrorMsg(3, parent);
            return 0;
        }
    }
    ItemDataInfo items[3];
    for (int i = 0; i < 3; ++i) SetItemDataInfo(&items[i], NV_ITEM_VALUE, NV_DATA_WHOLE, &hsv[i], sizeof hsv[i]);
    TWindow* owner = TWindow::FromHandle(parent);
    TNVChangeColorDialog dialog(owner, layers.empty() ? nullptr : layers.data(), static_cast<short>(layers.size()),
                                colours, count, result, unitType, decimals, items);
    if (parent && !owner) dialog.SetOwner(parent);
    return dialog.Execute() == IDOK ? 1 : 0;
}
