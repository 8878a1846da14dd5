#include "engine/edit2/edit2links.h"

UINT NVDrawingClipboardFormat() {
    static UINT format = ::RegisterClipboardFormatA("Norvane-Studio Drawing");
    return format;
}

short whatFormatIsInClipBoard(HWND) {
    // Asking for availability needs no open clipboard, so another program holding it open does not
    // grey Paste.
    if (UINT own = NVDrawingClipboardFormat(); own && ::IsClipboardFormatAvailable(own)) return NV_CLIP_DRAWING;
    if (::IsClipboardFormatAvailable(CF_ENHMETAFILE)) return NV_CLIP_METAFILE;
    if (::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_BITMAP)) return NV_CLIP_BITMAP;
    if (::IsClipboardFormatAvailable(CF_TEXT)) return NV_CLIP_TEXT;
    return NV_CLIP_NONE;
}
