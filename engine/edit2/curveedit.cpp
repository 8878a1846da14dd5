/*
 * Keeps one program-wide mode; each call returns the previous value.
 */
#include "engine/edit2/edit2.h"

namespace {
short gCurveEditMode = 0;
}

short CurveEditMode(short mode, short set) {
    short previous = gCurveEditMode;
    if (set) gCurveEditMode = mode;
    return previous;
}
