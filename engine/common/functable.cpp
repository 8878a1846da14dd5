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
// Adding a command: name it at the end of the command table's list in engine/resources/cmdids.h
// (the names stand there in this order, under the same fixed places) and put its row after the last
// command row here (before the unused rows), with its record size; nothing that comes before moves. Never insert or resize a row above a fixed place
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
    // id                         flags      size   record fields by offset
    {CMD_ENDCOMMAND,               K,         4},  // ends the running command (the colour bars queue it)
    {CMD_PROGRAMSETUP,             K,         4},  // HF_ProgramSetup
    {CMD_NEWDOC,                   K,         4},  // new drawing
    {CMD_OPENDOC,                  K,         4},  // open a drawing
    {CMD_CLOSEDOC,                 K,         4},  // HF_CloseDoc
    {CMD_SAVEDOC,                  K,         8},  // HF_SaveDoc: 4 preview flag
    {CMD_SAVEASDOC,                K,        38},  // HF_SaveAsDoc: 4 preview flag, 34 save-selection request
    {CMD_REVERTDOC,                K,         4},  // HF_RevertDoc
    {CMD_MERGEDOC,                 0,         4},  // HF_MergeDoc
    {CMD_SWITCHDOC,                K,         4},  // make the activated document current
    {CMD_OPENTEMPLATE,             0,         4},  // HF_OpenTemplate
    {CMD_SAVETEMPLATEAS,           K,         4},  // HF_SaveTemplateAs
    {CMD_PLOTTERSETUP,             K,         4},  // plotter set-up (menu; the application window opens it first)
    {CMD_PRINTSETUP,               K | C,     4},  // HF_PrintSetup
    {CMD_RESERVED206,              K,         4},  // menu item enabled without a drawing; no handler
    // ---- block 110-141: the page rectangle the drawing screen points at
    {CMD_SETPAGESIZE,              K,        44},  // HF_SetPageSize: 12 x, 20 y, 28 width, 36 height of the page
    {CMD_DUPLICATE,                K | D,    96},  // HF_Duplicate: 4 set, 6 dx, 14 dy
    {CMD_STEPREPEAT,               K | D,   112},  // HF_StepRepeat: 4 set, 6 count, 8 dx, 16 dy
    {CMD_ARCDISTRIBUTE,            K,        84},  // HF_ArcDistribute
    {CMD_CURVEDISTRIBUTE,          K,        84},  // HF_CurveDistribute
    {CMD_TOGGLEREADOUT,            K | C,     4},  // HF_ToggleReadout
    {CMD_TOGGLEEDITTOOL,           K | C,     4},  // HF_ToggleEditTool
    {CMD_TOGGLEINFOBOX,            K | C,     4},  // HF_ToggleInfoBox
    {CMD_TOGGLECOLORBAR,           K | C,     4},  // HF_ToggleColorBar
    {CMD_TOGGLECOLORCOMMAND,       K | C,     4},  // HF_ToggleColorCommand
    {CMD_TOGGLEVIEWTOOL,           K | C,     4},  // HF_ToggleViewTool
    {CMD_HELPHELP,                 K | C,     4},  // HF_HelpHelp
    {CMD_NORVAHELP,                K | C,     4},  // HF_NorvaHelp
    {CMD_CMDHELP,                  K | C,     4},  // HF_CmdHelp
    {CMD_HOLEFILLING,              K,        82},  // HF_HoleFilling
    {CMD_NOISECLEANING,            K,        82},  // HF_NoiseCleaning
    {CMD_CONNECTPATHS,             K | D,    76},  // HF_ConnectPaths
    {CMD_SYSTEMINFO,               K,         4},  // HF_SystemInfo
    {CMD_JOINPOINTS,               K | R,    14},  // HF_JoinPoints: 4 mode, 6 length
    {CMD_MAKEARC,                  K | R,    14},  // HF_MakeArc: 4 mode, 6 length
    {CMD_RMSFINTERSECT,            K,         4},  // HF_RmSfIntersect
    {CMD_HORIZONTALALIGN,          K | R,     8},  // HF_HorizontalAlign: 4 mode, 6 switch
    {CMD_VERTICALALIGN,            K | R,     8},  // HF_VerticalAlign: 4 mode, 6 switch
    {CMD_STRAIGHTANGLES,           K | R,    88},  // HF_StraightAngles
    // ---- block 938: the text-size pair the document environment points at
    {CMD_MODIFYSIZE,               K | C,    20},  // HF_ModifySize: 4 and 12 the text-size pair
    {CMD_FIT,                      K,         4},  // HF_Fit
    {CMD_MIRRORHORIZ,              K,        88},  // HF_MirrorHoriz: 4 set, 6 about, 8 copy
    {CMD_MIRRORVERT,               K,        88},  // HF_MirrorVert: 4 set, 6 about, 8 copy
    {CMD_CONVERTTOPATH,            K,         4},  // HF_ConvertToPath
    {CMD_ALIGNCHAR,                K,         4},  // HF_AlignChar
    {CMD_MEASURE,                  K | R,     4},  // HF_Measure
    {CMD_DRAWPATH,                 R,        80},  // HF_DrawPath
    {CMD_REGPOLYGON,               R,        24},  // HF_RegPolygon: 4 radius, 12 sides, 14 mode, 16 angle
    {CMD_IRREGPOLY,                R,         4},  // HF_IrregPoly
    {CMD_STARBURST,                R,        32},  // HF_Starburst: 4 mode, 6 points, 8 inner, 16 outer, 24 angle
    {CMD_CENTERLINING,             K | D,   100},  // HF_Centerlining
    {CMD_PHOTOCUT,                 K | D,   104},  // HF_PhotoCut
    {CMD_UNGROUP,                  K,         4},  // HF_UnGroup
    {CMD_GROUP,                    K,         4},  // HF_Group
    {CMD_BRINGTOFRONT,             K,         4},  // HF_BringToFront
    {CMD_BRINGFORWARD,             K,         4},  // HF_BringForward
    {CMD_SENDTOBACK,               K,         4},  // HF_SendToBack
    {CMD_SENDBACKWARD,             K,         4},  // HF_SendBackward
    {CMD_UNCOMPOUND,               K,         4},  // HF_UnCompound
    {CMD_COMPOUND,                 K,         4},  // HF_Compound
    {CMD_INSTALLNORVAFONT,         K,         4},  // HF_InstallNorvaFONT
    // ---- block 1526: the combine record
    {CMD_MERGEOBJECTS,             K | D,    22},  // HF_MergeObjects: 4 kind, 6 option, 8 colour choice, 10 colour, 20 flag
    {CMD_MERGEOBJECTS_WELD,        K,         4},  // HF_MergeObjects, kind 0 (CMD_MERGEOBJECTS itself keeps the stored kind)
    {CMD_MERGEOBJECTS_TRIM,        K,         4},  // HF_MergeObjects, kind 1
    {CMD_MERGEOBJECTS_INTERSECT,   K,         4},  // HF_MergeObjects, kind 2
    {CMD_MERGEOBJECTS_EXCLUDE,     K,         4},  // HF_MergeObjects, kind 3
    {CMD_MERGEOBJECTS_KIND4,       K,         4},  // HF_MergeObjects, kind 4
    {CMD_MERGEOBJECTS_FUSE,        K,         4},  // HF_MergeObjects, kind 4
    {CMD_MERGEOBJECTS_SIMPLE,      K,         4},  // HF_MergeObjects, kind 5
    {CMD_CUTTOCLIPBOARD,           K,         4},  // HF_CutToClipboard
    {CMD_COPYTOCLIPBOARD,          K,         4},  // HF_CopyToClipboard
    {CMD_PASTEFROMCLIPBOARD,       0,         4},  // HF_PasteFromClipboard
    {CMD_CLEAR,                    K,         4},  // HF_Clear
    {CMD_MOVETEMPLATE,             K,         4},  // HF_MoveTemplate
    {CMD_DELETETEMPLATE,           K,         4},  // HF_DeleteTemplate
    {CMD_SELECTTEMPLATE,           K,         4},  // HF_SelectTemplate
    {CMD_EDITTEMPLATE,             K,         4},  // HF_EditTemplate
    {CMD_SKETCH,                   K,        88},  // HF_Sketch: select and sketch, the default command
    {CMD_MOVE,                     K | D,    96},  // HF_Move: 4 set, 6 dx, 14 dy
    {CMD_SCALE,                    K,       100},  // HF_Scale
    {CMD_MOVEROTATESCALE,          K,       112},  // HF_MoveRotateScale
    {CMD_ALIGN_LEFT,               K,         6},  // HF_Align: 4 align kind (id - 759)
    {CMD_ALIGN_RIGHT,              K,         6},  // HF_Align, kind 2
    {CMD_ALIGN_TOP,                K,         6},  // HF_Align, kind 3
    {CMD_ALIGN_BOTTOM,             K,         6},  // HF_Align, kind 4
    {CMD_ALIGN_HCENTRES,           K,         6},  // HF_Align, kind 5
    {CMD_ALIGN_VCENTRES,           K,         6},  // HF_Align, kind 6
    {CMD_ALIGN_CENTRES,            K,         6},  // HF_Align, kind 7
    {CMD_ALIGN_PAGE,               K,         6},  // HF_Align, kind 8
    {CMD_SPACING_HORZ,             K,         6},  // HF_Spacing: 4 spacing kind (1)
    {CMD_SPACING_VERT,             K,         6},  // HF_Spacing, kind 0
    {CMD_DRAWTEXT,                 R,         4},  // HF_DrawText
    {CMD_DRAWARCTEXT,              R,         4},  // HF_DrawArcText
    {CMD_CUTPANEL,                 K,         4},  // HF_CutPanel
    {CMD_FILLPLOT,                 K,         4},  // HF_FillPlot
    {CMD_TRAPPING,                 K | D,    96},  // HF_Trapping
    {CMD_STROKE,                   K,        96},  // HF_Stroke
    {CMD_GINSUCUT,                 K | R,    88},  // HF_GinsuCut
    {CMD_STRIPE,                   K | D,    52},  // HF_Stripe: 4 width ... 48 keep-gaps flag
    {CMD_RADIENTSTRIPE,            K | D,    30},  // HF_RadientStripe: 6 centre ... 26 keep-gaps flag
    {CMD_CIRCULARSTRIPE,           K | D,    50},  // HF_CircularStripe: 6 measure mode ... 48 ring style
    {CMD_GRADIENTSTRIPE,           K | D,    58},  // HF_GradientStripe: 4 start offset ... 54 keep-gaps flag
    {CMD_EDITKERN,                 K,        88},  // HF_EditKern: the kerning dialog's record
    {CMD_TOGGLERULER,              K | C,     4},  // HF_ToggleRuler
    {CMD_SETDRAWINGUNIT_INCHES,    K | C,     6},  // HF_SetDrawingUnit: 4 unit code (id - 1899)
    {CMD_SETDRAWINGUNIT_FEET,      K | C,     6},  // HF_SetDrawingUnit, unit 2
    {CMD_SETDRAWINGUNIT_MM,        K | C,     6},  // HF_SetDrawingUnit, unit 3
    {CMD_SETDRAWINGUNIT_CM,        K | C,     6},  // HF_SetDrawingUnit, unit 4
    {CMD_SETDRAWINGUNIT_METRES,    K | C,     6},  // HF_SetDrawingUnit, unit 5
    {CMD_SETDRAWINGUNIT_FRACTIONS, K | C,     6},  // HF_SetDrawingUnit, unit 6
    // ---- block 2682: the vectorising settings
    {CMD_VECTORIZE,                K | D,   102},  // HF_Vectorize: 4 the vectorising settings (scan and trace too)
    // ---- block 2780: the scanner set-up record
    {CMD_SCANSETUP,                K,         6},  // HF_ScanSetup: 4 scanner model index
    {CMD_DRAWINLINE,               K,        22},  // HF_DrawInline
    {CMD_DRAWOUTLINE,              K,        24},  // HF_DrawOutline
    // ---- block 2832: panel set-up (media doubles 2912-2943, fill-plot switch 3072)
    {CMD_PANELSETUP,               K,       364},  // HF_PanelSetup: PanelSetupRecord; 240 the fill-plot switch
    {CMD_SELECTALL,                K,         4},  // HF_SelectAll
    {CMD_NEWSCAN,                  0,         4},  // HF_NewScan
    {CMD_NEWSCANANDTRACE,          0,         4},  // HF_NewScanAndTrace
    {CMD_BREAKAPART,               K,         4},  // HF_BreakApart
    {CMD_JOINTOGETHER,             K,         4},  // HF_JoinTogether
    {CMD_ALIGNPOINTS,              K | R,    16},  // HF_AlignPoints: 4 mode, 6 switch, 8 value
    {CMD_SMOOTHPATH,               K,         6},  // HF_SmoothPath: 4 smoothness
    // ---- block 3238: linked from the document environment
    {CMD_SETRULERORIGIN,           K | C,    20},  // HF_SetRulerOrigin: 4 x, 12 y
    {CMD_PLOTMACRO,                K,        84},  // HF_PlotMacro
    {CMD_CHANGEFONT,               K | C,     4},  // HF_ChangeFont
    {CMD_CHANGESIZE,               K | C,     4},  // HF_ChangeSize
    {CMD_CHECKSELECTEDSPELLING,    K | C,     6},  // HF_CheckSelectedSpelling: 4 whole-document flag
    {CMD_CHECKDOCUMENTSPELLING,    K | C,     6},  // HF_CheckDocumentSpelling: 4 whole-document flag
    {CMD_DOSHOWCOLOR,              K | C,     4},  // HF_DoShowColor
    {CMD_DOSHOWFILLS,              K | C,     4},  // HF_DoShowFills
    {CMD_LINEARIZE,                K | R,    76},  // HF_Linearize
    {CMD_ADDPOINT,                 K | R,     4},  // HF_AddPoint
    {CMD_DELETEPOINT,              K | R,     4},  // HF_DeletePoint
    {CMD_CLOSEOPENPATH,            K,         4},  // HF_CloseOpenPath
    {CMD_ROUNDCORNER,              K | R,    14},  // HF_RoundCorner: 4 mode, 6 radius
    {CMD_CORNER,                   K | R,     4},  // HF_Corner
    {CMD_SPLITPATH,                K | R,     4},  // HF_SplitPath
    {CMD_BREAKPATH,                K | R,     4},  // HF_BreakPath
    {CMD_SMOOTHEN,                 K | R,     6},  // HF_Smoothen: 4 mode
    {CMD_TOGGLENEWTEXT,            K | C,     4},  // HF_ToggleNewText
    // ---- block 3494: linked from the document environment
    {CMD_TOGGLEGRID,               K | C,   102},  // HF_ToggleGrid: the grid settings
    {CMD_DIFFERENCE,               K,        82},  // HF_Difference
    {CMD_INTERSECT,                K,         4},  // HF_Intersect
    {CMD_UPPERCASE,                K | C,     4},  // HF_UpperCase
    {CMD_LOWERCASE,                K | C,     4},  // HF_LowerCase
    {CMD_TITLECASE,                K | C,     4},  // HF_TitleCase
    {CMD_SENTENCECASE,             K | C,     4},  // HF_SentenceCase
    {CMD_SWITCHCASE,               K | C,     4},  // HF_SwitchCase
    {CMD_SAVEJOBESTHEADER,         K | D,     6},  // HF_SaveJobEstHeader: 4 form number
    {CMD_SAVEJOBESTFOOTER,         K | D,     6},  // HF_SaveJobEstFooter: 4 form number
    {CMD_NESTING,                  K,        40},  // HF_Nesting: NestingRecord
    // ---- block 3754-3813: linked from the document environment (3808, 3809, 3810)
    {CMD_TEXTSPECS,                K,       134},  // HF_TextSpecs: 54, 55 two bytes, 56 a word cleared at set-up
    {CMD_HORZPANEL,                R,        86},  // HF_HorzPanel
    {CMD_REGMARK,                  D,        90},  // HF_RegMark
    {CMD_CHANGELEFTJUSTIFY,        K | C,     4},  // HF_ChangeLeftJustify
    {CMD_CHANGECENTERJUSTIFY,      K | C,     4},  // HF_ChangeCenterJustify
    {CMD_CHANGERIGHTJUSTIFY,       K | C,     4},  // HF_ChangeRightJustify
    {CMD_CHANGEFULLJUSTIFY,        K | C,     4},  // HF_ChangeFullJustify
    {CMD_CHANGEVERTALIGN,          K | C,     4},  // HF_ChangeVertAlign
    {CMD_KERNTEXT_NONE,            K | C,     6},  // HF_KernText: 4 kerning mode (id - 1580)
    {CMD_KERNTEXT_TIGHT,           K | C,     6},  // HF_KernText, mode 1
    {CMD_KERNTEXT_NORMAL,          K | C,     6},  // HF_KernText, mode 2
    {CMD_KERNTEXT_LOOSE,           K | C,     6},  // HF_KernText, mode 3
    {CMD_KERNTEXT_VERYLOOSE,       K | C,     6},  // HF_KernText, mode 4
    {CMD_KERNTEXT_EVEN,            K | C,     6},  // HF_KernText, mode 5
    {CMD_JOBINFO,                  K,         4},  // HF_JobInfo
    {CMD_ACCOUNTINFO,              K,        68},  // HF_AccountInfo: AccountInfoRecord
    {CMD_ESTEDITOR,                K,         4},  // HF_EstEditor
    // ---- block 4196: linked from the document environment
    {CMD_DIGITIZE,                 0,        58},  // HF_Digitize
    // ---- block 4254: linked from the document environment
    {CMD_TOGGLESNAP,               K | C,    38},  // HF_ToggleSnap: the snap settings
    // ---- block 4296, 4298: the layer-status words the colour bars set
    {CMD_CHANGELAYERSTATUS,        K,        32},  // HF_ChangeLayerStatus: 4 layer-status mode, 6 layer index
    // ---- block 4328-4377: display switches (also 4352, 4376) and the substrate colour
    {CMD_PREFERENCE,               K | C,    56},  // HF_Preference: 4 template shown, 34 colours, 36 substrate, 46 fills
    {CMD_PRINT,                    K,       156},  // HF_Print: PrintingRecord
    {CMD_DRAWPRINTREGMARK,         K,         4},  // HF_DrawPrintRegMark
    {CMD_IMAGEMARQUEE,             K | R,     4},  // HF_ImageMarquee (the default command in paint mode)
    {CMD_IMAGELASSO,               K | R,     4},  // HF_ImageLasso
    {CMD_IMAGEERASER,              K | R,     4},  // HF_ImageEraser
    {CMD_IMAGEPENCIL,              K | R,     6},  // HF_ImagePencil: 4 pen width
    {CMD_IMAGELINE,                K | R,     6},  // HF_ImageLine: 4 pen width
    {CMD_PAINTBUCKET,              K | R,     4},  // HF_PaintBucket
    {CMD_PAINTBOX,                 K | R,     4},  // HF_PaintBox
    {CMD_PAINTCUT,                 K,         4},  // HF_PaintCut
    {CMD_PAINTCOPY,                K,         4},  // HF_PaintCopy
    {CMD_PAINTPASTE,               K,         4},  // HF_PaintPaste
    {CMD_PAINTCLEAR,               K,         4},  // HF_PaintClear
    {CMD_PAN,                      K | C,     4},  // HF_Pan
    {CMD_REDRAW,                   K | C,     4},  // HF_Redraw
    {CMD_ZOOMALL,                  K | C,     4},  // HF_ZoomAll
    {CMD_ZOOMIN,                   K | C,     4},  // HF_ZoomIn
    {CMD_ZOOMOUT,                  K | C,     4},  // HF_ZoomOut
    {CMD_ZOOM,                     K | C,     4},  // HF_Zoom
    {CMD_ZOOMACTUAL,               K | C,     4},  // HF_ZoomActual
    {CMD_PREVSCREEN,               K | C,     4},  // HF_PrevScreen
    {CMD_DRAWMODE,                 K,         4},  // HF_DrawMode
    {CMD_PANELMODE,                K,         4},  // HF_PanelMode
    {CMD_PAINTMODE,                K,         4},  // HF_PaintMode
    {CMD_DISTORT,                  K,        18},  // HF_Distort: 4 type, 6 choice, 10 and 14 flags
    {CMD_MAKEGUIDE,                K,        82},  // HF_MakeGuide
    {CMD_CREATEGUIDE,              R,        82},  // HF_CreateGuide
    {CMD_RELEASEALLGUIDE,          K,         4},  // HF_ReleaseAllGuide
    {CMD_LOCKGUIDES,               K,         4},  // HF_LockGuides
    {CMD_LINELABEL,                R,       102},  // HF_LineLabel
    {CMD_POLYLINELABEL,            R,       102},  // HF_PolylineLabel
    {CMD_MOVESTARTPOINT,           K | R,    82},  // HF_MoveStartPoint
    // ---- block 5108: the apply-length record
    {CMD_APPLYLENGTH,              K | R,    14},  // HF_ApplyLength: 4 mode, 6 length
    // ---- block 5122: the apply-angle record
    {CMD_APPLYANGLE,               K | R,    14},  // HF_ApplyAngle: 4 mode, 6 angle
    {CMD_UNDO,                     0,         4},  // HF_Undo
    {CMD_REDO,                     0,         4},  // HF_Redo
    {CMD_REVERSEPATHS,             K,         4},  // HF_ReversePaths
    {CMD_SOLIDPATHS,               K,        98},  // HF_SolidPaths
    {CMD_HOLEPATHS,                K,        98},  // HF_HolePaths
    {CMD_AUTOMATICPATHS,           K,       102},  // HF_AutomaticPaths
    {CMD_COPYSTYLE,                K | C,     4},  // HF_CopyStyle
    {CMD_APPLYSTYLE,               K | C,     4},  // HF_ApplyStyle
    {CMD_TOGGLETEMPLATE,           K | C,     8},  // HF_ToggleTemplate: 6 display request (id - 1730)
    {CMD_TOGGLETEMPLATE_FADED,     K | C,     8},  // HF_ToggleTemplate, request 1
    {CMD_TOGGLETEMPLATE_HIDE,      K | C,     8},  // HF_ToggleTemplate, request 2
    // ---- block 5482: a display switch
    {CMD_DOSHOWPREVIEW,            K | C,     6},  // HF_DoShowPreview: 4 a display switch
    // ---- block 5488: a display switch
    {CMD_DOSHOWDIRECTION,          K | C,     6},  // HF_DoShowDirection: 4 a display switch
    {CMD_ROTATE,                   K,       100},  // HF_Rotate: 24 rotate kind (id - 710)
    {CMD_ROTATE_CENTRE,            K,       100},  // HF_Rotate, kind 1
    {CMD_ROTATE_POINT,             K,       100},  // HF_Rotate, kind 2
    {CMD_ROTATE_ANGLE,             K | D,   100},  // HF_Rotate, kind 3: 4 set, 6 angle, 14 each about its centre
    {CMD_DRAWRECT,                 R,        22},  // HF_DrawRect: 4 mode, 6 height, 14 width
    {CMD_DRAWROUNDRECT,            R,        68},  // HF_DrawRoundRect: 4 mode ... 54 border file name (13)
    {CMD_DRAWOVAL,                 R,        22},  // HF_DrawOval: 4 mode, 6 height, 14 width
    {CMD_DRAWCIRCLE,               R,        14},  // HF_DrawCircle: 4 mode, 6 radius
    {CMD_DROPSHADOW,               K | D,    60},  // HF_DropShadow: 20 dx ... 58 colour index
    {CMD_BLOCKSHADOW,              K | D,    60},  // HF_BlockShadow: 4 scale ... 52 second relief size
    {CMD_CASTSHADOW,               K | D,    36},  // HF_CastShadow: 4 height ... 34 colour index
    {CMD_PERSPECTIVESHADOW,        K | D,    60},  // HF_BlockShadow, perspective: a block shadow record of its own
    {CMD_FINDREPLACE,              K,       268},  // HF_FindReplace: 4 find, 132 replace, 260 whole word, 264 ignore case
    {CMD_SETFONTUNIT_POINTS,       K | C,     6},  // HF_SetFontUnit: 4 unit code (id - 1909)
    {CMD_SETFONTUNIT_INCHES,       K | C,     6},  // HF_SetFontUnit, unit 2
    {CMD_SETFONTUNIT_MM,           K | C,     6},  // HF_SetFontUnit, unit 3
    {CMD_SETFONTUNIT_CM,           K | C,     6},  // HF_SetFontUnit, unit 4
    {CMD_SETFONTUNIT_FEET,         K | C,     6},  // HF_SetFontUnit, unit 5
    {CMD_SETFONTUNIT_PICAS,        K | C,     6},  // HF_SetFontUnit, unit 6
    {CMD_HORIZONTALDIMENSION,      R,        96},  // HF_HorizontalDimension
    {CMD_VERTICALDIMENSION,        R,        96},  // HF_VerticalDimension
    {CMD_OBLIQUEDIMENSION,         R,        96},  // HF_ObliqueDimension
    {CMD_KEEPOWNERSHIP,            K,         4},  // keep the output port (menu)
    {CMD_RELEASEJXOWNER,           K,         4},  // HF_ReleaseJXOwner
    {CMD_RECONNECT,                K,         4},  // reconnect the output queue (menu)
    {CMD_CURVESKETCH,              K,        90},  // HF_CurveSketch
    // ---- block 6930: a 32-bit display switch
    {CMD_HIDEGUIDES,               K,         8},  // HF_HideGuides: 4 a 32-bit display switch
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
