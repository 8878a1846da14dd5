/*
 * Builds the library's path, opens it as data, draws one bitmap and frees it. The handle must stay
 * open during the drawing, so the result is saved before the release.
 */
#include "tools/effects/effectpictures.h"
#include "engine/common/common.h"
#include <string>

bool NVDrawEffectPicture(HDC dc, int id, const RECT& rect) {
    std::string path = NVGetResourceFolder();
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += "res2.dll";
    // Only its pictures are taken: no code of it runs.
    HINSTANCE library = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!library) return false;
    bool drawn = DisplayDialogBitMap(library, dc, id, &rect, 1) != 0;
    ::FreeLibrary(library);
    return drawn;
}
