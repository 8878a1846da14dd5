/*
 * Turns a scroll message into a new thumb position and tells the bar's parent, once Route has
 * found the bar by its window handle.
 */
#include "engine/common/nvscrollbar.h"
#include <algorithm>

void TNVScrollBar::Scrolled(UINT code) {
    SCROLLINFO si{sizeof si, SIF_ALL};
    if (!Handle || !::GetScrollInfo(Handle, SB_CTL, &si)) return;
    int pos = si.nPos;
    switch (code) {
    case SB_LINELEFT: pos -= LineStep; break;
    case SB_LINERIGHT: pos += LineStep; break;
    case SB_PAGELEFT: pos -= PageStep; break;
    case SB_PAGERIGHT: pos += PageStep; break;
    case SB_LEFT: pos = si.nMin; break;
    case SB_RIGHT: pos = si.nMax; break;
    // The position comes from the scroll information because the message itself carries just 16
    // bits of it.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    default: return;
    }
    // From 95 in a range of 0 to 100, a page of 10 stops at 100; the report goes out even when
    // nothing moved.
    pos = std::clamp(pos, si.nMin, si.nMax);
    ::SetScrollPos(Handle, SB_CTL, pos, TRUE);
    if (HWND parent = ::GetParent(Handle)) ::SendMessageA(parent, 0x5104, static_cast<WPARAM>(ChildIndex), 800);
}

bool TNVScrollBar::Route(UINT msg, WPARAM wp, LPARAM lp, std::initializer_list<TNVScrollBar*> bars) {
    if (msg != WM_HSCROLL && msg != WM_VSCROLL) return false;
    for (TNVScrollBar* bar : bars)
        if (bar && bar->IsFrom(lp)) {
            bar->Scrolled(LOWORD(wp));
            return true;
        }
    return false;
}
