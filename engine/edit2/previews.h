// The format library's pictures of drawing files, for the file dialogs' previews.
#pragma once
#include <windows.h>

enum : int { kFilePictureNotNative = -1, kFilePictureNothing = 0, kFilePictureDrawn = 1 };
// Draws the drawing of a native file fitted into the rectangle of dc: kFilePictureDrawn, or
// kFilePictureNothing for a native drawing with nothing to show (empty, or damaged before its first
// object), kFilePictureNotNative for any other file.
int NVDrawNativeFilePicture(HDC dc, const char* path, const RECT& rect);
// The preview of a CMX file in the box of the window; the library reads no CMX files, so it never
// draws one (0).
int DoCMXFilePreview(HWND window, int left, int top, int right, int bottom, const char* path);
