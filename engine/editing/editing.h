// The effects library: effects, nesting, vectorising and colour tracing; the one header through which the
// program reaches it.
//
// Command handlers take (status, record) and report through status word 0; dialogs take the record and
// return 1 (run) or 0 (cancel).
#pragma once
#include "engine/common/common.h"
#include "engine/editing/effectrecords.h"
#include "engine/editing/stripemath.h"
#include "engine/editing/shadowgeom.h"
#include "engine/editing/shadowrecords.h"
#include "engine/editing/pixeltrace.h"
#include "engine/editing/nestpack.h"

// Command handlers.
int HF_DrawInline(FuncStatus* status, void* record);
int HF_DrawOutline(FuncStatus* status, void* record);
// Combines the selected objects by the combine record's kind (effectrecords.h): the result replaces them
// (unless the record keeps them) and becomes the selection. Fewer than two objects with a shape, or a
// result of nothing, is refused and changes nothing.
int HF_MergeObjects(FuncStatus* status, void* record);
// The shadows of the selected objects (records in shadowrecords.h): one filled path object of them all
// in the record's shadow colour, just behind the rearmost of them; HF_BlockShadow serves the block and
// the perspective shadow. One undo step.
int HF_DropShadow(FuncStatus* status, void* record);
int HF_BlockShadow(FuncStatus* status, void* record);
int HF_CastShadow(FuncStatus* status, void* record);
int HF_Trapping(FuncStatus* status, void* record);
int HF_Stroke(FuncStatus* status, void* record);
int HF_SolidPaths(FuncStatus* status, void* record);
int HF_HolePaths(FuncStatus* status, void* record);
int HF_AutomaticPaths(FuncStatus* status, void* record);
int HF_GinsuCut(FuncStatus* status, void* record);
// Plain stripes (StripeRecord): the selected objects cut to the stripes (or the gaps between them).
int HF_Stripe(FuncStatus* status, void* record);
int HF_Vectorize(FuncStatus* status, void* record);
int HF_Centerlining(FuncStatus* status, void* record);
int HF_PhotoCut(FuncStatus* status, void* record);
int HF_HoleFilling(FuncStatus* status, void* record);
int HF_NoiseCleaning(FuncStatus* status, void* record);
int HF_SmoothPath(FuncStatus* status, void* record);
// Contour and bleed around the selection (the record: 4 kind, 0 around the outside, 1 around the holes
// too, 2 a box; 8 the contour's distance outside the artwork; 18 the bleed switch; 22 the bleed's width):
// the contour goes into the contour colour (the colour layer marked kFlag2Marked), the bleed in each
// object's colour behind it. One undo step.
int HF_ContourBleed(FuncStatus* status, void* record);

// Takes a path object that crosses itself apart at its crossings and puts straight outlines of what it
// fills in its place (curves followed closely): 1 when it changed, 0 when it does not cross itself, -1
// when it is no path or could not be done (then it is left as it was).
int NVRemoveSelfIntersections(DrawingDatabase& db, int32_t entity);

// The other stripe effects, on their records: gradient, radiant (wedges) and circular (rings) stripes.
// Each cuts the objects of the selection (group members one by one) in one undo step, leaves -2 when
// done and -3, after telling the user, when there is nothing to cut or the settings leave no stripes.
short STP_GradientStripe(FuncStatus* status, void* record);
short STP_RadientStripe(FuncStatus* status, void* record);
short STP_CircularStripe(FuncStatus* status, void* record);
// Distorts the selected objects by the distort record.
int DoDistortion(FuncStatus* status, void* record);

// The frames of gradient stripes, which their dialog's preview shares. The selection's centre and its
// box turned back by the angle about it (the corners of the turned box); 0 without a selection.
int Getlinkrotatedextend(double* cx, double* cy, double angle, NVPoint* low, NVPoint* high);
// The turn of the frame gradient stripes are laid out in: a quarter one way or the other for vertical
// stripes (by the mode), else the record's angle.
double NVGradientStripeTurn(short acrossHeight, short mode, double angle);
// The band box of gradient stripes in the frame of that turn (the selection's box when it is 0), its
// centre and how far the bands reach either side of it; 0 without a selection.
int NVGradientStripeBox(double turn, NVPoint* centre, NVPoint* low, NVPoint* high, double* reach);
// The start and end radius of circular stripes as lengths, from the record and the selection's box;
// 0 when they leave no room for rings.
int NVCircularStripeRadii(const CircularStripeRecord& record, const NVExtent& box, double* start, double* end);

// Parameter dialogs.
int HDH_Trapping(void* record);
int HDH_Vectorize(void* record);
int HDH_Centerlining(void* record);
int HDH_PhotoCut(void* record);

// Word kerning: the outlines of one word's characters stand in the list, one compound path per
// character in order (count of them); lineHeight is the height of the word's line. Fills buffer with
// the extra advance after each character (the last gets 0) that brings the gaps between the letters'
// sides to the mode's spacing (1 tight, 2 normal, 3 loose, 4 very loose, all a share of the line
// height; 5 even: every gap the mean of the word's gaps), measured across the letters' height, and
// sets *spaceWidth to the width a space after the word takes in that mode. The word `one` is kept for
// the callers. 1 when the word was measured, 0 when the list does not hold its letters.
int KernOneWord(int32_t list, double lineHeight, int count, int one, short mode, double* buffer,
                double* spaceWidth);

// Engraving: links the tool paths of a loaded tool database to the current drawing (the drawing keeps
// a copy of the tools, NVDrawingEngraveTools); the number of tools linked.
class CToolDatabase;
struct NVEngraveTool;
int ConvertToolPaths2Link(CToolDatabase* database);
const std::vector<NVEngraveTool>& NVDrawingEngraveTools();

// ---- Colour reduction and colour tracing --------------------------------------------------------
// Work images are 8-bit records (a 256-entry colour table) whose pixel values are colour indexes. The
// colour arrays the dialog keeps (palette, flags, colour index, at most 256, in the order of its
// colour bar) hold each colour's true colour; a hidden colour shows white in the image until
// CT_RecoverVisibility. Colour flags: 1 selected, 2 shown, 4 active.
struct tagNewImageRecord;
enum : short { CT_SELECTED = 1, CT_SHOWN = 2, CT_ACTIVE = 4 };
enum : short { CT_POPULARITY = 0, CT_MEDIAN_CUT = 1, CT_OCTREE = 2, CT_UNIFORM = 3 };

// The part of the source inside rect (bitmap coordinates) reduced to at most *count colours by the
// method (*count becomes the number there are, most used first; every colour shown), as a new image
// record in *slot (null when it cannot be made). 1 on success.
int CT_PosterizePreview(short method, const tagNewImageRecord* source, const RECT* rect, short* count,
                        RGBQUAD* palette, short* flags, short* colourIndex, tagNewImageRecord** slot);
// Shows the colours by their flags (hidden ones white); puts the true colours back.
int CT_UpdateVisibility(tagNewImageRecord* image, const RGBQUAD* palette, const short* flags,
                        const short* colourIndex, short count);
int CT_RecoverVisibility(tagNewImageRecord* image, const RGBQUAD* palette, const short* colourIndex, short count);
// The selected colours become one colour (the first of them, shown, not selected) of the given value.
int CT_MergeColor(tagNewImageRecord* image, short* count, RGBQUAD* palette, short* flags, short* colourIndex,
                  RGBQUAD colour);
// The selected colours go; their pixels take the nearest colour left. A new image in *result (the
// image itself is not changed); 0 and no image when nothing is selected or nothing would be left.
int CT_DeleteColor(short method, const tagNewImageRecord* image, short* count, RGBQUAD* palette, short* flags,
                   short* colourIndex, tagNewImageRecord** result);
// Replaces one colour of the image's colour table.
void CT_ChangeOneColor(tagNewImageRecord* image, short colourIndex, RGBQUAD colour);
// Copies the pixels of rect from one image to another of the same size and depth.
void CT_ImageCopy(const tagNewImageRecord* from, tagNewImageRecord* to, const RECT* rect);
// The colour index at a pixel (row 0 at the top); -1 outside the image. 1 when there is a pixel.
int CT_GetPixelColorIndex(const tagNewImageRecord* image, int column, int row, short* colourIndex);
// Sets a pixel to a colour index and gives back the colour that shows there. 0 outside the image.
int CT_SetPixelColorIndex(tagNewImageRecord* image, int column, int row, short colourIndex, RGBQUAD* shown);
// The 4-connected region of the pixel's colour index takes the colour index; changed gets its box.
// The number of pixels changed.
long CT_BucketFill(tagNewImageRecord* image, int column, int row, short colourIndex, RECT* changed);

// The magic wand: the 4-connected region of a pixel's colour index as runs, one list per row. rows
// gets an array of one run index per image row (0 where the region has no run); a run record holds
// the next run index (32-bit, 0 ends the row) at byte 0 and the first and last columns and the row
// (16-bit) at bytes 8, 10 and 12.
struct NVRunRecord {
    int32_t next;
    int32_t reserved;
    int16_t start, end, row, pad;
};
int MO_GetMagicWandRLRegion(const tagNewImageRecord* image, int column, int row, short* colourIndex, RECT* bounds,
                            int32_t** rows, short* firstRow, short* lastRow);
const NVRunRecord* MO_RunIdxToPtr(int32_t index);
// Sets every pixel of the region to the colour index; the number of pixels.
long MO_FillMagicWandRLRegion(tagNewImageRecord* image, const int32_t* rows, short firstRow, short lastRow,
                              short colourIndex);
void MO_FreeMagicWandRLRegion(int32_t** rows, short firstRow, short lastRow);

// A copy of an image record with its own pixels; null when memory runs out.
tagNewImageRecord* IM_CopyImgRecord(const tagNewImageRecord* source);
// The bitmap rectangle of an image bound (its corners in either order).
RECT IM_BoundToRect(const RECT* bound);

// The tracing tolerance and the 0 to 100 slider that shows it: a matched pair.
short ToleranceToValue(double tolerance);
double ValueToTolerance(short value);

// The colour tracing settings (the record handed to the colour-trace parameter dialog).
#pragma pack(push, 1)
struct ColorTracingRecord {
    char engine[6];
    double traceTolerance;   // 6: pixels of deviation allowed (0 follows the pixel edges)
    int16_t methodChoice;    // 14
    int16_t optionA;         // 16: fill every region whole (0: holes stay holes)
    int16_t reserved18;
    int16_t reductionMethod; // 20: CT_POPULARITY ...
    int16_t optionB;         // 22: put the traced artwork in a group
    int16_t useVinylLibrary; // 24
    int32_t vinylVendor;     // 26
    int16_t reserved30;
};
#pragma pack(pop)
static_assert(sizeof(ColorTracingRecord) == 32, "the tracing settings fill their 32-byte record");

// Traces a placed image: asks for the settings and the reduction through the registered colour-trace
// parameter dialog, then stores every shown colour's regions as filled closed paths (outlines with
// their holes) in colour layers of those colours, over the box (left, bottom, right, top) the image
// entity covers, as one undo step. record holds the settings (zero-filled for the defaults). 1 when
// the drawing got the traced artwork, 0 when cancelled or there was nothing to trace.
short HF_ColorTracing(FuncStatus* status, void* record, tagNewImageRecord* image, int32_t entity, double left,
                      double bottom, double right, double top);
// Traces the black pixels of the current one-bit image over the box (left, bottom, right, top) in the
// active colour, as one undo step; mode 2 traces holes as holes. 1 when it stored artwork.
short DoVectorize(const double box[4], short mode, void* record);
// Nesting: the selected objects packed into a target box (nestpack.h). A region list is a chain of
// region records; the target region (entity 0, its box set by the caller) stands at its head and
// the objects follow. Every call returns a status: NE_OK, or an NE_ERR_ code that ShowStatusMsg
// shows.
enum : short {
    NE_OK = 1,
    NE_ERR_NOTHING = -11,  // no selection, no document, or a list without objects
    NE_ERR_NOFIT = -12,    // not every object fits into the box; nothing was moved
    NE_ERR_BOX = -13,      // no target region, or one without width or height
    NE_ERR_MEMORY = -14,
    NE_ERR_SHAPE = -15,    // an outline could not be tested; nothing was moved
    NE_ERR_MOVE = -16,     // the drawing refused a move; nothing was moved
};
struct NVNestRegion {
    NVNestRegion* next = nullptr;
    int32_t entity = 0;  // the object; 0 for the target region
    NVExtent box;
    NVRegion shape;      // what the object covers; empty: its box stands for it
};
// The region list of the current selection, one region per selected object in selection order; a
// list the pointer still holds is freed first.
short BO_SelectStack2CompReglist(int zero, NVNestRegion** list, int mode);
// The objects' boxes and, unless regionOption is set (nest by boxes), what they cover. The first
// two arguments (the work list head, the preview switch) are kept for the callers.
short NE_GenGroupReglistBBox(int32_t workListHead, int preview, short regionOption, NVNestRegion** list);
// An empty region record, owned by the caller until a list takes it.
short BO_CreateReg(int a, int b, int c, NVNestRegion** region);
void ListInsertHead(NVNestRegion* region, NVNestRegion** list);
// Nests the list's objects into its target (shape code 4 tall, 5 square, 6 wide box) with the
// clearance between them (negative counts as none). *fitWord is 1 when every object fits. For real
// (preview 0) every object is moved, in one undo step, or none when they do not all fit; cornerA and
// cornerB receive the box of what changed. The preview moves nothing: NE_PreviewList holds where
// the objects that fit would go.
short NE_Nestdoall(short shapeCode, double clearance, NVNestRegion** list, int32_t workListHead,
                   NVPoint* cornerA, NVPoint* cornerB, short preview, short* fitWord);
// Frees the list and clears the pointer.
void BO_FreeREGLISTall(NVNestRegion** list);
struct NVNestPreviewItem {
    int32_t entity;
    double dx, dy;
};
const std::vector<NVNestPreviewItem>& NE_PreviewList();
void NE_CleanPreview();
