// The raster image library: its one header.
#pragma once
#include "engine/common/common.h"
#include "engine/tiffimgs/imgpreview.h"

struct tagNewImageRecord;

// The effects library's image reducer, handed over at start-up.
using NVImgToReducedSizeImgFn = int (*)(tagNewImageRecord* source, tagNewImageRecord* output, int width,
                                        int height);
void NVLinkBE_ImgToReducedSizeImg(NVImgToReducedSizeImgFn reducer);
NVImgToReducedSizeImgFn NVGetImgToReducedSizeImg();
