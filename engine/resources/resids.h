/* Names of the resource library's menus, accelerator tables and string ranges that the C++ code needs.
   Shared by the .rc files and the C++ code, so it holds #defines only. The command identifiers of
   the menu items and accelerators are named in cmdids.h. */
#pragma once
#include "cmdids.h"

/* ---- Menus ------------------------------------------------------------------------------------- */

/* The main menu bar (CreateNVMenu). */
#define IDM_NVMAINMENU 1

/* Its popups by position. While the active document window is maximised its system menu stands
   first on the bar, so every position is one more then. The bar has exactly NV_MENU_POPUPS popups:
   the framework finds the Window popup as the second from the right. */
#define NV_MENUPOS_FILE 0    /* recent files are appended after its last item, Exit */
#define NV_MENUPOS_EDIT 1
#define NV_MENUPOS_ARRANGE 2
#define NV_MENUPOS_VIEW 3    /* holds the template display item CMD_TOGGLETEMPLATE directly, relabelled per mode */
#define NV_MENUPOS_TEXT 4
#define NV_MENUPOS_EFFECTS 5 /* owner-drawn combine, shadow and stripe items */
#define NV_MENUPOS_FILL 6    /* owner-drawn fills with their samples */
#define NV_MENUPOS_WINDOW 7
#define NV_MENUPOS_HELP 8
#define NV_MENU_POPUPS 9

/* Inside the Text popup: the Font, Size and Style popups (captions "Fo&nt", "&Size", "St&yle";
   removed together when there is no font list). Font and Size are filled at run time: each holds
   one greyed placeholder item with identifier 0 that the filling code deletes first. */
#define NV_TEXTPOS_FONT 3  /* entries CMD_FONT_FIRST to CMD_FONT_LAST */
#define NV_TEXTPOS_SIZE 4  /* entries CMD_SIZE_FIRST to CMD_SIZE_LAST */
#define NV_TEXTPOS_STYLE 5 /* justification, vertical text */

/* Inside the Effects popup: the popups whose items are drawn with pictures. Positions 1 and 3 are
   popups too, so counting positions or counting popups finds the same ones. */
#define NV_EFFECTSPOS_COMBINE 0 /* CMD_MERGEOBJECTS_WELD to CMD_MERGEOBJECTS_FUSE */
#define NV_EFFECTSPOS_SHADOW 2  /* CMD_DROPSHADOW, CMD_BLOCKSHADOW, CMD_CASTSHADOW, CMD_PERSPECTIVESHADOW */
#define NV_EFFECTSPOS_STRIPE 4  /* CMD_STRIPE, CMD_GRADIENTSTRIPE, CMD_CIRCULARSTRIPE, CMD_RADIENTSTRIPE */

/* Inside the Fill popup: No Fill (CMD_FILLMENU_NONE) and Solid, a separator, then from this position
   the entries of the current document's pattern menu (CMD_FILLMENU_PATTERN_FIRST and up; one greyed
   item with identifier 0 while it has none), a separator, the pattern editor and libraries. */
#define NV_FILLPOS_PATTERNS 3

/* The Window popup's own items (Cascade, Tile, Arrange Icons, a separator, Close All). Windows
   appends a separator and then one entry per document, CMD_WINDOW_FIRST and up, from position
   NV_WINDOWMENU_OWNITEMS + 1 on. */
#define NV_WINDOWMENU_OWNITEMS 5

/* The resource-library switch (items CMD_RESLIB_FIRST + n) stands in the Edit popup's "Lan&guage"
   popup; the current library's item carries the check mark. */

/* Menus loaded by name; each shows its first popup. */
/* Their item identifiers are the owner's own, not commands. */
#define NV_MENU_COLORCMDS "ColorCMDs"         /* floating colour bar: 1001-1004 */
#define NV_MENU_PLOTCOLOR "PlotColorMenu"     /* cut/plot dialog: 1001 all colours, 1002 show all */

/* ---- Accelerators ------------------------------------------------------------------------------ */

#define NV_ACCEL_FILECOMMANDS "FileCommands1"

/* ---- Strings ----------------------------------------------------------------------------------- */

/* Resource strings named by number are stored under that number. The engine's numbered messages
   have ranges of their own where one number means different things to different functions:
   - ShowPCMessage, ShowErrorMsg, TellUser and AskUser code n: string n (1-999);
   - ShowWarningMsg code n: string NV_STR_WARNING_BASE + n;
   - ReportParseErr code n: string NV_STR_PARSEERR_BASE + n, a format taking the line number (%d);
   - SetCommandText prompt n: string NV_STR_PROMPT_BASE + n (prompt 0 clears the prompt);
   - ShowStatusMsg status s of the nesting engine: string NV_STR_STATUS_BASE + s (-99 to 99);
   - ShowAnyMessage takes a string number as it stands. */
#define NV_STR_PROMPT_BASE 30000
#define NV_STR_WARNING_BASE 31000
#define NV_STR_PARSEERR_BASE 31500
#define NV_STR_STATUS_BASE 31800

/* The library's own name, different in every library (shown in About, tells the libraries apart). */
#define NV_STR_RESLIB_NAME 39999
/* The answer of a command or dialog that is not built yet. */
#define IDS_NOT_AVAILABLE_YET 29001
/* Dialog templates. */
#define IDD_PREFERENCES 6200
/* The page size of a drawing: fields 100 height and 101 width (unit labels 200, 201), the hidden combo
   700, the buttons 500 Open, 501 (hidden) and 502 Auto layout, the preview frame 1500. */
#define IDD_PAGE_SIZE 1062
/* The find-file dialog (see documents/findfile.cpp for its controls) and its list pictures: 170 to 174
   the drive types 2 to 6, 175 a sub-folder, 176 a folder above the current one, 177 the current one
   (blue is transparent). */
#define IDD_FIND_FILE 6046
#define IDB_FIND_FIRST 170
#define IDS_FIND_NOT_WRITABLE 29600
#define IDS_FIND_NO_JOBINFO 29601
/* The auto-layout dialog of a layout template: 1101 (hidden) the place of the layout's picture, 200
   its size, 600 the texts, 100 the chosen text. */
#define IDD_AUTO_LAYOUT 6250
/* The template open dialog in the old style, as 22002 with 1039 showing the size of the file. */
#define IDD_TEMPLATE_OPEN 22004
/* The engine's view dialogs, on the generic dialog: measured distance (fields 100-107), a location
   (100, 101) and the ruler origin (100, 101, unit labels from 200). */
#define IDD_MEASURE 6210
#define IDD_LOCATION 6211
#define IDD_RULER_ORIGIN 6212
/* The parameter dialogs of the editing commands (see engine/edit2/editdialogs.cpp for their controls). */
#define IDD_DUPLICATE 6400
#define IDD_STEPREPEAT 6401
#define IDD_ROTATE 6402
#define IDD_MOVE 6403
#define IDD_MIRROR 6404

/* Messages of the editing commands (ShowAnyMessage). */
#define IDS_EDIT_SELECT_FIRST 29100
#define IDS_EDIT_GROUP_TWO 29101
#define IDS_EDIT_UNGROUP_NONE 29102
#define IDS_EDIT_SPACE_THREE 29103
#define IDS_EDIT_NOTHING_TO_UNDO 29104
#define IDS_EDIT_NOTHING_TO_REDO 29105
#define IDS_EDIT_CLIP_NOTHING 29106
#define IDS_EDIT_CLIP_BUSY 29107
#define IDS_EDIT_CLIP_FAILED 29108
#define IDS_EDIT_CLIP_DAMAGED 29109
#define IDS_EDIT_LEFT_AS_THEY_WERE 29110
#define IDS_EDIT_NO_PAGE 29111
#define IDS_EDIT_OUT_OF_RANGE 29112
#define IDS_EDIT_NO_COLOUR 29113
#define IDS_EDIT_NOT_A_NUMBER 29114
#define IDS_EDIT_BAD_COUNT 29115
#define IDS_EDIT_NOT_GROUPED 29116
/* Messages of the path commands (29130-29135 are the colour specification's). */
#define IDS_PATH_SELECT_PATHS 29140
#define IDS_PATH_ENCLOSE_TWO 29141
#define IDS_PATH_NO_CURVE 29142
#define IDS_PATH_NO_ENDS 29143
#define IDS_PATH_NO_CROSSING 29144
#define IDS_PATH_NOT_JOINED 29145
#define IDS_CONTOUR_NO_COLOUR 29136

/* The combine, distort and stripe dialogs. The combine (1010 + kind) and distort pictures (large
   1160 + type index, grid cells 1190 + index) are read from res2.dll whichever library is active. */
#define IDD_COMBINE 6081
#define IDD_DISTORT 6085
#define IDD_STRIPE 6091
#define IDD_GRADIENT_STRIPE 6092
#define IDD_RADIANT_STRIPE 6093
#define IDD_CIRCULAR_STRIPE 6094
#define IDS_COMBINE_KINDS 8002
#define IDS_DISTORT_TYPES 8003 /* and 8004, joined */
#define IDS_DISTORT_TYPES_MORE 8004
#define IDS_GRADIENT_GAP_KINDS 8005
#define IDS_STRIPE_GAP_KINDS 8001
#define IDB_COMBINE_KIND 1010
#define IDB_DISTORT_PICTURE 1160
#define IDB_DISTORT_CELL 1190
#define IDB_DISTORT_BEFORE 120
#define IDB_DISTORT_AFTER 126
#define IDB_STRIPE_ORIENTATION 1020 /* 1020 horizontal, 1021 vertical, 1022 at an angle */
#define IDB_GRADIENT_MODE 1023      /* 1023 + gradient mode */
#define IDB_RING_STYLE 1027         /* 1027 + ring style */

/* Messages of the combine, distort and stripe effects (ShowAnyMessage). */
#define IDS_EFFECT_NOTHING_SUITABLE 29440
#define IDS_EFFECT_FAILED 29441
#define IDS_COMBINE_SELECT_TWO 29442
#define IDS_COMBINE_NOTHING_LEFT 29443
#define IDS_STRIPE_NO_ROOM 29444
#define IDS_STRIPE_NOTHING_LEFT 29445

/* The shadow dialogs: the drop shadow (relief combo 700 with the list 8000, colour combo 701, fields
   100-107 with their unit labels 200-207, unit radios 300 and 301, preview frame 1000), the block and
   perspective shadows (the same with list 8010, the far-face check box 400, the scale field 108 and its
   scroll bar 800) and the cast shadow (type combo 700 with list 8069, colour combo 701, fields 100-104,
   scroll bars 800 for the height and 801 for the angle, preview frame 1000). Cursors: 114 moves, 134
   drags a handle. */
#define IDD_DROP_SHADOW 6080
#define IDD_PERSPECTIVE_SHADOW 6082
#define IDD_BLOCK_SHADOW 6083
#define IDD_CAST_SHADOW 6084
#define IDS_DROP_SHADOW_TYPES 8000
#define IDS_BLOCK_SHADOW_TYPES 8010
#define IDS_CAST_SHADOW_TYPES 8069
#define IDC_SHADOW_MOVE 114
#define IDC_SHADOW_HANDLE 134
/* The shadow commands: nothing to give a shadow selected; a shadow of no area; one beyond the drawing's
   bounds. */
/* Colour tracing and the vinyl colour libraries (29800-29819); dialogs 6010-6012. */
#define IDD_CHANGE_COLOR 6010
#define IDD_PENCIL_SIZE 6011
#define IDD_COLOR_TRACE 6012
#define IDS_TRACE_PICK_IMAGE 29800
#define IDS_TRACE_NO_PIXELS 29801
#define IDS_VINYL_NOT_OPENED 29802
#define IDS_VINYL_MEMORY 29803
#define IDS_VINYL_PARSE_ERROR 29804 /* 29804 + the code: 4, 5, 6, 9 and 10 (29808, 29809, 29810, 29813, 29814) */
#define IDS_TRACE_MEMORY 29819
#define IDS_SHADOW_SELECT 29500
#define IDS_SHADOW_NO_AREA 29501
#define IDS_SHADOW_TOO_FAR 29502

/* Texts: a font the system lacks (a format: the missing family, its stand-in). */
#define IDS_TEXT_FONT_MISSING 29200
/* A text cannot grow longer. */
#define IDS_TEXT_TOO_LONG 29201
/* The Font menu's first item. */
#define IDS_FONT_CHOOSE 29202
/* The text dialogs (engine/edit2/textdialogs.cpp and engine/common/fontdialogs.cpp for controls). */
#define IDD_TEXT_SPEC 6420
#define IDD_ARC_TEXT_SPEC 6421
#define IDD_EDIT_KERNING 6422
#define IDD_CHOOSE_FONT 6423
#define IDD_TEXT_SIZE 6424
#define IDD_MODIFY_TEXT_SIZE 6425
/* Their words to the user. */
#define IDS_TEXT_BAD_SIZE 29203
#define IDS_TEXT_BAD_RADIUS 29204
#define IDS_TEXT_KERN_NO_PAIRS 29205
#define IDS_TEXT_KERN_NOT_SAVED 29206
/* The colour specification dialog: list 600 of the drawing's colours (drawn with their colour), the
   name field 100, the buttons 500 New, 501 Colour and 502 Delete. */
#define IDD_COLOR_SPEC 6220
#define IDS_COLOR_IN_USE 29130
#define IDS_COLOR_LAST 29131
#define IDS_COLOR_NO_NAME 29132
#define IDS_COLOR_NAME_TAKEN 29133
#define IDS_COLOR_NEW_NAME 29134
/* A library beside the program (gradient.gra, stripe.str, pattern.pat) or a saved list is damaged. */
#define IDS_LIBRARY_DAMAGED 29135

/* The JPEG compression of a saved bitmap template: field 100 (0 to 100, 0 keeps the most detail). */
#define IDD_JPEG_COMPRESSION 6051
/* System information: fields 100 to 116, the font list 600, buttons 500 Save As, 501 View
   Configuration, 502 Print. */
#define IDD_SYSTEM_INFO 6095

/* Messages of the bitmap templates. */
#define IDS_IMAGES_NOT_READ 29400
/* Help. */
#define IDS_HELP_MISSING 29410

/* Pattern libraries and pattern fills; the first two take the library's file name. */
#define IDS_PATTERN_LIBRARY_DAMAGED 29420
#define IDS_PATTERN_LIBRARY_FULL 29421
#define IDS_PATTERN_DRAWING_FULL 29422
#define IDS_PATTERN_NOT_LOADED 29423
/* The pattern editor: values 100 tile width, 101 height (102, 103 further lengths, kept but not
   shown), 104 row shift, 105 column shift (unit labels 200...), 106 shift percentage (107 a number
   kept but not shown), 108 and 109 horizontal and vertical spacing in percent; check box 401 keep
   proportions (400, a switch kept, not shown); combo boxes 700 preview shape, 701 the pattern's name
   (editable), 702 shift kind; radio buttons 300 row and 301 column shift; buttons 500 Delete, 501 New,
   502 Duplicate, 503 Libraries; the preview frame 1101. */
#define IDD_PATTERN_EDITOR 6108
/* Pattern libraries: lists 600 (the drawing's library) and 601 (the other one, its name in 1201),
   buttons 500 copy (its caption shows the direction), 501 Remove, 502 copy into the other library,
   check box 400 preview, the preview frame 1000. */
#define IDD_PATTERN_LIBRARIES 7001
#define IDS_PATTERN_NO_BACKUP 29425

/* The Fill menu's item while the document's pattern menu is empty. */
#define IDS_PATTERN_MENU_EMPTY 29424

/* Prompts of the editing commands (SetCommandText n; the string is NV_STR_PROMPT_BASE + n). */
#define NV_PROMPT_SKETCH 200
#define NV_PROMPT_SELECT_BOX 201
#define NV_PROMPT_MOVE_DRAG 202
#define NV_PROMPT_ROTATE_PRESS 203
#define NV_PROMPT_ROTATE_DRAG 204
#define NV_PROMPT_ROTATE_PIVOT 205
#define NV_PROMPT_SCALE_PRESS 206
#define NV_PROMPT_SCALE_DRAG 207
#define NV_PROMPT_PATH_POINT 208
#define NV_PROMPT_PATH_HANDLE 209
#define NV_PROMPT_PLACE_BOX 210
#define NV_PROMPT_ROUND_PRESS 211
#define NV_PROMPT_ROUND_DRAG 212
#define NV_PROMPT_ROUND_CLICK 213
#define NV_PROMPT_SMOOTHEN 214
#define NV_PROMPT_ALIGN_BOX 215
#define NV_PROMPT_ALIGN_DRAG 216
#define NV_PROMPT_APPLY_LENGTH 217
#define NV_PROMPT_APPLY_ANGLE 218
#define NV_PROMPT_JOIN_FIRST 219
#define NV_PROMPT_JOIN_SECOND 220
#define NV_PROMPT_ARC_PRESS 221
#define NV_PROMPT_ARC_DRAG 222
#define NV_PROMPT_ARC_CLICK 223
#define NV_PROMPT_LEVEL_SIDE 224
#define NV_PROMPT_UPRIGHT_SIDE 225
/* The engine's oval size dialog: width and height values, the unit name beside them. */
#define IDD_OVAL_SIZE 6201
#define IDC_OVAL_SIZE_WIDTH 100
#define IDC_OVAL_SIZE_HEIGHT 101
#define IDC_OVAL_SIZE_UNIT 1200

/* Shape tool dialogs. */
#define IDD_DRAW_OVAL 6030
#define IDD_DRAW_CIRCLE 6031
#define IDD_CIRCLE_SIZE 1087
#define IDD_DRAW_BOX 6034
#define IDD_BOX_SIZE 6035
#define IDD_STARBURST 6032
#define IDD_REGPOLYGON 6033
#define IDD_DRAW_ROUNDRECT 6036
/* The built-in styles of the rounded box, by style: square, rounded and inverted corners, round ends. */
#define IDS_ROUNDBOX_STYLE_FIRST 8070
/* The rounded box's buttons that show every style in turn: back and forward. */
#define IDB_STYLE_BACK 1050
#define IDB_STYLE_FORWARD 1051
/* Path-editing parameter dialogs. */
#define IDD_SMOOTH_PATH 6015
#define IDD_ALIGN_POINTS 6016
#define IDD_ROUND_CORNER 6017
#define IDD_APPLY_LENGTH 6018
#define IDD_APPLY_ANGLE 6019
#define IDD_JOIN_POINTS 6020
#define IDD_MAKE_ARC 6021
#define IDD_SMOOTHEN 6022
#define IDD_HORIZONTAL_ALIGN 6023
#define IDD_VERTICAL_ALIGN 6024
/* Contour and bleed: kind 300-302, offset 100, bleed switch 400 and width 101, the contour colour
   700, the preview drawn over the hidden frame 1000. */
#define IDD_CONTOUR_BLEED 6086

/* Find and replace, and the spelling check. */
#define IDD_FIND_REPLACE 6047
#define IDD_SPELLING 6090
#define IDS_FIND_EMPTY 11024
#define IDS_FIND_NOT_FOUND 11025
#define IDS_FIND_AT_END 11026       /* %s: the program's title */
#define IDS_TEXT_NOT_CHANGED 11027
#define IDS_REPLACE_GO_ON 11028
#define IDS_REPLACED_COUNT 11029    /* %d: the number of replacements */
#define IDS_FIND_FIRST 11030
#define IDS_FIND_NEXT 11031
#define IDS_SPELL_NO_TEXT 11032
#define IDS_SPELL_NO_DICTIONARY 11033
#define IDS_SPELL_ALL_CORRECT 11034
#define IDS_SPELL_ENDED 11035
#define IDS_SPELL_UNAVAILABLE 11036
/* The name of the colour that holds contour lines. */
#define IDS_CONTOUR_COLOUR_NAME 22578
/* Their pictures: the smoothness arrow and the arc. */
#define IDB_SMOOTH_ARROW 180
#define IDB_MAKE_ARC 1150

/* ---- Cutting and plotting ------------------------------------------------------------------------ */

/* The queue link's messages (the engine's own texts; %s in NV_STR_QUEUE_REFUSED takes the queue's
   reason) and the first item of a macro menu. */
#define NV_STR_QUEUE_MISSING 29300
#define NV_STR_QUEUE_NOT_STARTED 29301
#define NV_STR_QUEUE_GONE 29302
#define NV_STR_QUEUE_PORT_BUSY 29303
#define NV_STR_QUEUE_REFUSED 29304
#define NV_STR_QUEUE_STOPPED 29305
#define NV_STR_MACRO_NONE 29306
#define NV_STR_OUTPUT_PATH_LONG 29307
/* The engine's chooser of an output set-up: list box 600, OK and Cancel. */
#define IDD_CHOOSE_SETUP 6230
/* The plot options (fields 100-105, check boxes 400-407), the cut and fill-plot dialogs and the vinyl
   prompt (fields 100-105, swatch frame 1101). */
#define IDD_PLOT_OPTIONS 6064
#define IDD_CUT_DIALOG 6059
#define IDD_FILLPLOT_DIALOG 6061
#define IDD_CUT_QUERY 6068
/* Nesting: box width 100, height 101, clearance 102 (units 200-202), check boxes 400 (hidden) and 401. */
#define IDD_NESTING 6111
/* Pictures of the cut/plot dialogs. */
#define IDB_MIRROR_OFF 1320
#define IDB_MIRROR_ON 1322
#define IDB_TURN_OFF 1330
#define IDB_TURN_ON 1332
#define IDB_QUEUE_IDLE 1353
#define IDB_QUEUE_SENDING 1037 /* 1037 to 1042: the six frames of the transfer */
#define IDB_MACRO 1043
#define IDB_COLORMENU_UP 1110
#define IDB_COLORMENU_DOWN 1111
#define IDB_ALL_COLORS 1151
/* Paint mode: the pen-width picker (frames 1101 to 1104 show the widths 1 to 4) and the refusal of a
   turned bitmap. */
#define IDD_PEN_WIDTH 6042
#define IDS_PAINT_TURNED_IMAGE 12137
/* Scanning: the scan dialog of the scanner drivers (fields 100-106, radio buttons 300-301, check box
   400, Preview 500, scroll bars 800-801), the TWAIN scan dialog, the scanner model dialog (combo box
   700, Port 500) and the port dialog (field 100, Default 500); the scanning program's messages. */
#define IDD_SCAN 6078
#define IDD_TWAIN_SCAN 6079
#define IDD_SCANNER_MODEL 6077
#define IDD_SCANNER_PORT 6075
#define NV_STR_SCANAPP_MISSING 11111
#define NV_STR_SCANAPP_ENDED 11112
#define NV_STR_SCANAPP_TIMEOUT 11113
#define NV_STR_SCANAPP_NOFILE 11114
#define NV_STR_SCAN_PORT_RANGE 11115

/* Printing: the print dialog (6071) and its margins dialog (6070) are in printing.rc, with the
   pictures of the print preview's tool strip (1120 in tile mode, 1122 in fit mode) and zoom-all
   button (1121). IDS_PRINT_TOO_MANY takes the pages needed and the most one print may have. */
#define IDS_PRINT_BAD_COPIES 29150
#define IDS_PRINT_NO_ROOM 29151
#define IDS_PRINT_TOO_MANY 29152
