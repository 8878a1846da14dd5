// The drawing as Encapsulated PostScript, language level 2: a bounding box in points, each object's
// outline in its colour layer's colour, filled (even-odd) when the drawing fills it, else stroked
// with its pen width. Hidden colour layers are left out.
#include <cmath>
#include <ctime>

#include "engine/common/outline.h"
#include "engine/edit2/foreignutil.h"
#include "engine/edit2/formats.h"

using namespace nvfmt;

// Writes the drawing in two passes, because the bounding box stands in the header ahead of the
// objects. The first pass collects the visible items and their extent; the second writes colour,
// path and paint operator for each, in the same order, so later objects cover earlier ones.
// Coordinates are turned from inches into points at 72 to the inch. The result is reset at the
// start, counts the objects written, and reports a write failure only at the end.
bool NVWriteEPS(FILE* file, const DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  NVFormatResult& r = result ? *result : local;
  r = NVFormatResult{};
  if (!file) {
    r.error = "the file is not open";
    return false;
  }
  std::vector<ExportItem> items;
  NVExtent ext;
  ForEachExportItem(db, [&](const ExportItem& it) {
    if (it.info.hidden) return;
    NVExtent e = OutlineExtent(it.outline);
    // A stroke reaches half its width beyond the outline, so the box grows by that much; a pen of
    // 0 counts as 0.25 point, the width used when stroking below. A square from 1 to 2 inches with
    // a 0.1 pen spans 0.95 to 2.05.
    double half = it.info.filled ? 0 : (it.info.penWidth > 0 ? it.info.penWidth : 0.25 / 72) / 2;
    ext.Add(e.xmin - half, e.ymin - half);
    ext.Add(e.xmax + half, e.ymax + half);
    items.push_back(it);
  });
  const double pt = 72.0;
  TextOut out(file);
  out.Put("%!PS-Adobe-3.0 EPSF-3.0\n");
  if (ext.IsEmpty()) {
    out.Put("%%BoundingBox: 0 0 0 0\n%%HiResBoundingBox: 0 0 0 0\n");
  } else {
    // Rounded outwards so nothing is cut off: 68.4 to 147.6 points becomes 68 to 148. Putf takes a
    // format, so four percent signs yield the two that Put writes directly.
    out.Putf("%%%%BoundingBox: %ld %ld %ld %ld\n", static_cast<long>(std::floor(ext.xmin * pt)),
             static_cast<long>(std::floor(ext.ymin * pt)), static_cast<long>(std::ceil(ext.xmax * pt)),
             static_cast<long>(std::ceil(ext.ymax * pt)));
    out.Putf("%%%%HiResBoundingBox: %s %s %s %s\n", Num(ext.xmin * pt, 4).c_str(), Num(ext.ymin * pt, 4).c_str(),
             Num(ext.xmax * pt, 4).c_str(), Num(ext.ymax * pt, 4).c_str());
  }
  std::time_t now = std::time(nullptr);
  char date[32] = "";
  if (const std::tm* t = std::localtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", t);
  out.Put("%%Creator: Norvane-Studio\n");
  out.Putf("%%%%CreationDate: (%s)\n", date);
  out.Put("%%LanguageLevel: 2\n%%Pages: 1\n%%DocumentData: Clean7Bit\n%%EndComments\n");
  out.Put("%%BeginProlog\n/NVdict 8 dict def NVdict begin\n/m /moveto load def /l /lineto load def\n"
          "/c /curveto load def /h /closepath load def\nend\n%%EndProlog\n");
  out.Put("%%Page: 1 1\nNVdict begin\ngsave\n1 setlinejoin 1 setlinecap\n");
  for (const ExportItem& it : items) {
    RGBColor c{};
    // An item whose layer has no layer data stays black.
    if (const auto* ld = std::get_if<LayerData>(db.Data(it.layer))) c = ld->colour;
    out.Putf("%s %s %s setrgbcolor\nnewpath\n", Num((c.red & 255) / 255.0, 4).c_str(),
             Num((c.green & 255) / 255.0, 4).c_str(), Num((c.blue & 255) / 255.0, 4).c_str());
    for (const NVOutlinePath& p : it.outline) {
      out.Putf("%s %s m\n", Num(p.start.x * pt, 3).c_str(), Num(p.start.y * pt, 3).c_str());
      for (const NVOutlineSeg& s : p.segs) {
        if (s.cubic)
          out.Putf("%s %s %s %s %s %s c\n", Num(s.c1.x * pt, 3).c_str(), Num(s.c1.y * pt, 3).c_str(),
                   Num(s.c2.x * pt, 3).c_str(), Num(s.c2.y * pt, 3).c_str(), Num(s.p.x * pt, 3).c_str(),
                   Num(s.p.y * pt, 3).c_str());
        else
          out.Putf("%s %s l\n", Num(s.p.x * pt, 3).c_str(), Num(s.p.y * pt, 3).c_str());
      }
      if (p.closed) out.Put("h\n");
    }
    if (it.info.filled) {
      out.Put("eofill\n");
    } else {
      // The pen width is in inches and is scaled here, whereas the 0.25 fallback is already in
      // points.
      double w = it.info.penWidth > 0 ? it.info.penWidth * pt : 0.25;
      out.Putf("%s setlinewidth stroke\n", Num(w, 3).c_str());
    }
    ++r.objects;
  }
  out.Put("grestore\nend\nshowpage\n%%Trailer\n%%EOF\n");
  // Write errors are checked once here, so r.objects may count objects that did not reach the
  // disk.
  r.ok = out.Ok();
  if (!r.ok) r.error = "the disk did not take all of it";
  return r.ok;
}
