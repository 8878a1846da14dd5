// Following the mouse while its left button is held: the loop a window runs itself for a drag or a
// rubber band.
#pragma once
#include <windows.h>
#include <functional>

// Takes the thread's messages until the left button comes up (or a move over the window comes
// without it), handing each move over the window with the button held to `moved` and dispatching
// every other message. The mouse stays with the window meanwhile. Returns where it ended: the
// release's point when the window had it, else the last move's (`from` when there was none).
POINT NVTrackLeftButton(HWND window, POINT from, const std::function<void(POINT)>& moved);
