// Raster image files drawn small, fitted into a rectangle, for the file dialogs' previews.
#pragma once
#include <windows.h>
#include <cstddef>

// The image of the file (or of the bytes) fitted into the rectangle of dc, centred, its proportions
// kept. 1 when drawn; 0 when the file cannot be read as an image.
int NVIMG_Preview_bitmap(const char* path, HDC dc, const RECT* rect);
int NVIMG_Preview_memory(const unsigned char* bytes, size_t size, HDC dc, const RECT* rect);
