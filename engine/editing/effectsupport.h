// What the combine, distort and stripe effects share: the objects of the selection they work on, what
// those objects fill, and the putting of the results in their places. Internal to the effects library.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/common/common.h"
#include "engine/editing/regions.h"

namespace nvfx {

// Curves are followed to within this (inches) where an effect works on straight pieces.
constexpr double kFlatten = 0.002;

// The record as the command got it; zeros without one.
template <class Record>
Record ReadRecord(const void* record) {
    Record r{};
    if (record) std::memcpy(&r, record, sizeof r);
    return r;
}

// The selected objects with outlines the effects can change, in drawing order from the back: groups
// stand for their members (at any depth), placed images and objects without an outline are left out.
std::vector<int32_t> EffectLeaves(const DrawingDatabase& db, const std::vector<int32_t>& objects);
// Objects in drawing order, from the back to the front.
std::vector<int32_t> InDrawingOrder(const DrawingDatabase& db, std::vector<int32_t> objects);
// The colour of an object: its own, or for a group that of its first member with one.
uint16_t ObjectColour(const DrawingDatabase& db, int32_t object);

// What an object fills (curves flattened), a group the union of its members; *failed set when the
// booleans could not be worked out.
NVRegion ObjectRegion(const DrawingDatabase& db, int32_t object, bool* failed);
// The region's rings as straight closed paths, without points on straight runs.
NVOutline RegionPaths(const NVRegion& region);

// Puts what is left of an object in its place: a path of the region, or, when nothing is left, the
// object goes (and a group that is left empty with it). 0 on success.
int ReplaceByRegion(DrawingDatabase& db, int32_t object, const NVRegion& region);
// Deletes an object, and the groups that hold it when they are left empty.
void DeleteWithEmptyGroups(DrawingDatabase& db, int32_t object);

// Clip shapes, as regions: the band between a and b across a frame turned by angle about the centre
// (the y of the turned frame counted from the drawing's origin, the band reaching `reach` to either side
// of the centre along it); the sector from angle a to angle b (radians) out to reach; the disc of the
// radius. Curves are followed to within kFlatten.
NVRegion BandRegion(NVPoint centre, double angle, double a, double b, double reach);
NVRegion SectorRegion(NVPoint centre, double a, double b, double reach);
NVRegion DiscRegion(NVPoint centre, double radius);

// Makes the objects the selection.
void SelectOnly(DrawingDatabase& db, const std::vector<int32_t>& objects);

}  // namespace nvfx
