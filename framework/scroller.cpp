/*
 * Keeps a window's scroll position in units and turns changes into pixel movement. Bar messages,
 * range changes and direct calls all end in ScrollTo, which clamps, moves the contents and
 * refreshes the bars. The page size follows the client area and has to be recomputed when the
 * window or the units change.
 */
#include "framework/scroller.h"
#include "framework/window.h"
#include <algorithm>

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : XRange(xRange), YRange(yRange), XUnit(std::max(1, xUnit)), YUnit(std::max(1, yUnit)), Window(window) {}

void TScroller::SetRange(long xRange, long yRange) {
    XRange = std::max(0L, xRange);
    YRange = std::max(0L, yRange);
    // Scrolling to the present position pulls it inside the new range: at 50, a range of 10 moves
    // it to 10.
    ScrollTo(XPos, YPos);
    UpdateBars();
}

void TScroller::SetUnits(int xUnit, int yUnit) {
    XUnit = std::max(1, xUnit);
    YUnit = std::max(1, yUnit);
    SetPageSize();
}

void TScroller::SetPageSize() {
    if (!Window || !Window->GetHandle()) return;
    TRect r = Window->GetClientRect();
    // At least one unit, so paging still moves in a tiny window.
    XPage = std::max(1L, static_cast<long>(r.Width() / XUnit));
    YPage = std::max(1L, static_cast<long>(r.Height() / YUnit));
    UpdateBars();
}

void TScroller::ScrollTo(long x, long y) {
    long nx = std::clamp(x, 0L, XRange);
    long ny = std::clamp(y, 0L, YRange);
    // Contents move against the position: from 0 to 3 with a unit of 10 gives -30 pixels.
    int dx = static_cast<int>((XPos - nx) * XUnit);
    int dy = static_cast<int>((YPos - ny) * YUnit);
    XPos = nx;
    YPos = ny;
    if (dx || dy) {
        if (OnScrolled)
            OnScrolled(*this, dx, dy, OnScrolledData);
        else if (Window && Window->GetHandle())
            ::ScrollWindow(Window->GetHandle(), dx, dy, nullptr, nullptr);
    }
    UpdateBars();
}

void TScroller::UpdateBars() {
    if (!Window || !Window->GetHandle()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    // Windows stops the thumb at nMax - nPage + 1. With range 50 and page 8, nMax is 57 and the
    // last position is 50.
    si.nMax = static_cast<int>(XRange + XPage - 1);
    si.nPage = static_cast<UINT>(XPage);
    si.nPos = static_cast<int>(XPos);
    ::SetScrollInfo(Window->GetHandle(), SB_HORZ, &si, TRUE);
    si.nMax = static_cast<int>(YRange + YPage - 1);
    si.nPage = static_cast<UINT>(YPage);
    si.nPos = static_cast<int>(YPos);
    ::SetScrollInfo(Window->GetHandle(), SB_VERT, &si, TRUE);
}

static long StepFor(UINT code, long pos, long line, long page, int thumb) {
    switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    case SB_TOP: return 0;
    // Larger than any range; ScrollTo clamps it to the end.
    case SB_BOTTOM: return 0x7FFFFFFF;
    default: return pos;
    }
}

void TScroller::HScroll(UINT code, int thumb) { ScrollTo(StepFor(code, XPos, XLine, XPage, thumb), YPos); }
void TScroller::VScroll(UINT code, int thumb) { ScrollTo(XPos, StepFor(code, YPos, YLine, YPage, thumb)); }
