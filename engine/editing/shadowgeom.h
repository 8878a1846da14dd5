// The shapes of the shadows: a drop shadow is the artwork moved, a block shadow the artwork swept
// towards its far face (moved, and for a perspective shadow shrunk about its centre), a cast shadow
// the artwork slanted onto the ground from its base line. Each is then given its relief: spread,
// cut out of the artwork, kept apart from it by a gap, or drawn as an outline.
//
// Standard C++ and Boost only.
#ifndef NV_ENGINE_EDITING_SHADOWGEOM_H
#define NV_ENGINE_EDITING_SHADOWGEOM_H

#include <functional>
#include <vector>

#include "engine/editing/regions.h"

// The reliefs a shadow can have. size and second are the two relief sizes of the shadow records.
enum NVReliefKind : int {
  kReliefPlain = 0,         // the shadow as it falls
  kReliefCutOut,            // without the part the artwork covers, so no two layers of vinyl lie on each other
  kReliefSpread,            // grown by size
  kReliefSpreadCutOut,      // grown by size, cut out
  kReliefGap,               // kept size away from the artwork
  kReliefOutline,           // a line of width size along the shadow's edge, inside it
  kReliefSpreadGap,         // grown by size, kept second away from the artwork
  kReliefSpreadOutline,     // the band from second to size outside the shadow's edge
  kReliefOutlineCutOut,     // the outline, cut out
  kReliefKinds
};

// The shadow with its relief. Sizes below 0 count as 0. Empty when nothing of it is left.
NVRegion NVShadowRelief(const NVRegion& shadow, const NVRegion& artwork, int kind, double size, double second,
                        bool* failed = nullptr);

// The region with every point moved, or mapped through f (any map that keeps straight lines straight).
NVRegion NVRegionMoved(const NVRegion& r, double dx, double dy);
NVRegion NVRegionMapped(const NVRegion& r, const std::function<NVPoint(NVPoint)>& f, bool* failed = nullptr);
// The union of all the parts, joined in pairs.
NVRegion NVRegionUnionAll(std::vector<NVRegion> parts, bool* failed = nullptr);
// The area the region covers (holes taken off).
double NVRegionArea(const NVRegion& r);

// Where a point of the artwork lies on the far face of a block shadow: centre + scale (p - centre) +
// offset.
NVPoint NVBlockFarPoint(NVPoint p, NVPoint centre, double scale, NVPoint offset);
// The far face: the artwork with each point moved there.
NVRegion NVBlockFarFace(const NVRegion& artwork, NVPoint centre, double scale, NVPoint offset);
// The solid between the artwork and its far face: the two faces and the side face between each edge
// of the artwork and the same edge on the far face.
NVRegion NVBlockSweep(const NVRegion& artwork, NVPoint centre, double scale, NVPoint offset, bool* failed = nullptr);

// The point transform of the cast shadow. A point p = base + u axis1 + v axis2 goes to base + u axis1 +
// v cast: what stands on the base line stays, and the second axis is laid along the cast vector.
// Each argument after the point's is a pair of doubles (x, y); out receives the place in the shadow.
// 0 (and the point unchanged) when the two axes are parallel.
int CSH_CastXformPt(const double* base, const double* axis1, const double* axis2, const double* cast,
                    const double* point, double* out);
// The cast vector of a shadow of height r (up from the base line; the sign of r is the axes' own) thrown
// at angle (radians): length |r / sin angle| along the angle. False, with no vector, at the angles
// where the shadow lies flat under the artwork (within 0.001 of 0, pi or 2 pi).
bool NVCastVector(double r, double angle, double* vx, double* vy);
// The cast shadow of the artwork over its box: the height as a share of the box's height; angle in
// radians. At the flat angles the shadow is the artwork itself, lying under it.
NVRegion NVCastShadowRegion(const NVRegion& artwork, double height, double angle, bool* failed = nullptr);

#endif
