// The floating selection of the marquee and the lasso, apart from the mouse (the commands are in
// handlers.h).
#pragma once
#include "images/paintmode.h"

// The marquee's rectangle from its press and release pixels: both included, clamped to the image.
NVPaintRect NVMarqueeRect(int ax, int ay, int bx, int by, int width, int height);

// Lifted pixels floating over the image. While it floats, the image shows them framed (a dotted
// frame along a rectangle, or the outline of a freehand area) at their place, over the image as it
// was with the lifted area cleared.
class NVFloatingSelection {
public:
    // Lifts the area (only the pixels the mask holds, the mask over the area); false when memory ran
    // out (nothing floats, the pixels are as they were). An empty area lifts nothing.
    bool Lift(NVPaintCanvas& c, const NVPaintRect& area, const NVPaintBlock* mask);
    // Shows it with its top left at the pixel (it may hang over the edge); its new place.
    NVPaintRect MoveTo(NVPaintCanvas& c, int left, int top);
    // Puts it down where it is, without its frame; what hangs over the edge is lost.
    void Drop(NVPaintCanvas& c);
    // Throws the lifted pixels away: their old place stays cleared.
    void Clear(NVPaintCanvas& c);
    bool Floating() const { return floating_; }
    bool Holds(int x, int y) const;
    NVPaintRect Place() const { return place_; }

private:
    void ToggleFrame();
    void Release();
    NVPaintBlock pixels_, background_, mask_;
    NVPaintRect place_;
    bool hasMask_ = false, floating_ = false;
};
