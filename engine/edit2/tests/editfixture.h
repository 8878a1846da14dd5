// A small document for the editing commands: a view window of 400 by 300 pixels at 100 pixels per inch
// (pixel 0, 0 shows the point 0, 3), a page of 8 by 6 inches at the origin, a parameter block, two colour
// layers and the scripted point input.
#pragma once
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "tests/support/drawsnapshot.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace edittest {

// Everything a drawing holds, to compare before and after undo and redo.
using Snapshot = nvtest::DrawingSnapshot;
inline Snapshot Take(const DrawingDatabase& db) { return nvtest::TakeSnapshot(db); }

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

inline void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

// One document: its windows, environment, screens and drawing.
struct Document {
    Document() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NVEditTestView";
        ::RegisterClassA(&wc);
        doc = ::CreateWindowExA(0, "NVEditTestView", "doc", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr, nullptr, nullptr);
        view = ::CreateWindowExA(0, "NVEditTestView", "view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, doc, nullptr,
                                 nullptr, nullptr);
        std::memset(&env, 0, sizeof env);
        env.docWindow = doc;
        env.viewWindow = view;
        env.viewDC = ::GetDC(view);
        env.paramBlock = block.data();
        env.fillMode = kFillSolid;
        InitScreenInfo(&draw);
        InitScreenInfo(&prev);
        draw.scale = 100.0;
        draw.x1 = 0.0;
        draw.y1 = 3.0;
        RECT r{0, 0, 400, 300};
        draw.UpdateDrawingInfo(r);
        draw.pageX = &page[0];
        draw.pageY = &page[1];
        draw.pageWidth = &page[2];
        draw.pageHeight = &page[3];
        black = db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        red = db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
        db.FreeUndoMemory();
    }
    ~Document() {
        ::ReleaseDC(view, env.viewDC);
        ::DestroyWindow(doc);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void MakeCurrent() {
        _gLocalEnv = &env;
        NVSetCurrentScreens(&draw, &prev);
        NVSetCurrentDrawing(&db);
    }
    // The record of a command in this document's parameter block.
    void* Record(short id) {
        int row = GetFuncIndex(id);
        return row < 0 ? nullptr : block.data() + funcInfo[row].recordOffset;
    }
    int32_t Oval(double cx, double cy, double rx, double ry) {
        int32_t e = 0;
        EXPECT_EQ(db.StoreOval(cx, cy, rx, ry, 0, kFillSolid, 0, &e), 0);
        return e;
    }
    int32_t Box(double cx, double cy, double hw, double hh) {
        BoxData b;
        b.cx = cx, b.cy = cy, b.hw = hw, b.hh = hh;
        int32_t e = 0;
        EXPECT_EQ(db.StoreBox(b, kFillSolid, 0, &e), 0);
        return e;
    }
    std::vector<int32_t> Objects() { return db.ChainMembers(db.WorkListHead()); }
    NVExtent Extent(int32_t e) const { return db.EntityExtent(e); }

    HWND doc = nullptr, view = nullptr;
    std::vector<unsigned char> block = std::vector<unsigned char>(NV_PARAM_BLOCK_SIZE, 0);
    LocalEnv env{};
    ScreenInfo draw, prev;
    double page[4] = {0.0, 0.0, 8.0, 6.0};
    DrawingDatabase db;
    int32_t black = 0, red = 0;
};

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Pump();
        d.MakeCurrent();
        std::memset(gGInfo, 0, sizeof *gGInfo);
        SetGridSnapTempFlag(0, 0);
        NVLinkCallBack(nullptr, nullptr, nullptr);
        NVInstallInputScript(&script);
        d.env.readout = &readout;
    }
    void TearDown() override {
        NVInstallInputScript(nullptr);
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
        Pump();
    }
    // Runs a handler with the command's record; the status it leaves.
    short Run(int (*handler)(FuncStatus*, void*), short id) {
        fs = FuncStatus{};
        fs.status = FS_CANCELLED;
        handler(&fs, d.Record(id));
        return fs.status;
    }
    void Select(std::initializer_list<int32_t> objects) {
        d.db.ResetSelection();
        for (int32_t e : objects) d.db.InsertSelection(e);
        d.env.selectionCount = d.db.SelectionCount();
    }

    Document d;
    TNVReadout readout{nullptr, 9500, 0, 0, 0, 0, 0};  // no window: it only keeps its values
    NVInputScript script;
    NVMessageRecorder messages;
    FuncStatus fs{};
};

}  // namespace edittest
