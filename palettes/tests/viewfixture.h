// A current document for the view, unit and page size tests: a framework document window with a
// drawing window inside, a parameter block whose page values the drawing screen points at, a drawing,
// and a counter of view redraws.
#pragma once
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "framework/window.h"
#include "palettes/viewlayout.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace viewtest {

inline int gRedraws = 0;
inline void CountRedraw() { ++gRedraws; }

// Offsets of the page values and the substrate colour in the parameter block.
enum : int { kPageX = 110, kPageY = 118, kPageWidth = 126, kPageHeight = 134, kSubstrate = 4360 };

class ViewDocument : public ::testing::Test {
protected:
    static constexpr int kClientW = 420, kClientH = 320;

    void SetUp() override {
        StuffHDHOffset();
        doc = std::make_unique<TWindow>(nullptr, "view test document");
        doc->Attr.Style = WS_POPUP;
        doc->Attr.X = doc->Attr.Y = 0;
        doc->Attr.W = kClientW;
        doc->Attr.H = kClientH;
        ASSERT_TRUE(doc->Create());
        view = std::make_unique<TWindow>(doc.get());
        view->Attr.Style = WS_CHILD | WS_VISIBLE;
        view->Attr.X = view->Attr.Y = 0;
        view->Attr.W = kClientW;
        view->Attr.H = kClientH;
        ASSERT_TRUE(view->Create());

        block.assign(NV_PARAM_BLOCK_SIZE, 0);
        savedEnv = _gLocalEnv;
        env = LocalEnv{};
        env.docWindow = doc->GetHandle();
        env.viewWindow = view->GetHandle();
        env.viewDC = ::GetDC(env.viewWindow);
        env.paramBlock = block.data();
        env.substrate = reinterpret_cast<RGBColor*>(block.data() + kSubstrate);
        *env.substrate = RGBColor{255, 255, 255};
        env.defaultCommand = CMD_SKETCH;
        env.showFills = 1;
        env.showColors = 1;
        _gLocalEnv = &env;

        InitScreenInfo(&draw);
        draw.pageX = Page(kPageX);
        draw.pageY = Page(kPageY);
        draw.pageWidth = Page(kPageWidth);
        draw.pageHeight = Page(kPageHeight);
        *draw.pageWidth = 11.0;
        *draw.pageHeight = 8.5;
        draw.scale = 100.0;  // pixel (0, 0) shows (0, 3)
        draw.x1 = 0.0;
        draw.y1 = 3.0;
        RECT r{0, 0, kClientW, kClientH};
        draw.UpdateDrawingInfo(r);
        prev = draw;
        NVSetCurrentScreens(&draw, &prev);

        db = std::make_unique<DrawingDatabase>();
        db->StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        NVSetCurrentDrawing(db.get());

        std::memset(gGInfo, 0, sizeof *gGInfo);
        SetGridSnapTempFlag(0, 0);
        NVLinkCallBack(nullptr, nullptr, nullptr);
        gRedraws = 0;
        NVSetViewRedrawHook(CountRedraw);
    }

    void TearDown() override {
        NVInstallInputScript(nullptr);
        // The engine's own redraw again: later tests run the program, which renders through it.
        NVSetViewRedrawHook(&NVRegenView);
        NVHideRulers();
        NVSetCurrentDrawing(nullptr);
        NVSetCurrentScreens(nullptr, nullptr);
        ::ReleaseDC(env.viewWindow, env.viewDC);
        _gLocalEnv = savedEnv;
        SetGridSnapTempFlag(0, 0);
    }

    double* Page(int offset) { return reinterpret_cast<double*>(block.data() + offset); }
    double CentreX() const { return (draw.x1 + draw.x2) * 0.5; }
    double CentreY() const { return (draw.y1 + draw.y2) * 0.5; }
    int32_t Oval(double cx, double cy, double rx, double ry) {
        int32_t e = 0;
        EXPECT_EQ(db->StoreOval(cx, cy, rx, ry, 0, kFillSolid, 0, &e), 0);
        return e;
    }

    std::unique_ptr<TWindow> doc;
    std::unique_ptr<TWindow> view;
    std::vector<unsigned char> block;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    ScreenInfo draw{}, prev{};
    std::unique_ptr<DrawingDatabase> db;
    FuncStatus fs{-3, 0, 0, 0};
};

}  // namespace viewtest
