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
// Rows name their commands by the names of engine/resources/cmdids.h, which stand there in this
// order and under the same fixed places; a row's handler is HF_ and the name's word (CMD_DRAWOVAL:
// HF_DrawOval), and its comment says where its record's fields lie.
//
// Adding a command: name it at the end of the command table's list in cmdids.h and put its row
// after the last command row here (before the unused rows), with its record size; nothing that
// comes before moves. Never insert or resize a row above a fixed place without taking the same
// bytes from a neighbour between the same two fixed places, because the records are stored byte
// for byte in the preference file and every later offset would shift. The rows past the last
// command are unused (id 0, size 0); the total must stay within the block.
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
    // id                         flags      size   record fields by offset
    {CMD_ENDCOMMAND,               K,         4},  // ends the running command (the colour bars queue it)
    {CMD_PROGRAMSETUP,             K,         4},
    {CMD_NEWDOC,                   K,         4},  // new drawing
    {CMD_OPENDOC,                  K,         4},  // open a drawing
    {CMD_CLOSEDOC,                 K,         4},
    {CMD_SAVEDOC,                  K,         8},  // 4 preview flag
    {CMD_SAVEASDOC,                K,        38},  // 4 preview flag, 34 save-selection request
    {CMD_REVERTDOC,                K,         4},
    {CMD_MERGEDOC,                 0,         4},
    {CMD_SWITCHDOC,                K,         4},  // make the activated document current
    {CMD_OPENTEMPLATE,             0,         4},
    {CMD_SAVETEMPLATEAS,           K,         4},
    {CMD_PLOTTERSETUP,             K,         4},  // menu; the application window opens the plotter set-up first
    {CMD_PRINTSETUP,               K | C,     4},
    {CMD_RESERVED206,              K,         4},  // menu item enabled without a drawing; no handler
    // ---- block 110-141: the page rectangle the drawing screen points at
    {CMD_SETPAGESIZE,              K,        44},  // 12 x, 20 y, 28 width, 36 height of the page
    {CMD_DUPLICATE,                K | D,    96},  // 4 set, 6 dx, 14 dy
    {CMD_STEPREPEAT,               K | D,   112},  // 4 set, 6 count, 8 dx, 16 dy
    {CMD_ARCDISTRIBUTE,            K,        84},
    {CMD_CURVEDISTRIBUTE,          K,        84},
    {CMD_TOGGLEREADOUT,            K | C,     4},
    {CMD_TOGGLEEDITTOOL,           K | C,     4},
    {CMD_TOGGLEINFOBOX,            K | C,     4},
    {CMD_TOGGLECOLORBAR,           K | C,     4},
    {CMD_TOGGLECOLORCOMMAND,       K | C,     4},
    {CMD_TOGGLEVIEWTOOL,           K | C,     4},
    {CMD_HELPHELP,                 K | C,     4},
    {CMD_NORVAHELP,                K | C,     4},
    {CMD_CMDHELP,                  K | C,     4},
    {CMD_HOLEFILLING,              K,        82},
    {CMD_NOISECLEANING,            K,        82},
    {CMD_CONNECTPATHS,             K | D,    76},
    {CMD_SYSTEMINFO,               K,         4},
    {CMD_JOINPOINTS,               K | R,    14},  // 4 mode, 6 length
    {CMD_MAKEARC,                  K | R,    14},  // 4 mode, 6 length
    {CMD_RMSFINTERSECT,            K,         4},
    {CMD_HORIZONTALALIGN,          K | R,     8},  // 4 mode, 6 switch
    {CMD_VERTICALALIGN,            K | R,     8},  // 4 mode, 6 switch
    {CMD_STRAIGHTANGLES,           K | R,    88},
    // ---- block 938: the text-size pair the document environment points at
    {CMD_MODIFYSIZE,               K | C,    20},  // 4 and 12 the text-size pair
    {CMD_FIT,                      K,         4},
    {CMD_MIRRORHORIZ,              K,        88},  // 4 set, 6 about, 8 copy
    {CMD_MIRRORVERT,               K,        88},  // 4 set, 6 about, 8 copy
    {CMD_CONVERTTOPATH,            K,         4},
    {CMD_ALIGNCHAR,                K,         4},
    {CMD_MEASURE,                  K | R,     4},
    {CMD_DRAWPATH,                 R,        80},
    {CMD_REGPOLYGON,               R,        24},  // 4 radius, 12 sides, 14 mode, 16 angle
    {CMD_IRREGPOLY,                R,         4},
    {CMD_STARBURST,                R,        32},  // 4 mode, 6 points, 8 inner, 16 outer, 24 angle
    {CMD_CENTERLINING,             K | D,   100},
    {CMD_PHOTOCUT,                 K | D,   104},
    {CMD_UNGROUP,                  K,         4},
    {CMD_GROUP,                    K,         4},
    {CMD_BRINGTOFRONT,             K,         4},
    {CMD_BRINGFORWARD,             K,         4},
    {CMD_SENDTOBACK,               K,         4},
    {CMD_SENDBACKWARD,             K,         4},
    {CMD_UNCOMPOUND,               K,         4},
    {CMD_COMPOUND,                 K,         4},
    {CMD_INSTALLNORVAFONT,         K,         4},
    // ---- block 1526: the combine record
    {CMD_MERGEOBJECTS,             K | D,    22},  // 4 kind, 6 option, 8 colour choice, 10 colour, 20 flag
    {CMD_MERGEOBJECTS_WELD,        K,         4},  // kind 0 (CMD_MERGEOBJECTS itself keeps the stored kind)
    {CMD_MERGEOBJECTS_TRIM,        K,         4},  // kind 1
    {CMD_MERGEOBJECTS_INTERSECT,   K,         4},  // kind 2
    {CMD_MERGEOBJECTS_EXCLUDE,     K,         4},  // kind 3
    {CMD_MERGEOBJECTS_KIND4,       K,         4},  // kind 4
    {CMD_MERGEOBJECTS_FUSE,        K,         4},  // kind 4
    {CMD_MERGEOBJECTS_SIMPLE,      K,         4},  // kind 5
    {CMD_CUTTOCLIPBOARD,           K,         4},
    {CMD_COPYTOCLIPBOARD,          K,         4},
    {CMD_PASTEFROMCLIPBOARD,       0,         4},
    {CMD_CLEAR,                    K,         4},
    {CMD_MOVETEMPLATE,             K,         4},
    {CMD_DELETETEMPLATE,           K,         4},
    {CMD_SELECTTEMPLATE,           K,         4},
    {CMD_EDITTEMPLATE,             K,         4},
    {CMD_SKETCH,                   K,        88},  // select and sketch, the default command
    {CMD_MOVE,                     K | D,    96},  // 4 set, 6 dx, 14 dy
    {CMD_SCALE,                    K,       100},
    {CMD_MOVEROTATESCALE,          K,       112},
    {CMD_ALIGN_LEFT,               K,         6},  // 4 align kind (id - 759)
    {CMD_ALIGN_RIGHT,              K,         6},  // kind 2
    {CMD_ALIGN_TOP,                K,         6},  // kind 3
    {CMD_ALIGN_BOTTOM,             K,         6},  // kind 4
    {CMD_ALIGN_HCENTRES,           K,         6},  // kind 5
    {CMD_ALIGN_VCENTRES,           K,         6},  // kind 6
    {CMD_ALIGN_CENTRES,            K,         6},  // kind 7
    {CMD_ALIGN_PAGE,               K,         6},  // kind 8
    {CMD_SPACING_HORZ,             K,         6},  // 4 spacing kind (1)
    {CMD_SPACING_VERT,             K,         6},  // kind 0
    {CMD_DRAWTEXT,                 R,         4},
    {CMD_DRAWARCTEXT,              R,         4},
    {CMD_CUTPANEL,                 K,         4},
    {CMD_FILLPLOT,                 K,         4},
    {CMD_TRAPPING,                 K | D,    96},
    {CMD_STROKE,                   K,        96},
    {CMD_GINSUCUT,                 K | R,    88},
    {CMD_STRIPE,                   K | D,    52},  // 4 width ... 48 keep-gaps flag
    {CMD_RADIENTSTRIPE,            K | D,    30},  // 6 centre ... 26 keep-gaps flag
    {CMD_CIRCULARSTRIPE,           K | D,    50},  // 6 measure mode ... 48 ring style
    {CMD_GRADIENTSTRIPE,           K | D,    58},  // 4 start offset ... 54 keep-gaps flag
    {CMD_EDITKERN,                 K,        88},  // the kerning dialog's record
    {CMD_TOGGLERULER,              K | C,     4},
    {CMD_SETDRAWINGUNIT_INCHES,    K | C,     6},  // 4 unit code (id - 1899)
    {CMD_SETDRAWINGUNIT_FEET,      K | C,     6},  // unit 2
    {CMD_SETDRAWINGUNIT_MM,        K | C,     6},  // unit 3
    {CMD_SETDRAWINGUNIT_CM,        K | C,     6},  // unit 4
    {CMD_SETDRAWINGUNIT_METRES,    K | C,     6},  // unit 5
    {CMD_SETDRAWINGUNIT_FRACTIONS, K | C,     6},  // unit 6
    // ---- block 2682: the vectorising settings
    {CMD_VECTORIZE,                K | D,   102},  // 4 the vectorising settings (scan and trace too)
    // ---- block 2780: the scanner set-up record
    {CMD_SCANSETUP,                K,         6},  // 4 scanner model index
    {CMD_DRAWINLINE,               K,        22},
    {CMD_DRAWOUTLINE,              K,        24},
    // ---- block 2832: panel set-up (media doubles 2912-2943, fill-plot switch 3072)
    {CMD_PANELSETUP,               K,       364},  // PanelSetupRecord; 240 the fill-plot switch
    {CMD_SELECTALL,                K,         4},
    {CMD_NEWSCAN,                  0,         4},
    {CMD_NEWSCANANDTRACE,          0,         4},
    {CMD_BREAKAPART,               K,         4},
    {CMD_JOINTOGETHER,             K,         4},
    {CMD_ALIGNPOINTS,              K | R,    16},  // 4 mode, 6 switch, 8 value
    {CMD_SMOOTHPATH,               K,         6},  // 4 smoothness
    // ---- block 3238: linked from the document environment
    {CMD_SETRULERORIGIN,           K | C,    20},  // 4 x, 12 y
    {CMD_PLOTMACRO,                K,        84},
    {CMD_CHANGEFONT,               K | C,     4},
    {CMD_CHANGESIZE,               K | C,     4},
    {CMD_CHECKSELECTEDSPELLING,    K | C,     6},  // 4 whole-document flag
    {CMD_CHECKDOCUMENTSPELLING,    K | C,     6},  // 4 whole-document flag
    {CMD_DOSHOWCOLOR,              K | C,     4},
    {CMD_DOSHOWFILLS,              K | C,     4},
    {CMD_LINEARIZE,                K | R,    76},
    {CMD_ADDPOINT,                 K | R,     4},
    {CMD_DELETEPOINT,              K | R,     4},
    {CMD_CLOSEOPENPATH,            K,         4},
    {CMD_ROUNDCORNER,              K | R,    14},  // 4 mode, 6 radius
    {CMD_CORNER,                   K | R,     4},
    {CMD_SPLITPATH,                K | R,     4},
    {CMD_BREAKPATH,                K | R,     4},
    {CMD_SMOOTHEN,                 K | R,     6},  // 4 mode
    {CMD_TOGGLENEWTEXT,            K | C,     4},
    // ---- block 3494: linked from the document environment
    {CMD_TOGGLEGRID,               K | C,   102},  // the grid settings
    {CMD_DIFFERENCE,               K,        82},
    {CMD_INTERSECT,                K,         4},
    {CMD_UPPERCASE,                K | C,     4},
    {CMD_LOWERCASE,                K | C,     4},
    {CMD_TITLECASE,                K | C,     4},
    {CMD_SENTENCECASE,             K | C,     4},
    {CMD_SWITCHCASE,               K | C,     4},
    {CMD_SAVEJOBESTHEADER,         K | D,     6},  // 4 form number
    {CMD_SAVEJOBESTFOOTER,         K | D,     6},  // 4 form number
    {CMD_NESTING,                  K,        40},  // NestingRecord
    // ---- block 3754-3813: linked from the document environment (3808, 3809, 3810)
    {CMD_TEXTSPECS,                K,       134},  // 54, 55 two bytes, 56 a word cleared at set-up
    {CMD_HORZPANEL,                R,        86},
    {CMD_REGMARK,                  D,        90},
    {CMD_CHANGELEFTJUSTIFY,        K | C,     4},
    {CMD_CHANGECENTERJUSTIFY,      K | C,     4},
    {CMD_CHANGERIGHTJUSTIFY,       K | C,     4},
    {CMD_CHANGEFULLJUSTIFY,        K | C,     4},
    {CMD_CHANGEVERTALIGN,          K | C,     4},
    {CMD_KERNTEXT_NONE,            K | C,     6},  // 4 kerning mode (id - 1580)
    {CMD_KERNTEXT_TIGHT,           K | C,     6},  // mode 1
    {CMD_KERNTEXT_NORMAL,          K | C,     6},  // mode 2
    {CMD_KERNTEXT_LOOSE,           K | C,     6},  // mode 3
    {CMD_KERNTEXT_VERYLOOSE,       K | C,     6},  // mode 4
    {CMD_KERNTEXT_EVEN,            K | C,     6},  // mode 5
    {CMD_JOBINFO,                  K,         4},
    {CMD_ACCOUNTINFO,              K,        68},  // AccountInfoRecord
    {CMD_ESTEDITOR,                K,         4},
    // ---- block 4196: linked from the document environment
    {CMD_DIGITIZE,                 0,        58},
    // ---- block 4254: linked from the document environment
    {CMD_TOGGLESNAP,               K | C,    38},  // the snap settings
    // ---- block 4296, 4298: the layer-status words the colour bars set
    {CMD_CHANGELAYERSTATUS,        K,        32},  // 4 layer-status mode, 6 layer index
    // ---- block 4328-4377: display switches (also 4352, 4376) and the substrate colour
    {CMD_PREFERENCE,               K | C,    56},  // 4 template shown, 34 colours, 36 substrate, 46 fills
    {CMD_PRINT,                    K,       156},  // PrintingRecord
    {CMD_DRAWPRINTREGMARK,         K,         4},
    {CMD_IMAGEMARQUEE,             K | R,     4},  // (the default command in paint mode)
    {CMD_IMAGELASSO,               K | R,     4},
    {CMD_IMAGEERASER,              K | R,     4},
    {CMD_IMAGEPENCIL,              K | R,     6},  // 4 pen width
    {CMD_IMAGELINE,                K | R,     6},  // 4 pen width
    {CMD_PAINTBUCKET,              K | R,     4},
    {CMD_PAINTBOX,                 K | R,     4},
    {CMD_PAINTCUT,                 K,         4},
    {CMD_PAINTCOPY,                K,         4},
    {CMD_PAINTPASTE,               K,         4},
    {CMD_PAINTCLEAR,               K,         4},
    {CMD_PAN,                      K | C,     4},
    {CMD_REDRAW,                   K | C,     4},
    {CMD_ZOOMALL,                  K | C,     4},
    {CMD_ZOOMIN,                   K | C,     4},
    {CMD_ZOOMOUT,                  K | C,     4},
    {CMD_ZOOM,                     K | C,     4},
    {CMD_ZOOMACTUAL,               K | C,     4},
    {CMD_PREVSCREEN,               K | C,     4},
    {CMD_DRAWMODE,                 K,         4},
    {CMD_PANELMODE,                K,         4},
    {CMD_PAINTMODE,                K,         4},
    {CMD_DISTORT,                  K,        18},  // 4 type, 6 choice, 10 and 14 flags
    {CMD_MAKEGUIDE,                K,        82},
    {CMD_CREATEGUIDE,              R,        82},
    {CMD_RELEASEALLGUIDE,          K,         4},
    {CMD_LOCKGUIDES,               K,         4},
    {CMD_LINELABEL,                R,       102},
    {CMD_POLYLINELABEL,            R,       102},
    {CMD_MOVESTARTPOINT,           K | R,    82},
    // ---- block 5108: the apply-length record
    {CMD_APPLYLENGTH,              K | R,    14},  // 4 mode, 6 length
    // ---- block 5122: the apply-angle record
    {CMD_APPLYANGLE,               K | R,    14},  // 4 mode, 6 angle
    {CMD_UNDO,                     0,         4},
    {CMD_REDO,                     0,         4},
    {CMD_REVERSEPATHS,             K,         4},
    {CMD_SOLIDPATHS,               K,        98},
    {CMD_HOLEPATHS,                K,        98},
    {CMD_AUTOMATICPATHS,           K,       102},
    {CMD_COPYSTYLE,                K | C,     4},
    {CMD_APPLYSTYLE,               K | C,     4},
    {CMD_TOGGLETEMPLATE,           K | C,     8},  // 6 display request (id - 1730)
    {CMD_TOGGLETEMPLATE_FADED,     K | C,     8},  // request 1
    {CMD_TOGGLETEMPLATE_HIDE,      K | C,     8},  // request 2
    // ---- block 5482: a display switch
    {CMD_DOSHOWPREVIEW,            K | C,     6},  // 4 a display switch
    // ---- block 5488: a display switch
    {CMD_DOSHOWDIRECTION,          K | C,     6},  // 4 a display switch
    {CMD_ROTATE,                   K,       100},  // 24 rotate kind (id - 710)
    {CMD_ROTATE_CENTRE,            K,       100},  // kind 1
    {CMD_ROTATE_POINT,             K,       100},  // kind 2
    {CMD_ROTATE_ANGLE,             K | D,   100},  // kind 3: 4 set, 6 angle, 14 each about its centre
    {CMD_DRAWRECT,                 R,        22},  // 4 mode, 6 height, 14 width
    {CMD_DRAWROUNDRECT,            R,        68},  // 4 mode ... 54 border file name (13)
    {CMD_DRAWOVAL,                 R,        22},  // 4 mode, 6 height, 14 width
    {CMD_DRAWCIRCLE,               R,        14},  // 4 mode, 6 radius
    {CMD_DROPSHADOW,               K | D,    60},  // 20 dx ... 58 colour index
    {CMD_BLOCKSHADOW,              K | D,    60},  // 4 scale ... 52 second relief size
    {CMD_CASTSHADOW,               K | D,    36},  // 4 height ... 34 colour index
    {CMD_PERSPECTIVESHADOW,        K | D,    60},  // HF_BlockShadow with a block shadow record of its own
    {CMD_FINDREPLACE,              K,       268},  // 4 find, 132 replace, 260 whole word, 264 ignore case
    {CMD_SETFONTUNIT_POINTS,       K | C,     6},  // 4 unit code (id - 1909)
    {CMD_SETFONTUNIT_INCHES,       K | C,     6},  // unit 2
    {CMD_SETFONTUNIT_MM,           K | C,     6},  // unit 3
    {CMD_SETFONTUNIT_CM,           K | C,     6},  // unit 4
    {CMD_SETFONTUNIT_FEET,         K | C,     6},  // unit 5
    {CMD_SETFONTUNIT_PICAS,        K | C,     6},  // unit 6
    {CMD_HORIZONTALDIMENSION,      R,        96},
    {CMD_VERTICALDIMENSION,        R,        96},
    {CMD_OBLIQUEDIMENSION,         R,        96},
    {CMD_KEEPOWNERSHIP,            K,         4},  // keep the output port (menu)
    {CMD_RELEASEJXOWNER,           K,         4},
    {CMD_RECONNECT,                K,         4},  // reconnect the output queue (menu)
    {CMD_CURVESKETCH,              K,        90},
    // ---- block 6930: a 32-bit display switch
    {CMD_HIDEGUIDES,               K,         8},  // 4 a 32-bit display switch
    {CMD_CONTOURBLEED,             K | D,    30},  // 4 kind, 8 offset, 18 bleed switch, 22 bleed width
    {CMD_APPLYFILL,                K,         4},  // the fill: the command's sub-identifier
    {CMD_MODIFYPATTERNFILL,        K,         4},
    {CMD_LOADPATTERNLIBRARY,       K,         4},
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
