/*
 * Moves a dialog's current choice round its list on a window timer and paints the two arrow
 * buttons. Start resets the tick count, and a tick with the tour's timer identifier moves the
 * caller's index by one through StepFrom. The tour counts as running while fewer ticks than
 * choices have passed, so a full round brings the index back to where it began.
 */
#include "tools/choicetour.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"

bool NVChoiceTour::Start(HWND window, UINT_PTR timer, bool forward, UINT ms) {
    if (Running() || Count <= 0) return false;
    Timer = timer;
    Forward = forward;
    ::SetTimer(window, Timer, ms, nullptr);
    Steps = 0;
    return true;
}

bool NVChoiceTour::Tick(HWND window, UINT_PTR id, int* current) {
    if (!Running() || id != Timer) return false;
    *current = StepFrom(*current, Forward, Count);
    if (++Steps >= Count) Stop(window);
    return true;
}

void NVChoiceTour::Stop(HWND window) {
    if (Running()) ::KillTimer(window, Timer);
    Steps = Count;
}

int NVChoiceTour::StepFrom(int current, bool forward, int count) {
    if (count <= 0) return 0;
    // The remainder keeps the sign of the dividend: one back from 0 of 5 gives -1, which plus 5 is
    // 4.
    int next = (current + (forward ? 1 : -1)) % count;
    return next < 0 ? next + count : next;
}

bool NVDrawTourButton(const DRAWITEMSTRUCT* draw) {
    if (!draw || draw->CtlType != ODT_BUTTON || (draw->CtlID != NV_TOUR_BACK && draw->CtlID != NV_TOUR_FORWARD))
        return false;
    // A focus change alone alters nothing in the picture, so it counts as handled without drawing.
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return true;
    UINT state = DFCS_BUTTONPUSH | ((draw->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0);
    RECT frame = draw->rcItem;
    ::DrawFrameControl(draw->hDC, &frame, DFC_BUTTON, state);
    RECT at = draw->rcItem;
    ::InflateRect(&at, -2, -2);
    DisplayDialogBitMap(GetResHInstance(), draw->hDC, draw->CtlID == NV_TOUR_BACK ? IDB_STYLE_BACK : IDB_STYLE_FORWARD,
                        &at, 0);
    return true;
}
