/*
 * Keeps a single image reducer callback, null until set and replaced by each later call.
 */
#include "engine/tiffimgs/tiffimgs.h"

namespace {
NVImgToReducedSizeImgFn gReducer = nullptr;
}

void NVLinkBE_ImgToReducedSizeImg(NVImgToReducedSizeImgFn reducer) {
    NVTraceCall("NVLinkBE_ImgToReducedSizeImg");
    gReducer = reducer;
}

NVImgToReducedSizeImgFn NVGetImgToReducedSizeImg() { return gReducer; }
