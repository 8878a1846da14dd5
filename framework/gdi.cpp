/*
 * Draws text, and lets a memory context put its first bitmap back before the context is deleted.
 */
#include "framework/gdi.h"
#include <cstring>

void TDC::TextOut(int x, int y, const char* s) const {
    ::TextOutA(Handle, x, y, s, static_cast<int>(std::strlen(s)));
}

TMemoryDC::~TMemoryDC() {
    if (!Handle) return;
    if (OriginalBitmap) ::SelectObject(Handle, OriginalBitmap);
    ::DeleteDC(Handle);
}

void TMemoryDC::SelectBitmap(HBITMAP bmp) {
    HGDIOBJ old = ::SelectObject(Handle, bmp);
    // Later calls must not overwrite the first handle.
    if (!OriginalBitmap) OriginalBitmap = old;
}
