// The sample letter of the shadow dialogs' previews: an A of thirteen points, its outer outline and its
// triangular counter, each with the first point repeated as the last, centred on 0, 0 (y downwards).
#pragma once
#include <windows.h>

class TNVLetterA {
public:
    enum : int { OUTER = 9, COUNTER = 4 };
    TNVLetterA();
    // The letter scaled by (sx, sy) and placed at (x, y), in whole pixels.
    void GetOutlineLetterA(double x, double y, double sx, double sy, POINT* outer, POINT* counter) const;
    // Draws the placed letter filled in the colour, the counter a hole; white shows as grey cross-hatching.
    void ShowLetterA(HDC dc, double x, double y, double sx, double sy, COLORREF colour) const;
    // The placed letter's box: its left and bottom feet, its top and its right foot.
    void GetExtentLetterA(double x, double y, double sx, double sy, RECT* box) const;
    // Its height in pixels, unscaled.
    int GetHeight() const { return Outer[0].y - Outer[1].y; }

private:
    POINT Outer[OUTER];
    POINT Counter[COUNTER];
};

// The pen and brush of a preview colour: a solid one, or for white a grey pen and a grey diagonal
// cross-hatch, so that white shows on the white preview. Selected into the context while it lives.
class TNVPreviewPaint {
public:
    TNVPreviewPaint(HDC dc, COLORREF colour);
    ~TNVPreviewPaint();
    TNVPreviewPaint(const TNVPreviewPaint&) = delete;
    TNVPreviewPaint& operator=(const TNVPreviewPaint&) = delete;

private:
    HDC Dc;
    HPEN Pen;
    HBRUSH Brush;
    HGDIOBJ OldPen, OldBrush;
};
