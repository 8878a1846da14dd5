// The engine's shared records: the command status and command-table row, the document and global
// environments, the point-input record, the preference memory and the small shared types.
//
// Several of these are reached by byte offset (by the engine, by the preference file, by native
// drawing files), so each is a packed 32-bit layout with its offsets pinned by static_asserts.
// Doubles and 32-bit fields sit on 2-byte offsets in places, hence pack(2) throughout. Pointers and
// handles are 4 bytes on the i686 build the offsets describe; the asserts that involve a pointer only
// apply there.
//
// Gaps between stated offsets carry fields the engine needs without a fixed place, or are named
// reserved arrays. Fields are zeroed with the record; nothing here has a constructor.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "engine/common/nvcolor.h"

class TNVDrawWindow;
class TNVDocWindow;
class TNVRuler;
class TNVReadout;
class NV_SizeableCmdInfo;
struct tagNewImageRecord;
struct PanelSetupRecord;

// The parameter block: one record per command, in command-table order (see functable.h).
enum : int { NV_PARAM_BLOCK_SIZE = 10922 };
// Fixed places inside it that the drawing set-up, the dispatchers, the format library and the
// preference defaults use. Each lies in the record of the command named beside it; the command
// table's test checks that every one stays there.
enum : int {
    NV_BLOCK_PAGE = 110,  // CMD_SETPAGESIZE: page x, y, width, height: four doubles
    NV_BLOCK_PAGE_Y = NV_BLOCK_PAGE + 8,
    NV_BLOCK_PAGE_WIDTH = NV_BLOCK_PAGE + 16,
    NV_BLOCK_PAGE_HEIGHT = NV_BLOCK_PAGE + 24,
    NV_BLOCK_TEXT_SIZE = 938,         // CMD_MODIFYSIZE: the text-size pair
    NV_BLOCK_MERGE_OBJECTS = 1526,    // CMD_MERGEOBJECTS: the combine record its kinds share
    NV_BLOCK_PANEL_SETUP = 2832,      // CMD_PANELSETUP
    NV_BLOCK_MEDIA = 2912,            // CMD_PANELSETUP: the media rectangle x0, y0, x1, y1: four doubles
    NV_BLOCK_RULER_ORIGIN = 3238,     // CMD_SETRULERORIGIN
    NV_BLOCK_GRID = 3494,             // CMD_TOGGLEGRID
    NV_BLOCK_TEXT_SPECS = 3754,       // CMD_TEXTSPECS
    NV_BLOCK_TEXT_SPECS_BYTES = NV_BLOCK_TEXT_SPECS + 54,  // two bytes
    NV_BLOCK_TEXT_SPECS_WORD = NV_BLOCK_TEXT_SPECS + 56,   // 32-bit, cleared at every set-up
    NV_BLOCK_DIGITIZER = 4196,        // CMD_DIGITIZE
    NV_BLOCK_SNAP = 4254,             // CMD_TOGGLESNAP
    NV_BLOCK_TEMPLATE_SHOWN = 4328,   // CMD_PREFERENCE: display switches from here to 4377
    NV_BLOCK_DISPLAY_SWITCH2 = 4352,  // an engine display switch
    NV_BLOCK_SHOW_COLORS = 4358,
    NV_BLOCK_SUBSTRATE = 4360,        // RGBColor: three 16-bit values
    NV_BLOCK_SHOW_FILLS = 4370,
    NV_BLOCK_DISPLAY_SWITCH1 = 4376,  // an engine display switch
    NV_BLOCK_APPLY_LENGTH = 5108,     // CMD_APPLYLENGTH, also taken by the curve sketch tool
    NV_BLOCK_APPLY_ANGLE = 5122,      // CMD_APPLYANGLE, likewise
    NV_BLOCK_SHOW_PREVIEW = 5482,     // CMD_DOSHOWPREVIEW
    NV_BLOCK_SHOW_DIRECTION = 5488,   // CMD_DOSHOWDIRECTION
    NV_BLOCK_HIDE_GUIDES = 6930,      // CMD_HIDEGUIDES: 32-bit
    // The record of CMD_CHANGELAYERSTATUS, set by the colour bars: the mode (16-bit;
    // 0 switch shown and hidden, 1 show every colour, 2 hide every other colour) and the colour's
    // place in the colour list (16-bit).
    NV_BLOCK_LAYER_STATUS_MODE = 4296,
    NV_BLOCK_LAYER_INDEX = 4298,
};
// The five places inside the panel set-up record that the document environment points at.
constexpr int NV_BLOCK_PANEL_LINKS[5] = {2906, 2944, 2952, 3048, 3056};

// Checks an offset only where pointers are 4 bytes; pointer-free records are checked everywhere.
#define NV_ASSERT_OFFSET32(type, field, offset) \
  static_assert(sizeof(void*) != 4 || offsetof(type, field) == (offset), #type "::" #field)
#define NV_ASSERT_SIZE32(type, size) \
  static_assert(sizeof(void*) != 4 || sizeof(type) == (size), "sizeof " #type)
#define NV_ASSERT_OFFSET(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "::" #field)
#define NV_ASSERT_SIZE(type, size) static_assert(sizeof(type) == (size), "sizeof " #type)

#pragma pack(push, 2)

// ---------------------------------------------------------------------------------------------
// Command status: one per run of the command loop, handed by address to every command.

// Values of FuncStatus::status besides a positive next-command identifier.
enum : short {
  FS_POINT = -1,        // a point was given
  FS_DONE = -2,         // the command finished
  FS_CANCELLED = -3,    // cancelled or nothing done
  FS_ACCEPTED = -4,     // input accepted without a point
  FS_KEY = -5,          // a step key; its code is in keyOrClick
  FS_READOUT = -6,      // a value was typed into the readout
  FS_LEAVE_LOOP = -10,  // -10 and -11 leave the command loop
  FS_LEAVE_LOOP2 = -11,
  FS_QUIT_LOOP = 3000,  // a "next command" that leaves the loop as well
};
// Bit of FuncStatus::inputFlags: show the command's parameter dialog (and, after a point, "the
// first point is the centre" for the box and oval tools).
enum : short { FS_FLAG_DIALOG = 4 };

struct FuncStatus {
  short status;      // word 0: status or the next command's identifier
  short inputFlags;  // word 1
  short keyOrClick;  // word 2: key code for FS_KEY, click kind otherwise
  short argument;    // word 3: command argument (font or size code of CMD_CHANGEFONT and CMD_CHANGESIZE)
};
NV_ASSERT_SIZE(FuncStatus, 8);

// ---------------------------------------------------------------------------------------------
// One row of the command table (22 bytes).

struct FuncInfo {
  short id;
  int32_t keepsSelection;  // the command works on the selection: the loop does not clear it
  int32_t repeats;         // after "done" the same command runs again
  int32_t callable;        // may run inside another command's point input
  int32_t hasDialog;       // the loop shows the parameter dialog before every run
  short recordSize;        // bytes of the command's record in the parameter block
  short recordOffset;      // written at start-up: the running sum of the sizes before this row
};
NV_ASSERT_OFFSET(FuncInfo, id, 0);
NV_ASSERT_OFFSET(FuncInfo, keepsSelection, 2);
NV_ASSERT_OFFSET(FuncInfo, repeats, 6);
NV_ASSERT_OFFSET(FuncInfo, callable, 10);
NV_ASSERT_OFFSET(FuncInfo, hasDialog, 14);
NV_ASSERT_OFFSET(FuncInfo, recordSize, 18);
NV_ASSERT_OFFSET(FuncInfo, recordOffset, 20);
NV_ASSERT_SIZE(FuncInfo, 22);

// ---------------------------------------------------------------------------------------------
// Small shared types.

// RGBColor (red, green and blue, each 0 to 255) is shared with the pure-logic parts.
NV_ASSERT_SIZE(RGBColor, 6);

// One colour of a colour bar or colour list (nvcolor.h).
NV_ASSERT_OFFSET(tagColorInfo, color, 0);
NV_ASSERT_OFFSET(tagColorInfo, colorIndex, 4);
NV_ASSERT_OFFSET(tagColorInfo, status, 8);
NV_ASSERT_OFFSET(tagColorInfo, name, 10);
NV_ASSERT_SIZE(tagColorInfo, 74);

// A tool palette's arrangement; `horizontal` is the direction of the next size-box re-arrangement
// (1 adds rows, 0 adds columns).
struct tagButtonDimension {
  int32_t rows;
  int32_t columns;
  int32_t horizontal;
};
NV_ASSERT_SIZE(tagButtonDimension, 12);

// The job information block of a drawing; stored byte for byte in native files. Texts are
// zero-terminated within their fields; each field is named after the job-information dialog's edit
// control that shows it.
struct tagJobInfo {
  short version;       // 5 when a document is set up
  char number[32];     // 100: the job number
  char text101[64];
  char text102[64];
  char text103[32];
  char text104[32];
  char text105[32];
  char text106[32];
  char text107[32];
  char text108[32];
  char text109[64];
  char text110[64];
  char text111[32];
  char date112[32];    // a date as text
  char date113[32];    // a date as text
  char text114[32];
  char text115[32];
  char notes[256];     // 116
  char text117[256];
  char text118[256];
  double price;        // 119: the job price; an accepted estimate sheet stores its total here
};
NV_ASSERT_OFFSET(tagJobInfo, number, 2);
NV_ASSERT_OFFSET(tagJobInfo, text101, 34);
NV_ASSERT_OFFSET(tagJobInfo, text102, 98);
NV_ASSERT_OFFSET(tagJobInfo, text103, 162);
NV_ASSERT_OFFSET(tagJobInfo, text104, 194);
NV_ASSERT_OFFSET(tagJobInfo, text105, 226);
NV_ASSERT_OFFSET(tagJobInfo, text106, 258);
NV_ASSERT_OFFSET(tagJobInfo, text107, 290);
NV_ASSERT_OFFSET(tagJobInfo, text108, 322);
NV_ASSERT_OFFSET(tagJobInfo, text109, 354);
NV_ASSERT_OFFSET(tagJobInfo, text110, 418);
NV_ASSERT_OFFSET(tagJobInfo, text111, 482);
NV_ASSERT_OFFSET(tagJobInfo, date112, 514);
NV_ASSERT_OFFSET(tagJobInfo, date113, 546);
NV_ASSERT_OFFSET(tagJobInfo, text114, 578);
NV_ASSERT_OFFSET(tagJobInfo, text115, 610);
NV_ASSERT_OFFSET(tagJobInfo, notes, 642);
NV_ASSERT_OFFSET(tagJobInfo, text117, 898);
NV_ASSERT_OFFSET(tagJobInfo, text118, 1154);
NV_ASSERT_OFFSET(tagJobInfo, price, 1410);
NV_ASSERT_SIZE(tagJobInfo, 1418);

// The 19 text fields of tagJobInfo in dialog-control order (controls 100 to 118), for code that
// walks them (the dialog, the find-file comparison, the file reader).
struct JobInfoTextField {
  short offset;
  short size;
};
inline constexpr JobInfoTextField kJobInfoTextFields[19] = {
    {2, 32},    {34, 64},   {98, 64},   {162, 32},  {194, 32},  {226, 32},   {258, 32},
    {290, 32},  {322, 32},  {354, 64},  {418, 64},  {482, 32},  {514, 32},   {546, 32},
    {578, 32},  {610, 32},  {642, 256}, {898, 256}, {1154, 256}};

// One text object's own settings (the text editor's record). Lengths are in the text's units: the
// drawing shows them times the scale.
struct StringInfo {
  double x;               // origin; for arc text the point on the circle where the text starts
  double y;
  double transform[6];    // a, b, c, d, e, f of the text's affine transform
  short vertical;         // vertical text: a line break after every character
  double angle;           // radians
  double scale;
  double baseSize;
  COLORREF textColor;
  double lineSpacing;     // base line to base line
  short justification;    // 1 left, 0 centre, -1 right
  double arcRadius;       // 0 straight text; see TextData for arc text
  double arcStart;        // radians: the direction from the arc's centre to the origin
  // The list attributes of the entity the text came from, so that it is stored again as it was
  // (attrsSet 0: a new text, filled, in the active colour).
  short attrsSet;
  unsigned char fill, flags, flags2, pattern;
  unsigned short penWidth;
  unsigned short colorId;
};

// One character of the text editor's character array.
struct CharInfo {
  uint16_t code;       // 0 ends the text; 10 and 13 are line breaks
  short doubleByte;    // 2 for a double-byte character
  float kerning;       // extra advance after the character; on a line break, extra line spacing
  short word8;
  short fontFamily;
  float sizeOffset;    // added to the text's base size
  short fontStyle;
  double angleOffset;  // radians, added to the text's angle
  int32_t styleLong;   // taken from the style with the family and style ids
  short styleWord;     // likewise
};
NV_ASSERT_OFFSET(CharInfo, kerning, 4);
NV_ASSERT_OFFSET(CharInfo, fontFamily, 10);
NV_ASSERT_OFFSET(CharInfo, sizeOffset, 12);
NV_ASSERT_OFFSET(CharInfo, fontStyle, 16);
NV_ASSERT_OFFSET(CharInfo, angleOffset, 18);
NV_ASSERT_OFFSET(CharInfo, styleLong, 26);
NV_ASSERT_OFFSET(CharInfo, styleWord, 30);
NV_ASSERT_SIZE(CharInfo, 32);

// A character-information handle: movable memory and its locked CharInfo array.
struct StringInstance {
  HGLOBAL handle;
  CharInfo* chars;
};

// ---------------------------------------------------------------------------------------------
// The cursor array, filled from the resource library when a drawing is set up. The slots are named
// for the commands and tools that show them.

enum : int {
  CURS_SPLIT = 0,         // split path, knife cut
  CURS_BREAK = 1,         // break path
  CURS_ADD_POINT = 2,
  CURS_DELETE_POINT = 3,
  CURS_ARROW = 4,         // between commands
  CURS_IBEAM = 5,
  CURS_ACTIVE = 6,        // the active cursor
  CURS_DRAW = 7,          // drawing cursor without snap
  CURS_DRAW_SNAP = 8,
  CURS_ZOOM = 9,          // the paint and scan tools' zoom, and with Ctrl held
  CURS_ZOOM_OUT = 10,
  CURS_PAN = 11,
  CURS_ARC_PICK = 12,     // picking the circle of arc text
  CURS_PENCIL = 13,
  CURS_ERASER = 14,
  CURS_LASSO = 16,
  CURS_HANDLE = 17,       // dragging a handle (perspective shadow)
  CURS_CURVE_EDIT = 18,   // edit curves, move start point
  CURS_BUCKET = 19,
  CURS_APPLY = 21,        // apply length or angle by pointing
  CURS_ALIGN_HORZ = 22,
  CURS_ALIGN_VERT = 23,
  CURS_ALIGN_POINTS = 24,
  CURS_MAKE_ARC = 25,
  CURS_ROTATE = 26,
  CURS_COUNT = 27,
};
struct CursArray {
  HCURSOR cursor[CURS_COUNT];
};
NV_ASSERT_SIZE32(CursArray, 108);

// ---------------------------------------------------------------------------------------------
// The point-input record: a save depth, the live state that every command fills before it waits
// for a point, and five saved states for nested transparent commands.

// Rubber band: cursor in screen pixels, data, draw switch, event code, a 16-bit word (unused).
typedef void (*RubberBandProc)(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// Shift and option constraints: the point in drawing units, changed in place.
typedef void (*ShiftProc)(double* x, double* y, void* data);
typedef void (*OptionProc)(double* x, double* y, void* data);
// Called while no input arrives (the text editor's caret).
typedef void (*IdleProc)(void* data);
// Readout callbacks: a code and the data.
typedef int (*ReadoutProc)(short code, void* data);

enum : int { GC_LIVE_WORDS = 32, GC_SAVED_STATES = 5 };

// The 32 live words. Every command clears all of them (memset) before setting its own.
struct GetCoordLive {
  int32_t twoPoint;           // 0: 1 before the second point of a two-point input
  int32_t polyFlag;           // 1: set only by the irregular polygon
  RubberBandProc rubberBand;  // 2, 3
  void* rubberData;
  ShiftProc shift;            // 4, 5
  void* shiftData;
  OptionProc option;          // 6, 7
  void* optionData;
  int32_t readoutEntry;       // 8: a value typed into the readout comes back as FS_READOUT
  IdleProc idle;              // 9, 10
  void* idleData;
  int32_t noAutoScroll;       // 11: do not scroll the view while dragging
  int32_t typing;             // 12: the text tool's typing wait
  int32_t firstPoint;         // 13: 1 before the first point of a drag
  int32_t arcPick;            // 14: the arc-text tool picks a text or a circle
  int32_t placement;          // 15: the text tool places a dialog-entered text
  int32_t reserved16[2];      // 16, 17
  int32_t positioning;        // 18: with the RubPositionImage rubber band
  int32_t reserved19[8];      // 19 to 26
  void* readoutValue;         // 27: address of a readout value record
  ReadoutProc readoutProcess; // 28, 29
  void* readoutProcessData;
  ReadoutProc readoutInit;    // 30, 31
  void* readoutInitData;
};
NV_ASSERT_OFFSET32(GetCoordLive, rubberBand, 2 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, shift, 4 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, option, 6 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, readoutEntry, 8 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, idle, 9 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, firstPoint, 13 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, positioning, 18 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, readoutValue, 27 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, readoutProcess, 28 * 4);
NV_ASSERT_OFFSET32(GetCoordLive, readoutInit, 30 * 4);
NV_ASSERT_SIZE32(GetCoordLive, GC_LIVE_WORDS * 4);

struct GetCoordInfo {
  short saveDepth;  // 0 to 5: saved states in use
  GetCoordLive live;
  GetCoordLive saved[GC_SAVED_STATES];  // slot 0 first
};
NV_ASSERT_OFFSET32(GetCoordInfo, live, 2);
NV_ASSERT_OFFSET32(GetCoordInfo, saved, 130);
NV_ASSERT_SIZE32(GetCoordInfo, 770);

// ---------------------------------------------------------------------------------------------
// The application-wide environment.

enum : short { OPEN_KIND_OPEN = 1, OPEN_KIND_LAYOUT_TEMPLATE = 2 };

struct GlobalEnv {
  HWND mainFrame;
  int32_t exitRequested;
  int32_t reserved8;
  int32_t startInLastFolder;    // file dialogs start in lastFolder
  int32_t docked;               // palettes docked in the document windows
  int32_t readoutShown;
  int32_t colorBarShown;
  int32_t infoBoxShown;         // command information box
  int32_t viewPaletteShown;
  int32_t reserved36[2];
  int32_t newText;              // while set, the text tool's typing loop does not run
  int32_t greyBackground;       // draw background-coloured objects grey in previews
  short pendingOpenKind;        // OPEN_KIND_...; the main loop opens files while it is set
  short openKindInProgress;
  char lastFolder[256];
  short unitSystem;             // 0 English, otherwise metric
  char reserved314[10];
  // Filled by LoadDictionaryPaths. The speller takes the first as the dictionaries' folder and the
  // second as the dictionary name (".spl" main, ".dct" user dictionary).
  char mainDictPath[256];
  char userDictPath[256];
};
NV_ASSERT_OFFSET32(GlobalEnv, exitRequested, 4);
NV_ASSERT_OFFSET32(GlobalEnv, startInLastFolder, 12);
NV_ASSERT_OFFSET32(GlobalEnv, docked, 16);
NV_ASSERT_OFFSET32(GlobalEnv, readoutShown, 20);
NV_ASSERT_OFFSET32(GlobalEnv, colorBarShown, 24);
NV_ASSERT_OFFSET32(GlobalEnv, infoBoxShown, 28);
NV_ASSERT_OFFSET32(GlobalEnv, viewPaletteShown, 32);
NV_ASSERT_OFFSET32(GlobalEnv, newText, 44);
NV_ASSERT_OFFSET32(GlobalEnv, greyBackground, 48);
NV_ASSERT_OFFSET32(GlobalEnv, pendingOpenKind, 52);
NV_ASSERT_OFFSET32(GlobalEnv, openKindInProgress, 54);
NV_ASSERT_OFFSET32(GlobalEnv, lastFolder, 56);
NV_ASSERT_OFFSET32(GlobalEnv, unitSystem, 312);
NV_ASSERT_OFFSET32(GlobalEnv, mainDictPath, 324);
NV_ASSERT_OFFSET32(GlobalEnv, userDictPath, 580);
NV_ASSERT_SIZE32(GlobalEnv, 836);

// ---------------------------------------------------------------------------------------------
// The document environment: one per document, held by its document window; the engine reaches the
// current one through _gLocalEnv.

enum : short { DOC_MODE_DRAW = 0, DOC_MODE_PLOT = 1, DOC_MODE_PAINT = 2 };

struct ArcTextSpec {
  double radius;
  double startAngle;  // radians: the direction from the centre to the text's origin
};

struct LocalEnv {
  DWORD lastActivity;            // 0: tick count of the last save or close
  unsigned char* paramBlock;     // 4: the locked parameter block (NV_PARAM_BLOCK_SIZE bytes)
  HWND docWindow;                // 8: 0 = no document (stops the command loop)
  HWND viewWindow;               // 12
  HWND colorBarWindow;           // 16
  int32_t colorBarExtra;         // 20: cleared with colorBarWindow
  int32_t untitled;              // 24
  int32_t modified;              // 28
  int32_t savePreview;           // 32: the preview flag of the last native save
  int32_t showColors;            // 36
  int32_t showFills;             // 40
  int32_t showDirection;         // 44
  int32_t showPreview;           // 48
  int32_t printing;              // 52: 1 while printed pages are drawn
  int32_t printPreview;          // 56: 1 while the print preview draws
  int32_t moveRotateScale;       // 60: non-zero makes CMD_MOVEROTATESCALE the combined transform
  int32_t templateShown;         // 64: 0 hidden, 1 and 2 shown (a placed scan sets 2)
  int32_t displayWord;           // 68: the display setting the preference dialog edits
  int32_t keepHighlights;        // 72
  int32_t dialogRequest;         // 76: a tool chosen by double-click or Ctrl-click
  int32_t active;                // 80
  int32_t rulersShown;           // 84
  int32_t gridShown;             // 88
  int32_t snapOn;                // 92: also the grid-snap word of the paint tools
  int32_t scrolling;             // 96: scrolling in progress
  int32_t saveFileType;          // 100
  // 104: the display switches copied from the parameter block at set-up, in the order of the
  // block words 4376, 5482, 5488, 4352 and 6930 (records of CMD_PREFERENCE, CMD_DOSHOWPREVIEW,
  // CMD_DOSHOWDIRECTION, CMD_PREFERENCE and CMD_HIDEGUIDES).
  int32_t blockDisplay[5];
  int32_t displaySwitch;         // 124: cleared while the fill-plot dialog runs
  int32_t engineDisplay;         // 128: set to 1 when the environment is initialised
  int32_t printPreviewRegen;     // 132
  int32_t reservedBottom;        // 136: room kept below the rulers
  int32_t fillMode;              // 140: fill mode of new shapes
  short patternCount;            // 144: patterns in the drawing
  char reserved146[14];
  short mode;                    // 160: DOC_MODE_...
  short reserved162;
  short defaultCommand;          // 164: CMD_SKETCH, or CMD_IMAGEMARQUEE in paint mode
  short savedDefaultCommand;     // 166
  short currentCommand;          // 168
  short pendingCommand;          // 170
  short reserved172;
  short textToolState;           // 174: 2 while a text tool runs, 1 afterwards
  short kerningMode;             // 176: 0 to 5
  short openFileType;            // 178
  char reserved180[22];
  int32_t activeLayer;           // 202: active colour-layer index
  // 206: the kerning copy and the values the set-up puts after it.
  short kerningCopy;
  short kernWord1;               // set to 1
  short kernWord2;
  double kernDouble1;            // set to 0.5
  double kernDouble2;
  short kernWord3;
  int32_t kernLong;
  int32_t savedShowFills;        // 234: plot mode keeps show-fills here
  char reserved238[34];
  uint32_t selectionCount;       // 272
  char reserved276[12];
  HGLOBAL imageMem1;             // 288
  HGLOBAL imageMem2;             // 292
  HGLOBAL paramBlockHandle;      // 296
  HGLOBAL estimateSheetHandle;   // 300
  HDC viewDC;                    // 304: the cached view device context ...
  HDC viewDC2;                   // 308: ... copied here
  HDC offscreenDC;               // 312: off-screen image device context
  HDC viewDC3;                   // 316: ... and here
  int32_t engineWords320[3];     // 320: cleared with offscreenDC
  HGLOBAL workBlockHandle;       // 332: the engine's 480-byte work block
  void* workBlock;
  HGLOBAL textBlockHandle;       // 340: the document text block (1024 bytes)
  char* textBlock;
  char reserved348[8];
  int32_t workListHead;          // 356: current work list: new entities go here
  char reserved360[240];
  tagNewImageRecord* templateList;   // 600: placed bitmap templates
  void* templateList2;               // 604: the list's second word
  tagNewImageRecord* currentImage;   // 608
  char reserved612[48];
  short subId;                   // 660: font or size menu id of CMD_CHANGEFONT and CMD_CHANGESIZE
  char path[260];                // 662: also the window title
  NV_SizeableCmdInfo* cmdInfo;   // 922: command information box
  TNVRuler* vertRuler;           // 926
  TNVRuler* horzRuler;           // 930
  void* guideMark;               // 934
  TNVReadout* readout;           // 938
  void* pageLayout;              // 942
  char reserved946[8];
  short fontFamily;              // 954
  short fontStyle;               // 956
  char reserved958[8];
  double textSize;               // 966
  char reserved974[12];
  short justification;           // 986: 1 left, 0 centre, -1 right
  short verticalText;            // 988
  char reserved990[10];
  double textAngle;              // 1000: degrees
  double textStyle1;             // 1008: the two further text-style doubles
  double textStyle2;
  short copiedFamily;            // 1024: the style copied by CMD_COPYSTYLE
  short copiedStyle;
  double copiedSize;
  int32_t styleCopied;
  void* textSpec;                // 1040: the text specification record of the text dialogs
  char reserved1044[4];
  ArcTextSpec arcTextSpec;       // 1048
  double pageWidthEdit;          // 1064: page width and height while the page size dialog runs
  double pageHeightEdit;
  double lastMouseX;             // 1080: last mouse point, drawing units
  double lastMouseY;
  double engineDoubles[2];       // 1096: cleared at set-up
  int32_t engineLongs[6];        // 1112: cleared at set-up
  double stepValue;              // 1136: 0.001 at set-up; copied into cut/plot job headers
  HDC secondTargetDC;            // 1144: when set, finished images are copied there too
  HGLOBAL colorExtentHandle;     // 1148: 68-byte records per colour identifier
  RGBColor* substrate;           // 1152: block + 4360 (record of CMD_PREFERENCE)
  PanelSetupRecord* panelSetup;  // 1156: block + 2832
  void* panelLinks[5];           // 1160: block + 2906, 2944, 2952, 3048, 3056
  // 1180: block + 3238, 3494, 4196, 4254: the records of CMD_SETRULERORIGIN, CMD_TOGGLEGRID,
  // CMD_DIGITIZE and CMD_TOGGLESNAP.
  void* blockLinks[4];
  void* blockLink3754;           // 1196: block + 3754, the record of CMD_TEXTSPECS (its word at +56 is
                                 // cleared at set-up)
  void* blockLink938;            // 1200: block + 938, the text-size pair of CMD_MODIFYSIZE
  unsigned char* byteLinks[2];   // 1204: block + 3808, 3809 (record of CMD_TEXTSPECS)
  void* estimateSheet;           // 1212: locked estimate sheet, beside its handle at 300
  char reserved1216[4];
  unsigned char selectionInfo[94];  // 1220: the engine's selection information record
  tagJobInfo jobInfo;            // 1314
  TNVDrawWindow* drawWindow;     // 2732
  TNVDocWindow* docWindowObj;    // 2736
  int32_t scrollX;               // 2740: scroll offsets in pixels
  int32_t scrollY;               // 2744
  char reserved2748[80];
  HGLOBAL panelInfoHandle;       // 2828
  char reserved2832[8];
  char gradientFile[100];        // 2840: working-list files
  char stripeFile[100];          // 2940
  char patternFile[100];         // 3040: the document's working pattern library
  char gradientBackup[100];      // 3140
  char stripeBackup[100];        // 3240
  char patternBackup[100];       // 3340
  short tempPattern;             // 3440: the last pattern of the drawing is a temporary one
  char extraWorkFile[100];       // 3442: deleted with the document when not empty
};
NV_ASSERT_OFFSET32(LocalEnv, paramBlock, 4);
NV_ASSERT_OFFSET32(LocalEnv, docWindow, 8);
NV_ASSERT_OFFSET32(LocalEnv, viewWindow, 12);
NV_ASSERT_OFFSET32(LocalEnv, colorBarWindow, 16);
NV_ASSERT_OFFSET32(LocalEnv, untitled, 24);
NV_ASSERT_OFFSET32(LocalEnv, modified, 28);
NV_ASSERT_OFFSET32(LocalEnv, showColors, 36);
NV_ASSERT_OFFSET32(LocalEnv, showFills, 40);
NV_ASSERT_OFFSET32(LocalEnv, templateShown, 64);
NV_ASSERT_OFFSET32(LocalEnv, dialogRequest, 76);
NV_ASSERT_OFFSET32(LocalEnv, active, 80);
NV_ASSERT_OFFSET32(LocalEnv, rulersShown, 84);
NV_ASSERT_OFFSET32(LocalEnv, gridShown, 88);
NV_ASSERT_OFFSET32(LocalEnv, snapOn, 92);
NV_ASSERT_OFFSET32(LocalEnv, saveFileType, 100);
NV_ASSERT_OFFSET32(LocalEnv, mode, 160);
NV_ASSERT_OFFSET32(LocalEnv, defaultCommand, 164);
NV_ASSERT_OFFSET32(LocalEnv, savedDefaultCommand, 166);
NV_ASSERT_OFFSET32(LocalEnv, currentCommand, 168);
NV_ASSERT_OFFSET32(LocalEnv, pendingCommand, 170);
NV_ASSERT_OFFSET32(LocalEnv, textToolState, 174);
NV_ASSERT_OFFSET32(LocalEnv, kerningMode, 176);
NV_ASSERT_OFFSET32(LocalEnv, openFileType, 178);
NV_ASSERT_OFFSET32(LocalEnv, activeLayer, 202);
NV_ASSERT_OFFSET32(LocalEnv, kernLong, 230);
NV_ASSERT_OFFSET32(LocalEnv, selectionCount, 272);
NV_ASSERT_OFFSET32(LocalEnv, imageMem1, 288);
NV_ASSERT_OFFSET32(LocalEnv, imageMem2, 292);
NV_ASSERT_OFFSET32(LocalEnv, paramBlockHandle, 296);
NV_ASSERT_OFFSET32(LocalEnv, estimateSheetHandle, 300);
NV_ASSERT_OFFSET32(LocalEnv, viewDC, 304);
NV_ASSERT_OFFSET32(LocalEnv, viewDC2, 308);
NV_ASSERT_OFFSET32(LocalEnv, offscreenDC, 312);
NV_ASSERT_OFFSET32(LocalEnv, viewDC3, 316);
NV_ASSERT_OFFSET32(LocalEnv, engineWords320, 320);
NV_ASSERT_OFFSET32(LocalEnv, workListHead, 356);
NV_ASSERT_OFFSET32(LocalEnv, templateList, 600);
NV_ASSERT_OFFSET32(LocalEnv, currentImage, 608);
NV_ASSERT_OFFSET32(LocalEnv, subId, 660);
NV_ASSERT_OFFSET32(LocalEnv, path, 662);
NV_ASSERT_OFFSET32(LocalEnv, cmdInfo, 922);
NV_ASSERT_OFFSET32(LocalEnv, vertRuler, 926);
NV_ASSERT_OFFSET32(LocalEnv, horzRuler, 930);
NV_ASSERT_OFFSET32(LocalEnv, guideMark, 934);
NV_ASSERT_OFFSET32(LocalEnv, readout, 938);
NV_ASSERT_OFFSET32(LocalEnv, pageLayout, 942);
NV_ASSERT_OFFSET32(LocalEnv, fontFamily, 954);
NV_ASSERT_OFFSET32(LocalEnv, fontStyle, 956);
NV_ASSERT_OFFSET32(LocalEnv, textSize, 966);
NV_ASSERT_OFFSET32(LocalEnv, justification, 986);
NV_ASSERT_OFFSET32(LocalEnv, textAngle, 1000);
NV_ASSERT_OFFSET32(LocalEnv, selectionInfo, 1220);
NV_ASSERT_OFFSET32(LocalEnv, jobInfo, 1314);
NV_ASSERT_OFFSET32(LocalEnv, drawWindow, 2732);
NV_ASSERT_OFFSET32(LocalEnv, docWindowObj, 2736);
NV_ASSERT_OFFSET32(LocalEnv, scrollX, 2740);
NV_ASSERT_OFFSET32(LocalEnv, scrollY, 2744);
NV_ASSERT_OFFSET32(LocalEnv, panelInfoHandle, 2828);
NV_ASSERT_OFFSET32(LocalEnv, gradientFile, 2840);
NV_ASSERT_OFFSET32(LocalEnv, stripeFile, 2940);
NV_ASSERT_OFFSET32(LocalEnv, patternFile, 3040);
NV_ASSERT_OFFSET32(LocalEnv, gradientBackup, 3140);
NV_ASSERT_OFFSET32(LocalEnv, stripeBackup, 3240);
NV_ASSERT_OFFSET32(LocalEnv, patternBackup, 3340);
NV_ASSERT_OFFSET32(LocalEnv, tempPattern, 3440);
NV_ASSERT_OFFSET32(LocalEnv, extraWorkFile, 3442);
NV_ASSERT_SIZE32(LocalEnv, 3542);

// ---------------------------------------------------------------------------------------------
// The settings a new drawing starts with, as the user last left them in a drawing: the rulers, grid
// and snap switches, the drawing screen's units, grid and snap steps, and the style of new text. They
// are kept at the start of the preference memory's 2072-byte block (so in the preference file), and
// hold only while the word at byte NV_PREFS_DEFAULTS_KEPT of that block is 1.

struct NVDocDefaults {
  int32_t rulersShown;     // 0
  int32_t gridShown;       // 4
  int32_t snapOn;          // 8
  int16_t drawingUnit;     // 12: unit codes (units.h)
  int16_t fontUnit;        // 14
  double gridX, gridY;     // 16, 24: grid spacing (inches)
  double snapX, snapY;     // 32, 40: snap step (inches)
  int16_t fontFamily;      // 48: the style of new text
  int16_t fontStyle;       // 50
  int16_t justification;   // 52: 1 left, 0 centre, -1 right
  double textSize;         // 54: inches
  double textAngle;        // 62: degrees
  double textStyle1;       // 70
  double textStyle2;       // 78
};
NV_ASSERT_OFFSET(NVDocDefaults, gridX, 16);
NV_ASSERT_OFFSET(NVDocDefaults, fontFamily, 48);
NV_ASSERT_OFFSET(NVDocDefaults, textSize, 54);
NV_ASSERT_SIZE(NVDocDefaults, 86);
enum : int { NV_PREFS_DEFAULTS_KEPT = 1802 };

// ---------------------------------------------------------------------------------------------
// The preference memory: the saved copy of the parameter block and the preference file's blocks.

struct PrefMem {
  int32_t leading;
  unsigned char paramBlock[NV_PARAM_BLOCK_SIZE];  // copied into every new document's block
  // Three blocks as the preference file holds them: a 16-bit size that counts the whole block,
  // then the data.
  short block1Size;            // 2074
  unsigned char block1[2072];  // starts with the kept NVDocDefaults
  short block2Size;            // 28
  unsigned char block2[26];
  short block3Size;            // 36
  short lastOpenType;          // the last file types used by open, merge, template open, save as
  short lastMergeType;
  short lastTemplateType;
  short lastSaveAsType;
  unsigned char block3Rest[26];
  int32_t count312;            // records of 312 bytes (engine memory)
  unsigned char* records312;
  int32_t count470;            // records of 470 bytes (engine memory)
  unsigned char* records470;
};
NV_ASSERT_OFFSET(PrefMem, paramBlock, 4);
NV_ASSERT_OFFSET(PrefMem, block1Size, 10926);
NV_ASSERT_OFFSET(PrefMem, block1, 10928);
NV_ASSERT_OFFSET(PrefMem, block2Size, 13000);
NV_ASSERT_OFFSET(PrefMem, block2, 13002);
NV_ASSERT_OFFSET(PrefMem, block3Size, 13028);
NV_ASSERT_OFFSET(PrefMem, lastOpenType, 13030);
NV_ASSERT_OFFSET(PrefMem, lastSaveAsType, 13036);
NV_ASSERT_OFFSET(PrefMem, count312, 13064);
NV_ASSERT_OFFSET32(PrefMem, records312, 13068);
NV_ASSERT_OFFSET32(PrefMem, count470, 13072);
NV_ASSERT_OFFSET32(PrefMem, records470, 13076);
NV_ASSERT_SIZE32(PrefMem, 13080);

#pragma pack(pop)
