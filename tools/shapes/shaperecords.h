// The parameter records of the shape tools and the path-editing commands, as they lie in the
// document's parameter block (and so in the preference file): packed, 2-byte alignment, the first
// four bytes the engine's. Lengths are doubles in inches, angles radians.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

struct DrawOvalRecord {  // CMD_DRAWOVAL
    unsigned char engine[4];
    int16_t mode;   // 0 drag the oval's box, 1 place an oval of fixed size
    double height;  // vertical diameter
    double width;   // horizontal diameter
};

struct DrawCircleRecord {  // CMD_DRAWCIRCLE
    unsigned char engine[4];
    int16_t mode;   // 0 drag, 1 three points, 2 centre and rim (repeating), 3 fixed radius
    double radius;  // of the last circle drawn
};

struct DrawBoxRecord {  // CMD_DRAWRECT
    unsigned char engine[4];
    int16_t mode;  // 0 drag, 1 place a box of the stored size
    double height;
    double width;
};

struct IrregPolyRecord {  // CMD_IRREGPOLY: not used by the command
    unsigned char engine[4];
};

struct StarburstRecord {  // CMD_STARBURST
    unsigned char engine[4];
    int16_t mode;    // 0 interactive, 1 place a star of the stored size
    int16_t points;  // number of points
    double inner;    // inner radius
    double outer;    // outer radius
    double angle;    // rotation (radians)
};

struct RegPolygonRecord {  // CMD_REGPOLYGON
    unsigned char engine[4];
    double radius;  // centre to vertex
    int16_t sides;
    int16_t mode;   // 0 interactive, 1 place a polygon of the stored size
    double angle;   // rotation (radians)
};

struct DrawRoundedBoxRecord {  // CMD_DRAWROUNDRECT
    unsigned char engine[4];
    int16_t mode;            // 0 drag, 1 place a box of the stored size
    double height;
    double width;
    int16_t style;           // 0-3 the built-in styles, 4 and above the border files in list order
    int32_t option;          // the inner frame switch (handed on as 16 bits)
    int16_t cornerKind;      // 0 corner size as a part of the box, 1 as a length
    double optionDistance;   // where the inner frame lies inside the box
    double cornerSize;       // length
    double cornerFraction;   // the part of the box (0.1 for 10 %)
    char borderFile[13];     // the chosen border drawing (set only when a border file is chosen)
};

struct RoundCornerRecord {  // CMD_ROUNDCORNER
    unsigned char engine[4];
    int16_t mode;
    double radius;  // the dialog shows twice this value
};

struct SmoothenRecord {  // CMD_SMOOTHEN
    unsigned char engine[4];
    int16_t mode;
};

struct AlignPointsRecord {  // CMD_ALIGNPOINTS
    unsigned char engine[4];
    int16_t mode;
    int16_t sw;    // check box
    double value;  // used in mode 2
};

struct SmoothPathRecord {  // CMD_SMOOTHPATH
    unsigned char engine[4];
    int16_t smoothness;  // 0 to 100
};

struct ApplyLengthRecord {  // CMD_APPLYLENGTH
    unsigned char engine[4];
    int16_t mode;
    double length;
};

struct ApplyAngleRecord {  // CMD_APPLYANGLE
    unsigned char engine[4];
    int16_t mode;
    double angle;
};

struct JoinPointsRecord {  // CMD_JOINPOINTS
    unsigned char engine[4];
    int16_t mode;
    double length;  // used in mode 2
};

struct MakeArcRecord {  // CMD_MAKEARC
    unsigned char engine[4];
    int16_t mode;
    double length;  // used in mode 1
};

struct AlignRecord {  // CMD_HORIZONTALALIGN, CMD_VERTICALALIGN
    unsigned char engine[4];
    int16_t mode;
    int16_t sw;  // check box
};
typedef AlignRecord HorizontalAlignRecord;
typedef AlignRecord VerticalAlignRecord;

struct ContourBleedRecord {  // CMD_CONTOURBLEED
    unsigned char engine[4];
    int16_t kind;        // 0 around the outside, 1 around the outside and the holes, 2 a box around
    unsigned char free6[2];
    double offset;       // how far the contour lies outside the artwork
    unsigned char free16[2];
    int32_t bleed;       // the bleed switch
    double bleedWidth;   // how far the bleed reaches beyond the artwork, when the switch is set
};

#pragma pack(pop)

static_assert(offsetof(DrawOvalRecord, mode) == 4 && offsetof(DrawOvalRecord, height) == 6 &&
              offsetof(DrawOvalRecord, width) == 14 && sizeof(DrawOvalRecord) == 22);
static_assert(offsetof(DrawCircleRecord, radius) == 6 && sizeof(DrawCircleRecord) == 14);
static_assert(offsetof(DrawBoxRecord, height) == 6 && offsetof(DrawBoxRecord, width) == 14 &&
              sizeof(DrawBoxRecord) == 22);
static_assert(offsetof(RoundCornerRecord, radius) == 6 && sizeof(RoundCornerRecord) == 14);
static_assert(sizeof(SmoothenRecord) == 6 && sizeof(SmoothPathRecord) == 6);
static_assert(offsetof(AlignPointsRecord, sw) == 6 && offsetof(AlignPointsRecord, value) == 8 &&
              sizeof(AlignPointsRecord) == 16);
static_assert(offsetof(ApplyLengthRecord, length) == 6 && sizeof(ApplyLengthRecord) == 14);
static_assert(offsetof(ApplyAngleRecord, angle) == 6 && sizeof(ApplyAngleRecord) == 14);
static_assert(offsetof(JoinPointsRecord, length) == 6 && sizeof(JoinPointsRecord) == 14);
static_assert(offsetof(MakeArcRecord, length) == 6 && sizeof(MakeArcRecord) == 14);
static_assert(offsetof(AlignRecord, sw) == 6 && sizeof(AlignRecord) == 8);
static_assert(offsetof(StarburstRecord, points) == 6 && offsetof(StarburstRecord, inner) == 8 &&
              offsetof(StarburstRecord, outer) == 16 && offsetof(StarburstRecord, angle) == 24 &&
              sizeof(StarburstRecord) == 32);
static_assert(offsetof(RegPolygonRecord, radius) == 4 && offsetof(RegPolygonRecord, sides) == 12 &&
              offsetof(RegPolygonRecord, mode) == 14 && offsetof(RegPolygonRecord, angle) == 16 &&
              sizeof(RegPolygonRecord) == 24);
static_assert(offsetof(DrawRoundedBoxRecord, height) == 6 && offsetof(DrawRoundedBoxRecord, width) == 14 &&
              offsetof(DrawRoundedBoxRecord, style) == 22 && offsetof(DrawRoundedBoxRecord, option) == 24 &&
              offsetof(DrawRoundedBoxRecord, cornerKind) == 28 &&
              offsetof(DrawRoundedBoxRecord, optionDistance) == 30 &&
              offsetof(DrawRoundedBoxRecord, cornerSize) == 38 &&
              offsetof(DrawRoundedBoxRecord, cornerFraction) == 46 &&
              offsetof(DrawRoundedBoxRecord, borderFile) == 54 && sizeof(DrawRoundedBoxRecord) == 68);
static_assert(offsetof(ContourBleedRecord, offset) == 8 && offsetof(ContourBleedRecord, bleed) == 18 &&
              offsetof(ContourBleedRecord, bleedWidth) == 22 && sizeof(ContourBleedRecord) == 30);
