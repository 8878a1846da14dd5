// What the tests that run the whole program ask of its current drawing: the drawing's environment and
// database, whether a command is waiting for the user, a menu choice, and a drawing point on the view.
#pragma once
#include <windows.h>

#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "shell/tests/programuser.h"

namespace nvdoc {

inline LocalEnv& Env() { return *_gLocalEnv; }
inline DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
inline bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }
// The command is running and waits for the user in the drawing, not in a dialog.
inline bool Running(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }
// The command waits for the user to place a box (a picture or a scan) in the drawing: between its
// dialogs the command is running without waiting for the box yet, and a click then would be lost.
inline bool PlacingABox(short id) { return Running(id) && GetCommandTextNumber() == NV_PROMPT_PLACE_BOX; }
inline void ChooseMenu(UINT id) { ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, id, 0); }
// A drawing point in the view's pixels.
inline POINT Px(double x, double y) {
    POINT p{};
    (*_gDrawScreen)->DrawingToScreen(x, y, &p);
    return p;
}
// The pixel of the drawing's off-screen image at a drawing point.
inline COLORREF ViewPixel(double x, double y) {
    POINT p = Px(x, y);
    return ::GetPixel(Env().offscreenDC, p.x, p.y);
}

}  // namespace nvdoc
