// The geometry of the scan dialog's picture of the scanner bed: the ruler beside it, the view of the
// bed (fit, zoom, pan, scroll positions) and the scan box the user draws on it. Drawing units run
// from the bed's top left corner, y downward; view pixels are the dialog's.
//
// Standard C++ only.
#pragma once

struct NVScanRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The ruler of the bed's height: `count` steps of `step` display units, each two half steps of
// halfStepPixels, length pixels in all, pixelsPerUnit pixels per drawing unit.
struct NVScanRuler {
    double step = 0;
    int count = 0;
    int halfStepPixels = 0;
    int length = 0;
    double pixelsPerUnit = 0;
};
// For a bed displayHeight display units high (bedHeight drawing units) and a ruler of about
// 2 x halfLength pixels. An empty ruler for a bed of no height.
NVScanRuler NVComputeScanRuler(double displayHeight, int halfLength, double bedHeight);

struct NVScanView {
    NVScanRect area;          // the preview area in pixels
    double bedWidth = 0, bedHeight = 0;
    double originX = 0, originY = 0;  // drawing point at the area's top left
    double scale = 1;                 // pixels per drawing unit
    double panMinX = 0, panMaxX = 0, panMinY = 0, panMaxY = 0;

    void ImageToView(double x, double y, int* px, int* py) const;
    void ViewToImage(int px, int py, double* x, double* y) const;
    // Shows the box (drawing units) as large as the area allows, centred.
    void Fit(double x0, double y0, double x1, double y1);
    // Scales by factor around the drawing point, which comes to the area's centre.
    void ZoomAt(double factor, double x, double y);
    // Moves the origin by (dx, dy), held within the pan limits.
    void Pan(double dx, double dy);
    // The bed on the screen.
    NVScanRect BedRect() const;
    // Scroll bars: scroll factor, range end and position for x (0) or y (1), and back.
    double ScrollFactor() const { return scale * 0.1; }
    int ScrollRange(int axis) const;
    int ScrollPosition(int axis) const;
    void ScrollTo(int axis, int position);

private:
    void AfterChange();
};

// Where a press lands on the scan box: a corner (0 top left, 1 top right, 2 bottom right, 3 bottom
// left), an edge (4 top, 5 right, 6 bottom, 7 left), inside the bed for a new box (8), or nothing (-1).
enum : int { NV_SCANHIT_NONE = -1, NV_SCANHIT_EDGE = 4, NV_SCANHIT_NEW = 8 };
int NVScanBoxHit(const NVScanRect& box, const NVScanRect& bed, int x, int y);
// Keeps a box inside the bed: the left edge raised to the bed's, or else the right one cut to it;
// the same for top and bottom.
void NVKeepBoxInBed(NVScanRect* box, const NVScanRect& bed);
// Left not right of right, top not below bottom.
void NVOrderBox(NVScanRect* box);
