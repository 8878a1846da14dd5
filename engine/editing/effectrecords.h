// The parameter records of the combine, distort and stripe commands as they lie in the parameter block:
// the program's dialogs fill them and the effects library reads them whole, so each is a packed layout
// with its offsets pinned. The first bytes of every record belong to the engine and are left alone.
//
// Standard C++ only.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Combine (CMD_MERGEOBJECTS to CMD_MERGEOBJECTS_SIMPLE), at NV_BLOCK_MERGE_OBJECTS.
struct MergeObjectsRecord {
    uint8_t engine[4];
    int16_t kind;          // 4: NV_COMBINE_...
    int16_t keepCutter;    // 6: trim leaves the cutting object in the drawing
    int16_t colorChoice;   // 8: 0 the first selected object's colour, 1 the colour at colorIndex
    int16_t colorIndex;    // 10: place of the result's colour in the drawing's colour list
    uint8_t unused12[8];
    uint8_t keepOriginals; // 20: the selected objects stay, the result is added
    uint8_t unused21;
};

// Distort (CMD_DISTORT).
struct DistortRecord {
    uint8_t engine[4];
    int16_t type;          // 4: 1 to NV_DISTORT_TYPES
    int16_t eachObject;    // 6: 0 the selection as a whole, 1 every object in its own box
    uint8_t unused8[2];
    int32_t keepOriginals; // 10
    int32_t strong;        // 14: twice the bend
};

// Plain stripes (CMD_STRIPE).
struct StripeRecord {
    uint8_t engine[4];
    double width;          // 4: stripe width
    int16_t gapKind;       // 12: 1 the gap a share of the stripe width, 2 a fixed length
    double gapLength;      // 14
    double gapFraction;    // 22: the gap as a fraction of the width
    int32_t acrossHeight;  // 30: 0 vertical stripes, 1 horizontal or at the angle
    uint8_t unused34[4];
    double angle;          // 38: radians
    int16_t count;         // 46: number of stripes; 0 in a record never filled in
    int32_t keepGaps;      // 48: the gaps stay instead of the stripes
};

// Radiant stripes (CMD_RADIENTSTRIPE): wedges around a centre.
struct RadientStripeRecord {
    uint8_t engine[6];
    double cx, cy;         // 6, 14
    int16_t count;         // 22: number of wedges; 0 in a record never filled in
    int16_t percent;       // 24: a wedge's share of its step of the turn, 0 to 100
    int32_t keepGaps;      // 26
};

// Circular stripes (CMD_CIRCULARSTRIPE): rings around a centre.
struct CircularStripeRecord {
    uint8_t engine[6];
    int16_t measureMode;   // 6: 0 radii as lengths, 1 as percentages of the largest radius
    int16_t count;         // 8: number of rings; 0 in a record never filled in
    double startRadius;    // 10
    int16_t ratio;         // 18: how much the rings' widths change, 0 to 100
    int16_t gapShare;      // 20: the gaps' share of the rings' span, 0 to 100
    double cx, cy;         // 22, 30
    double endRadius;      // 38: NV_RING_TO_EDGE reaches the farthest point of the selection
    int16_t keepGaps;      // 46
    int16_t style;         // 48: 0 the rings widen outwards, 1 they narrow
};

// Gradient stripes (CMD_GRADIENTSTRIPE): stripes whose widths change evenly from one end to the other.
struct GradientStripeRecord {
    uint8_t engine[4];
    double startOffset;    // 4: length left whole before the first stripe
    double endOffset;      // 12: and after the last
    double gapLength;      // 20
    double ratio;          // 28: fraction
    double angle;          // 36: radians
    int16_t count;         // 44: number of stripes; 0 in a record never filled in
    int16_t mode;          // 46: NV_GRADIENT_...: which way the stripes change
    int16_t gapKind;       // 48: 0 gaps by the ratio, 1 a fixed gap length
    int16_t acrossHeight;  // 50: 0 vertical stripes, 1 horizontal or at the angle
    int16_t measureMode;   // 52: the dialog shows the offsets as 0 lengths, 1 percentages
    int32_t keepGaps;      // 54
};

#pragma pack(pop)

static_assert(offsetof(MergeObjectsRecord, kind) == 4 && offsetof(MergeObjectsRecord, colorIndex) == 10 &&
              offsetof(MergeObjectsRecord, keepOriginals) == 20 && sizeof(MergeObjectsRecord) == 22);
static_assert(offsetof(DistortRecord, eachObject) == 6 && offsetof(DistortRecord, keepOriginals) == 10 &&
              offsetof(DistortRecord, strong) == 14 && sizeof(DistortRecord) == 18);
static_assert(offsetof(StripeRecord, gapKind) == 12 && offsetof(StripeRecord, gapLength) == 14 &&
              offsetof(StripeRecord, gapFraction) == 22 && offsetof(StripeRecord, acrossHeight) == 30 &&
              offsetof(StripeRecord, angle) == 38 && offsetof(StripeRecord, count) == 46 &&
              offsetof(StripeRecord, keepGaps) == 48 && sizeof(StripeRecord) == 52);
static_assert(offsetof(RadientStripeRecord, cx) == 6 && offsetof(RadientStripeRecord, cy) == 14 &&
              offsetof(RadientStripeRecord, count) == 22 && offsetof(RadientStripeRecord, percent) == 24 &&
              offsetof(RadientStripeRecord, keepGaps) == 26 && sizeof(RadientStripeRecord) == 30);
static_assert(offsetof(CircularStripeRecord, measureMode) == 6 && offsetof(CircularStripeRecord, count) == 8 &&
              offsetof(CircularStripeRecord, startRadius) == 10 && offsetof(CircularStripeRecord, ratio) == 18 &&
              offsetof(CircularStripeRecord, gapShare) == 20 && offsetof(CircularStripeRecord, cx) == 22 &&
              offsetof(CircularStripeRecord, cy) == 30 && offsetof(CircularStripeRecord, endRadius) == 38 &&
              offsetof(CircularStripeRecord, keepGaps) == 46 && offsetof(CircularStripeRecord, style) == 48 &&
              sizeof(CircularStripeRecord) == 50);
static_assert(offsetof(GradientStripeRecord, endOffset) == 12 && offsetof(GradientStripeRecord, gapLength) == 20 &&
              offsetof(GradientStripeRecord, ratio) == 28 && offsetof(GradientStripeRecord, angle) == 36 &&
              offsetof(GradientStripeRecord, count) == 44 && offsetof(GradientStripeRecord, mode) == 46 &&
              offsetof(GradientStripeRecord, gapKind) == 48 && offsetof(GradientStripeRecord, acrossHeight) == 50 &&
              offsetof(GradientStripeRecord, measureMode) == 52 && offsetof(GradientStripeRecord, keepGaps) == 54 &&
              sizeof(GradientStripeRecord) == 58);

// Combine kinds.
enum : int16_t {
    NV_COMBINE_WELD = 0,       // one object of everything the selection covers
    NV_COMBINE_TRIM = 1,       // the frontmost object cuts its shape out of the others
    NV_COMBINE_INTERSECT = 2,  // one object of what every selected object covers
    NV_COMBINE_EXCLUDE = 3,    // one object of what an odd number of them covers (overlaps become holes)
    NV_COMBINE_FUSE = 4,       // no overlaps left: each colour one object of what shows of it
    NV_COMBINE_SIMPLE = 5,     // the outlines joined into one path as they stand
    NV_COMBINE_KINDS = 6,
};

enum : int16_t { NV_DISTORT_TYPES = 26 };

// Gradient modes: 0 and 1 for vertical stripes (the frame turned a quarter one way or the other), 2 and 3
// for horizontal and angled ones (from the bottom up, or from the top down).
enum : int16_t { NV_GRADIENT_VERTICAL = 0, NV_GRADIENT_VERTICAL_BACK = 1, NV_GRADIENT_UP = 2, NV_GRADIENT_DOWN = 3 };

// The end radius of circular stripes that reaches the farthest point of the selection.
constexpr double NV_RING_TO_EDGE = 400000000.0;
