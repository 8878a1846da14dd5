// Affine transforms of the objects of a drawing: move, rotate, scale, mirror and slant every kind of
// entity the drawing database holds, recorded for undo like any other change.
//
// What each kind keeps:
//   ovals          always stay ovals (the image of an ellipse is an ellipse: new radii and angle);
//   boxes          stay boxes while their sides stay at right angles (moves, rotations, mirrors, scales
//                  along the box's own sides; an inner frame also needs equal scales); otherwise they
//                  become compound paths of their outline;
//   polygons       their points are transformed;
//   paths          their segments are transformed; arcs stay arcs under moves, rotations, mirrors and
//                  equal scales, and become Bézier curves otherwise;
//   texts          stay texts under moves, rotations and equal scales; under a mirror, an unequal scale
//                  or a slant a text with an outline becomes a compound path of that outline, and one
//                  without an outline is left as it is (reported);
//   placed images  follow moves, rotations and scales that keep them rectangular; mirrored or slanted
//                  they are left as they are (reported);
//   groups         transform their members.
//
// Standard C++ only.
#ifndef NV_ENGINE_EDIT2_XFORM_H
#define NV_ENGINE_EDIT2_XFORM_H

#include <cstdint>

#include "engine/common/drawdb.h"
#include "engine/common/pathreplace.h"

// x' = a x + c y + e,  y' = b x + d y + f.
struct NVAffine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    NVPoint Apply(NVPoint p) const { return NVPoint{a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The linear part alone (directions and lengths).
    NVPoint ApplyLinear(NVPoint v) const { return NVPoint{a * v.x + c * v.y, b * v.x + d * v.y}; }
    double Det() const { return a * d - b * c; }
    bool IsIdentity() const;
    // The map keeps shapes (a rotation or mirror with one scale for all directions).
    bool IsSimilarity() const;
    // then(other): this map first, then the other.
    NVAffine Then(const NVAffine& other) const;

    static NVAffine Translation(double dx, double dy);
    // Counter-clockwise by radians about (cx, cy).
    static NVAffine Rotation(double radians, double cx, double cy);
    static NVAffine Scaling(double sx, double sy, double cx, double cy);
    // Left and right swap about the vertical line x = cx; top and bottom about y = cy.
    static NVAffine MirrorHorizontal(double cx);
    static NVAffine MirrorVertical(double cy);
};

// What a transform could not do exactly as asked.
struct NVTransformReport {
    int converted = 0;  // objects that became compound paths
    int skipped = 0;    // objects left as they were
};

// Transforms an object (with its members). The object may be replaced by a compound path in its place
// in the chain (it keeps its colour, fill, pen, pattern and flags, and its place in the selection); the
// index of the object that stands there afterwards is returned through *result. 0 on success, non-zero
// when a value would not be finite (the object is then left as it was).
int NVTransformEntity(DrawingDatabase& db, int32_t entity, const NVAffine& m, NVTransformReport* report,
                      int32_t* result = nullptr);

#endif
