// The substitute TWAIN source (see tiffimgs.h for its knobs).
#include <cstdlib>

#include "engine/tiffimgs/tiffimgs.h"

namespace {

// An unset or empty variable gives 0, and a value too long for text gives the size needed, which
// is more than size. Both count as absent, so a cut-off value is not used.
bool Env(const char* name, char* text, DWORD size) {
    DWORD n = ::GetEnvironmentVariableA(name, text, size);
    return n > 0 && n < size;
}

int EnvCode(const char* name, int otherwise) {
    char text[32];
    return Env(name, text, sizeof text) ? std::atoi(text) : otherwise;
}

}  // namespace

int NVIMG_L_TwainSelect(HWND) { return EnvCode("NV_TWAIN_SELECT", 1); }

int NVIMG_L_InitBitmap(NVImgBitmap* bitmap, int width, int height, int bitsPerPixel) {
    if (!bitmap) return NVIMG_ERR_MEMORY;
    *bitmap = NVImgBitmap{};
    bitmap->width = width, bitmap->height = height, bitmap->bitsPerPixel = bitsPerPixel;
    return NVIMG_SUCCESS;
}

int NVIMG_L_TwainAcquire(HWND, NVImgBitmap* bitmap) {
    if (!bitmap) return NVIMG_ERR_MEMORY;
    // A code of zero or more goes on to acquire; a negative one returns before the bitmap's old
    // image is released.
    if (int code = EnvCode("NV_TWAIN_ACQUIRE", 0); code < 0) return code;
    NVIMG_L_FreeBitmap(bitmap);
    tagNewImageRecord* image = CreateImageRecord();
    if (!image) return NVIMG_ERR_MEMORY;
    char path[MAX_PATH];
    int status = NVIMG_SUCCESS;
    if (Env("NV_TWAIN_FILE", path, sizeof path)) {
        status = NVIMG_ReadFile(path, image);
        image->fileName[0] = image->firstFileName[0] = '\0';
    } else {
        int bits = EnvCode("NV_TWAIN_BITS", 1);
        // NV_TWAIN_BITS=4, or text that atoi reads as 0, ends up as 1 bit.
        if (bits != 8 && bits != 24) bits = 1;
        if (!NVMakeTestScan(image, 300, 200, bits, 100)) status = NVIMG_ERR_MEMORY;
    }
    if (status != NVIMG_SUCCESS) {
        DisposeImageRecord(image);
        return status;
    }
    // The record now belongs to the bitmap, and NVIMG_L_FreeBitmap disposes of it.
    bitmap->image = image;
    bitmap->width = image->rect.right - image->rect.left;
    bitmap->height = image->rect.bottom - image->rect.top;
    bitmap->bitsPerPixel = image->bitsPerPixel;
    return NVIMG_SUCCESS;
}

int NVIMG_L_SaveBitmap(const char* path, NVImgBitmap* bitmap, int fileFormat, int, int quality) {
    if (!bitmap || !bitmap->image || !path) return NVIMG_ERR_WRITE;
    return NVIMG_WriteFile(bitmap->image, path, fileFormat, quality);
}

void NVIMG_L_FreeBitmap(NVImgBitmap* bitmap) {
    if (!bitmap) return;
    DisposeImageRecord(bitmap->image);
    // Clearing the pointer keeps a second call from disposing of the same record again.
    bitmap->image = nullptr;
}
