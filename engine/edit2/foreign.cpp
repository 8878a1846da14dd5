// The foreign formats by code, and what their readers and writers share: paths with exact arcs,
// transforms, the shape sink, the export walk and the text outliner.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>

#include "engine/edit2/foreignutil.h"
#include "engine/edit2/formats.h"

namespace nvfmt {

bool Finite(double v) { return std::isfinite(v); }

NVPoint ArcPoint(const Seg& s, double fraction) {
  double a = (s.startDeg + s.sweepDeg * fraction) * NV_PI / 180.0;
  return NVPoint{s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)};
}

// An arc's p is never read here; its end is worked out from centre, radius and sweep, so code that
// edits an arc must change those, not p.
NVPoint SegEnd(const Seg& s) { return s.kind == Seg::kArc ? ArcPoint(s, 1.0) : s.p; }

// For p0 (0,0), p1 (2,0) and bulge 0.41421, theta is 90 degrees, offset 1 and the centre (1,1);
// the arc starts at -135 degrees with radius 1.414 and sweeps 90 to end at p1.
Seg BulgeSeg(NVPoint p0, NVPoint p1, double bulge) {
  Seg s;
  s.p = p1;
  double dx = p1.x - p0.x, dy = p1.y - p0.y, chord = std::hypot(dx, dy);
  // Either value near zero would divide by zero below: the tangent of a nil angle, or the chord
  // length in left.
  if (!Finite(bulge) || std::fabs(bulge) < 1e-9 || chord < 1e-12) return s;
  double theta = 4.0 * std::atan(bulge);
  // The sign picks the side: a negative bulge puts the centre right of the chord, and beyond a
  // half turn (bulge over 1) the tangent turns negative, so the centre crosses over.
  double offset = (chord / 2) / std::tan(theta / 2);  // signed distance of the centre from the chord
  NVPoint mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  NVPoint left{-dy / chord, dx / chord};
  s.kind = Seg::kArc;
  s.centre = NVPoint{mid.x + offset * left.x, mid.y + offset * left.y};
  s.radius = std::hypot(p0.x - s.centre.x, p0.y - s.centre.y);
  s.startDeg = std::atan2(p0.y - s.centre.y, p0.x - s.centre.x) * 180.0 / NV_PI;
  s.sweepDeg = theta * 180.0 / NV_PI;
  return s;
}

// Only segments are appended, so sp must already end at the point for t0. A t1 below t0 is how a
// clockwise arc arrives from Transform.
void AppendEllipseArc(SubPath& sp, NVPoint c, NVPoint u, NVPoint v, double t0, double t1) {
  for (const NVCubicPiece& k : NVArcToCubics(c, u, v, t0, t1)) {
    Seg s;
    s.kind = Seg::kCubic;
    s.c1 = k.c1;
    s.c2 = k.c2;
    s.p = k.p;
    sp.segs.push_back(s);
  }
}

// The test is a = d and b = -c within a tolerance that grows with the scale. A mirror such as a =
// 1, d = -1 fails it. With a = d = 0, b = 2, c = -2 the scale is 2 and the rotation 90. The
// outputs are untouched on false, and either may be null.
bool IsConformal(const Affine& t, double* scale, double* rotationDeg) {
  double s = std::hypot(t.a, t.b);
  if (s <= 0 || std::fabs(t.a - t.d) > 1e-12 * (1 + s) || std::fabs(t.b + t.c) > 1e-12 * (1 + s)) return false;
  if (scale) *scale = s;
  if (rotationDeg) *rotationDeg = std::atan2(t.b, t.a) * 180.0 / NV_PI;
  return true;
}

Affine RotationDegrees(double degrees) {
  double r = degrees * NV_PI / 180.0;
  Affine t;
  t.a = std::cos(r), t.b = std::sin(r), t.c = -t.b, t.d = t.a;
  return t;
}

Path Transform(Path path, const Affine& t) {
  if (t.IsIdentity()) return path;  // moved, not copied
  double scale = 1, rot = 0;
  bool round = IsConformal(t, &scale, &rot);
  if (round) {  // every segment keeps its kind: the path is mapped where it stands
    for (SubPath& sp : path) {
      sp.start = t.Apply(sp.start);
      for (Seg& s : sp.segs) {
        // The sweep stays as it is, because a rotation with uniform scale keeps both the angle and
        // the direction of travel.
        if (s.kind == Seg::kArc) {
          s.centre = t.Apply(s.centre);
          s.radius *= scale;
          s.startDeg += rot;
        } else {
          s.p = t.Apply(s.p);
          s.c1 = t.Apply(s.c1);
          s.c2 = t.Apply(s.c2);
        }
      }
    }
    return path;
  }
  // A new path is built here because one arc can become several cubics, so segments no longer
  // match one to one.
  Path out;
  for (const SubPath& sp : path) {
    SubPath o;
    o.start = t.Apply(sp.start);
    o.closed = sp.closed;
    for (const Seg& s : sp.segs) {
      if (s.kind == Seg::kArc) {  // an ellipse now
        // The radii at 0 and 90 degrees are mapped without the translation, which only the centre
        // takes. The old angles then serve as the ellipse's parameter: radius 2 stretched
        // threefold in x gives u = (6,0) and v = (0,2). This holds for mirrors and shears too.
        NVPoint u = t.ApplyLinear(NVPoint{s.radius, 0}), v = t.ApplyLinear(NVPoint{0, s.radius});
        AppendEllipseArc(o, t.Apply(s.centre), u, v, s.startDeg * NV_PI / 180, (s.startDeg + s.sweepDeg) * NV_PI / 180);
      } else {
        Seg g = s;
        g.p = t.Apply(s.p);
        g.c1 = t.Apply(s.c1);
        g.c2 = t.Apply(s.c2);
        o.segs.push_back(g);
      }
    }
    out.push_back(std::move(o));
  }
  return out;
}

// ---- the sink ----------------------------------------------------------------------------------------

const char* const kTooLargeText = "the drawing is too large: it holds more than this program can keep in memory";
const char* const kNoMemoryText = "there is not enough memory to read all of the drawing";

// Must follow what StorePath stores, or the limit drifts from the real use. A rectangle of four
// lines counts 2 + 3 + 4 = 9; a subpath without segments counts nothing, as it is skipped there
// too.
double StoredEntries(const Path& path) {
  double n = 2;
  for (const SubPath& sp : path)
    if (!sp.segs.empty()) n += 3 + static_cast<double>(sp.segs.size());
  return n;
}

// The undo step opens here, so all the reader stores through the sink belongs to it until Finish
// or the destructor ends it.
ShapeSink::ShapeSink(DrawingDatabase& db) : db_(db), savedActive_(db.ActiveColorIndex()) { db_.SetMark(5); }

ShapeSink::~ShapeSink() {
  if (finished_) return;
  if (savedActive_ >= 0) db_.SetActiveColorIndex(savedActive_);
  db_.AbandonMark();
}

void ShapeSink::Finish() {
  if (finished_) return;
  // Set before the calls below, so that the destructor does not abandon the step as well; it also
  // makes a second Finish do nothing.
  finished_ = true;
  if (savedActive_ >= 0) db_.SetActiveColorIndex(savedActive_);
  db_.SetMark(6);
}

// Charges entries against a total that runs over the whole read. A refused request is not charged:
// at 1999995 a path of 9 is turned down, while an oval of 1 would still fit.
bool ShapeSink::Room(double entries) {
  if (stored_ + entries > kMaxStoredEntries) {
    error_ = kTooLargeText;
    return false;
  }
  stored_ += entries;
  return true;
}

bool ShapeSink::UseLayer(const std::string& rawName, const RGBColor& colour) {
  // Cut before the search, so that a long name meets the layer stored earlier under its shortened
  // form.
  std::string name = rawName.substr(0, kMaxLayerName);
  int32_t found = 0;
  for (int32_t l : db_.ChainMembers(kHeadColorLayers)) {
    const auto* ld = std::get_if<LayerData>(db_.Data(l));
    // Both must match: the same name in another colour gets a layer of its own.
    if (ld && ld->name == name && ld->colour == colour) {
      found = l;
      break;
    }
  }
  if (!found) found = db_.StoreColorLayer(colour, name.c_str());
  // A nonzero return is a failure. layer_ changes only after this succeeds, so a failed call
  // leaves the former layer in it.
  if (!found || db_.SetActiveColorIndex(db_.ColorIndexOfLayer(found))) {
    error_ = "a colour layer could not be made";
    return false;
  }
  layer_ = found;
  return true;
}

namespace {

bool PathInRange(const Path& path) {
  for (const SubPath& sp : path) {
    if (!NVInCoordinateRange(sp.start)) return false;
    for (const Seg& s : sp.segs) {
      // All fields are tested whatever the kind, so a reader must leave sensible values even in
      // those its segment does not use.
      if (!NVInCoordinateRange(s.p) || !NVInCoordinateRange(s.c1) || !NVInCoordinateRange(s.c2) ||
          !NVInCoordinateRange(s.centre) || !Finite(s.radius) || !Finite(s.startDeg) || !Finite(s.sweepDeg) ||
          s.radius > NV_MAX_COORDINATE)
        return false;
    }
  }
  return true;
}

int32_t StorePath(DrawingDatabase& db, const Path& path, uint8_t fill) {
  int32_t compound = 0, sub = 0;
  // This also yields the first subpath, which is why StoreSubPath below is called only from the
  // second drawn subpath on.
  if (db.StoreCompound(0, fill, &compound, &sub)) return 0;
  bool first = true;
  for (const SubPath& sp : path) {
    if (sp.segs.empty()) continue;
    if (!first && db.StoreSubPath(compound, &sub)) return 0;
    first = false;
    if (db.StoreMoveTo(sub, sp.start.x, sp.start.y, sp.closed, nullptr)) return 0;
    for (const Seg& s : sp.segs) {
      int r = s.kind == Seg::kLine    ? db.StoreLineTo(sub, s.p.x, s.p.y, nullptr)
              : s.kind == Seg::kCubic ? db.StoreCurveTo(sub, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y, nullptr)
                                      : db.StoreArcTo(sub, s.centre.x, s.centre.y, s.radius, s.startDeg,
                                                      s.sweepDeg, nullptr);
      if (r) return 0;
    }
    if (sp.closed && db.SetPathClosed(sub, true)) return 0;
  }
  return compound;
}

}  // namespace

// Layer, range and room are all checked before anything is stored, so a path refused for one of
// them leaves no entries in the drawing.
bool ShapeSink::AddPath(const Path& path, uint8_t fill, uint16_t pen) {
  size_t drawn = 0;
  for (const SubPath& sp : path) drawn += sp.segs.empty() ? 0 : 1;
  // Comes before the layer check: a path with nothing to draw succeeds even when no layer has been
  // chosen.
  if (!drawn) return true;
  if (!layer_) {
    error_ = "an object has no colour layer";
    return false;
  }
  if (!PathInRange(path)) {
    error_ = "a coordinate is out of range";
    return false;
  }
  double entries = StoredEntries(path);
  if (!Room(entries)) return false;
  db_.ReserveMore(static_cast<size_t>(entries));
  int32_t compound = StorePath(db_, path, fill);
  if (!compound) {
    error_ = "an object could not be stored";
    return false;
  }
  db_.SetPenWidth(compound, pen);
  ++objects_;
  return true;
}

bool ShapeSink::AddOval(double cx, double cy, double rx, double ry, double angle, uint8_t fill, uint16_t pen) {
  if (!layer_) {
    error_ = "an object has no colour layer";
    return false;
  }
  // Zero radii pass; negative, infinite or NaN ones do not.
  if (!NVInCoordinateRange(NVPoint{cx, cy}) || !Finite(rx) || !Finite(ry) || !Finite(angle) || rx < 0 || ry < 0 ||
      rx > NV_MAX_COORDINATE || ry > NV_MAX_COORDINATE) {
    error_ = "a coordinate is out of range";
    return false;
  }
  if (!Room(1)) return false;
  int32_t e = 0;
  if (db_.StoreOval(cx, cy, rx, ry, angle, fill, 0, &e)) {
    error_ = "an object could not be stored";
    return false;
  }
  db_.SetPenWidth(e, pen);
  ++objects_;
  return true;
}

// ---- export walk ------------------------------------------------------------------------------------

namespace {
void ExportChain(const DrawingDatabase& db, int32_t head, int depth,
                 const std::function<void(const ExportItem&)>& fn) {
  // Bounds the recursion, even if a group's chain led back to itself; objects more than 64 groups
  // deep are left out.
  if (depth > 64) return;
  for (int32_t e : db.ChainMembers(head)) {
    const ListEntry& r = db.Entry(e);
    if (r.type == kEntGroup) {
      ExportChain(db, r.ownChain, depth + 1, fn);
      continue;
    }
    if (r.type == kEntImage) continue;
    ExportItem it;
    it.entity = e;
    it.layer = db.LayerOfEntity(e);
    it.layerIndex = db.ColorIndexOfLayer(it.layer);
    it.info = db.RenderInfo(e);
    // An object that yields no outline is passed over silently, so writers can count on a
    // non-empty one.
    if (!db.Outline(e, it.outline) || it.outline.empty()) continue;
    if (r.type == kEntOval) {
      const auto* o = std::get_if<OvalData>(db.Data(e));
      // Exact equality is wanted: nearly equal radii go out as an outline. The pointer refers into
      // the drawing, and the item itself lives only for the callback.
      if (o && o->rx == o->ry) it.circle = o;
    }
    fn(it);
  }
}
}  // namespace

void ForEachExportItem(const DrawingDatabase& db, const std::function<void(const ExportItem&)>& fn) {
  for (int32_t layer : db.ChainMembers(kHeadDrawing)) ExportChain(db, db.Entry(layer).ownChain, 0, fn);
  ExportChain(db, kHeadCommon, 0, fn);
}

void TextOut::Put(const char* s) {
  size_t n = std::strlen(s);
  // Once a write fails, all later text is dropped, which is why one check of Ok at the end is
  // enough.
  if (ok_ && n && std::fwrite(s, 1, n, f_) != n) ok_ = false;
}

void TextOut::Putf(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  // Text of 512 characters or more counts as a failure instead of being written cut short; long
  // strings belong in Put.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) {
    ok_ = false;
    return;
  }
  Put(buf);
}

std::string Num(double v, int decimals) {
  if (!Finite(v)) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Without a point the zeros are significant: 100 at no decimals must not shrink to 1.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.000000001 prints as -0.00000000 at eight decimals and is stripped
  // to -0.
  if (s == "-0") s = "0";
  return s;
}

bool ReadAllBytes(FILE* f, size_t maxBytes, std::string* out) {
  out->clear();
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before appending, so out never grows past the bound; a stream of exactly maxBytes is
    // accepted.
    if (out->size() + n > maxBytes) return false;
    out->append(buf, n);
  }
  // A read of nothing means either the end or an error, and only ferror tells them apart.
  return !std::ferror(f);
}

bool ReadFormatText(FILE* f, size_t maxBytes, std::string* out, NVFormatResult& r) {
  if (ReadAllBytes(f, maxBytes, out)) return true;
  r.error = "the file cannot be read, or it is too large";
  return false;
}

bool ReadTextFormat(FILE* f, size_t maxBytes, NVFormatResult& r,
                    const std::function<bool(const std::string&)>& parse) {
  try {
    std::string text;
    // Parsing runs inside the try as well. By the time the catch is entered, a ShapeSink local to
    // parse has been destroyed and has dropped its undo step.
    return ReadFormatText(f, maxBytes, &text, r) && parse(text);
  } catch (const std::bad_alloc&) {
    r.error = kNoMemoryText;
    r.ok = false;
    return false;
  }
}

}  // namespace nvfmt

// ---- text outlines ----------------------------------------------------------------------------------

namespace {

// Each character a box of the text's cell: where it stands and how big, without a font engine.
void BoxOutliner(const TextData& t, NVOutline* out) {
  double size = t.size > 0 ? t.size : 0;
  // At size 10 each byte gets a cell 6 wide with a box from 0.5 to 5.5 and 7 high, and lines stand
  // 12 apart unless the text sets its spacing.
  double advance = 0.6 * size, spacing = t.lineSpacing > 0 ? t.lineSpacing : 1.2 * size;
  double a = t.angle * NV_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
  auto place = [&](double x, double y) { return NVPoint{t.x + x * ca - y * sa, t.y + x * sa + y * ca}; };
  const std::vector<std::string> lines = NVTextLines(t.text);
  for (size_t i = 0; i < lines.size(); ++i) {
    double width = advance * static_cast<double>(lines[i].size());
    // The text starts at its origin for 1, is centred on it for 0 and ends there for other values.
    double left = t.justification == 1 ? 0 : t.justification == 0 ? -width / 2 : -width;
    double base = -static_cast<double>(i) * spacing;
    for (size_t k = 0; k < lines[i].size(); ++k) {
      // Blanks and control characters keep their cell but get no box. The cast stops bytes above
      // 127 from comparing as negative and vanishing.
      if (static_cast<unsigned char>(lines[i][k]) <= ' ') continue;
      double x0 = left + advance * static_cast<double>(k) + 0.05 * size, x1 = x0 + 0.5 * size;
      double y0 = base, y1 = base + 0.7 * size;
      NVOutlinePath p;
      p.start = place(x0, y0);
      for (NVPoint q : {place(x1, y0), place(x1, y1), place(x0, y1), place(x0, y0)}) {
        NVOutlineSeg s;
        s.p = q;
        p.segs.push_back(s);
      }
      p.closed = true;
      out->push_back(std::move(p));
    }
  }
}

// Shared by the whole program; null selects BoxOutliner.
NVTextOutliner gOutliner = nullptr;

}  // namespace

// Starts with one line, so an empty text gives one empty line and back() is valid. CR and LF each
// end a line: "a\r\nb" gives "a", "" and "b".
std::vector<std::string> NVTextLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char ch : text) {
    if (ch == '\r' || ch == '\n')
      lines.emplace_back();
    else
      lines.back() += ch;
  }
  return lines;
}

void NVSetTextOutliner(NVTextOutliner outliner) { gOutliner = outliner; }

void NVOutlineText(const TextData& text, NVOutline* out) {
  // Cleared here because an outliner may only append, as BoxOutliner does.
  out->clear();
  (gOutliner ? gOutliner : BoxOutliner)(text, out);
}

// ---- by code ------------------------------------------------------------------------------------------

bool NVCanReadVectorFormat(int code) { return code == kVecDXF || code == kVecHPGL; }
// Keep in step with the switch in NVExportVector: the callers ask here before they open a file.
bool NVCanWriteVectorFormat(int code) { return code == kVecCorelEPS || code == kVecDXF || code == kVecHPGL; }

bool NVImportVector(int code, FILE* file, DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  NVFormatResult& r = result ? *result : local;
  // Wipes what an earlier call left, so a reused result cannot show an old error or count.
  r = NVFormatResult{};
  switch (code) {
    case kVecDXF: return NVReadDXF(file, db, &r);
    case kVecHPGL: return NVReadHPGL(file, db, &r);
    default: r.error = "format not supported"; return false;
  }
}

bool NVExportVector(int code, FILE* file, const DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  NVFormatResult& r = result ? *result : local;
  r = NVFormatResult{};
  switch (code) {
    case kVecCorelEPS: return NVWriteEPS(file, db, &r);
    case kVecDXF: return NVWriteDXF(file, db, &r);
    case kVecHPGL: return NVWriteHPGL(file, db, &r);
    default: r.error = "format not supported"; return false;
  }
}
