// A document to cut from: a view window, a parameter block with its panel set-up record, the drawing
// screen pointing at the record's media, and a drawing with two colours. Red: a box from (2, 2) to
// (18, 14) with an oval inside; blue: a triangle from (25, 2) to (35, 12).
#pragma once
#include "output/cutplot.h"
#include "output/tests/queuefixture.h"
#include "tests/support/pump.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace cuttest {

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

class CutDocument : public queuetest::QueueSuite {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NVCutTestView";
        ::RegisterClassA(&wc);
        doc = ::CreateWindowExA(0, "NVCutTestView", "doc", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr, nullptr, nullptr);
        view = ::CreateWindowExA(0, "NVCutTestView", "view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, doc, nullptr,
                                 nullptr, nullptr);
        block.assign(NV_PARAM_BLOCK_SIZE, 0);
        std::memset(&env, 0, sizeof env);
        std::memset(text, 0, sizeof text);
        env.docWindow = doc;
        env.viewWindow = view;
        env.viewDC = ::GetDC(view);
        env.paramBlock = block.data();
        env.panelSetup = reinterpret_cast<PanelSetupRecord*>(block.data() + NV_BLOCK_PANEL_SETUP);
        env.substrate = reinterpret_cast<RGBColor*>(block.data() + NV_BLOCK_SUBSTRATE);
        *env.substrate = RGBColor{255, 255, 255};
        env.textBlock = text;
        env.showColors = env.showFills = 1;
        env.stepValue = 0.001;
        env.defaultCommand = 700;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        InitScreenInfo(&draw);
        InitScreenInfo(&prev);
        PanelSetupRecord& r = Record();
        draw.mediaX0 = &r.mediaX0;
        draw.mediaY0 = &r.mediaY0;
        draw.mediaX1 = &r.mediaX1;
        draw.mediaY1 = &r.mediaY1;
        NVSetCurrentScreens(&draw, &prev);
        red = db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
        blue = db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
        db.SetActiveColorIndex(0);
        BoxData b;
        b.cx = 10, b.cy = 8, b.hw = 8, b.hh = 6;
        db.StoreBox(b, 0, 0, &box);
        db.StoreOval(10, 8, 4, 3, 0, 0, 0, &oval);
        db.SetActiveColorIndex(1);
        db.StorePolygon({{25, 2}, {35, 2}, {30, 12}}, 0, 0, &triangle);
        db.SetActiveColorIndex(0);
        NVSetCurrentDrawing(&db);
        r.copies = 1;
        NVCopyField(r.setupName, sizeof r.setupName, "Test Cutter");
        r.mediaX1 = 48;
        r.mediaY1 = 24;
    }
    void TearDown() override {
        NVSetCurrentDrawing(nullptr);
        if (env.colorExtentHandle) ::GlobalFree(env.colorExtentHandle);
        ::ReleaseDC(view, env.viewDC);
        _gLocalEnv = savedEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        ::DestroyWindow(doc);
        nvtest::Pump();
    }
    PanelSetupRecord& Record() { return *env.panelSetup; }
    uint16_t Id(int32_t layer) const { return db.Entry(layer).colorId; }

    HWND doc = nullptr, view = nullptr;
    std::vector<unsigned char> block;
    char text[1024];
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    ScreenInfo draw{}, prev{};
    DrawingDatabase db;
    int32_t red = 0, blue = 0, box = 0, oval = 0, triangle = 0;
    // Whatever the program says is answered, so that a test that goes wrong fails instead of waiting.
    NVMessageRecorder answered;
};

// Dialog data with its own memory, freed at the end of the test.
struct Data {
    TPlotDialogInfo info;
    Data() { std::memset(&info, 0, sizeof info); }
    ~Data() { FreeHandle(&info); }
    TPlotDialogInfo* operator->() { return &info; }
};

}  // namespace cuttest
