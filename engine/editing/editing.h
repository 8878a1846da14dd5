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
