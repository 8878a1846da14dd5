// Pictures of drawings made off the screen, in bitmaps of their own: a drawing file's picture for a
// preview, the selection as a bitmap, a metafile picture fitted into a rectangle.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

#include "engine/common/drawdb.h"

// A 32-bit top-down DIB section selected into a memory device context; white when made.
class NVPictureImage {
public:
    NVPictureImage(HDC like, int width, int height);
    ~NVPictureImage();
    NVPictureImage(const NVPictureImage&) = delete;
    NVPictureImage& operator=(const NVPictureImage&) = delete;
    bool Valid() const { return Bits != nullptr; }
    HDC DC() const { return Memory; }
    uint32_t* Pixels() const { return Bits; }
    int Width() const { return W; }
    int Height() const { return H; }
    // Gives up the bitmap to the caller (who deletes it); the image is empty afterwards.
    HBITMAP Release();

private:
    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    uint32_t* Bits = nullptr;
    int W = 0, H = 0;
};

// Draws the objects of the drawing (not its page) that meet `area`, fitted into the rectangle of dc
// with a small margin and centred, on white. Hidden colours are left out. False when the rectangle
// or the area has no size or the image cannot be made.
bool NVDrawDrawingPicture(HDC dc, const RECT& rect, const DrawingDatabase& db, const NVExtent& area);

// The current drawing's selected objects over the box (x0, y0)-(x1, y1), in their colours on white, as
// a bitmap (a DIB section the caller deletes) at 72 pixels per inch times scale, made smaller when
// its longer side would pass 1024 pixels. Null without a drawing or when the box has no size.
HBITMAP CopySelectedDrawingToBitmap(double x0, double y0, double x1, double y1, double scale);

// The Windows metafile of `length` bytes at `offset` of the file (with or without its placeable
// header), fitted into the rectangle of the window's client and centred. Its records are checked
// against their length before the system plays them. Non-zero when it was drawn.
int PreviewWMF(HWND window, const char* path, const RECT* rect, long offset, long length, int mode);
// The same over bytes in memory.
bool NVPlayWMFBytes(HDC dc, const RECT& rect, const unsigned char* bytes, size_t length);
