// Where the floating windows keep their places in the settings file (section "NORVANE"): the four
// tool palettes, the six tear-off palettes of the drawing palette, the command information box, the
// floating colour bar and the coordinate readout. Reading falls back to built-in defaults key by key
// and repairs values a hand-edited file may hold: places are kept on the screen, counts within the
// palette's button count, and a layout with too few cells is replaced.
#pragma once
#include <windows.h>
#include "engine/common/records.h"

// The screen size and the icon spacing, which several defaults depend on.
void GetScreenSize(int& width, int& height, int& iconSpacing);

// One tool palette's keys: prefix + "XOrg", "YOrg", "Row", "Column" and, where it has one, "Visible".
struct ToolPaletteKeys {
    int id;
    const char* prefix;
    bool hasVisible;
    int buttons;  // the fewest cells the layout must have
    int replaceRows, replaceColumns;
};
// 9000, 9100, 9200, 9300 and 9001-9006; null for any other id.
const ToolPaletteKeys* FindToolPaletteKeys(int id);

struct ToolPaletteSetting {
    int x, y, rows, columns, visible;
};
struct WindowSetting {
    int x, y, width, height, visible;
    int extra;  // readout: status; colour bar: visible cells
};

// The built-in defaults for a screen of w by h with icon spacing s.
ToolPaletteSetting DefaultToolPaletteSetting(int id, int w, int h, int s);
WindowSetting DefaultReadoutSetting(int w, int h, int s);
WindowSetting DefaultCmdInfoSetting(int w, int h, int s);
WindowSetting DefaultColorBarSetting(int w, int h, int s);

// Readers and writers on a given settings file and screen.
ToolPaletteSetting ReadToolPaletteSetting(const char* file, int id, int w, int h, int s);
void WriteToolPaletteSetting(const char* file, int id, const ToolPaletteSetting& v);
WindowSetting ReadReadoutSetting(const char* file, int w, int h, int s);
WindowSetting ReadCmdInfoSetting(const char* file, int w, int h, int s);
WindowSetting ReadColorBarSetting(const char* file, int w, int h, int s);
void WriteReadoutSetting(const char* file, const WindowSetting& v);
void WriteCmdInfoSetting(const char* file, const WindowSetting& v);
void WriteColorBarSetting(const char* file, const WindowSetting& v);

// The same on the program's settings file and the real screen.
void GetDrawPaletteInitSetting(int& x, int& y, int& rows, int& columns);
void GetPlotPaletteInitSetting(int& x, int& y, int& rows, int& columns);
void GetPaintPaletteInitSetting(int& x, int& y, int& rows, int& columns);
void GetViewPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetTextPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetEditPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetGeometryPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetDimPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetPenDigitPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetVectorPaletteInitSetting(int& x, int& y, int& rows, int& columns, int& visible);
void GetReadoutPaletteInitSetting(int& x, int& y, int& width, int& height, int& visible, int& status);
void GetCmdInfoPaletteInitSetting(int& x, int& y, int& width, int& height, int& visible);
void GetColorBarInitSetting(int& x, int& y, int& width, int& height, int& visible, int& visibleCells);

// Writers of the current document's windows (the readout's is the main frame's).
void WriteDrawPaletteInitSetting();
void WritePlotPaletteInitSetting();
void WritePaintPaletteInitSetting();
void WriteViewPaletteInitSetting();
void WriteTextPaletteInitSetting();
void WriteEditPaletteInitSetting();
void WriteGeometryPaletteInitSetting();
void WriteDimPaletteInitSetting();
void WritePenDigitPaletteInitSetting();
void WriteVectorPaletteInitSetting();
void WriteReadoutPaletteInitSetting();
void WriteCmdInfoPaletteInitSetting();
void WriteColorBarInitSetting();

// The placement memory: the palettes' places between documents, read at start.
extern int mainPaletteOrgX, mainPaletteOrgY;
extern tagButtonDimension mainPaletteDim;
extern int viewToolOrgX, viewToolOrgY;
extern tagButtonDimension viewToolDim;
extern int fColorBarOrgX, fColorBarOrgY;
extern int InfoBoxOrgX, InfoBoxOrgY, InfoBoxW, InfoBoxH;
extern POINT textOrg, editOrg, dimOrg, penDigitizeOrg, geometryOrg, vectorizeOrg;
extern tagButtonDimension textDim, editDim, dimDim, penDigitizeDim, geometryDim, vectorizeDim;
extern int isTextPaletteVisible, isEditPaletteVisible, isDimPaletteVisible, isPenDigitizePaletteVisible,
    isGeometryPaletteVisible, isVectorizePaletteVisible;
// Fills the placement memory from the settings, and the global switches of the command information
// box, the colour bar and the view palette.
void ReadPalettePlacementMemory();

// The floating state remembered while the palettes are docked (written by the docking routine).
extern int hasOld;
extern int mxOrg, myOrg;
extern tagButtonDimension drawDim, plotDim, paintDim;
extern int vxOrg, vyOrg;
extern tagButtonDimension viewDim;
extern int oIX, oIY, oIWidth, oIHeight;
extern int oCBarX, oCBarY, oCBarWidth, oCBarHeight;

// The docked switch, kept over a restart under "PalettesDocked" (0 floating, the default; 1 docked).
void ReadDockedSetting();
void WriteDockedSetting();

// Puts the palettes back to their defaults (the engine's request 0xFFF8). Unless keepDocking is set
// the palettes end floating, with the docked switch clear; with it they stay as docked as they were.
void RestoreDefaultPaletteSettings(int keepDocking);
