// The pictures of the combine and distort dialogs, which come from the picture library res2.dll in the
// resource libraries' folder whichever resource library is active. It is loaded by its full path for each
// drawing and released right after, so that no file of another folder (a drawing's, say) can stand in.
#pragma once
#include <windows.h>

// Draws bitmap id of the picture library stretched into the rectangle; false (nothing drawn) when the
// library or the bitmap cannot be had.
bool NVDrawEffectPicture(HDC dc, int id, const RECT& rect);
