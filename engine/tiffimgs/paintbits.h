// Pixel work on black-and-white images as paint mode does it, free of window code. A canvas is a
// view of one-bit rows (a device-independent bitmap's, or a test's bytes); a pixel is either ink (what
// shows dark) or clear. Blocks (NVPaintBlock) hold copies of pixels: the lifted part of a selection,
// the image as it was before a selection was lifted, the copy an undo goes back to.
//
// Every operation clips to the canvas: coordinates outside it are passed over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct NVPaintRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
// The smallest rectangle holding both (an empty one counts as nothing).
NVPaintRect NVPaintUnion(const NVPaintRect& a, const NVPaintRect& b);
// The rectangle between two pixels, both included.
NVPaintRect NVPaintSpan(int x0, int y0, int x1, int y1);

struct NVPaintCanvas {
    uint8_t* row0 = nullptr;  // the top row
    ptrdiff_t stride = 0;     // bytes from one row to the one below (negative for bottom-up rows)
    int width = 0, height = 0;
    bool inkIsOne = false;    // a set bit is ink

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Ink(int x, int y) const {
        if (!Inside(x, y)) return false;
        bool set = (row0[stride * y + (x >> 3)] & (0x80 >> (x & 7))) != 0;
        return set == inkIsOne;
    }
    void Set(int x, int y, bool ink) {
        if (!Inside(x, y)) return;
        uint8_t& b = row0[stride * y + (x >> 3)];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (ink == inkIsOne) b |= bit;
        else b &= static_cast<uint8_t>(~bit);
    }
    void Flip(int x, int y) {
        if (Inside(x, y)) row0[stride * y + (x >> 3)] ^= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    NVPaintRect Bounds() const { return {0, 0, width, height}; }
};

// Pixels kept apart from an image: one byte each, 1 ink.
struct NVPaintBlock {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;
    bool Make(int w, int h);  // false when memory runs out (the block is then empty)
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool At(int x, int y) const { return Inside(x, y) && ink[static_cast<size_t>(y) * width + x]; }
    void Put(int x, int y, bool v) {
        if (Inside(x, y)) ink[static_cast<size_t>(y) * width + x] = v ? 1 : 0;
    }
};

// --- drawing ---
// A line from (x0, y0) to (x1, y1) with a pen `width` pixels wide (a square pen stamp); the end pixel
// is drawn only with withEnd. Returns the pixels it may have touched.
NVPaintRect NVPaintLine(NVPaintCanvas& c, int x0, int y0, int x1, int y1, int width, bool ink, bool withEnd);
// The pixels of a one-pixel line, the end left out (as consecutive lines meet without overlapping).
std::vector<std::pair<int, int>> NVLinePixels(int x0, int y0, int x1, int y1);
void NVPaintFill(NVPaintCanvas& c, const NVPaintRect& r, bool ink);
void NVPaintInvert(NVPaintCanvas& c, const NVPaintRect& r);
// Fills the clear area joined (side by side) to the pixel with ink, up to the ink around it; nothing
// when the pixel is ink. Returns the pixels changed (empty when none).
NVPaintRect NVPaintFlood(NVPaintCanvas& c, int x, int y);
// Inverts every other pixel along the rectangle's edge: drawn twice, the frame is gone again.
void NVPaintDottedFrame(NVPaintCanvas& c, const NVPaintRect& r);

// --- blocks ---
// Copies the canvas's pixels at (x, y) into the block (from its top left); outside the canvas: clear.
void NVPaintCopyOut(const NVPaintCanvas& c, int x, int y, NVPaintBlock& to);
// Copies the block onto the canvas with its top left at (x, y); with a mask (same size as the block),
// only the pixels the mask holds.
void NVPaintCopyIn(NVPaintCanvas& c, int x, int y, const NVPaintBlock& from, const NVPaintBlock* mask = nullptr);
// Inverts every other pixel along the block's edge (the marquee's frame inside the lifted pixels).
void NVPaintBlockDottedFrame(NVPaintBlock& b);

// --- freehand selections ---
// The pixels inside a closed polygon (a pixel counts when its centre is inside, by the winding
// rule), as a mask over the polygon's bounds. False when there is no inside (fewer than 4 points, or
// no pixel inside).
bool NVPaintPolygonMask(const std::vector<std::pair<int, int>>& points, NVPaintBlock* mask, NVPaintRect* bounds);
// Inverts the mask's edge pixels (held pixels with a side on one that is not held) in the block.
void NVPaintMaskFrame(NVPaintBlock& b, const NVPaintBlock& mask);
// Clears the canvas's pixels the mask holds, the mask's top left at (x, y).
void NVPaintClearMasked(NVPaintCanvas& c, int x, int y, const NVPaintBlock& mask);
