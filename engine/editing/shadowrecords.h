// The parameter records of the shadow commands, as they lie in the document's parameter block (and so
// in the preference file): packed, the first four bytes the engine's. Lengths are doubles in inches,
// angles radians, shares fractions (0.5 for half); types are 1-based.
//
// Standard C++ only.
#ifndef NV_ENGINE_EDITING_SHADOWRECORDS_H
#define NV_ENGINE_EDITING_SHADOWRECORDS_H

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

struct DropShadowRecord {  // CMD_DROPSHADOW
  unsigned char engine[4];
  unsigned char unused[16];
  double dx;            // offset, up positive
  double dy;
  int16_t type;         // relief type
  double reliefSize;
  int32_t showPercent;  // 1 when the dialog was last confirmed with lengths in percent of the height
  double secondSize;
  int16_t colorIndex;   // the shadow's place in the colour list
};

struct BlockShadowRecord {  // CMD_BLOCKSHADOW and CMD_PERSPECTIVESHADOW, each its own
  unsigned char engine[4];
  double scale;         // the far face's size (1 for a block shadow)
  double dx;
  double dy;
  int16_t type;
  double reliefSize;
  int32_t showPercent;
  int16_t colorIndex;
  unsigned char unused[4];
  int32_t faceApart;    // the far face a piece of its own, secondSize away from the sides
  double secondSize;
};

struct CastShadowRecord {  // CMD_CASTSHADOW
  unsigned char engine[4];
  double height;        // share of the artwork's height
  double angle;
  unsigned char unused[4];
  int16_t type;
  double typeSize;
  int16_t colorIndex;
};

#pragma pack(pop)

static_assert(offsetof(DropShadowRecord, dx) == 20 && offsetof(DropShadowRecord, dy) == 28 &&
              offsetof(DropShadowRecord, type) == 36 && offsetof(DropShadowRecord, reliefSize) == 38 &&
              offsetof(DropShadowRecord, showPercent) == 46 && offsetof(DropShadowRecord, secondSize) == 50 &&
              offsetof(DropShadowRecord, colorIndex) == 58 && sizeof(DropShadowRecord) == 60);
static_assert(offsetof(BlockShadowRecord, scale) == 4 && offsetof(BlockShadowRecord, dx) == 12 &&
              offsetof(BlockShadowRecord, dy) == 20 && offsetof(BlockShadowRecord, type) == 28 &&
              offsetof(BlockShadowRecord, reliefSize) == 30 && offsetof(BlockShadowRecord, showPercent) == 38 &&
              offsetof(BlockShadowRecord, colorIndex) == 42 && offsetof(BlockShadowRecord, faceApart) == 48 &&
              offsetof(BlockShadowRecord, secondSize) == 52 && sizeof(BlockShadowRecord) == 60);
static_assert(offsetof(CastShadowRecord, height) == 4 && offsetof(CastShadowRecord, angle) == 12 &&
              offsetof(CastShadowRecord, type) == 24 && offsetof(CastShadowRecord, typeSize) == 26 &&
              offsetof(CastShadowRecord, colorIndex) == 34 && sizeof(CastShadowRecord) == 36);

// The number of types of each list: the drop shadow's reliefs, the block and perspective shadows', and
// the cast shadow's types (the resource library's lists hold as many).
enum : int { kDropShadowTypes = 8, kBlockShadowTypes = 8, kCastShadowTypes = 5 };

// The block shadow types (0-based) whose far face can stand apart from the sides.
inline bool NVBlockFaceApartType(int type) { return type == 0 || type == 1 || type == 4 || type == 5; }

#endif
