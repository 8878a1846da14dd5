// The engine's image record: a device-independent bitmap in movable memory (the bitmap information
// header, its colour table and the pixel rows, bottom-up) with the image's resolution and size, as
// images are handed between the program and the engine. A placed bitmap template is a record linked
// into its document's list (LocalEnv::templateList) under an identifier that its drawing entity
// (kEntImage) carries.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>

// Record flags.
enum : uint32_t {
    NV_IMAGE_EDITED = 0x0001,   // changed since it was last saved
    NV_IMAGE_HAS_DIB = 0x0002,  // dib holds the image
    NV_IMAGE_PAINTING = 0x0004, // the editable copy paint mode works on
};

// The kind of the pixels: image type (4.111's numbering) and colour kind (what the savers test).
enum : int16_t {
    NV_IMAGE_TYPE_BW = 1,
    NV_IMAGE_TYPE_GREY = 3,
    NV_IMAGE_TYPE_COLOUR = 4,
    NV_COLOUR_KIND_BW = 1,
    NV_COLOUR_KIND_GREY = 2,
    NV_COLOUR_KIND_COLOUR = 4,
};

struct tagNewImageRecord {
    tagNewImageRecord* next = nullptr;  // the document's chain of placed images
    int16_t bitsPerPixel = 0;
    int32_t xResolution = 0, yResolution = 0;      // dots per inch
    double physicalWidth = 0, physicalHeight = 0;  // pixels
    RECT rect{};                                   // the image's pixel rectangle
    HGLOBAL dib = nullptr;                         // owned
    uint32_t flags = 0;

    int32_t id = 0;                 // the identifier its entity carries; 0 until linked
    int16_t fileType = 0;           // raster format code it was opened as
    int16_t savedFormat = 0;        // raster format code it was last saved as
    int16_t imageType = 0;          // NV_IMAGE_TYPE_...
    int16_t colourKind = 0;         // NV_COLOUR_KIND_...
    int32_t bytesPerRow = 0;        // of the DIB's rows
    double width = 0, height = 0;   // drawing units
    double unitsPerInch = 1.0;      // drawing units per inch
    double left = 0, top = 0;       // top left corner in the drawing, once placed
    char fileName[256] = "";        // where the pixels now come from
    char firstFileName[256] = "";   // where they were first read from

    // What the raster library keeps to draw the image quickly (its reduced copies); dropped with the
    // record, and when the pixels change (NVImageChanged).
    std::shared_ptr<void> drawCache;
};

// A new, empty record; null when memory runs out.
tagNewImageRecord* CreateImageRecord();
// Empties a record (its image freed).
void InitImageRecord(tagNewImageRecord* image);
// Frees the record and its image; null does nothing.
void DisposeImageRecord(tagNewImageRecord* image);
// Draws the image stretched over the rectangle; 0 when there is nothing to draw.
int StretchImage(HDC dc, tagNewImageRecord* image, const RECT& target);
// The pixels changed: what was kept to draw them is dropped.
inline void NVImageChanged(tagNewImageRecord* image) {
    if (image) image->drawCache.reset();
}
