// The tour through a dialog's choices that its two arrow buttons start: every choice once, one a tick of a
// timer, going back or forward and ending on the one it began at. The dialog stops it early when the user
// clicks in it. The buttons are owner-drawn (NV_TOUR_BACK and NV_TOUR_FORWARD), each with its arrow.
#pragma once
#include <windows.h>

enum : int { NV_TOUR_BACK = 500, NV_TOUR_FORWARD = 501 };

class NVChoiceTour {
public:
    explicit NVChoiceTour(int count) : Count(count), Steps(count) {}
    bool Running() const { return Steps < Count; }
    // Starts the tour back or forward on the window's timer of that identifier, a tick every ms; false while
    // one runs.
    bool Start(HWND window, UINT_PTR timer, bool forward, UINT ms);
    // A tick of the window's timer: true when it is the tour's, *current then stepped on (wrapping round).
    // After the last step the tour has ended and its timer is killed.
    bool Tick(HWND window, UINT_PTR id, int* current);
    // Ends a running tour at once.
    void Stop(HWND window);
    // The choice one step from current among count.
    static int StepFrom(int current, bool forward, int count);

private:
    int Count;
    int Steps;  // ticks of the running tour; Count when none runs
    UINT_PTR Timer = 0;
    bool Forward = false;
};

// Draws a tour button with its arrow (the back or forward picture of the active resource library); false,
// drawing nothing, for any other control or item.
bool NVDrawTourButton(const DRAWITEMSTRUCT* draw);
