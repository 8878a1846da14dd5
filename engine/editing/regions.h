// Regions of the plane: what outlines fill, as polygons with holes, and the booleans and offsets of
// them (Boost.Geometry). An outline fills by the even-odd rule, as the drawing is shown: a subpath that
// crosses itself is taken apart at its crossings first, so every polygon of a region is simple.
//
// Standard C++ and Boost only.
#ifndef NV_ENGINE_EDITING_REGIONS_H
#define NV_ENGINE_EDITING_REGIONS_H

#include <vector>

#include "engine/common/entities.h"

struct NVRegionPolygon {
  std::vector<NVPoint> outer;               // without the closing point repeated
  std::vector<std::vector<NVPoint>> holes;
};
typedef std::vector<NVRegionPolygon> NVRegion;

// What the outline fills; curves are flattened to within the tolerance. Empty when it fills nothing.
// Throws nothing: a region the booleans cannot make comes back empty with *failed set (when given).
NVRegion NVOutlineRegion(const NVOutline& outline, double tolerance, bool* failed = nullptr);
// Whether a subpath of the outline crosses itself or another of its subpaths (touching is no crossing).
bool NVOutlineCrosses(const NVOutline& outline, double tolerance);

NVRegion NVRegionUnion(const NVRegion& a, const NVRegion& b, bool* failed = nullptr);
NVRegion NVRegionDifference(const NVRegion& a, const NVRegion& b, bool* failed = nullptr);
NVRegion NVRegionIntersection(const NVRegion& a, const NVRegion& b, bool* failed = nullptr);
// What exactly one of the two covers.
NVRegion NVRegionXor(const NVRegion& a, const NVRegion& b, bool* failed = nullptr);
// The region grown by the distance (shrunk when it is negative), with round corners.
NVRegion NVRegionOffset(const NVRegion& r, double distance, bool* failed = nullptr);
// The region without its holes, and its holes as a region of their own.
NVRegion NVRegionOuters(const NVRegion& r);
NVRegion NVRegionHoles(const NVRegion& r);
NVExtent NVRegionExtent(const NVRegion& r);
// The area the two regions share; *failed is set when the booleans cannot make it (then 0).
double NVRegionOverlapArea(const NVRegion& a, const NVRegion& b, bool* failed = nullptr);
// A region made ready once for many overlap tests, each with the two regions moved apart.
class NVRegionPrepared {
 public:
  NVRegionPrepared();
  explicit NVRegionPrepared(const NVRegion& r);
  ~NVRegionPrepared();
  NVRegionPrepared(const NVRegionPrepared&);
  NVRegionPrepared& operator=(const NVRegionPrepared&);
  // The area this region moved by (dx, dy) shares with the other region moved by (odx, ody).
  double OverlapArea(double dx, double dy, const NVRegionPrepared& other, double odx, double ody,
                     bool* failed = nullptr) const;

 private:
  struct Geometry;
  Geometry* g_;
};

// The rings of the region as closed straight subpaths (the holes too, unless left out).
NVOutline NVRegionOutline(const NVRegion& r, bool withHoles = true);

#endif
