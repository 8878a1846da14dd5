// The rulers along the top and the left of a document's drawing window, and the guide mark in the
// corner between them.
//
// A ruler is a child window of the document window, 16 pixels thick. It shows the drawing screen's
// mapping in the drawing unit: ticks and numbers counted from the ruler origin, the horizontal one
// growing to the right, the vertical one growing upwards (drawing y grows upwards). Ticks line up with
// the drawing window's pixels wherever the two windows sit.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "engine/common/screen.h"
#include "framework/window.h"

enum : short { NV_RULER_HORIZONTAL = 1, NV_RULER_VERTICAL = 2 };
constexpr int NV_RULER_THICKNESS = 16;

// One tick: its pixel along the ruler, its length (major ticks the full thickness less 2 pixels), and
// for major ticks the value and the label drawn beside it.
struct NVRulerTick {
    int pixel = 0;
    int length = 0;
    bool major = false;
    double value = 0.0;   // display units from the ruler origin
    std::string label;
};

// The ticks of a ruler of `extent` pixels whose pixel p lies over the view pixel p + offset (x for the
// horizontal ruler, y for the vertical one), in the screen's drawing unit.
std::vector<NVRulerTick> NVRulerTicks(const ScreenInfo& screen, short kind, int offset, int extent);
// The distance between major ticks in display units: 1, 2 or 5 times a power of ten, at least
// minPixels apart on the screen.
double NVRulerMajorStep(double pixelsPerUnit, int minPixels = 50);

// Where a document's rulers and guide mark go in its client rectangle. With the palettes docked the
// left strip (32 pixels) belongs to the main palette, the right strip (18) to the colour bar when it is
// shown and the bottom band (30) to the view palette and the information box when they are shown.
struct NVRulerLayout {
    RECT horizontal;
    RECT vertical;
    RECT corner;
};
NVRulerLayout NVCalculateRulerLayout(const RECT& client, bool docked, bool colorBarShown, bool infoBoxShown,
                                     bool viewPaletteShown, bool reservedBottom);
// The same for the current document, from the global and document switches.
NVRulerLayout NVCurrentRulerLayout(const RECT& client);

class TNVRuler : public TWindow {
public:
    // A ruler of the document window `parent` over the drawing screen `screen` (the current one when
    // null); no window until Create.
    TNVRuler(TWindow* parent, short kind, const RECT& area, ScreenInfo* screen = nullptr);
    const char* GetClassName() const override { return "TNVRuler"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    short GetKind() const { return Kind; }
    // Draws the ruler now, from the screen as it is.
    void DrawRuler();
    // The ruler's place in its document window's client area; false without a window.
    bool GetRulerArea(RECT* area) const;
    // The ticks last drawn.
    const std::vector<NVRulerTick>& GetLastTicks() const { return Ticks; }

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;

private:
    void Draw(HDC dc);
    // The view pixel under the ruler's pixel 0 (along the ruler).
    int ViewOffset() const;

    short Kind;
    ScreenInfo* Screen;
    std::vector<NVRulerTick> Ticks;
};

// The square in the corner where the two rulers meet; it marks the ruler origin's place.
class TNVGuideMark : public TWindow {
public:
    TNVGuideMark(TWindow* parent, const RECT& area);
    const char* GetClassName() const override { return "TNVGuideMark"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;
    bool GetGuideMarkArea(RECT* area) const;

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;
};
