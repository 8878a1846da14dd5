// INTERIM: definitions that other work in progress provides (the shared-record cells, the command
// table and record offsets, the command loop's menu and cursor helpers, the palette globals, the
// font-list switch and the text menus' check marks), so that the dispatchers build and their tests
// run before that work lands. Delete this file when it does; the headers it serves are theirs.
#include "commands/hdhoffset.h"
#include "commands/menustatus.h"
#include "engine/common/common.h"
#include "palettes/toolpalette.h"

namespace {
GlobalEnv gGlobal{};
LocalEnv* gCurrent = nullptr;
GetCoordInfo gCoord{};
CursArray gCursors{};
int gHasFontList = 0;

// Every identifier the dispatchers name, and 10 (a command without a handler), in table order.
const short kIds[] = {
    10, 90, 100, 110, 120, 130, 140, 150, 160, 165, 170, 175, 205, 210, 220, 310, 320, 400, 410, 500, 510,
    520, 530, 540, 550, 600, 610, 620, 625, 630, 635, 640, 650, 655, 660, 665, 670, 675, 680, 685, 690,
    700, 710, 711, 712, 713, 715, 720, 725, 730, 740, 745, 750, 755, 760, 761, 762, 763, 764, 765, 766,
    767, 775, 776, 780, 790, 900, 920, 930, 940, 950, 960, 970, 980, 1000, 1005, 1020, 1030, 1040, 1045,
    1055, 1060, 1065, 1070, 1080, 1090, 1095, 1110, 1130, 1140, 1150, 1155, 1180, 1190, 1195, 1200, 1210,
    1211, 1212, 1213, 1214, 1215, 1216, 1217, 1219, 1220, 1230, 1232, 1234, 1235, 1240, 1245, 1250, 1252,
    1254, 1256, 1270, 1280, 1281, 1282, 1283, 1300, 1310, 1315, 1317, 1320, 1322, 1325, 1330, 1500, 1510,
    1515, 1560, 1561, 1562, 1563, 1570, 1580, 1581, 1582, 1583, 1584, 1585, 1590, 1591, 1600, 1601, 1610,
    1620, 1625, 1630, 1631, 1632, 1633, 1634, 1640, 1641, 1650, 1700, 1710, 1720, 1730, 1731, 1732, 1740,
    1750, 1760, 1770, 1780, 1790, 1792, 1794, 1796, 1797, 1798, 1800, 1810, 1820, 1825, 1830, 1835, 1840,
    1850, 1900, 1901, 1902, 1903, 1904, 1905, 1910, 1911, 1912, 1913, 1914, 1915, 2000, 2010, 2020, 2030,
    2040, 2100, 2110, 2150, 2160, 2170, 2200, 2210, 2220, 2320, 2500, 2510, 2605, 2610, 2615, 2705, 2810,
    2815, 2850, 2851, 2852, 2853, 2854, 2855, 2856, 2857, 2858, 2860, 2863, 2864, 2867, 2868, 2869, 2870,
    2871, 2872, 2873, 2874, 2910, 2915, 2926, 2976, 2990};
}  // namespace

GlobalEnv* gGlobalEnv = &gGlobal;
LocalEnv** _gLocalEnv = &gCurrent;
GetCoordInfo* gGInfo = &gCoord;
CursArray* gCurAry = &gCursors;
FuncInfo funcInfo[330];

short GetFuncIndex(short id) {
    for (unsigned i = 0; i < sizeof kIds / sizeof kIds[0]; ++i)
        if (kIds[i] == id) return short(i);
    return -1;
}
// 16 bytes a record: every record lies inside the block, and apart from the fixed ones.
short GetHDHParaOffset(short id) {
    short row = GetFuncIndex(id);
    return row < 0 ? short(-1) : short(row * 16);
}
void GetHDHPara(void* block, short id, void** out) {
    short offset = GetHDHParaOffset(id);
    *out = offset < 0 ? nullptr : static_cast<char*>(block) + offset;
}

void Set_gHasATM(int on) { gHasFontList = on; }
int Get_gHasATM() { return gHasFontList; }
void UpdateFontSizeCheckMark() {}
void UpdateFontCheckMark() {}
void UpdateJustifyCheckMark() {}

BitmapToolPalette* drawToolPalette = nullptr;
BitmapToolPalette* plotToolPalette = nullptr;
BitmapToolPalette* paintToolPalette = nullptr;
BitmapToolPalette* viewToolPalette = nullptr;
BitmapToolPalette* mainPalette = nullptr;
TNVReadout* freadout = nullptr;

void SetActiveCursor(HCURSOR cursor) {
    gCurAry->cursor[CURS_ACTIVE] = cursor;
    ::SetCursor(cursor);
}
void HiliteModeTool(short) {}
void DoTextMenuStatus(short) {}
