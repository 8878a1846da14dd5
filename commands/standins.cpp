// Stand-ins for the command loop's menu and cursor helpers and the font-list
// switch until the start-up and command-loop code that owns them is merged. Remove with that merge.
#include "commands/menustatus.h"
#include "engine/common/common.h"
#include "palettes/toolpalette.h"

namespace {
int gHasFontList = 0;
}

void Set_gHasATM(int on) { gHasFontList = on; }
int Get_gHasATM() { return gHasFontList; }
void UpdateFontSizeCheckMark() {}
void UpdateFontCheckMark() {}
void UpdateJustifyCheckMark() {}

void SetActiveCursor(HCURSOR cursor) {
    gCurAry->cursor[CURS_ACTIVE] = cursor;
    ::SetCursor(cursor);
}
void HiliteModeTool(short) {}
void DoTextMenuStatus(short) {}
