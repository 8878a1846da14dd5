#include "engine/edit2/previews.h"

#include <cstdio>

#include "engine/common/pictures.h"
#include "engine/edit2/formats.h"

int NVDrawNativeFilePicture(HDC dc, const char* path, const RECT& rect) {
    if (!path || !*path) return kFilePictureNotNative;
    FILE* f = std::fopen(path, "rb");
    if (!f) return kFilePictureNotNative;
    DrawingDatabase drawing;
    NVScriptResult result;
    NVReadNativeFile(f, drawing, NVScriptReadOptions{}, nullptr, &result);
    std::fclose(f);
    // A file without a sound header and section table is no native drawing; one damaged further on
    // shows what could be read of it.
    if (result.error == kScriptBadTable) return kFilePictureNotNative;
    NVExtent x = drawing.DrawingExtent(true);
    if (x.IsEmpty() || !dc) return kFilePictureNothing;
    return NVDrawDrawingPicture(dc, rect, drawing, x) ? kFilePictureDrawn : kFilePictureNothing;
}

int DoCMXFilePreview(HWND, int, int, int, int, const char*) { return 0; }
