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
