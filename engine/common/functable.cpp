// The command table.
//
// One row per command: its identifier, its flags and the size of its record in the parameter
// block. At start-up the program writes every row's record offset as the running sum of the sizes
// of the rows before it (StuffHDHOffset), and each document's parameter block (NV_PARAM_BLOCK_SIZE
// bytes, saved in the preferences) is laid out by those offsets. So the order of the rows and their
// sizes are the block's layout.
//
// Flags: K the command works on the selection, so the command loop keeps it; R after "done" the
// command runs again (drawing tools); C it may run inside another command's point input
// (transparent commands); D the command loop shows its parameter dialog before every run.
//
// Fixed places. Several records and fields are reached at fixed block offsets rather than through
// the table (the combine record at 1526, the panel set-up record at 2832, the apply-length and
// apply-angle records at 5108 and 5122, the page rectangle, the display switches, the records the
// document environment links to at set-up, ...). Each "---- block N" line below names such a
// place; the row after it is the record that starts there or holds the field there. The rows
// between two such lines fill the space between them exactly, which is why rows are grouped by
// these places rather than by identifier (GetFuncIndex finds a row by its id wherever it stands).
// The test of the table checks every place.
//
// Record sizes. A record's first four bytes belong to the engine; a command's fields start after
// them. Records whose fields are described keep at least the room for those fields; records whose
// layout is the engine's own (transforms, effects, labels, path tools, ...) carry room for their
// settings, and their sizes are what fills the space between fixed places.
//
// Adding a command: put its row after the last command row (before the unused rows), with its
// record size; nothing that comes before moves. Never insert or resize a row above a fixed place
// without taking the same bytes from a neighbour between the same two fixed places, because the
// records are stored byte for byte in the preference file and every later offset would shift. The
// rows past the last command are unused (id 0, size 0); the total must stay within the block.
#include "engine/common/functable.h"
#include "engine/common/calltrace.h"

#include <array>
#include <cstddef>

namespace {

enum : int { K = 1, R = 2, C = 4, D = 8 };

struct Row {
  short id;
  int flags;
  short size;
};

constexpr Row kRows[] = {
    //  id     flags      size      record fields by offset
    {   10, K,            4},  // ends the running command (the colour bars queue it)
    {   90, K,            4},  // HF_ProgramSetup
    {  100, K,            4},  // new drawing
    {  110, K,            4},  // open a drawing
    {  120, K,            4},  // HF_CloseDoc
    {  130, K,            8},  // HF_SaveDoc: 4 preview flag
    {  140, K,           38},  // HF_SaveAsDoc: 4 preview flag, 34 save-selection request
    {  150, K,            4},  // HF_RevertDoc
    {  160, 0,            4},  // HF_MergeDoc
    {  165, K,            4},  // make the activated document current
    {  170, 0,            4},  // HF_OpenTemplate
    {  175, K,            4},  // HF_SaveTemplateAs
    {  200, K,            4},  // plotter set-up (menu; the application window opens it first)
    {  205, K | C,        4},  // HF_PrintSetup
    {  206, K,            4},  // menu item enabled without a drawing; no handler
    // ---- block 110-141: the page rectangle the drawing screen points at
    {  210, K,           44},  // HF_SetPageSize: 12 x, 20 y, 28 width, 36 height of the page
    {  540, K | D,       96},  // HF_Duplicate: 4 set, 6 dx, 14 dy
    {  550, K | D,      112},  // HF_StepRepeat: 4 set, 6 count, 8 dx, 16 dy
    {  780, K,           84},  // HF_ArcDistribute
    {  790, K,           84},  // HF_CurveDistribute
    { 1790, K | C,        4},  // HF_ToggleReadout
    { 1792, K | C,        4},  // HF_ToggleEditTool
    { 1794, K | C,        4},  // HF_ToggleInfoBox
    { 1796, K | C,        4},  // HF_ToggleColorBar
    { 1797, K | C,        4},  // HF_ToggleColorCommand
    { 1798, K | C,        4},  // HF_ToggleViewTool
    { 2200, K | C,        4},  // HF_HelpHelp
    { 2210, K | C,        4},  // HF_NorvaHelp
    { 2220, K | C,        4},  // HF_CmdHelp
    { 2500, K,           82},  // HF_HoleFilling
    { 2510, K,           82},  // HF_NoiseCleaning
    { 2810, K | D,       76},  // HF_ConnectPaths
    { 2863, K,            4},  // HF_SystemInfo
    { 2869, K | R,       14},  // HF_JoinPoints: 4 mode, 6 length
    { 2870, K | R,       14},  // HF_MakeArc: 4 mode, 6 length
    { 2871, K,            4},  // HF_RmSfIntersect
    { 2872, K | R,        8},  // HF_HorizontalAlign: 4 mode, 6 switch
    { 2873, K | R,        8},  // HF_VerticalAlign: 4 mode, 6 switch
    { 2874, K | R,       88},  // HF_StraightAngles
    // ---- block 938: the text-size pair the document environment points at
    { 1515, K | C,       20},  // HF_ModifySize: 4 and 12 the text-size pair
    {  730, K,            4},  // HF_Fit
    {  740, K,           88},  // HF_MirrorHoriz: 4 set, 6 about, 8 copy
    {  745, K,           88},  // HF_MirrorVert: 4 set, 6 about, 8 copy
    {  750, K,            4},  // HF_ConvertToPath
    {  755, K,            4},  // HF_AlignChar
    { 1055, K | R,        4},  // HF_Measure
    { 1060, R,           80},  // HF_DrawPath
    { 1065, R,           24},  // HF_RegPolygon: 4 radius, 12 sides, 14 mode, 16 angle
    { 1070, R,            4},  // HF_IrregPoly
    { 1080, R,           32},  // HF_Starburst: 4 mode, 6 points, 8 inner, 16 outer, 24 angle
    { 1315, K | D,      100},  // HF_Centerlining
    { 1317, K | D,      104},  // HF_PhotoCut
    { 1800, K,            4},  // HF_UnGroup
    { 1810, K,            4},  // HF_Group
    { 1820, K,            4},  // HF_BringToFront
    { 1825, K,            4},  // HF_BringForward
    { 1830, K,            4},  // HF_SendToBack
    { 1835, K,            4},  // HF_SendBackward
    { 1840, K,            4},  // HF_UnCompound
    { 1850, K,            4},  // HF_Compound
    { 2320, K,            4},  // HF_InstallNorvaFONT
    // ---- block 1526: the combine record
    { 1210, K | D,       22},  // HF_MergeObjects: 4 kind, 6 option, 8 colour choice, 10 colour, 20 flag
    { 1211, K,            4},  // HF_MergeObjects, kind 0 (1210 itself keeps the stored kind)
    { 1212, K,            4},  // HF_MergeObjects, kind 1
    { 1213, K,            4},  // HF_MergeObjects, kind 2
    { 1214, K,            4},  // HF_MergeObjects, kind 3
    { 1215, K,            4},  // HF_MergeObjects, kind 4
    { 1216, K,            4},  // HF_MergeObjects, kind 4
    { 1217, K,            4},  // HF_MergeObjects, kind 5
    {  500, K,            4},  // HF_CutToClipboard
    {  510, K,            4},  // HF_CopyToClipboard
    {  520, 0,            4},  // HF_PasteFromClipboard
    {  530, K,            4},  // HF_Clear
    {  610, K,            4},  // HF_MoveTemplate
    {  620, K,            4},  // HF_DeleteTemplate
    {  625, K,            4},  // HF_SelectTemplate
    {  630, K,            4},  // HF_EditTemplate
    {  700, K,           88},  // HF_Sketch: select and sketch, the default command
    {  715, K | D,       96},  // HF_Move: 4 set, 6 dx, 14 dy
    {  720, K,          100},  // HF_Scale
    {  725, K,          112},  // HF_MoveRotateScale
    {  760, K,            6},  // HF_Align: 4 align kind (id - 759)
    {  761, K,            6},  // HF_Align, kind 2
    {  762, K,            6},  // HF_Align, kind 3
    {  763, K,            6},  // HF_Align, kind 4
    {  764, K,            6},  // HF_Align, kind 5
    {  765, K,            6},  // HF_Align, kind 6
    {  766, K,            6},  // HF_Align, kind 7
    {  767, K,            6},  // HF_Align, kind 8
    {  775, K,            6},  // HF_Spacing: 4 spacing kind (1)
    {  776, K,            6},  // HF_Spacing, kind 0
    { 1000, R,            4},  // HF_DrawText
    { 1005, R,            4},  // HF_DrawArcText
    { 1150, K,            4},  // HF_CutPanel
    { 1155, K,            4},  // HF_FillPlot
    { 1240, K | D,       96},  // HF_Trapping
    { 1245, K,           96},  // HF_Stroke
    { 1270, K | R,       88},  // HF_GinsuCut
    { 1280, K | D,       52},  // HF_Stripe: 4 width ... 48 keep-gaps flag
    { 1281, K | D,       30},  // HF_RadientStripe: 6 centre ... 26 keep-gaps flag
    { 1282, K | D,       50},  // HF_CircularStripe: 6 measure mode ... 48 ring style
    { 1283, K | D,       58},  // HF_GradientStripe: 4 start offset ... 54 keep-gaps flag
    { 1591, K,           88},  // HF_EditKern: the kerning dialog's record
    { 1700, K | C,        4},  // HF_ToggleRuler
    { 1900, K | C,        6},  // HF_SetDrawingUnit: 4 unit code (id - 1899)
    { 1901, K | C,        6},  // HF_SetDrawingUnit, unit 2
    { 1902, K | C,        6},  // HF_SetDrawingUnit, unit 3
    { 1903, K | C,        6},  // HF_SetDrawingUnit, unit 4
    { 1904, K | C,        6},  // HF_SetDrawingUnit, unit 5
    { 1905, K | C,        6},  // HF_SetDrawingUnit, unit 6
    // ---- block 2682: the vectorising settings
    { 1310, K | D,      102},  // HF_Vectorize: 4 the vectorising settings (scan and trace too)
    // ---- block 2780: the scanner set-up record
    { 1325, K,            6},  // HF_ScanSetup: 4 scanner model index
    { 1090, K,           22},  // HF_DrawInline
    { 1095, K,           24},  // HF_DrawOutline
    // ---- block 2832: panel set-up (media doubles 2912-2943, fill-plot switch 3072)
    { 1140, K,          364},  // HF_PanelSetup: PanelSetupRecord; 240 the fill-plot switch
    {  600, K,            4},  // HF_SelectAll
    { 1320, 0,            4},  // HF_NewScan
    { 1322, 0,            4},  // HF_NewScanAndTrace
    { 1640, K,            4},  // HF_BreakApart
    { 1641, K,            4},  // HF_JoinTogether
    { 2860, K | R,       16},  // HF_AlignPoints: 4 mode, 6 switch, 8 value
    { 2864, K,            6},  // HF_SmoothPath: 4 smoothness
    // ---- block 3238: linked from the document environment
    { 1780, K | C,       20},  // HF_SetRulerOrigin: 4 x, 12 y
    { 1330, K,           84},  // HF_PlotMacro
    { 1500, K | C,        4},  // HF_ChangeFont
    { 1510, K | C,        4},  // HF_ChangeSize
    { 1600, K | C,        6},  // HF_CheckSelectedSpelling: 4 whole-document flag
    { 1601, K | C,        6},  // HF_CheckDocumentSpelling: 4 whole-document flag
    { 1750, K | C,        4},  // HF_DoShowColor
    { 1760, K | C,        4},  // HF_DoShowFills
    { 2850, K | R,       76},  // HF_Linearize
    { 2851, K | R,        4},  // HF_AddPoint
    { 2852, K | R,        4},  // HF_DeletePoint
    { 2853, K,            4},  // HF_CloseOpenPath
    { 2854, K | R,       14},  // HF_RoundCorner: 4 mode, 6 radius
    { 2855, K | R,        4},  // HF_Corner
    { 2856, K | R,        4},  // HF_SplitPath
    { 2857, K | R,        4},  // HF_BreakPath
    { 2858, K | R,        6},  // HF_Smoothen: 4 mode
    { 2926, K | C,        4},  // HF_ToggleNewText
    // ---- block 3494: linked from the document environment
    { 1710, K | C,      102},  // HF_ToggleGrid: the grid settings
    { 1219, K,           82},  // HF_Difference
    { 1235, K,            4},  // HF_Intersect
    { 1630, K | C,        4},  // HF_UpperCase
    { 1631, K | C,        4},  // HF_LowerCase
    { 1632, K | C,        4},  // HF_TitleCase
    { 1633, K | C,        4},  // HF_SentenceCase
    { 1634, K | C,        4},  // HF_SwitchCase
    { 2910, K | D,        6},  // HF_SaveJobEstHeader: 4 form number
    { 2915, K | D,        6},  // HF_SaveJobEstFooter: 4 form number
    { 2976, K,           40},  // HF_Nesting: NestingRecord
    // ---- block 3754-3813: linked from the document environment (3808, 3809, 3810)
    { 1590, K,          134},  // HF_TextSpecs: 54, 55 two bytes, 56 a word cleared at set-up
    { 1110, R,           86},  // HF_HorzPanel
    { 1130, D,           90},  // HF_RegMark
    { 1560, K | C,        4},  // HF_ChangeLeftJustify
    { 1561, K | C,        4},  // HF_ChangeCenterJustify
    { 1562, K | C,        4},  // HF_ChangeRightJustify
    { 1563, K | C,        4},  // HF_ChangeFullJustify
    { 1570, K | C,        4},  // HF_ChangeVertAlign
    { 1580, K | C,        6},  // HF_KernText: 4 kerning mode (id - 1580)
    { 1581, K | C,        6},  // HF_KernText, mode 1
    { 1582, K | C,        6},  // HF_KernText, mode 2
    { 1583, K | C,        6},  // HF_KernText, mode 3
    { 1584, K | C,        6},  // HF_KernText, mode 4
    { 1585, K | C,        6},  // HF_KernText, mode 5
    { 2605, K,            4},  // HF_JobInfo
    { 2610, K,           68},  // HF_AccountInfo: AccountInfoRecord
    { 2615, K,            4},  // HF_EstEditor
    // ---- block 4196: linked from the document environment
    { 1300, 0,           58},  // HF_Digitize
    // ---- block 4254: linked from the document environment
    { 1720, K | C,       38},  // HF_ToggleSnap: the snap settings
    // ---- block 4296, 4298: the layer-status words the colour bars set
    { 1650, K,           32},  // HF_ChangeLayerStatus: 4 layer-status mode, 6 layer index
    // ---- block 4328-4377: display switches (also 4352, 4376) and the substrate colour
    {  220, K | C,       56},  // HF_Preference: 4 template shown, 34 colours, 36 substrate, 46 fills
    {  310, K,          156},  // HF_Print: PrintingRecord
    {  320, K,            4},  // HF_DrawPrintRegMark
    {  635, K | R,        4},  // HF_ImageMarquee (the default command in paint mode)
    {  640, K | R,        4},  // HF_ImageLasso
    {  650, K | R,        4},  // HF_ImageEraser
    {  655, K | R,        6},  // HF_ImagePencil: 4 pen width
    {  660, K | R,        6},  // HF_ImageLine: 4 pen width
    {  665, K | R,        4},  // HF_PaintBucket
    {  670, K | R,        4},  // HF_PaintBox
    {  675, K,            4},  // HF_PaintCut
    {  680, K,            4},  // HF_PaintCopy
    {  685, K,            4},  // HF_PaintPaste
    {  690, K,            4},  // HF_PaintClear
    {  900, K | C,        4},  // HF_Pan
    {  920, K | C,        4},  // HF_Redraw
    {  930, K | C,        4},  // HF_ZoomAll
    {  940, K | C,        4},  // HF_ZoomIn
    {  950, K | C,        4},  // HF_ZoomOut
    {  960, K | C,        4},  // HF_Zoom
    {  970, K | C,        4},  // HF_ZoomActual
    {  980, K | C,        4},  // HF_PrevScreen
    { 1180, K,            4},  // HF_DrawMode
    { 1190, K,            4},  // HF_PanelMode
    { 1195, K,            4},  // HF_PaintMode
    { 1200, K,           18},  // HF_Distort: 4 type, 6 choice, 10 and 14 flags
    { 2000, K,           82},  // HF_MakeGuide
    { 2010, R,           82},  // HF_CreateGuide
    { 2020, K,            4},  // HF_ReleaseAllGuide
    { 2030, K,            4},  // HF_LockGuides
    { 2100, R,          102},  // HF_LineLabel
    { 2110, R,          102},  // HF_PolylineLabel
    { 2990, K | R,       82},  // HF_MoveStartPoint
    // ---- block 5108: the apply-length record
    { 2867, K | R,       14},  // HF_ApplyLength: 4 mode, 6 length
    // ---- block 5122: the apply-angle record
    { 2868, K | R,       14},  // HF_ApplyAngle: 4 mode, 6 angle
    {  400, 0,            4},  // HF_Undo
    {  410, 0,            4},  // HF_Redo
    { 1250, K,            4},  // HF_ReversePaths
    { 1252, K,           98},  // HF_SolidPaths
    { 1254, K,           98},  // HF_HolePaths
    { 1256, K,          102},  // HF_AutomaticPaths
    { 1620, K | C,        4},  // HF_CopyStyle
    { 1625, K | C,        4},  // HF_ApplyStyle
    { 1730, K | C,        8},  // HF_ToggleTemplate: 6 display request (id - 1730)
    { 1731, K | C,        8},  // HF_ToggleTemplate, request 1
    { 1732, K | C,        8},  // HF_ToggleTemplate, request 2
    // ---- block 5482: a display switch
    { 1740, K | C,        6},  // HF_DoShowPreview: 4 a display switch
    // ---- block 5488: a display switch
    { 1770, K | C,        6},  // HF_DoShowDirection: 4 a display switch
    {  710, K,          100},  // HF_Rotate: 24 rotate kind (id - 710)
    {  711, K,          100},  // HF_Rotate, kind 1
    {  712, K,          100},  // HF_Rotate, kind 2
    {  713, K | D,      100},  // HF_Rotate, kind 3: 4 set, 6 angle, 14 each about its centre
    { 1020, R,           22},  // HF_DrawRect: 4 mode, 6 height, 14 width
    { 1030, R,           68},  // HF_DrawRoundRect: 4 mode ... 54 border file name (13)
    { 1040, R,           22},  // HF_DrawOval: 4 mode, 6 height, 14 width
    { 1045, R,           14},  // HF_DrawCircle: 4 mode, 6 radius
    { 1220, K | D,       60},  // HF_DropShadow: 20 dx ... 58 colour index
    { 1230, K | D,       60},  // HF_BlockShadow: 4 scale ... 52 second relief size
    { 1232, K | D,       36},  // HF_CastShadow: 4 height ... 34 colour index
    { 1234, K | D,       60},  // HF_BlockShadow, perspective: a block shadow record of its own
    { 1610, K,          268},  // HF_FindReplace: 4 find, 132 replace, 260 whole word, 264 ignore case
    { 1910, K | C,        6},  // HF_SetFontUnit: 4 unit code (id - 1909)
    { 1911, K | C,        6},  // HF_SetFontUnit, unit 2
    { 1912, K | C,        6},  // HF_SetFontUnit, unit 3
    { 1913, K | C,        6},  // HF_SetFontUnit, unit 4
    { 1914, K | C,        6},  // HF_SetFontUnit, unit 5
    { 1915, K | C,        6},  // HF_SetFontUnit, unit 6
    { 2150, R,           96},  // HF_HorizontalDimension
    { 2160, R,           96},  // HF_VerticalDimension
    { 2170, R,           96},  // HF_ObliqueDimension
    { 2700, K,            4},  // keep the output port (menu)
    { 2705, K,            4},  // HF_ReleaseJXOwner
    { 2710, K,            4},  // reconnect the output queue (menu)
    { 2815, K,           90},  // HF_CurveSketch
    // ---- block 6930: a 32-bit display switch
    { 2040, K,            8},  // HF_HideGuides: 4 a 32-bit display switch
};

static_assert(std::size(kRows) <= NV_FUNC_ROWS, "more commands than table rows");

// Offsets are filled here already, so a lookup before start-up finds the same layout.
constexpr std::array<FuncInfo, NV_FUNC_ROWS> BuildTable() {
  std::array<FuncInfo, NV_FUNC_ROWS> table{};
  int offset = 0;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    table[i].id = row.id;
    table[i].keepsSelection = (row.flags & K) ? 1 : 0;
    table[i].repeats = (row.flags & R) ? 1 : 0;
    table[i].callable = (row.flags & C) ? 1 : 0;
    table[i].hasDialog = (row.flags & D) ? 1 : 0;
    table[i].recordSize = row.size;
    table[i].recordOffset = static_cast<short>(offset);
    offset += row.size;
  }
  for (std::size_t i = std::size(kRows); i < NV_FUNC_ROWS; ++i)
    table[i].recordOffset = static_cast<short>(offset);
  return table;
}

std::array<FuncInfo, NV_FUNC_ROWS> gTable = BuildTable();

}  // namespace

FuncInfo* funcInfo = gTable.data();

int GetFuncIndex(short id) {
  if (id <= 0) return -1;
  for (int row = 0; row < NV_FUNC_ROWS; ++row)
    if (gTable[row].id == id) return row;
  return -1;
}

void NVGetFuncInfo(FuncInfo** table) {
  NVTraceCall("NVGetFuncInfo");
  if (table) *table = gTable.data();
}
