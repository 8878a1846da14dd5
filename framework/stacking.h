// Owned windows and the stacking order: which window owns a dialog or message box, and keeping a
// window's owned windows (palettes, floating boxes, dialogs) above it.
//
// Windows keeps every owned window above its owner. Wine's virtual desktop does not when the owner is
// activated: the owner is raised above all of its owned windows, a modal dialog included, which then
// waits unseen behind a disabled frame. Whoever owns floating windows keeps them above itself with
// NVKeepOwnedAbove after its activation (a no-op where the system already does it).
#pragma once
#include <windows.h>

// Whether `owner` owns `w`, directly or through owned windows in between.
bool NVIsOwnedBy(HWND w, HWND owner);

// The window that should own a dialog or message box asked for on behalf of `hint` (a child or
// top-level window, or null for the main window `fallback`): the top-level window itself, or, while
// a modal window of its own disables it, that modal window. Null when neither is there.
HWND NVDialogOwner(HWND hint, HWND fallback);

// Puts the shown owned windows of `owner` that stand below it back above it, keeping their order
// among themselves (so a modal dialog stays above the palettes). Topmost windows are left alone.
// Returns the number of windows that were below.
int NVKeepOwnedAbove(HWND owner);

// A floating (not docked) window: a popup, which answers WM_MOUSEACTIVATE with MA_NOACTIVATE so
// that a click on it leaves the frame active.
inline bool NVIsFloating(HWND w) { return w && !(::GetWindowLongA(w, GWL_STYLE) & WS_CHILD); }

// Makes `frame` the active window unless it already is, or unless it is disabled: then a modal
// window of its own has the user's attention, and activating the frame would put it on top of that.
void NVActivateUnlessModal(HWND frame);
