// The engine's scroll bar on a dialog item. A scroll bar tells its parent of a move with WM_HSCROLL
// (or WM_VSCROLL); the dialog hands that to Scrolled, which moves the thumb and reports the change to
// the dialog as 0x5104 with class 800 and the bar's child index, as every child control of a parameter
// dialog reports.
#pragma once
#include <windows.h>
#include "framework/controls.h"
#include <initializer_list>

class TNVScrollBar : public TScrollBar {
public:
    TNVScrollBar(TWindow* parent, int resourceId, int childIndex = 0)
        : TScrollBar(parent, resourceId), ChildIndex(childIndex) {}
    // Whether the message comes from this bar.
    bool IsFrom(LPARAM lp) const { return Handle && reinterpret_cast<HWND>(lp) == Handle; }
    // Applies a scroll code (line, page, thumb, ends) to the position within the range and reports it.
    void Scrolled(UINT code);
    // Hands a dialog's WM_HSCROLL or WM_VSCROLL to the bar of the bars it comes from; false when it
    // is none of theirs.
    static bool Route(UINT msg, WPARAM wp, LPARAM lp, std::initializer_list<TNVScrollBar*> bars);
    // Steps of a line and a page.
    int LineStep = 1;
    int PageStep = 10;
    // Which of its dialog's scroll bars it is (wParam of the report).
    int ChildIndex = 0;
};
