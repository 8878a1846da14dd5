#include "documents/dochooks.h"

#include "engine/common/envcells.h"
#include "engine/common/screen.h"

namespace {
NVDocFileHooks gHooks;
}

void NVSetDocFileHooks(const NVDocFileHooks& hooks) { gHooks = hooks; }
const NVDocFileHooks& NVGetDocFileHooks() { return gHooks; }

void NVDocZoomToPage(double x0, double y0, double x1, double y1, int converted) {
    if (gHooks.zoomToPage) {
        gHooks.zoomToPage(x0, y0, x1, y1, converted);
        return;
    }
    if (!_gDrawScreen || !*_gDrawScreen) return;
    // A converted drawing is shown at once; a current one only has its mapping computed, the view's
    // own redraw follows the load.
    if (converted)
        (*_gDrawScreen)->ZoomBy2Points(x0, y0, x1, y1, 6);
    else
        (*_gDrawScreen)->CalculateZoomBy2Points(x0, y0, x1, y1, 6);
}
