// Placing a box of a given size with the mouse: where a merged drawing goes.
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include <cmath>

namespace {

struct BoxSize {
    double width, height;  // drawing units
};

// The box with its lower left corner at the cursor (drawing y grows upwards, pixels downwards).
void RubPlaceBox(POINT* cursor, void* data, short, short, short*) {
    HDC dc = CurrentEnvOrEmpty().viewDC;
    if (!dc || !cursor || !data || !_gDrawScreen || !*_gDrawScreen) return;
    const auto* box = static_cast<const BoxSize*>(data);
    const double scale = (*_gDrawScreen)->scale;
    const int w = static_cast<int>(std::lround(box->width * scale));
    const int h = static_cast<int>(std::lround(box->height * scale));
    ::Rectangle(dc, cursor->x, cursor->y - h, cursor->x + w + 1, cursor->y + 1);
}

}  // namespace

int PutBoxWithTab(short* status, double, double, double boxWidth, double boxHeight, double* dropX, double* dropY,
                  double* spare) {
    if (spare) *spare = 0.0;
    BoxSize box{std::fabs(boxWidth), std::fabs(boxHeight)};
    NVClearCoordInfo();
    NVSetRubberBand(RubPlaceBox, &box);
    SetCommandText(NV_PROMPT_PLACE_BOX);
    FuncStatus wait{};
    double x = 0.0, y = 0.0;
    const short got = GetCoord(&x, &y, &wait);
    NVClearCoordInfo();
    SetCommandText(0);
    if (status) *status = got;
    if (LocalEnv* env = CurrentEnv(); got > 0 && env) {
        // A command chosen while the box waited runs next, as after any other command.
        env->pendingCommand = got;
        env->dialogRequest = (wait.inputFlags & FS_FLAG_DIALOG) ? 1 : 0;
    }
    if (got != FS_POINT) return 0;
    if (dropX) *dropX = x;
    if (dropY) *dropY = y;
    return 1;
}
