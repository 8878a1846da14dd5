// Scroll bars of a window: range and position in units, page from the client size.
#pragma once
#include <windows.h>

class TWindow;

class TScroller {
public:
    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);
    void SetRange(long xRange, long yRange);
    void SetUnits(int xUnit, int yUnit);
    void ScrollTo(long x, long y);
    void ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }
    void SetPageSize();
    void HScroll(UINT code, int thumb);
    void VScroll(UINT code, int thumb);
    long XPos = 0, YPos = 0;
    long XRange, YRange;
    int XUnit, YUnit;
    int XLine = 1, YLine = 1;
    long XPage = 1, YPage = 1;
    // Called after the position changed, with the pixels moved; the default scrolls the window.
    void (*OnScrolled)(TScroller&, int dxPixels, int dyPixels, void* data) = nullptr;
    void* OnScrolledData = nullptr;

private:
    void UpdateBars();
    TWindow* Window;
};
