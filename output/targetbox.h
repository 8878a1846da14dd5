// The target box of nesting on the drawing: the user places it, sees the selection nested into it,
// sizes it by its eight handles (each change nests the preview again) and accepts it.
#pragma once
#include <windows.h>
#include "output/nestlogic.h"

struct FuncStatus;

// The loop's record, handed to every rubber band as its data.
struct TargetBoxState {
    double x1, y1, x2, y2;  // the box, x1 <= x2 and y1 <= y2 (drawing units)
    short code;             // the handle being dragged
    double anchorX, anchorY;
};

// Runs the box: 1 when the user accepted it (the corners written back, status FS_DONE), 0 when the
// user ended it otherwise, a negative engine status when nesting the preview failed (already shown).
// The shape code is recomputed after every resize; hiddenOption is kept for the callers.
short InteractiveTargetBox(FuncStatus* status, double* minCorner, double* maxCorner, short hiddenOption,
                           short regionOption, short* shapeCode, double clearance);

// The handle under the pressed view pixel, tested corners first, then sides, then the inside (the
// box grown by 4 pixels): 1 with its code and anchor (the corner or side that stays; for the inside
// the pressed point itself), 0 when none is hit.
int HitTargetBox(const double minCorner[2], const double maxCorner[2], POINT pressed, double anchor[2], short* code);

// The rubber bands (data: the TargetBoxState).
void RubDrawMoveBox(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubDrawTargetBox(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubMoveTargetBox(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubResizeTargetBox(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// The preview image: the objects as the preview nested them, black on white, laid over the view with
// SRCAND. Operations: 0 build over the rectangle, 1 none, 3 show (the rectangle returned when a buffer
// is given), 4 release. 1 when the operation did something.
enum : int { NEST_PREVIEW_BUILD = 0, NEST_PREVIEW_NONE = 1, NEST_PREVIEW_SHOW = 3, NEST_PREVIEW_RELEASE = 4 };
int NestPreviewImage(int operation, RECT* rect);
// Builds over the box when the document renders through an off-screen image and build is set.
void BuildNestPreview(const TargetBoxState& box, int build);
void ShowNestPreview();
void ReleaseNestPreview();
// Draws the preview's objects where the preview put them, into the view context.
void DrawNestPreviewList();
