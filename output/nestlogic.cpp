/*
 * Stateless arithmetic behind the target box: results depend on the arguments alone, and a drag
 * writes only the coordinates its handle governs.
 */
#include "output/nestlogic.h"

#include <algorithm>
#include <cmath>

short NestShapeCode(double width, double height) {
    // 17 by 10 gives 3, since 17 exceeds 16; 10 by 17 gives 1.
    if (width > 1.6 * height) return 3;
    if (height > 1.6 * width) return 1;
    return 2;
}

double ClampClearance(double clearance, double smallerSide) {
    // Comparisons with NaN are false, so the negated test catches it together with the negatives.
    if (!(clearance >= 0.0)) return 0.0;
    const double half = smallerSide / 2;
    // For a side of 10, 7 becomes 5.
    return clearance > half ? std::max(half, 0.0) : clearance;
}

void DragTargetBox(short code, double cx, double cy, const double anchor[2], double* p1, double* p2) {
    const double ax = anchor[0], ay = anchor[1];
    const bool corner = code >= TB_CORNER_11 && code <= TB_CORNER_21;
    if (corner || code == TB_SIDE_X1 || code == TB_SIDE_X2) {
        p1[0] = std::min(cx, ax);
        p2[0] = std::max(cx, ax);
    }
    if (corner || code == TB_SIDE_Y2 || code == TB_SIDE_Y1) {
        p1[1] = std::min(cy, ay);
        p2[1] = std::max(cy, ay);
    }
}

NVBandPhase TargetBandPhase(short drawSwitch, short event) {
    if ((drawSwitch != 0 && event == 0) || (drawSwitch == 0 && event == 1)) return BAND_START;
    if ((drawSwitch != 0 && event == 5) || (drawSwitch == 0 && event == 4)) return BAND_END;
    if (event == 2 || event == 3) return BAND_MOVE;
    return BAND_NONE;
}
