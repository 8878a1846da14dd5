// The file dialogs' format vocabulary: the names shown in the type lists, their filter patterns and
// the numeric format codes the readers and writers are chosen by. Drawing (vector) codes and bitmap
// template (raster) codes are two numberings that share the name lookup; the caller knows which list
// it showed. Standard C++ only.
#pragma once
#include <string>

// Raster (bitmap template) format codes.
enum NVRasterFormat : int {
  kRasTIFF = 0, kRasBMP = 1, kRasPCX = 2, kRasPICT = 3, kRasMacPaint = 4, kRasPhotoCD = 5, kRasGIF = 6,
  kRasDCX = 7, kRasPhotoshop = 8, kRasJPEG = 9, kRasTARGA = 10, kRasRLE = 11, kRasSunRaster = 12,
  kRasGemImg = 13, kRasMSP = 14, kRasASCII = 15, kRasIOCA = 16, kRasCALS = 17, kRasLaserView = 18,
  kRasXBM = 19, kRasXPM = 20, kRasHaloCut = 21, kRasCLP = 22, kRasXWD = 23, kRasKofax = 24, kRasGX2 = 25,
  kRasWMF = 26, kRasWPG = 27, kRasICO = 28, kRasATT = 29, kRasBrookTrout = 30, kRasIFF = 31, kRasAll = 33, kRasPNG = 34,
};

// The code of a type-list name (recognised by its leading characters) and its pattern; an unknown
// name gives "*.*" and 0. The "All" pattern names WMF files only on Windows 95.
short GetFormatFilterAndCode(const char* name, std::string* pattern, bool windows95 = false);
// The code of the entry at the 1-based index of a built filter list (0 when there is none).
short FilterIndexToFormatCode(int index, const std::string& filter);

// Filter lists: each entry "name (pattern)", NUL, the pattern, NUL; a second NUL ends the list. Each
// builder returns the 1-based position of the first entry whose code equals `code`, 0 when none does.
int BuildVectorOpenFilter(std::string* filter, short code);
int BuildNativeOpenFilter(std::string* filter, short code);
int BuildVectorSaveFilter(std::string* filter, short code);
int BuildRasterFilter(std::string* filter, short code, bool open, bool windows95);

// The drawing format whose pattern in the drawing open list names the file's extension (compared
// without case; the first of the list for one several formats share), -1 for none.
short VectorFormatOfName(const char* path);

// The extension a saved file gets: ".ukn" for a code without one.
const char* GetVectorExtension(short code);
const char* GetRasterExtension(short code);
