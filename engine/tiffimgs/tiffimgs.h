// The raster image library: its one header. Raster files (TIFF, BMP, PNG, JPEG) are read and written
// through the system's imaging component (WIC); their pixels live in image records as
// device-independent bitmaps of 1, 8 or 24 bits. Placed bitmap templates are drawn from their
// records into the drawing's off-screen image (scaled, turned and faded as placed) and onto any other
// device context, a printer's included.
//
// Every file is looked at before the imaging component gets it (imgprobe.h): a file cut short or
// inconsistent, or an image too large for the memory there is, is refused with its own status before
// anything is allocated for its pixels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/common/common.h"
#include "engine/tiffimgs/imgprobe.h"
#include "engine/tiffimgs/imgpreview.h"
#include "engine/tiffimgs/paintbits.h"

struct tagNewImageRecord;

// Status codes: NVIMG_SUCCESS, or one of the errors (negative, so bit 15 is set in 16 bits), each
// with a message of its own (ShowStatusMsg).
enum : int {
    NVIMG_SUCCESS = 1,
    NVIMG_ERR_OPEN = -61,        // the file cannot be opened or read
    NVIMG_ERR_FORMAT = -62,      // not a kind of file the library reads
    NVIMG_ERR_DAMAGED = -63,     // damaged or cut short
    NVIMG_ERR_TOO_LARGE = -64,   // more pixels than the memory there is
    NVIMG_ERR_MEMORY = -65,      // memory ran out
    NVIMG_ERR_WRITE = -66,       // the file cannot be written
    NVIMG_ERR_NO_WRITER = -67,   // the library does not write this kind of file
    NVIMG_ERR_NO_CODECS = -68,   // the system's imaging component is missing
};

// The library's file format codes (what the savers pass).
enum : int {
    NVIMG_FILE_PCX = 1,
    NVIMG_FILE_GIF = 2,
    NVIMG_FILE_TIFF = 3,
    NVIMG_FILE_TARGA = 4,
    NVIMG_FILE_BMP = 6,
    NVIMG_FILE_JPEG = 10,
    NVIMG_FILE_PNG = 20,
    NVIMG_FILE_PICT = 56,
};
// Whether the library writes files of this format code.
bool NVIMG_CanWrite(int fileFormat);

// The most memory the pixels of one image may take (and what the system has free then).
uint64_t NVIMG_MemoryForPixels();

// Reads a raster file into an empty record: its pixels (1 bit for black and white, 8 for grey, 24 for
// anything in colour; transparent parts over white), resolution (72 dpi when the file names none)
// and size in inches. Returns NVIMG_SUCCESS or an error, the record then left empty.
int NVIMG_ReadFile(const char* path, tagNewImageRecord* image);
// The same from bytes in memory.
int NVIMG_ReadMemory(const uint8_t* bytes, size_t size, tagNewImageRecord* image);
// Size and depth of a raster file (from its headers alone); NVIMG_SUCCESS or an error.
int NVIMG_L_FileInfo(const char* path, NVImgInfo* info);

// Writes the record's pixels as a file of the format (JPEG at the quality, 0 to 100), through a
// working file beside it that replaces the file only once it is complete: a failed write leaves
// an existing file as it was. NVIMG_SUCCESS or an error.
int NVIMG_WriteFile(const tagNewImageRecord* image, const char* path, int fileFormat, int jpegQuality);

// Reads an image file into the record for the current document (the first argument, the view's
// device context fields, is kept for the callers). With report set, a failure tells the user why.
// 1 read, 0 not.
int OpenAnyImage(HDC* viewContext, const char* path, tagNewImageRecord* image, int convert, int report, int flags);

// The current document's placed images: identifiers, linking, lookup.
int32_t GetImageIDByImagePtr(const tagNewImageRecord* image);
tagNewImageRecord* GetImagePtrByImageID(int32_t id);
// Links the record into the current document's list under a new identifier (kept when it has one
// no other record of the list has). 1 linked.
int LinkImageRecord(tagNewImageRecord* image);
// Takes the record out of the list (and out of being the current image) without freeing it.
void UnlinkImageRecord(tagNewImageRecord* image);
// Unlinks and frees it.
void UnlinkAndDisposeImageRecord(tagNewImageRecord* image);
// Frees every placed image of the current document and empties its list.
void DisposeAllImageRecords();
// Gives every placed image of the current drawing that has no record one, read from the file its
// entity names (after a drawing was opened or merged). Entities whose identifier another record
// already has get a new one. Files that cannot be read are named in one message; their entities
// show as frames. Returns how many could not be read.
int LoadPlacedImages(int report);

// Draws the image with its corners at the given places (as placed entities are drawn) into dc, or
// straight into its pixels when raster is given; faded lightens it.
int NVIMG_DrawImage(HDC dc, NVRaster* raster, tagNewImageRecord* image, const double cornersX[4],
                    const double cornersY[4], bool faded);
// Draws the image into the rectangle of a printer's (or any) device context.
int NVIMG_L_PrintBitmapExt(HDC dc, tagNewImageRecord* image, int left, int top, int width, int height, int flags);
// Makes the drawing code draw placed images from their records (done by the first image read).
void NVIMG_InstallDrawHook();

// The effects library's image reducer, handed over at start-up.
using NVImgToReducedSizeImgFn = int (*)(tagNewImageRecord* source, tagNewImageRecord* output, int width,
                                        int height);
void NVLinkBE_ImgToReducedSizeImg(NVImgToReducedSizeImgFn reducer);
NVImgToReducedSizeImgFn NVGetImgToReducedSizeImg();

// --- Painting on placed black-and-white images (imgpaint.cpp, pixel work in paintbits.h) ---
// A view of the record's one-bit pixels to paint on, its memory locked until NVIMG_EndPaint; false
// (nothing locked) when the record holds no one-bit image.
bool NVIMG_BeginPaint(tagNewImageRecord* image, NVPaintCanvas* canvas);
void NVIMG_EndPaint(tagNewImageRecord* image, NVPaintCanvas* canvas);
// The pixel (counted from the pixel rectangle's top left) under a drawing point, and back: the
// drawing point at a pixel's top-left corner. Neither clamps.
void DrawingToBitmap(const tagNewImageRecord* image, double x, double y, int* px, int* py);
void BitmapToDrawing(const tagNewImageRecord* image, int px, int py, double* x, double* y);
// The pixels of the rectangle changed: the record is drawn afresh (the caller marks it edited).
void UpdateBitmapBuffer(tagNewImageRecord* image, int x1, int y1, int x2, int y2);
// The image's box in drawing units.
void GetImageBox(const tagNewImageRecord* image, double* minX, double* minY, double* maxX, double* maxY);
// Makes target a copy of source (pixels and fields; target keeps its list link and identifier).
// Only whole images: bounds, when given, must be the source's pixel rectangle. 1 copied, 0 not.
int DuplicateImageRecord(const tagNewImageRecord* source, tagNewImageRecord* target, const RECT* bounds, int flags);
// The undo copy of paint mode: taken of the current image before a paint step changes it; undoing
// swaps it with the pixels (so a second undo redoes). One copy for the program.
void SaveUndoBitmap();
int CanUndoBitmap();
int UndoBitmap();
void ResetBitmapUndoInfo();

// TWAIN. This system has no TWAIN source: a substitute source stands in for it, chosen and driven by
// environment variables so that every outcome of a scan can be had:
//   NV_TWAIN_SELECT=n    what choosing the source answers (default 1, chosen; -90 and -100 cancel)
//   NV_TWAIN_ACQUIRE=n   a failure or cancel code the acquisition answers instead of scanning
//   NV_TWAIN_FILE=path   the scan is the picture in this raster file ...
//   NV_TWAIN_BITS=n      ... else the test picture (engine/common/scanners.h) at 1, 8 or 24 bits
//                        (default 1), 300 by 200 pixels at 100 dpi
// Codes: above 0 done; -90 and -100 cancelled by the user; other negatives are errors.
enum : int {
    NVIMG_TWAIN_CANCEL = -100,
    NVIMG_TWAIN_CLOSED = -90,
    NVIMG_TWAIN_QUIET = -84,  // an error the source already told the user of
};

// The library's bitmap: an image record it owns.
struct NVImgBitmap {
    tagNewImageRecord* image = nullptr;
    int width = 0, height = 0, bitsPerPixel = 0;
};
int NVIMG_L_TwainSelect(HWND owner);
int NVIMG_L_InitBitmap(NVImgBitmap* bitmap, int width, int height, int bitsPerPixel);
int NVIMG_L_TwainAcquire(HWND owner, NVImgBitmap* bitmap);
// Writes the bitmap as a file of the format (3: TIFF); the depth and quality are the bitmap's own.
int NVIMG_L_SaveBitmap(const char* path, NVImgBitmap* bitmap, int fileFormat, int bitsPerPixel, int quality);
void NVIMG_L_FreeBitmap(NVImgBitmap* bitmap);
