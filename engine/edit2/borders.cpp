// Decorative borders: a border drawing fitted to a box, and the picture of a border file.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include <cstdio>
#include <set>

// Returns 1 with nothing changed when there is no selection or a size is not positive, and 0 once
// the pieces were worked on, even if some could not be transformed.
int ProcessBorder(double cx, double cy, double hw, double hh, short option, double distance, int32_t) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0 || !(hw > 0) || !(hh > 0)) return 1;
    std::vector<int32_t> pieces = db->Selection();
    NVExtent x = db->SelectionExtent();
    double w = x.xmax - x.xmin, h = x.ymax - x.ymin;
    if (x.IsEmpty() || !(w > 1e-9) || !(h > 1e-9)) return 1;
    NVAffine fit;
    // The factors stretch the selection to the full box and e and f shift it there. With x from 10
    // to 30, cx 0 and hw 5, a is 0.5 and e is -10, so the ends land on -5 and 5.
    fit.a = 2 * hw / w, fit.d = 2 * hh / h;
    fit.e = cx - hw - x.xmin * fit.a, fit.f = cy - hh - x.ymin * fit.d;

    // A border of one colour is drawn in the active colour, like any new shape.
    std::set<uint16_t> colours;
    for (int32_t e : pieces) colours.insert(db->Entry(e).colorId);
    const bool recolour = colours.size() == 1;
    const uint16_t active = db->ActiveColorId();

    NVUndoStep step(db);
    const int32_t work = db->WorkListHead();
    NVTransformReport report;
    for (int32_t e : pieces) {
        // The transform may report another entity as the result, so the colour and chain steps
        // below work on placed and not on e.
        int32_t placed = e;
        if (NVTransformEntity(*db, e, fit, &report, &placed)) continue;
        if (recolour && active) db->SetColor(placed, active);
        if (db->OwnerHead(placed) != work) db->MoveToChain(placed, work);
    }
    // Both half sizes must exceed the distance, or the inner box would have no size left.
    if (option && distance > 0 && hw > distance && hh > distance) {
        BoxData inner;
        inner.cx = cx, inner.cy = cy, inner.hw = hw - distance, inner.hh = hh - distance;
        db->StoreBox(inner, kFillNone, work, nullptr);
    }
    NVDrawingChanged();
    return 0;
}

int Preview40WMF(HWND window, const char* path, const RECT* rect, int) {
    if (!window || !path || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return 0;
    HDC dc = ::GetDC(window);
    if (!dc) return 0;
    const int drawn = NVDrawNativeFilePicture(dc, path, *rect);
    ::ReleaseDC(window, dc);
    return drawn == kFilePictureDrawn ? 1 : 0;
}
