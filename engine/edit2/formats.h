// The format library's drawing files: the native file (header, drawing, job information and preview
// sections, section table), the foreign formats by format code (HPGL and DXF read and written, EPS
// written), and the calls through which the program reads and writes the current document.
//
// Native file written by TWriteNorvaneDrawing:
//   0      file header (128 bytes, identifying words 1, 0; the section table's offset at byte 124)
//   128    drawing section (type 1): script header (1, 1) and the drawing's script commands
//   ...    job information section (type 4): script header (1, 4) and the 1418-byte job information
//   ...    preview section (type 2, only when asked for and a preview maker is set)
//   ...    estimate sheet section (type 5, only when the drawing keeps a sheet): script header (1, 5)
//          and the sheet's block
//   ...    section table: u16 count, then count x {i32 type, i32 offset, i32 length}
//
// Readers treat their input as untrusted: every count, index and length is checked against the data
// that holds it, and a damaged file ends the read with an error text, never a crash or a hang.
//
// Standard C++ only (no windows.h), so the readers build and run on the build host too.
#ifndef NV_ENGINE_EDIT2_FORMATS_H
#define NV_ENGINE_EDIT2_FORMATS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/scriptfmt.h"

enum : int {
  kNativeSectionPreview = 2,
  kNativeSectionEstimate = 5,  // the drawing's accepted estimate sheet, as the sheet keeps it
  kJobInfoBytes = 1418,  // the job information record, as it stands in the document and the file
  kJobInfoSectionBytes = kScriptHeaderSize + kJobInfoBytes,
};

// ---- the current document ------------------------------------------------------------------------
// What the calls of the program read and write besides the drawing database: the page rectangle (four
// doubles: x, y, width, height), the substrate colour of the page and the job information block. The
// shell points this at the document that becomes current; a null database means NVGetCurrentDrawing().
struct NVFormatDocument {
  DrawingDatabase* db = nullptr;
  double* page = nullptr;
  unsigned char* jobInfo = nullptr;
  RGBColor* substrate = nullptr;
  // The document's estimate sheet: its bytes for writing (false when it keeps none), and the bytes a
  // read drawing brings (none: the drawing keeps no sheet). Either may be null.
  void* sheetOwner = nullptr;
  bool (*getEstimateSheet)(void* owner, std::vector<unsigned char>* bytes) = nullptr;
  void (*setEstimateSheet)(void* owner, const unsigned char* bytes, size_t size) = nullptr;
};
void NVSetFormatDocument(const NVFormatDocument& doc);
const NVFormatDocument& NVGetFormatDocument();

// Makes the bytes of a preview of the drawing (a picture format of the maker's choice); false when it
// cannot. Set by the code that draws previews; without one, no preview section is written.
typedef bool (*NVPreviewMaker)(const DrawingDatabase& db, std::vector<unsigned char>* bytes);
void NVSetPreviewMaker(NVPreviewMaker maker);

// ---- native files ----------------------------------------------------------------------------------
struct NVNativeInfo {
  NVScriptPage page;
  bool hasJobInfo = false;
  unsigned char jobInfo[kJobInfoBytes] = {};
  std::vector<unsigned char> estimateSheet;  // empty when the file keeps none
};

// Writes a whole native file from the start of the stream. jobInfo may be null (a block of zeros with
// version 5 is written). preview > 0 adds a preview section when a maker is set. 1 on success.
int NVWriteNativeFile(FILE* file, const DrawingDatabase& db, const NVScriptPage& page,
                      const unsigned char* jobInfo, int preview, NVScriptResult* result,
                      const std::vector<unsigned char>* estimateSheet = nullptr);
// Reads the drawing section into db (options as the script reader takes them) and, when present and
// sound, the job information into info. 1 on success; 0 with result->error set (what was read of the
// drawing stays). A file without a sound header and section table is refused before anything is read.
int NVReadNativeFile(FILE* file, DrawingDatabase& db, const NVScriptReadOptions& options, NVNativeInfo* info,
                     NVScriptResult* result);

// The layout of a native file without loading it: the page, the corner that a merge offset is
// measured from (the lower left of what the drawing holds, else the page origin) and the size of
// what it holds (0 by 0 for an empty drawing). Damage after the page command shortens what is
// measured; a file whose page cannot be read gives 0.
struct NVNativeLayout {
  NVScriptPage page;
  double refX = 0, refY = 0;
  double boxWidth = 0, boxHeight = 0;
};
int NVReadNativeLayout(FILE* file, NVNativeLayout* layout, NVScriptResult* result);

// The job information section: finds the first type-4 entry with a length, checks that it is long
// enough and that its script header says 1, 4, and reads the block. 1 on success.
int NVReadJobInfoSection(FILE* file, unsigned char* block, long* sectionOffset);

// Whether the stream holds a native drawing this reader takes: a sound header and section table with a
// drawing section of a script version no newer than ours. The stream's position is left at its start.
bool NVIsNativeDrawing(FILE* file);
// The same for a file by name (a missing or unreadable file is not one).
int IsNV40File(const char* name);

// Text of the last native read or write of the calls below (empty when it succeeded).
const char* NVNativeLastError();

// Calls of the program on the current document (NVGetFormatDocument).
// Writes the current document as a native file; 1 on success, 0 on failure.
int TWriteNorvaneDrawing(FILE* file, int previewFlag, int flags);
// Reads the file's layout; selector is passed by the callers (11295 documents, -1 borders) and does
// not change what is read. 1 on success.
int GetDrawingXYs(FILE* file, double* pageX, double* pageY, double* pageWidth, double* pageHeight, double* refX,
                  double* refY, double* boxWidth, double* boxHeight, int selector);
// Reads the drawing into the current document, offset by (dx, dy). Opening (merge 0) empties the
// drawing first and takes the file's page and job information into the document; merging adds the
// objects to the current work list as one undo step. 1 on success, 0 on a read error (what was read
// stays; NVNativeLastError says what was wrong).
int _ReadNorvaneDrawing(FILE* file, double dx, double dy, int merge, int flags, int selector);

// ---- foreign formats ---------------------------------------------------------------------------------
// Vector format codes (the file dialogs' numbering).
enum NVVectorFormat : int {
  kVecNative = 0,
  kVecCorelEPS = 1,
  kVecIllustrator = 2,
  kVecFreeHand = 3,
  kVecDXF = 4,
  kVecClipArt = 5,
  kVecDesignCAD = 6,
  kVecGenericCAD = 7,
  kVecText = 8,
  kVecHPGL = 9,
  kVecIkarus = 10,
  kVecCorel5 = 13,
};

struct NVFormatResult {
  bool ok = false;
  std::string error;  // what went wrong, for the user
  int objects = 0;    // objects read or written
  int line = 0;       // line of the file at fault (text formats), 0 when none
};

bool NVCanReadVectorFormat(int code);

// What kind of drawing a file holds, so that one opened as the program's own that is not still
// opens: first by its content (head: its first bytes, 512 where the file has them), then by the
// extension of its name. kVecNative for the native framing and drawings of the older version (their
// preview header, or .NV, .ND, .NC), kVecDXF, kVecHPGL; -1 when neither tells a drawing this program
// reads.
constexpr size_t kRecogniseHeadBytes = 512;
int NVRecogniseDrawingFile(const unsigned char* head, size_t n, const char* path);
bool NVCanWriteVectorFormat(int code);

// Reads a foreign file into db: the objects join the current work list, with colour layers made or
// matched by name and colour. Damage stops the read with result->error; what was read stays. An
// unsupported code says so and reads nothing.
bool NVImportVector(int code, FILE* file, DrawingDatabase& db, NVFormatResult* result);
// Writes db in a foreign format to an open stream. An unsupported code says so and writes nothing.
bool NVExportVector(int code, FILE* file, const DrawingDatabase& db, NVFormatResult* result);

// The formats one by one.
bool NVReadHPGL(FILE* file, DrawingDatabase& db, NVFormatResult* result);
bool NVWriteHPGL(FILE* file, const DrawingDatabase& db, NVFormatResult* result);
bool NVReadDXF(FILE* file, DrawingDatabase& db, NVFormatResult* result);
bool NVWriteDXF(FILE* file, const DrawingDatabase& db, NVFormatResult* result);
bool NVWriteEPS(FILE* file, const DrawingDatabase& db, NVFormatResult* result);

// HPGL plotter units per inch.
constexpr double kHPGLUnitsPerInch = 1016.0;

// Turns a text into outlines (drawing units). The default, used while no font engine is set, gives
// each character a plain box of the text's cell, so the text's place and size show.
typedef void (*NVTextOutliner)(const TextData& text, NVOutline* out);
void NVSetTextOutliner(NVTextOutliner outliner);
void NVOutlineText(const TextData& text, NVOutline* out);
// The lines of a text as the outliners lay them out: a CR or an LF ends a line.
std::vector<std::string> NVTextLines(const std::string& text);

#endif
