// Internal to the format library's foreign readers and writers: paths with exact arcs, affine
// transforms, the sink that stores read shapes in the drawing, and the walk over what a writer writes.
// Standard C++ only.
#ifndef NV_ENGINE_EDIT2_FOREIGNUTIL_H
#define NV_ENGINE_EDIT2_FOREIGNUTIL_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/geometry.h"
#include "engine/edit2/formats.h"
#include "engine/edit2/xform.h"

namespace nvfmt {

struct Seg {
  enum Kind { kLine, kCubic, kArc } kind = kLine;
  NVPoint p;                          // end point (line, cubic)
  NVPoint c1, c2;                     // cubic controls
  NVPoint centre;                     // arc
  double radius = 0, startDeg = 0, sweepDeg = 0;
};
struct SubPath {
  NVPoint start;
  std::vector<Seg> segs;
  bool closed = false;
};
typedef std::vector<SubPath> Path;

NVPoint ArcPoint(const Seg& arc, double fractionOfSweep);
// End point of a segment.
NVPoint SegEnd(const Seg& s);
// An arc from p0 to p1 of a polyline bulge (tan of a quarter of the sweep; positive counter-clockwise);
// a line when the bulge is nil or the chord has no length.
Seg BulgeSeg(NVPoint p0, NVPoint p1, double bulge);
// Cubic pieces of the parametric ellipse c + u cos t + v sin t for t from t0 to t1 (radians).
void AppendEllipseArc(SubPath& sp, NVPoint c, NVPoint u, NVPoint v, double t0, double t1);

// The readers place shapes with the same maps the object transforms use.
typedef NVAffine Affine;
// Counter-clockwise by degrees about the origin; unlike NVAffine::Rotation, quarter turns are not rounded.
Affine RotationDegrees(double degrees);
// A rotation with uniform scale (no shear, no mirror): arcs and circles stay arcs and circles.
bool IsConformal(const Affine& t, double* scale, double* rotationDeg);
// The path under the transform; arcs become cubics unless the transform keeps them round.
Path Transform(Path path, const Affine& t);

bool Finite(double v);

// What one read may store in all, in list entries (a path takes two, each subpath two more, each
// segment one; an oval one). With their undo record that is some 400 bytes each: this many stay
// well inside what a 32-bit program can hold beside its other drawings.
constexpr double kMaxStoredEntries = 2000000;
// List entries of a path as the sink stores it.
double StoredEntries(const Path& path);
extern const char* const kTooLargeText;
extern const char* const kNoMemoryText;

// Stores read shapes in a drawing: colour layers made or matched by name and colour, objects in the
// current work list, everything as one undo step; the active colour layer is put back by Finish.
// A read stores at most kMaxStoredEntries.
class ShapeSink {
 public:
  explicit ShapeSink(DrawingDatabase& db);
  // Without Finish (an exception on its way out) the undo step is dropped, allocating nothing.
  ~ShapeSink();
  ShapeSink(const ShapeSink&) = delete;
  ShapeSink& operator=(const ShapeSink&) = delete;

  bool UseLayer(const std::string& name, const RGBColor& colour);
  bool HasLayer() const { return layer_ != 0; }
  // An open or closed path; empty subpaths and paths are left out (true).
  bool AddPath(const Path& path, uint8_t fill, uint16_t penThousandths);
  bool AddOval(double cx, double cy, double rx, double ry, double angleDeg, uint8_t fill, uint16_t pen);
  // Puts the active colour layer back and closes the undo step of the read.
  void Finish();
  int Objects() const { return objects_; }
  const std::string& Error() const { return error_; }

 private:
  bool Room(double entries);

  DrawingDatabase& db_;
  int savedActive_;
  int32_t layer_ = 0;
  int objects_ = 0;
  double stored_ = 0;
  bool finished_ = false;
  std::string error_;
};

// One object as a writer sees it: its outline, colour layer and how it is drawn.
struct ExportItem {
  int32_t entity = 0;
  int32_t layer = 0;        // its colour layer entity
  int layerIndex = -1;      // position in the colour order
  NVRenderInfo info;
  NVOutline outline;
  const OvalData* circle = nullptr;  // set for an oval whose radii are equal
};
// The objects of the drawing layers and the common list, groups opened, in drawing order; placed
// images are left out (their pixels are not in the drawing).
void ForEachExportItem(const DrawingDatabase& db, const std::function<void(const ExportItem&)>& fn);

// Text output with a failure flag: writers check it once at the end.
class TextOut {
 public:
  explicit TextOut(FILE* f) : f_(f) {}
  void Put(const char* s);
  void Putf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool Ok() const { return ok_; }

 private:
  FILE* f_;
  bool ok_ = true;
};
// A number without exponent and without trailing zeros ("1.5", "-0.25", "3").
std::string Num(double v, int decimals = 8);

// Reads a whole stream into memory, from its current position; false when it is larger than the
// bound or cannot be read.
bool ReadAllBytes(FILE* f, size_t maxBytes, std::string* out);
// The same for a reader of a text format: false with the reason in r.error.
bool ReadFormatText(FILE* f, size_t maxBytes, std::string* out, NVFormatResult& r);
// The edge of a text format's reader: the whole file read, then parsed; running out of memory on
// the way is the read's failure, with its reason.
bool ReadTextFormat(FILE* f, size_t maxBytes, NVFormatResult& r,
                    const std::function<bool(const std::string&)>& parse);

}  // namespace nvfmt

#endif
