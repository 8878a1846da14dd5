// A document for the combine, distort and stripe tests: the shape tools' document with its parameter
// block, a second colour (red), filled boxes stored and selected, and helpers for the dialogs' lists,
// scroll bars and pictures.
#pragma once
#include "commands/dispatch.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/editing/editing.h"
#include "engine/editing/regions.h"
#include "tools/tests/shapefixture.h"
#include <vector>

namespace effectstest {
using namespace shapetest;

// Chooses entry i of a drop-down list as the user would.
inline void Choose(HWND dlg, int id, int i) {
    HWND combo = ::GetDlgItem(dlg, id);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
inline int Chosen(HWND dlg, int id) { return static_cast<int>(::SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0)); }
inline std::string Entry(HWND dlg, int id, int i) {
    char text[128] = "";
    ::SendDlgItemMessageA(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}
// A scroll bar of the dialog moved as its arrows and thumb move it.
inline void Scroll(HWND dlg, int id, UINT code) {
    HWND bar = ::GetDlgItem(dlg, id);
    LONG vertical = ::GetWindowLongA(bar, GWL_STYLE) & SBS_VERT;
    ::SendMessageA(dlg, vertical ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(bar));
}
inline int Position(HWND dlg, int id) { return ::GetScrollPos(::GetDlgItem(dlg, id), SB_CTL); }
// A control's rectangle in the dialog's client area.
inline RECT ControlRect(HWND dlg, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dlg, id), &r);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
inline void Click(HWND dlg, POINT p) {
    ::SendMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::SendMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}
inline POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
inline COLORREF Pixel(HWND dlg, int x, int y) {
    HDC dc = ::GetDC(dlg);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(dlg, dc);
    return c;
}
// The runs of black pixels along a line of the dialog, from one point to another.
inline int BlackRuns(HWND dlg, POINT from, POINT to) {
    int runs = 0, steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    bool inside = false;
    for (int i = 0; i <= steps; ++i) {
        int x = from.x + (to.x - from.x) * i / std::max(steps, 1), y = from.y + (to.y - from.y) * i / std::max(steps, 1);
        bool black = Pixel(dlg, x, y) == RGB(0, 0, 0);
        if (black && !inside) ++runs;
        inside = black;
    }
    return runs;
}

class EffectsDocument : public ShapeDocument {
protected:
    void SetUp() override {
        ShapeDocument::SetUp();
        static int offsets = StuffHDHOffset();
        (void)offsets;
        env.paramBlock = block.data();
        red = db.Entry(db.StoreColorLayer(RGBColor{255, 0, 0}, "Red")).colorId;
        black = db.Entry(db.ColorLayerByIndex(0)).colorId;
        db.FreeUndoMemory();
    }
    // A filled box of straight sides, selected.
    int32_t Box(double x0, double y0, double x1, double y1, uint16_t colour = 0) {
        int32_t e = 0;
        EXPECT_EQ(db.StorePolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kFillSolid, 0, &e), 0);
        if (colour) db.SetColor(e, colour);
        db.InsertSelection(e);
        env.selectionCount = db.SelectionCount();
        return e;
    }
    double Area(int32_t e) const {
        NVOutline o;
        db.Outline(e, o);
        double a = 0;
        auto ring = [](const std::vector<NVPoint>& v) {
            double s = 0;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) s += v[j].x * v[i].y - v[i].x * v[j].y;
            return std::fabs(s) / 2;
        };
        for (const NVRegionPolygon& p : NVOutlineRegion(o, 0.001)) {
            a += ring(p.outer);
            for (const auto& h : p.holes) a -= ring(h);
        }
        return a;
    }
    // Runs a command through the dispatchers as the command loop does: its dialog, then the command.
    short RunCommand(short id) {
        if (!DispatchHDHFunction(id)) return FS_CANCELLED;
        FuncStatus st{FS_CANCELLED, 0, 0, 0};
        DispatchHFFunction(id, &st);
        return st.status;
    }
    template <class Record>
    Record& RecordOf(short id) {
        return *static_cast<Record*>(GetCurrentHDHPara(id));
    }

    std::vector<unsigned char> block = std::vector<unsigned char>(NV_PARAM_BLOCK_SIZE, 0);
    uint16_t black = 0, red = 0;
};

}  // namespace effectstest
