/*
 * Keeps the places, layouts and visible flags of the palettes, readout, information box and colour
 * bar as integers in one section of the settings file. A read starts from the defaults, lets
 * stored keys replace them and then clamps the result. ReadPalettePlacementMemory loads the shared
 * placement globals and switches from it. For the top palettes, information box and colour bar,
 * writing takes the live window's place while floating; while docked it takes the remembered
 * floating place if hasOld is set, and otherwise the default.
 */
#include "palettes/palettesettings.h"
#include "palettes/paletteenv.h"
#include "palettes/palettetables.h"
#include "palettes/toolpalette.h"
#include "palettes/docking.h"
#include "palettes/doccolorbar.h"
#include "engine/common/common.h"
#include "engine/common/floatwin.h"
#include <algorithm>
#include <cstdio>
#include <string>

namespace {
const char kSection[] = "NORVANE";

// Each row gives the id, key prefix, whether a Visible key exists, button count, and the rows and
// columns used when a stored layout is too small. A replacement must hold its count, as 2 by 10
// gives the 19 edit buttons 20 cells.
const ToolPaletteKeys kKeys[] = {
    {PALETTE_DRAW, "Draw", false, 9, 9, 1},
    {PALETTE_PLOT, "Plot", false, 6, 6, 1},
    {PALETTE_PAINT, "Paint", false, 10, 10, 1},
    {PALETTE_VIEW, "View", true, 7, 1, 7},
    {PALETTE_TEXT, "Text", true, 2, 1, 2},
    {PALETTE_EDIT, "Edit", true, 19, 2, 10},
    {PALETTE_GEOMETRY, "Gem", true, 7, 7, 1},
    {PALETTE_DIMENSION, "Dim", true, 6, 2, 3},
    {PALETTE_PEN_DIGITIZE, "PenDigit", true, 2, 1, 2},
    {PALETTE_VECTORIZE, "Vecotr", true, 3, 1, 3},  // the key prefix is spelled so in existing files
};

int ReadInt(const char* file, const std::string& key, int def) {
    // A missing key or file gives def and text that is no number gives 0, so callers have to bound
    // the result. The call returns an unsigned value; the cast brings a negative number back.
    return static_cast<int>(::GetPrivateProfileIntA(kSection, key.c_str(), def, file));
}

void WriteInt(const char* file, const std::string& key, int value) {
    // The longest int, -2147483648, needs 11 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    ::WritePrivateProfileStringA(kSection, key.c_str(), text, file);
}

// A place stays on the screen; a size within it.
void ClampPlace(int& x, int& y, int w, int h) {
    // The inner max keeps the upper bound at 0 or more even for a screen size of 0, because
    // std::clamp requires low not above high. On a screen 1920 wide x ends between 0 and 1919.
    x = std::clamp(x, 0, std::max(w - 1, 0));
    y = std::clamp(y, 0, std::max(h - 1, 0));
}
void ClampSize(int& width, int& height, int w, int h) {
    // The size is bounded without regard to the place, so a window may still reach over the right
    // or bottom edge.
    width = std::clamp(width, 1, std::max(w, 1));
    height = std::clamp(height, 1, std::max(h, 1));
}
int Flag(int v) { return v != 0 ? 1 : 0; }

// v arrives holding the defaults and each key replaces its own field, so a file with only some of
// the keys still gives a full setting. The extra value is not bounded here, since its range
// depends on the window.
WindowSetting ReadWindow(const char* file, const char* prefix, WindowSetting v, const char* extraKey, int w, int h) {
    const std::string p = prefix;
    v.x = ReadInt(file, p + "XOrg", v.x);
    v.y = ReadInt(file, p + "YOrg", v.y);
    v.width = ReadInt(file, p + "Width", v.width);
    v.height = ReadInt(file, p + "Height", v.height);
    v.visible = Flag(ReadInt(file, p + "Visible", v.visible));
    if (extraKey) v.extra = ReadInt(file, p + extraKey, v.extra);
    ClampPlace(v.x, v.y, w, h);
    ClampSize(v.width, v.height, w, h);
    return v;
}

// The key names must match those in ReadWindow, or the next read falls back to the defaults.
void WriteWindow(const char* file, const char* prefix, const WindowSetting& v, const char* extraKey) {
    const std::string p = prefix;
    WriteInt(file, p + "XOrg", v.x);
    WriteInt(file, p + "YOrg", v.y);
    WriteInt(file, p + "Width", v.width);
    WriteInt(file, p + "Height", v.height);
    WriteInt(file, p + "Visible", v.visible);
    if (extraKey) WriteInt(file, p + extraKey, v.extra);
}

struct Screen {
    int w, h, s;
    Screen() { GetScreenSize(w, h, s); }
};

}  // namespace

// --- placement memory and remembered floating state -----------------------------------------------

int mainPaletteOrgX = 0, mainPaletteOrgY = 0;
// Layouts are given as rows, columns and direction. These values hold until
// ReadPalettePlacementMemory loads the stored ones; after that GetPalettesPos and SetPalettesPos
// use the variables as their memory.
tagButtonDimension mainPaletteDim{9, 1, 1};
int viewToolOrgX = 0, viewToolOrgY = 0;
tagButtonDimension viewToolDim{1, 7, 1};
int fColorBarOrgX = 0, fColorBarOrgY = 0;
int InfoBoxOrgX = 0, InfoBoxOrgY = 0, InfoBoxW = 0, InfoBoxH = 0;
// The table in the placement code and the list in ReadPalettePlacementMemory both point at these
// variables, so another tear-off palette needs an entry in each.
POINT textOrg{}, editOrg{}, dimOrg{}, penDigitizeOrg{}, geometryOrg{}, vectorizeOrg{};
tagButtonDimension textDim{1, 2, 1}, editDim{10, 2, 1}, dimDim{3, 2, 1}, penDigitizeDim{1, 2, 1},
    geometryDim{7, 1, 1}, vectorizeDim{1, 3, 1};
int isTextPaletteVisible = 0, isEditPaletteVisible = 0, isDimPaletteVisible = 0, isPenDigitizePaletteVisible = 0,
    isGeometryPaletteVisible = 0, isVectorizePaletteVisible = 0;

// Tells the writing functions whether the floating places below are filled in. While it is 0,
// docked windows are written with their default places.
int hasOld = 0;
// The draw, plot and paint palettes share this one place but keep a layout each.
int mxOrg = 0, myOrg = 0;
tagButtonDimension drawDim{9, 1, 1}, plotDim{6, 1, 1}, paintDim{10, 1, 1};
int vxOrg = 0, vyOrg = 0;
tagButtonDimension viewDim{1, 7, 1};
int oIX = 0, oIY = 0, oIWidth = 0, oIHeight = 0;
int oCBarX = 0, oCBarY = 0, oCBarWidth = 0, oCBarHeight = 0;


void GetScreenSize(int& width, int& height, int& iconSpacing) {
    width = ::GetSystemMetrics(SM_CXSCREEN);
    height = ::GetSystemMetrics(SM_CYSCREEN);
    iconSpacing = ::GetSystemMetrics(SM_CYICONSPACING);
}

const ToolPaletteKeys* FindToolPaletteKeys(int id) {
    for (const ToolPaletteKeys& k : kKeys)
        if (k.id == id) return &k;
    // Null makes a read return the plain default and a write do nothing.
    return nullptr;
}

// --- defaults -------------------------------------------------------------------------------------

ToolPaletteSetting DefaultToolPaletteSetting(int id, int w, int h, int s) {
    (void)w;
    switch (id) {
    case PALETTE_DRAW: return {19, 58, 9, 1, 1};
    case PALETTE_PLOT: return {19, 58, 6, 1, 1};
    case PALETTE_PAINT: return {19, 58, 10, 1, 1};
    // The only default here that depends on the screen: with a height of 1080 and an icon spacing
    // of 75 the row starts at y 1005.
    case PALETTE_VIEW: return {19, h - s, 1, 7, 1};
    case PALETTE_TEXT: return {40, 20, 1, 2, 0};
    case PALETTE_EDIT: return {524, 83, 10, 2, 0};
    case PALETTE_GEOMETRY: return {524, 253, 7, 1, 0};
    case PALETTE_DIMENSION: return {56, 59, 3, 2, 0};
    case PALETTE_PEN_DIGITIZE: return {86, 59, 1, 2, 0};
    case PALETTE_VECTORIZE: return {116, 59, 1, 3, 0};
    default: return {0, 0, 1, 1, 0};
    }
}

// On a screen 1920 wide the left edge is 1920 - 325 - 80 = 1515, which leaves 80 pixels free on
// the right.
WindowSetting DefaultReadoutSetting(int w, int, int) { return {w - 325 - 80, 59, 325, 24, 0, 0}; }
// The box runs from x 250 to the right edge. On a screen no wider than 250 that width is not
// positive, and ReadWindow raises it to 1.
WindowSetting DefaultCmdInfoSetting(int w, int h, int s) { return {250, h - s, w - 250, 39, 1, 0}; }
// The last value is the number of visible cells, stored under VCells.
WindowSetting DefaultColorBarSetting(int w, int, int) { return {w - 50, 58, 26, 254, 1, 10}; }

// --- reading and writing --------------------------------------------------------------------------

ToolPaletteSetting ReadToolPaletteSetting(const char* file, int id, int w, int h, int s) {
    ToolPaletteSetting v = DefaultToolPaletteSetting(id, w, h, s);
    const ToolPaletteKeys* k = FindToolPaletteKeys(id);
    if (!k) return v;
    const std::string p = k->prefix;
    v.x = ReadInt(file, p + "XOrg", v.x);
    v.y = ReadInt(file, p + "YOrg", v.y);
    v.rows = ReadInt(file, p + "Row", v.rows);
    v.columns = ReadInt(file, p + "Column", v.columns);
    if (k->hasVisible) v.visible = Flag(ReadInt(file, p + "Visible", v.visible));
    ClampPlace(v.x, v.y, w, h);
    // Counts beyond the button count make empty rows or columns (and overflow when multiplied).
    v.rows = std::clamp(v.rows, 1, k->buttons);
    v.columns = std::clamp(v.columns, 1, k->buttons);
    // An edit palette stored as 3 by 3 has 9 cells for 19 buttons and becomes 2 by 10. A draw
    // palette stored as 20 by 20 is cut to 9 by 9, passes this test, and the step below makes it 9
    // by 1.
    if (v.rows * v.columns < k->buttons) {
        v.rows = k->replaceRows;
        v.columns = k->replaceColumns;
    }
    // No whole empty row or column: the larger side is recomputed as the palette itself fits a layout.
    if (v.rows > v.columns) v.rows = (k->buttons + v.columns - 1) / v.columns;
    else v.columns = (k->buttons + v.rows - 1) / v.rows;
    return v;
}

void WriteToolPaletteSetting(const char* file, int id, const ToolPaletteSetting& v) {
    const ToolPaletteKeys* k = FindToolPaletteKeys(id);
    if (!k) return;
    const std::string p = k->prefix;
    WriteInt(file, p + "XOrg", v.x);
    WriteInt(file, p + "YOrg", v.y);
    WriteInt(file, p + "Row", v.rows);
    WriteInt(file, p + "Column", v.columns);
    // The draw, plot and paint palettes have no such key: their creation passes a fixed visible
    // flag instead.
    if (k->hasVisible) WriteInt(file, p + "Visible", v.visible);
}

WindowSetting ReadReadoutSetting(const char* file, int w, int h, int s) {
    return ReadWindow(file, "Readout", DefaultReadoutSetting(w, h, s), "Status", w, h);
}
WindowSetting ReadCmdInfoSetting(const char* file, int w, int h, int s) {
    return ReadWindow(file, "CmdInfo", DefaultCmdInfoSetting(w, h, s), nullptr, w, h);
}
WindowSetting ReadColorBarSetting(const char* file, int w, int h, int s) {
    WindowSetting v = ReadWindow(file, "CBar", DefaultColorBarSetting(w, h, s), "VCells", w, h);
    // Applied after the read, so a stored 0 becomes 3 cells and 1000 becomes 255.
    v.extra = std::clamp(v.extra, 3, 255);
    return v;
}
void WriteReadoutSetting(const char* file, const WindowSetting& v) { WriteWindow(file, "Readout", v, "Status"); }
void WriteCmdInfoSetting(const char* file, const WindowSetting& v) { WriteWindow(file, "CmdInfo", v, nullptr); }
void WriteColorBarSetting(const char* file, const WindowSetting& v) { WriteWindow(file, "CBar", v, "VCells"); }

// --- the program's settings file ------------------------------------------------------------------

namespace {
ToolPaletteSetting ReadProgram(int id) {
    // The screen is measured anew for every read, so a place stored on a larger screen is pulled
    // into the present one.
    Screen sc;
    return ReadToolPaletteSetting(PaletteProfileName(), id, sc.w, sc.h, sc.s);
}
void Out(const ToolPaletteSetting& v, int& x, int& y, int& rows, int& columns) {
    x = v.x;
    y = v.y;
    rows = v.rows;
    columns = v.columns;
}
void Out(const ToolPaletteSetting& v, int& x, int& y, int& rows, int& columns, int& visible) {
    Out(v, x, y, rows, columns);
    visible = v.visible;
}
}  // namespace

void GetDrawPaletteInitSetting(int& x, int& y, int& r, int& c) { Out(ReadProgram(PALETTE_DRAW), x, y, r, c); }
void GetPlotPaletteInitSetting(int& x, int& y, int& r, int& c) { Out(ReadProgram(PALETTE_PLOT), x, y, r, c); }
void GetPaintPaletteInitSetting(int& x, int& y, int& r, int& c) { Out(ReadProgram(PALETTE_PAINT), x, y, r, c); }
void GetViewPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) { Out(ReadProgram(PALETTE_VIEW), x, y, r, c, v); }
void GetTextPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) { Out(ReadProgram(PALETTE_TEXT), x, y, r, c, v); }
void GetEditPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) { Out(ReadProgram(PALETTE_EDIT), x, y, r, c, v); }
void GetGeometryPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) {
    Out(ReadProgram(PALETTE_GEOMETRY), x, y, r, c, v);
}
void GetDimPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) { Out(ReadProgram(PALETTE_DIMENSION), x, y, r, c, v); }
void GetPenDigitPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) {
    Out(ReadProgram(PALETTE_PEN_DIGITIZE), x, y, r, c, v);
}
void GetVectorPaletteInitSetting(int& x, int& y, int& r, int& c, int& v) {
    Out(ReadProgram(PALETTE_VECTORIZE), x, y, r, c, v);
}

void GetReadoutPaletteInitSetting(int& x, int& y, int& width, int& height, int& visible, int& status) {
    Screen sc;
    WindowSetting v = ReadReadoutSetting(PaletteProfileName(), sc.w, sc.h, sc.s);
    // The extra value of the readout is its status.
    x = v.x, y = v.y, width = v.width, height = v.height, visible = v.visible, status = v.extra;
}
void GetCmdInfoPaletteInitSetting(int& x, int& y, int& width, int& height, int& visible) {
    Screen sc;
    WindowSetting v = ReadCmdInfoSetting(PaletteProfileName(), sc.w, sc.h, sc.s);
    x = v.x, y = v.y, width = v.width, height = v.height, visible = v.visible;
}
void GetColorBarInitSetting(int& x, int& y, int& width, int& height, int& visible, int& visibleCells) {
    Screen sc;
    WindowSetting v = ReadColorBarSetting(PaletteProfileName(), sc.w, sc.h, sc.s);
    // The extra value of the colour bar is its visible cell count.
    x = v.x, y = v.y, width = v.width, height = v.height, visible = v.visible, visibleCells = v.extra;
}

// --- writing the current document's windows -------------------------------------------------------

namespace {
bool Docked() {
    GlobalEnv* g = PaletteGlobalEnv();
    // No global environment means not docked, the same answer Floating gives in the placement
    // code.
    return g && g->docked;
}

// Leaves the stored keys alone when the document has no such palette. While docked, the window's
// own place says nothing about where it should float, so the remembered place or the default is
// written instead.
void WriteTop(BitmapToolPalette* palette, int id, int rememberedX, int rememberedY, const tagButtonDimension& remembered) {
    if (!palette) return;
    ToolPaletteSetting v{};
    if (!Docked()) {
        tagButtonDimension d{};
        palette->GetPaletteDimension(v.x, v.y, d);
        v.rows = d.rows;
        v.columns = d.columns;
    } else if (hasOld) {
        v = {rememberedX, rememberedY, remembered.rows, remembered.columns, 0};
    } else {
        Screen sc;
        v = DefaultToolPaletteSetting(id, sc.w, sc.h, sc.s);
    }
    GlobalEnv* g = PaletteGlobalEnv();
    // This is the view palette's switch. Passing it for the other top palettes has no effect,
    // because WriteToolPaletteSetting writes a Visible key only where the table has one.
    v.visible = g && g->viewPaletteShown ? 1 : 0;
    WriteToolPaletteSetting(PaletteProfileName(), id, v);
}

void WriteTearOff(int id) {
    // The tear-off palettes are reached through the drawing palette, so without one their stored
    // settings stay as they were.
    if (!drawToolPalette) return;
    BitmapToolPalette* t = drawToolPalette->GetChildPaletteByID(id);
    if (!t) return;
    ToolPaletteSetting v{};
    tagButtonDimension d{};
    // The docked state is not asked here: the window's own place is taken in either case.
    t->GetPaletteDimension(v.x, v.y, d);
    v.rows = d.rows;
    v.columns = d.columns;
    v.visible = t->IsVisibleFlag() ? 1 : 0;
    WriteToolPaletteSetting(PaletteProfileName(), id, v);
}
}  // namespace

void WriteDrawPaletteInitSetting() { WriteTop(drawToolPalette, PALETTE_DRAW, mxOrg, myOrg, drawDim); }
void WritePlotPaletteInitSetting() { WriteTop(plotToolPalette, PALETTE_PLOT, mxOrg, myOrg, plotDim); }
void WritePaintPaletteInitSetting() { WriteTop(paintToolPalette, PALETTE_PAINT, mxOrg, myOrg, paintDim); }
void WriteViewPaletteInitSetting() { WriteTop(viewToolPalette, PALETTE_VIEW, vxOrg, vyOrg, viewDim); }
void WriteTextPaletteInitSetting() { WriteTearOff(PALETTE_TEXT); }
void WriteEditPaletteInitSetting() { WriteTearOff(PALETTE_EDIT); }
void WriteGeometryPaletteInitSetting() { WriteTearOff(PALETTE_GEOMETRY); }
void WriteDimPaletteInitSetting() { WriteTearOff(PALETTE_DIMENSION); }
void WritePenDigitPaletteInitSetting() { WriteTearOff(PALETTE_PEN_DIGITIZE); }
void WriteVectorPaletteInitSetting() { WriteTearOff(PALETTE_VECTORIZE); }

void WriteReadoutPaletteInitSetting() {
    if (!freadout) return;
    WindowSetting v{};
    // The status comes third, before width and height, and goes into the extra field. There is no
    // docked case for the readout.
    freadout->getReadoutDimension(v.x, v.y, v.extra, v.width, v.height);
    GlobalEnv* g = PaletteGlobalEnv();
    v.visible = g && g->readoutShown ? 1 : 0;
    WriteReadoutSetting(PaletteProfileName(), v);
}

void WriteCmdInfoPaletteInitSetting() {
    if (!fcmdinfo) return;
    WindowSetting v{};
    if (!Docked()) {
        // Only a floating box gives its own place; a docked one takes the remembered values or the
        // default, as in WriteTop.
        fcmdinfo->getPaletteSize(v.x, v.y, v.width, v.height);
    } else if (hasOld) {
        v = {oIX, oIY, oIWidth, oIHeight, 0, 0};
    } else {
        Screen sc;
        v = DefaultCmdInfoSetting(sc.w, sc.h, sc.s);
    }
    GlobalEnv* g = PaletteGlobalEnv();
    v.visible = g && g->infoBoxShown ? 1 : 0;
    WriteCmdInfoSetting(PaletteProfileName(), v);
}

void WriteColorBarInitSetting() {
    WindowSetting v{};
    int cells = 10;
    // Without a colour bar nothing is written. Otherwise this fills v with the present place,
    // which the docked cases below replace.
    if (!CurrentColorBarPlace(v.x, v.y, v.width, v.height, cells)) return;
    if (!Docked()) {
        v.extra = cells;
    } else if (hasOld) {
        // The cell count is still the live one, as only place and size are remembered from
        // floating. The default case writes 10 cells instead.
        v = {oCBarX, oCBarY, oCBarWidth, oCBarHeight, 0, cells};
    } else {
        Screen sc;
        v = DefaultColorBarSetting(sc.w, sc.h, sc.s);
    }
    GlobalEnv* g = PaletteGlobalEnv();
    v.visible = g && g->colorBarShown ? 1 : 0;
    WriteColorBarSetting(PaletteProfileName(), v);
}

// --- start and defaults ---------------------------------------------------------------------------

void ReadPalettePlacementMemory() {
    int visible = 0;
    // The memory of the main palette starts from the drawing palette's settings; the plot and
    // paint settings are not read here.
    GetDrawPaletteInitSetting(mainPaletteOrgX, mainPaletteOrgY, mainPaletteDim.rows, mainPaletteDim.columns);
    // The file has no key for the direction, so it is set by hand: 1 for the main and view
    // palettes and 0 for the tear-off ones.
    mainPaletteDim.horizontal = 1;
    int viewVisible = 1;
    GetViewPaletteInitSetting(viewToolOrgX, viewToolOrgY, viewToolDim.rows, viewToolDim.columns, viewVisible);
    viewToolDim.horizontal = 1;
    struct TearOff {
        void (*read)(int&, int&, int&, int&, int&);
        POINT* org;
        tagButtonDimension* dim;
        int* visible;
    } tearOffs[] = {
        {GetTextPaletteInitSetting, &textOrg, &textDim, &isTextPaletteVisible},
        {GetEditPaletteInitSetting, &editOrg, &editDim, &isEditPaletteVisible},
        {GetDimPaletteInitSetting, &dimOrg, &dimDim, &isDimPaletteVisible},
        {GetPenDigitPaletteInitSetting, &penDigitizeOrg, &penDigitizeDim, &isPenDigitizePaletteVisible},
        {GetGeometryPaletteInitSetting, &geometryOrg, &geometryDim, &isGeometryPaletteVisible},
        {GetVectorPaletteInitSetting, &vectorizeOrg, &vectorizeDim, &isVectorizePaletteVisible},
    };
    for (TearOff& t : tearOffs) {
        int x, y;
        // The reader writes rows, columns and the visible flag straight into the globals, while
        // the place goes through x and y because its target is a POINT.
        t.read(x, y, t.dim->rows, t.dim->columns, *t.visible);
        *t.org = {x, y};
        t.dim->horizontal = 0;
    }
    int w, h, cells;
    GetColorBarInitSetting(fColorBarOrgX, fColorBarOrgY, w, h, visible, cells);
    // Saved because the next call reuses visible for the information box.
    int barVisible = visible;
    GetCmdInfoPaletteInitSetting(InfoBoxOrgX, InfoBoxOrgY, InfoBoxW, InfoBoxH, visible);
    ReadDockedSetting();
    // Without a global environment the placement memory is still filled, and just the switches are
    // left out.
    if (GlobalEnv* g = PaletteGlobalEnv()) {
        g->infoBoxShown = visible ? 1 : 0;
        g->colorBarShown = barVisible ? 1 : 0;
        g->viewPaletteShown = viewVisible ? 1 : 0;
    }
}

void ReadDockedSetting() {
    // Uses the same section as the palette places; a missing key means floating.
    if (GlobalEnv* g = PaletteGlobalEnv()) g->docked = Flag(ReadInt(PaletteProfileName(), "PalettesDocked", 0));
}

void WriteDockedSetting() {
    if (GlobalEnv* g = PaletteGlobalEnv()) WriteInt(PaletteProfileName(), "PalettesDocked", Flag(g->docked));
}

// Without a global environment nothing happens. With keepDocking set, a docked arrangement stays
// docked and only the switches, readout, frame and colour bar are reset.
void RestoreDefaultPaletteSettings(int keepDocking) {
    GlobalEnv* g = PaletteGlobalEnv();
    if (!g) return;
    // The default arrangement floats: every document undocks, and the switch says so.
    if (!keepDocking && g->docked) {
        // The switch is cleared before ToggleAllPalettes runs and written to the file after it.
        g->docked = 0;
        ToggleAllPalettes();
        WriteDockedSetting();
    }
    int x, y, w, h, cells;
    // Only the result counts here: it tells whether there is a colour bar to switch on now and
    // compact at the end.
    const bool hasBar = CurrentColorBarPlace(x, y, w, h, cells);
    if (hasBar) g->colorBarShown = 1;
    g->infoBoxShown = 1;
    g->viewPaletteShown = 1;
    Screen sc;
    if (freadout) {
        g->readoutShown = 0;
        WindowSetting r = DefaultReadoutSetting(sc.w, sc.h, sc.s);
        freadout->setReadoutDimension(r.x, r.y, 0, r.width, r.height);
        if (g->readoutShown) freadout->show(SW_SHOW, 1);
    }
    if (HWND frame = g->mainFrame) {
        // A maximized frame is restored first, because moving it while zoomed would leave it in
        // the maximized state with a size that does not match.
        if (::IsZoomed(frame)) ::ShowWindow(frame, SW_SHOWNORMAL);
        HWND doc = CurrentEnvOrEmpty().docWindow;
        // The document window is maximized inside the frame only if it is not so already. The
        // frame then takes the full screen width and a height less the icon spacing, so 1080 and
        // 75 give 1005.
        if (doc && !::IsZoomed(doc)) ::ShowWindow(doc, SW_SHOWMAXIMIZED);
        ::MoveWindow(frame, 0, 0, sc.w, sc.h - sc.s, TRUE);
    }
    if (hasBar) CompactCurrentColorBar();
}
