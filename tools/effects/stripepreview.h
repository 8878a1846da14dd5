// What the four stripe dialogs share: the box of doubles they compute with, the extent of the selection
// across stripes at an angle, the sizes their fields show, and the preview of the selection they draw
// the stripes over (the objects drawn off screen at a fitted scale, then covered in the background colour
// where the effect takes them away, so that what stays visible is what the effect keeps).
//
// Two ways of fitting the selection: the plain and gradient dialogs fit one direction of it into the
// preview frame and scroll along the other (scroll bar 800 across, 801 up and down); the radiant and
// circular dialogs shrink the frame to the selection's proportions and show all of it.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "tools/effects/effectdialogs.h"

// ---- boxes and sizes (no windows) ------------------------------------------------------------------------

// A box in drawing units: left (smallest x), bottom (smallest y), right, top (largest y).
struct DrawingBox {
    double left = 0, bottom = 0, right = 0, top = 0;
};
// Note the order of the arguments: top before right and bottom.
void InitDrawingBox(DrawingBox* box, double left, double top, double right, double bottom);
// The part two boxes share; 1 when they meet (touching counts), 0 when they do not.
int IntersectDrawingBox(DrawingBox* out, const DrawingBox& a, const DrawingBox& b);
void OffsetDrawingBox(DrawingBox* box, double dx, double dy);

// The length of the box measured across stripes that run at the angle (radians): its height (acrossHeight
// set) or its width for an angle of 0, else the width of the box seen at right angles to the stripes.
double ProjectedExtent(double x0, double y0, double x1, double y1, double angle, int acrossHeight);
// The width of n plain stripes across a length L: with the gap a length g (gap kind not 0) or a share p of
// the stripe width (kind 0). 0 for no room (or less than the drawing tolerance).
double NVPlainStripeWidth(double L, int n, int gapKind, double p, double g);
// The largest gap length n plain stripes can have across X (each stripe keeping 0.001), and the gap brought
// within 0.001 and it.
double NVPlainStripeGapLimit(double X, int n, double gap);
// The two sizes the gradient stripe dialog shows for the box: across its height when acrossHeight is set,
// else across its width (NVGradientStripeWidths).
void GradientStripeSizes(double x0, double y0, double x1, double y1, int n, double startOffset, double endOffset,
                         int gapKind, int acrossHeight, double gapLength, double ratio, int keepGaps, double* first,
                         double* second);

// The bands the plain stripe preview covers, relative to the centre line (each band and its mirror
// image): the gaps and what lies beyond the outer stripes, or with keepGaps the stripes and beyond.
std::vector<NVInterval> NVPlainStripeCoverBands(int n, double width, double gap, bool keepGaps);

// The wedges of the radiant stripe preview around the centre for n wedges of p percent of their step, over
// the box (grown to hold the centre): first[i] and second[i] at the two sides of wedge i, far enough out
// that the triangles from the centre through them cover the box. degenerate is 1 when the box has shrunk
// to a point (nothing is written). The arrays hold n points.
void RadiantWedgePoints(double cx, double cy, int n, int p, double x0, double y0, double x1, double y1,
                        NVPoint* first, NVPoint* second, int* degenerate);

// The scrolled view of the plain and gradient dialogs for a selection spanX by spanY in a preview w by h
// pixels: the part of the selection shown at scroll position 0, how much lies hidden along the scrolled
// direction, which scroll bar scrolls, and its steps.
struct NVScrolledView {
    DrawingBox view;
    double hidden = 0;
    double sx = 0, sy = 0;
    bool across = true;  // scroll bar 800 moves the view across; else 801 moves it down
    int lineStep = 100, pageStep = 100;
};
NVScrolledView NVMakeScrolledView(double x0, double y0, double x1, double y1, int w, int h);
// The view at a scroll position of 0 to 100.
DrawingBox NVScrolledViewAt(const NVScrolledView& v, int position);
// The frame of the radiant and circular dialogs shrunk to the selection's proportions.
RECT NVFitFrame(const RECT& frame, double spanX, double spanY);

// ---- the dialogs -----------------------------------------------------------------------------------------

// Draws a bitmap resource stretched into a rectangle in menu colours: look 0 plain, 1 highlighted, 2 greyed;
// other looks draw nothing.
void DisplayBitMapInMenu(HINSTANCE instance, HDC dc, const char* bitmap, const RECT* rect, short look);

// A stripe dialog with its preview over the selection box x0, y0, x1, y1 (ordered by the constructor).
class TNVStripePreviewDialog : public TNVEffectDialog {
public:
    TNVStripePreviewDialog(TWindow* parent, int resource, double x0, double y0, double x1, double y1,
                           ItemDataInfo* items, short count, TModule* module);
    ~TNVStripePreviewDialog() override;

protected:
    // Sets up the preview (frame 1101): scrolled, or fitted to the selection's proportions.
    void SetupPreview(bool scrolled);
    // Draws the preview into dc (through the off-screen bitmap when there is one).
    void DrawPreview(HDC dc);
    void RedrawPreview();
    // The stripes over the selection: the dialog covers what the effect takes away with Cover... on the
    // target, whose draw screen maps the view box onto the target rectangle.
    virtual void DrawStripe(HDC target, const RECT& rect) = 0;
    // The view box of the preview: the scrolled part, or the whole selection.
    DrawingBox ViewBox() const;

    // Covering in the background colour.
    void CoverPolygon(HDC target, const std::vector<NVPoint>& points);
    void CoverRows(HDC target, const RECT& rect, double a, double b);     // between the y of a and b
    void CoverColumns(HDC target, const RECT& rect, double a, double b);  // between the x of a and b
    void CoverAll(HDC target, const RECT& rect);
    // The ring between two radii around a centre (inner 0: the disc).
    void CoverRing(HDC target, NVPoint centre, double inner, double outer);

    // Follows the mouse from a press in the preview until the button is released: moved gets the point
    // of the press, the last point and the new one (client pixels) at each move. The mouse is captured
    // meanwhile; a release anywhere ends it.
    void DragInPreview(POINT press, const std::function<void(POINT press, POINT last, POINT now)>& moved);
    // Drawing units per pixel of the preview as last drawn.
    double PreviewUnitsPerPixel() const { return PreviewScale > 0 ? 1.0 / PreviewScale : 0.0; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override;

    double X0, Y0, X1, Y1, SpanX, SpanY;
    RECT Preview{}, Local{};
    NVScrolledView Scroll;
    bool Scrolled = false;
    TNVScrollBar* Across;  // 800
    TNVScrollBar* Down;    // 801
    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ OldBitmap = nullptr;
    COLORREF Background = RGB(255, 255, 255);
    double PreviewScale = 0;  // pixels per drawing unit of the last preview
};
