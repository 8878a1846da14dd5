// Editing the points of paths. A subpath is taken as its points (nodes) and the sides between them, each
// side straight or a cubic Bézier curve with its two handles; the path commands change these and write
// the paths back into their compound object. Arcs read from a drawing come as curves.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_PATHEDIT_H
#define NV_ENGINE_COMMON_PATHEDIT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/drawdb.h"

struct NVEditSide {
  bool curve = false;
  NVPoint c1, c2;  // the handles of a curve: out of its first point, into its last
  bool operator==(const NVEditSide&) const = default;
};

struct NVEditPath {
  std::vector<NVPoint> nodes;
  // Side i runs from node i to node i + 1; the last side of a closed path runs back to node 0. An open
  // path has one side fewer than it has nodes, a closed one as many.
  std::vector<NVEditSide> sides;
  bool closed = false;

  size_t Count() const { return nodes.size(); }
  // The node a side ends on.
  size_t SideEnd(size_t side) const { return closed && side + 1 == nodes.size() ? 0 : side + 1; }
  // The sides into and out of a node; -1 where there is none (the ends of an open path).
  long InSide(size_t node) const;
  long OutSide(size_t node) const;
  bool operator==(const NVEditPath&) const = default;
};

NVEditPath NVEditPathFromOutline(const NVOutlinePath& path);
NVOutlinePath NVEditPathToOutline(const NVEditPath& path);

// Compound paths (not texts) are the objects whose points the path commands edit.
bool NVIsPathObject(const DrawingDatabase& db, int32_t entity);
// The subpaths of a path object, in order; false when the entity is not one.
bool NVReadEditPaths(const DrawingDatabase& db, int32_t entity, std::vector<NVEditPath>* paths);
// Puts the paths in place of the object's subpaths; the object keeps its index, place and attributes.
// Paths without a side are left out. 0 on success; non-zero when a value is not finite or the object
// would be left without a path (nothing is changed then).
int NVWriteEditPaths(DrawingDatabase& db, int32_t entity, const std::vector<NVEditPath>& paths);

// ---- measuring ------------------------------------------------------------------------------------
// The length of a side along its curve.
double NVSideLength(const NVEditPath& path, size_t side);
// The shortest distance from the point to a side.
double NVDistanceToSide(const NVEditPath& path, size_t side, NVPoint p);
// The circle through three points: false when they lie on one line or two of them coincide.
bool NVCircleThrough(NVPoint a, NVPoint b, NVPoint c, NVPoint* centre, double* radius);

// ---- changes (each false, and nothing changed, when the point or side does not suit) ----------------
// Moves a node; the handles at it move with it, unless they are kept where they are.
void NVMoveNode(NVEditPath& path, size_t node, NVPoint to, bool keepHandles = false);
// A corner: a node between two straight sides that do not run on in one line.
bool NVIsCorner(const NVEditPath& path, size_t node);
// Rounds the corners among the nodes with arcs of the radius, each taking at most half of each side
// beside it (a smaller radius then). The number of corners rounded.
int NVRoundCorners(NVEditPath& path, const std::vector<size_t>& nodes, double radius);
// The rounding a corner would get, as the outline of the two sides beside it (for a band).
bool NVRoundedCornerOutline(const NVEditPath& path, size_t node, double radius, NVOutlinePath* out);
// Makes a node smooth (0: its handles in one line, each keeping its length), symmetric (1: in one
// line and of one length) or tangent (2: the curve beside a straight side goes on in its direction).
// Straight sides at a smooth or symmetric node become curves.
enum : int { NV_SMOOTH_NODE = 0, NV_SYMMETRIC_NODE = 1, NV_TANGENT_NODE = 2 };
bool NVSmoothenNode(NVEditPath& path, size_t node, int kind);
// Gives a side its length, from its first point or from its middle (the side keeps its shape and
// direction; the sides beside it follow its ends).
bool NVApplySideLength(NVEditPath& path, size_t side, double length, bool fromMiddle);
// Turns a side about its first point to the angle (radians, counter-clockwise from the x axis), or by
// the angle when relative.
bool NVApplySideAngle(NVEditPath& path, size_t side, double angle, bool relative);
// Makes a side an arc through its ends and the point.
bool NVMakeArc(NVEditPath& path, size_t side, NVPoint through);
// Brings a side's two points level (horizontal) or upright: the second to the first, or both to their
// middle.
bool NVAlignSide(NVEditPath& path, size_t side, bool horizontal, bool toAverage, bool keepHandles);
// The same path run the other way.
NVEditPath NVReversed(const NVEditPath& path);
// Closes an open path by joining its last point to its first at the point.
bool NVCloseEnds(NVEditPath& path, NVPoint at);
// Joins an end of one open path (its first point when atStart, else its last) to an end of another at
// the point: one open path from the other end of the first to the other end of the second.
NVEditPath NVJoinPaths(const NVEditPath& a, bool aAtStart, const NVEditPath& b, bool bAtStart, NVPoint at);
// Curves through the points of the path, smooth everywhere; smoothness 0 (as it is) to 1 (fully round).
bool NVSmoothPath(NVEditPath& path, double smoothness);

#endif
