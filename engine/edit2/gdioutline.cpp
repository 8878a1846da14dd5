/*
 * Passes the text on to NVOutlineOfText, which writes the caller's outline.
 */
#include "engine/edit2/gdioutline.h"
#include "engine/common/textentity.h"

void NVGdiTextOutliner(const TextData& t, NVOutline* out) { NVOutlineOfText(t, out); }
