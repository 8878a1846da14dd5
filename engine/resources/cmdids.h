/* Command identifiers: every command of the program by name, one name for each number.

   Shared by the resource compiler (menus, accelerators), the engine's command table and the
   program's dispatchers, tool palettes and menu routing, so it holds #defines only.

   A command's name is CMD_ and its handler's name in capitals: CMD_DRAWOVAL runs HF_DrawOval (and
   shows HDH_DrawOval). Where several numbers run one handler with a sub-kind, each name adds the
   kind it stands for (CMD_ALIGN_LEFT to CMD_ALIGN_PAGE run HF_Align). Commands without a handler
   are named for what they do (CMD_NEWDOC, carried out by the command dispatcher itself).

   The commands of the command table come first, in the table's order and under its fixed places
   ("block N": the parameter-block offset where the record of the next command starts or holds a
   field; see engine/common/functable.cpp), so that a name and its row stand at the same place in
   both lists. Adding a command: name it at the end of that list, add its row at the end of the
   table's command rows, then its dispatcher row, and its menu item or palette button by the name.
   Numbers up to CMD_LAST_COMMAND are commands of the current drawing; the menu ranges and the
   application window's own commands follow the table. */
#pragma once

/* ---- The command table ------------------------------------------------------------------------ */

#define CMD_ENDCOMMAND                 10  /* ends the running command; no dispatcher has a row for it */
#define CMD_PROGRAMSETUP               90
#define CMD_NEWDOC                    100  /* new drawing (the dispatcher's own) */
#define CMD_OPENDOC                   110  /* open a drawing (the dispatcher's own) */
#define CMD_CLOSEDOC                  120
#define CMD_SAVEDOC                   130
#define CMD_SAVEASDOC                 140
#define CMD_REVERTDOC                 150
#define CMD_MERGEDOC                  160
#define CMD_SWITCHDOC                 165  /* make the activated document current (the dispatcher's own) */
#define CMD_OPENTEMPLATE              170
#define CMD_SAVETEMPLATEAS            175
#define CMD_PLOTTERSETUP              200  /* the output queue's plotter set-up (menu) */
#define CMD_PRINTSETUP                205
#define CMD_RESERVED206               206  /* a menu item enabled without a drawing; nothing runs */
/* ---- block 110-141: the page rectangle the drawing screen points at */
#define CMD_SETPAGESIZE               210
#define CMD_DUPLICATE                 540
#define CMD_STEPREPEAT                550
#define CMD_ARCDISTRIBUTE             780
#define CMD_CURVEDISTRIBUTE           790
#define CMD_TOGGLEREADOUT            1790
#define CMD_TOGGLEEDITTOOL           1792
#define CMD_TOGGLEINFOBOX            1794
#define CMD_TOGGLECOLORBAR           1796
#define CMD_TOGGLECOLORCOMMAND       1797
#define CMD_TOGGLEVIEWTOOL           1798
#define CMD_HELPHELP                 2200
#define CMD_NORVAHELP                2210
#define CMD_CMDHELP                  2220
#define CMD_HOLEFILLING              2500
#define CMD_NOISECLEANING            2510
#define CMD_CONNECTPATHS             2810
#define CMD_SYSTEMINFO               2863
#define CMD_JOINPOINTS               2869
#define CMD_MAKEARC                  2870
#define CMD_RMSFINTERSECT            2871
#define CMD_HORIZONTALALIGN          2872
#define CMD_VERTICALALIGN            2873
#define CMD_STRAIGHTANGLES           2874
/* ---- block 938: the text-size pair the document environment points at */
#define CMD_MODIFYSIZE               1515
#define CMD_FIT                       730
#define CMD_MIRRORHORIZ               740
#define CMD_MIRRORVERT                745
#define CMD_CONVERTTOPATH             750
#define CMD_ALIGNCHAR                 755
#define CMD_MEASURE                  1055
#define CMD_DRAWPATH                 1060
#define CMD_REGPOLYGON               1065
#define CMD_IRREGPOLY                1070
#define CMD_STARBURST                1080
#define CMD_CENTERLINING             1315
#define CMD_PHOTOCUT                 1317
#define CMD_UNGROUP                  1800
#define CMD_GROUP                    1810
#define CMD_BRINGTOFRONT             1820
#define CMD_BRINGFORWARD             1825
#define CMD_SENDTOBACK               1830
#define CMD_SENDBACKWARD             1835
#define CMD_UNCOMPOUND               1840
#define CMD_COMPOUND                 1850
#define CMD_INSTALLNORVAFONT         2320
/* ---- block 1526: the combine record */
#define CMD_MERGEOBJECTS             1210
#define CMD_MERGEOBJECTS_WELD        1211
#define CMD_MERGEOBJECTS_TRIM        1212
#define CMD_MERGEOBJECTS_INTERSECT   1213
#define CMD_MERGEOBJECTS_EXCLUDE     1214
#define CMD_MERGEOBJECTS_KIND4       1215  /* the combine kind of CMD_MERGEOBJECTS_FUSE (not on the menu) */
#define CMD_MERGEOBJECTS_FUSE        1216
#define CMD_MERGEOBJECTS_SIMPLE      1217
#define CMD_CUTTOCLIPBOARD            500
#define CMD_COPYTOCLIPBOARD           510
#define CMD_PASTEFROMCLIPBOARD        520
#define CMD_CLEAR                     530
#define CMD_MOVETEMPLATE              610
#define CMD_DELETETEMPLATE            620
#define CMD_SELECTTEMPLATE            625
#define CMD_EDITTEMPLATE              630
#define CMD_SKETCH                    700
#define CMD_MOVE                      715
#define CMD_SCALE                     720
#define CMD_MOVEROTATESCALE           725
#define CMD_ALIGN_LEFT                760
#define CMD_ALIGN_RIGHT               761
#define CMD_ALIGN_TOP                 762
#define CMD_ALIGN_BOTTOM              763
#define CMD_ALIGN_HCENTRES            764
#define CMD_ALIGN_VCENTRES            765
#define CMD_ALIGN_CENTRES             766
#define CMD_ALIGN_PAGE                767
#define CMD_SPACING_HORZ              775
#define CMD_SPACING_VERT              776
#define CMD_DRAWTEXT                 1000
#define CMD_DRAWARCTEXT              1005
#define CMD_CUTPANEL                 1150
#define CMD_FILLPLOT                 1155
#define CMD_TRAPPING                 1240
#define CMD_STROKE                   1245
#define CMD_GINSUCUT                 1270
#define CMD_STRIPE                   1280
#define CMD_RADIENTSTRIPE            1281
#define CMD_CIRCULARSTRIPE           1282
#define CMD_GRADIENTSTRIPE           1283
#define CMD_EDITKERN                 1591
#define CMD_TOGGLERULER              1700
#define CMD_SETDRAWINGUNIT_INCHES    1900
#define CMD_SETDRAWINGUNIT_FEET      1901
#define CMD_SETDRAWINGUNIT_MM        1902
#define CMD_SETDRAWINGUNIT_CM        1903
#define CMD_SETDRAWINGUNIT_METRES    1904
#define CMD_SETDRAWINGUNIT_FRACTIONS 1905
/* ---- block 2682: the vectorising settings */
#define CMD_VECTORIZE                1310
/* ---- block 2780: the scanner set-up record */
#define CMD_SCANSETUP                1325
#define CMD_DRAWINLINE               1090
#define CMD_DRAWOUTLINE              1095
/* ---- block 2832: panel set-up (media doubles 2912-2943, fill-plot switch 3072) */
#define CMD_PANELSETUP               1140
#define CMD_SELECTALL                 600
#define CMD_NEWSCAN                  1320
#define CMD_NEWSCANANDTRACE          1322
#define CMD_BREAKAPART               1640
#define CMD_JOINTOGETHER             1641
#define CMD_ALIGNPOINTS              2860
#define CMD_SMOOTHPATH               2864
/* ---- block 3238: linked from the document environment */
#define CMD_SETRULERORIGIN           1780
#define CMD_PLOTMACRO                1330
#define CMD_CHANGEFONT               1500
#define CMD_CHANGESIZE               1510
#define CMD_CHECKSELECTEDSPELLING    1600
#define CMD_CHECKDOCUMENTSPELLING    1601
#define CMD_DOSHOWCOLOR              1750
#define CMD_DOSHOWFILLS              1760
#define CMD_LINEARIZE                2850
#define CMD_ADDPOINT                 2851
#define CMD_DELETEPOINT              2852
#define CMD_CLOSEOPENPATH            2853
#define CMD_ROUNDCORNER              2854
#define CMD_CORNER                   2855
#define CMD_SPLITPATH                2856
#define CMD_BREAKPATH                2857
#define CMD_SMOOTHEN                 2858
#define CMD_TOGGLENEWTEXT            2926
/* ---- block 3494: linked from the document environment */
#define CMD_TOGGLEGRID               1710
#define CMD_DIFFERENCE               1219
#define CMD_INTERSECT                1235
#define CMD_UPPERCASE                1630
#define CMD_LOWERCASE                1631
#define CMD_TITLECASE                1632
#define CMD_SENTENCECASE             1633
#define CMD_SWITCHCASE               1634
#define CMD_SAVEJOBESTHEADER         2910
#define CMD_SAVEJOBESTFOOTER         2915
#define CMD_NESTING                  2976
/* ---- block 3754-3813: linked from the document environment (3808, 3809, 3810) */
#define CMD_TEXTSPECS                1590
#define CMD_HORZPANEL                1110
#define CMD_REGMARK                  1130
#define CMD_CHANGELEFTJUSTIFY        1560
#define CMD_CHANGECENTERJUSTIFY      1561
#define CMD_CHANGERIGHTJUSTIFY       1562
#define CMD_CHANGEFULLJUSTIFY        1563
#define CMD_CHANGEVERTALIGN          1570
#define CMD_KERNTEXT_NONE            1580
#define CMD_KERNTEXT_TIGHT           1581
#define CMD_KERNTEXT_NORMAL          1582
#define CMD_KERNTEXT_LOOSE           1583
#define CMD_KERNTEXT_VERYLOOSE       1584
#define CMD_KERNTEXT_EVEN            1585
#define CMD_JOBINFO                  2605
#define CMD_ACCOUNTINFO              2610
#define CMD_ESTEDITOR                2615
/* ---- block 4196: linked from the document environment */
#define CMD_DIGITIZE                 1300
/* ---- block 4254: linked from the document environment */
#define CMD_TOGGLESNAP               1720
/* ---- block 4296, 4298: the layer-status words the colour bars set */
#define CMD_CHANGELAYERSTATUS        1650
/* ---- block 4328-4377: display switches (also 4352, 4376) and the substrate colour */
#define CMD_PREFERENCE                220
#define CMD_PRINT                     310
#define CMD_DRAWPRINTREGMARK          320
#define CMD_IMAGEMARQUEE              635
#define CMD_IMAGELASSO                640
#define CMD_IMAGEERASER               650
#define CMD_IMAGEPENCIL               655
#define CMD_IMAGELINE                 660
#define CMD_PAINTBUCKET               665
#define CMD_PAINTBOX                  670
#define CMD_PAINTCUT                  675
#define CMD_PAINTCOPY                 680
#define CMD_PAINTPASTE                685
#define CMD_PAINTCLEAR                690
#define CMD_PAN                       900
#define CMD_REDRAW                    920
#define CMD_ZOOMALL                   930
#define CMD_ZOOMIN                    940
#define CMD_ZOOMOUT                   950
#define CMD_ZOOM                      960
#define CMD_ZOOMACTUAL                970
#define CMD_PREVSCREEN                980
#define CMD_DRAWMODE                 1180
#define CMD_PANELMODE                1190
#define CMD_PAINTMODE                1195
#define CMD_DISTORT                  1200
#define CMD_MAKEGUIDE                2000
#define CMD_CREATEGUIDE              2010
#define CMD_RELEASEALLGUIDE          2020
#define CMD_LOCKGUIDES               2030
#define CMD_LINELABEL                2100
#define CMD_POLYLINELABEL            2110
#define CMD_MOVESTARTPOINT           2990
/* ---- block 5108: the apply-length record */
#define CMD_APPLYLENGTH              2867
/* ---- block 5122: the apply-angle record */
#define CMD_APPLYANGLE               2868
#define CMD_UNDO                      400
#define CMD_REDO                      410
#define CMD_REVERSEPATHS             1250
#define CMD_SOLIDPATHS               1252
#define CMD_HOLEPATHS                1254
#define CMD_AUTOMATICPATHS           1256
#define CMD_COPYSTYLE                1620
#define CMD_APPLYSTYLE               1625
#define CMD_TOGGLETEMPLATE           1730
#define CMD_TOGGLETEMPLATE_FADED     1731
#define CMD_TOGGLETEMPLATE_HIDE      1732
/* ---- block 5482: a display switch */
#define CMD_DOSHOWPREVIEW            1740
/* ---- block 5488: a display switch */
#define CMD_DOSHOWDIRECTION          1770
#define CMD_ROTATE                    710
#define CMD_ROTATE_CENTRE             711
#define CMD_ROTATE_POINT              712
#define CMD_ROTATE_ANGLE              713
#define CMD_DRAWRECT                 1020
#define CMD_DRAWROUNDRECT            1030
#define CMD_DRAWOVAL                 1040
#define CMD_DRAWCIRCLE               1045
#define CMD_DROPSHADOW               1220
#define CMD_BLOCKSHADOW              1230
#define CMD_CASTSHADOW               1232
#define CMD_PERSPECTIVESHADOW        1234
#define CMD_FINDREPLACE              1610
#define CMD_SETFONTUNIT_POINTS       1910
#define CMD_SETFONTUNIT_INCHES       1911
#define CMD_SETFONTUNIT_MM           1912
#define CMD_SETFONTUNIT_CM           1913
#define CMD_SETFONTUNIT_FEET         1914
#define CMD_SETFONTUNIT_PICAS        1915
#define CMD_HORIZONTALDIMENSION      2150
#define CMD_VERTICALDIMENSION        2160
#define CMD_OBLIQUEDIMENSION         2170
#define CMD_KEEPOWNERSHIP            2700  /* keep the output queue's ownership (menu) */
#define CMD_RELEASEJXOWNER           2705
#define CMD_RECONNECT                2710  /* reconnect the output queue program (menu) */
#define CMD_CURVESKETCH              2815
/* ---- block 6930: a 32-bit display switch */
#define CMD_HIDEGUIDES               2040
#define CMD_CONTOURBLEED             2875  /* contour and bleed around the selection */
#define CMD_APPLYFILL                2930  /* the fill chosen in the Fill menu for the selection */
#define CMD_MODIFYPATTERNFILL        2931  /* the pattern editor */
#define CMD_LOADPATTERNLIBRARY       2932  /* patterns copied between libraries */

/* ---- Menu item ranges that stand for commands ------------------------------------------------- */

/* Identifiers up to this one run as commands of the current drawing. */
#define CMD_LAST_COMMAND 3000
/* The Font and Size menus (filled at run time): each item runs CMD_CHANGEFONT or CMD_CHANGESIZE
   with its identifier; a size item is CMD_SIZE_FIRST + the size in points. */
#define CMD_FONT_FIRST 0x1000
#define CMD_FONT_LAST 0x1FFF
#define CMD_SIZE_FIRST 0x2000
#define CMD_SIZE_LAST 0x23EF
/* The Fill menu: no fill, solid and the document's patterns (filled at run time, in the order of its
   pattern menu); each runs CMD_APPLYFILL with its identifier. */
#define CMD_FILLMENU_NONE 0x2800
#define CMD_FILLMENU_SOLID 0x2801
#define CMD_FILLMENU_PATTERN_FIRST 0x2810
#define CMD_FILLMENU_PATTERN_LAST 0x290F
/* The recent files at the end of the File menu (the item's text is the path). */
#define CMD_RECENT_FIRST 0x23F0
#define CMD_RECENT_LAST 0x23FF
/* The resource-library switch: item CMD_RESLIB_FIRST + n loads "res<n>.dll". */
#define CMD_RESLIB_FIRST 0x2400
#define CMD_RESLIB_LAST 0x27FF
/* The Window menu's document entries. */
#define CMD_WINDOW_FIRST 32001
#define CMD_WINDOW_LAST 32032

/* ---- The application window's own commands -------------------------------------------------- */

/* Everything from CMD_APP_FIRST to CMD_APP_LAST goes to the application window itself, the window
   and frame commands below too. */
#define CMD_APP_FIRST 0x5000
#define CMD_APP_LAST 0x5FFF

/* New and open become CMD_NEWDOC and CMD_OPENDOC while a drawing is open; scanning, bitmaps and help
   are queued as the drawing's commands then. */
#define CMD_APP_NEWFILE 20480
#define CMD_APP_OPENFILE 20481
#define CMD_APP_NEWSCAN 20482
#define CMD_APP_OPENBITMAP 20483
#define CMD_APP_ABOUTINFO 20485
#define CMD_APP_SCANNERSETUP 20486
#define CMD_APP_NEWSCANANDTRACE 20487
#define CMD_APP_NORVAHELP 20488
#define CMD_APP_HELPFORHELP 20489
#define CMD_APP_OPENLAYOUT 20490 /* open a native drawing as a layout template */

/* ---- The frame's and the Window menu's commands ----------------------------------------------- */

#define CMD_ENDPROGRAM 24310 /* asks every document to close; the program ends once none is open */
#define CMD_EXIT 24340
#define CMD_CASCADE 24361
#define CMD_TILE 24362
#define CMD_ARRANGEICONS 24363
#define CMD_CLOSEALL 24365
