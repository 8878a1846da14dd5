// The engine's scroll bar on a dialog item. A scroll bar tells its parent of a move with WM_HSCROLL
// (or WM_VSCROLL); the dialog hands that to Scrolled, which moves the thumb and reports the change to
// the dialog as 0x5104 with class 800 and the bar's child index, as every child control of a parameter
// dialog reports (a dialog with several bars tells them apart by it).
#pragma once
#include <windows.h>
#include "framework/controls.h"

class TNVScrollBar : public TScrollBar {
public:
    TNVScrollBar(TWindow* parent, int resourceId, int childIndex = 0)
        : TScrollBar(parent, resourceId), ChildIndex(childIndex) {}
    // Whether the message comes from this bar.
    bool IsFrom(LPARAM lp) const { return Handle && reinterpret_cast<HWND>(lp) == Handle; }
    // Applies a scroll code (line, page, thumb, ends) to the position within the range and reports it.
    void Scrolled(UINT code);
    // Steps of a line and a page.
    int LineStep = 1;
    int PageStep = 10;
    const int ChildIndex;
};
