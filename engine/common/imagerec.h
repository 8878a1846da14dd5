// The engine's image record: a device-independent bitmap in movable memory (the bitmap information
// header, its colour table and the pixel rows) with the image's resolution and size, as images are
// handed between the program and the engine.
#pragma once
#include <windows.h>
#include <cstdint>

// Record flags.
enum : uint32_t {
    NV_IMAGE_HAS_DIB = 0x0002,  // dib holds the image
};

struct tagNewImageRecord {
    tagNewImageRecord* next = nullptr;  // the document's chain of placed images
    int16_t bitsPerPixel = 0;
    int32_t xResolution = 0, yResolution = 0;  // dots per inch
    double physicalWidth = 0, physicalHeight = 0;  // pixels
    RECT rect{};                                   // the image's pixel rectangle
    HGLOBAL dib = nullptr;                         // owned
    uint32_t flags = 0;
};

// A new, empty record; null when memory runs out.
tagNewImageRecord* CreateImageRecord();
// Empties a record (its image freed).
void InitImageRecord(tagNewImageRecord* image);
// Frees the record and its image; null does nothing.
void DisposeImageRecord(tagNewImageRecord* image);
// Draws the image stretched over the rectangle; 0 when there is nothing to draw.
int StretchImage(HDC dc, tagNewImageRecord* image, const RECT& target);
