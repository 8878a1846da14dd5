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
