/*
 * Maps between drawing units on the bed and pixels in the dialog's preview area. The view is one
 * scale and the drawing point at the area's top left; fitting and zooming set both and then renew
 * the pan limits, which panning and the scroll bars read. The free functions keep no state: they
 * size the ruler, find what a press hits and keep a dragged box ordered and within the bed.
 */
#include "images/scanview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Halves go upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
long Round(double v) { return static_cast<long>(v >= 0 ? v + 0.500000001 : v - 0.499999999); }

}  // namespace

NVScanRuler NVComputeScanRuler(double displayHeight, int halfLength, double bedHeight) {
    NVScanRuler r;
    if (!(displayHeight > 0) || !(bedHeight > 0) || halfLength <= 0) return r;
    // The display units that ten ruler pixels cover, the least a step may be. With displayHeight
    // 24 and halfLength 100 this is 1.2, so the step is 2, giving 12 steps of two 8-pixel halves
    // and a length of 192.
    const double c = displayHeight * 5 / halfLength;
    const double steps[] = {1, 2, 5, 10, 20, 25, 50};
    r.step = 0;
    for (double s : steps)
        if (s + 1e-8 >= c) {
            r.step = s;
            break;
        }
    // Beyond 50 the step goes up to a whole hundred: 130 gives 200.
    if (r.step == 0) r.step = std::trunc((c + 99.999) * 0.01) * 100;
    const double f = displayHeight / r.step;
    r.halfStepPixels = static_cast<int>(halfLength / f);
    r.count = static_cast<int>(f);
    // Uses the uncut f, so a last partial step adds to the length although count leaves it out.
    r.length = static_cast<int>(Round(r.halfStepPixels * 2 * f));
    r.pixelsPerUnit = r.length / bedHeight;
    return r;
}

void NVScanView::ImageToView(double x, double y, int* px, int* py) const {
    *px = static_cast<int>(Round((x - originX) * scale)) + area.left;
    *py = static_cast<int>(Round((y - originY) * scale)) + area.top;
}

void NVScanView::ViewToImage(int px, int py, double* x, double* y) const {
    *x = (px - area.left) / scale + originX;
    *y = (py - area.top) / scale + originY;
}

void NVScanView::Fit(double x0, double y0, double x1, double y1) {
    const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    if (w > 0 && h > 0 && area.Width() > 0 && area.Height() > 0)
        scale = std::min(area.Width() / w, area.Height() / h);
    // A box with no width or height keeps the earlier scale and is still centred.
    originX = (x0 + x1) / 2 - area.Width() / 2.0 / scale;
    originY = (y0 + y1) / 2 - area.Height() / 2.0 / scale;
    AfterChange();
}

void NVScanView::ZoomAt(double factor, double x, double y) {
    // No view so close that a pixel of the bed fills the area, nor so far that the bed vanishes.
    const double next = scale * factor;
    // A refused factor leaves the scale as it was, but the view still moves to the given point.
    if (next > 0 && next < 1e6 && next * std::max(bedWidth, bedHeight) >= 4) scale = next;
    originX = x - area.Width() / 2.0 / scale;
    originY = y - area.Height() / 2.0 / scale;
    AfterChange();
}

void NVScanView::Pan(double dx, double dy) {
    // std::clamp needs its lower limit not to exceed the upper one, which the inner max ensures.
    originX = std::clamp(originX + dx, panMinX, std::max(panMinX, panMaxX));
    originY = std::clamp(originY + dy, panMinY, std::max(panMinY, panMaxY));
}

void NVScanView::AfterChange() {
    // These limits let the area's centre travel from one bed edge to the other. They depend on the
    // scale, so they go stale if it changes without this call.
    const double halfW = area.Width() / 2.0 / scale, halfH = area.Height() / 2.0 / scale;
    panMinX = -halfW, panMaxX = bedWidth - halfW;
    panMinY = -halfH, panMaxY = bedHeight - halfH;
}

NVScanRect NVScanView::BedRect() const {
    NVScanRect r;
    ImageToView(0, 0, &r.left, &r.top);
    ImageToView(bedWidth, bedHeight, &r.right, &r.bottom);
    return r;
}

int NVScanView::ScrollRange(int axis) const {
    const double span = axis == 0 ? panMaxX - panMinX : panMaxY - panMinY;
    return std::max(0, static_cast<int>(span * ScrollFactor()));
}

int NVScanView::ScrollPosition(int axis) const {
    const double at = axis == 0 ? originX - panMinX : originY - panMinY;
    return at > 0 ? static_cast<int>(at * ScrollFactor()) : 0;
}

void NVScanView::ScrollTo(int axis, int position) {
    const double at = position / ScrollFactor();
    if (axis == 0) originX = at + panMinX;
    else originY = at + panMinY;
}

int NVScanBoxHit(const NVScanRect& box, const NVScanRect& bed, int x, int y) {
    auto near = [](int a, int b, int d) { return std::abs(a - b) <= d; };
    const int cornersX[4] = {box.left, box.right, box.right, box.left};
    const int cornersY[4] = {box.top, box.top, box.bottom, box.bottom};
    for (int i = 0; i < 4; ++i)
        if (near(x, cornersX[i], 5) && near(y, cornersY[i], 5)) return i;
    // A box less than 12 pixels wide has no top or bottom edge to grab, only corners and sides.
    const bool acrossTopBottom = x > box.left + 5 && x < box.right - 5;
    const bool alongSides = y >= box.top && y <= box.bottom;
    if (acrossTopBottom && near(y, box.top, 3)) return 4;
    if (alongSides && near(x, box.right, 3)) return 5;
    if (acrossTopBottom && near(y, box.bottom, 3)) return 6;
    if (alongSides && near(x, box.left, 3)) return 7;
    if (x >= bed.left && x <= bed.right && y >= bed.top && y <= bed.bottom) return NV_SCANHIT_NEW;
    return NV_SCANHIT_NONE;
}

void NVKeepBoxInBed(NVScanRect* box, const NVScanRect& bed) {
    if (box->left < bed.left) box->left = bed.left;
    else if (box->right > bed.right) box->right = bed.right;
    if (box->top < bed.top) box->top = bed.top;
    else if (box->bottom > bed.bottom) box->bottom = bed.bottom;
    // A box dragged wider than the bed on one side only still ends inside it.
    box->left = std::max(box->left, bed.left);
    box->right = std::min(box->right, bed.right);
    box->top = std::max(box->top, bed.top);
    box->bottom = std::min(box->bottom, bed.bottom);
}

void NVOrderBox(NVScanRect* box) {
    if (box->left > box->right) std::swap(box->left, box->right);
    if (box->top > box->bottom) std::swap(box->top, box->bottom);
}
