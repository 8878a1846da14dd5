// The format library: the callbacks the program hands it at start-up, and its clipboard test.
#pragma once
#include "engine/common/common.h"
#include <cstdio>

// ---- callbacks the program hands over at start-up ------------------------------------------------
// Loads the engraving tool section of a drawing being read (file, offset, length); always 1.
using NVLoadEngraveDocFn = int (*)(FILE* file, long offset, long length);
// Lets the user choose a template file (path out, format code in/out); 1 chosen, 0 cancelled.
using NVOpenNorvaFn = int (*)(char* path, short* code);
// Loads an open native drawing file into the current document (file, merge, selector); 1 loaded.
using NVLoadNorvaScriptFn = int (*)(FILE* file, int merge, int selector);
// Opens and indexes a pattern library (path, header record out, index handle out, names handle out,
// index table out); 1 on success.
using NVInitializePatternLoadEnvFn = int (*)(char* path, void* header, HGLOBAL* index, HGLOBAL* names,
                                             void* table);

void NVLinkLoadEngraveDocCB(NVLoadEngraveDocFn callback);
void NVLinkOpenNorvaCB(NVOpenNorvaFn openTemplate, NVOpenNorvaFn openPSFile);
void NVLinkLF_LoadBinaryNorvaScriptDrawingCB(NVLoadNorvaScriptFn callback);
void NVLinkInitializePatternLoadEnvCB(NVInitializePatternLoadEnvFn callback);

NVLoadEngraveDocFn NVGetLoadEngraveDocCB();
NVOpenNorvaFn NVGetOpenNorvaTemplateCB();
NVOpenNorvaFn NVGetOpenPSFileCB();
NVLoadNorvaScriptFn NVGetLoadNorvaScriptCB();
NVInitializePatternLoadEnvFn NVGetInitializePatternLoadEnvCB();

// ---- clipboard -------------------------------------------------------------------------------------
// The kind of data on the clipboard that Paste can take, 0 when there is nothing to paste. Cut and Copy
// put the selection there in the program's own registered drawing format (NV_CLIP_DRAWING), which is
// the one Paste takes; metafiles, bitmaps and text are not taken, so they are not reported.
enum : short { NV_CLIP_NONE = 0, NV_CLIP_DRAWING = 1, NV_CLIP_METAFILE = 2, NV_CLIP_BITMAP = 3, NV_CLIP_TEXT = 4 };
short whatFormatIsInClipBoard(HWND window);
// The registered clipboard format of the program's drawings.
UINT NVDrawingClipboardFormat();
