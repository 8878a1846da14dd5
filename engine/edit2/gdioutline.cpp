#include "engine/edit2/gdioutline.h"
#include "engine/common/geometry.h"
#include "engine/edit2/formats.h"

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Glyphs are traced at a large em so that the integer path points lose nothing a sign shows.
constexpr int kTraceEm = 2048;

struct Traced {
  std::vector<POINT> points;
  std::vector<BYTE> types;
  int width = 0;  // advance of the line in trace units
};

bool TraceLine(HDC dc, const std::string& line, Traced* out) {
  out->points.clear();
  out->types.clear();
  SIZE extent{};
  if (line.empty()) return true;
  if (!::GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent)) return false;
  out->width = extent.cx;
  if (!::BeginPath(dc)) return false;
  ::TextOutA(dc, 0, 0, line.c_str(), static_cast<int>(line.size()));
  if (!::EndPath(dc)) return false;
  int n = ::GetPath(dc, nullptr, nullptr, 0);
  if (n <= 0) return true;  // blanks only
  out->points.resize(static_cast<size_t>(n));
  out->types.resize(static_cast<size_t>(n));
  return ::GetPath(dc, out->points.data(), out->types.data(), n) == n;
}

}  // namespace

void NVGdiTextOutliner(const TextData& t, NVOutline* out) {
  out->clear();
  if (!(t.size > 0) || t.text.empty()) return;
  HDC dc = ::CreateCompatibleDC(nullptr);
  if (!dc) return;
  LOGFONTA lf{};
  lf.lfHeight = -kTraceEm;  // the em, not the cell
  lf.lfWeight = t.style.find("Bold") != std::string::npos ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = t.style.find("Italic") != std::string::npos ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;  // only outline fonts have paths
  lf.lfQuality = ANTIALIASED_QUALITY;
  const std::string face = t.font.empty() ? "Arial" : t.font;
  lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT font = ::CreateFontIndirectA(&lf);
  HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);

  const double scale = t.size / kTraceEm;
  const double spacing = t.lineSpacing > 0 ? t.lineSpacing : 1.2 * t.size;
  const double a = t.angle * NV_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
  // Trace units (y down from the base line) to drawing units (y up), turned about the text's point.
  auto place = [&](const POINT& p, double left, double base) {
    double x = left + p.x * scale, y = base - p.y * scale;
    return NVPoint{t.x + x * ca - y * sa, t.y + x * sa + y * ca};
  };

  const std::vector<std::string> lines = NVTextLines(t.text);
  Traced traced;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!TraceLine(dc, lines[i], &traced)) continue;
    const double width = traced.width * scale;
    const double left = t.justification == 1 ? 0 : t.justification == 0 ? -width / 2 : -width;
    const double base = -static_cast<double>(i) * spacing;
    NVOutlinePath path;
    bool open = false;
    for (size_t k = 0; k < traced.points.size(); ++k) {
      BYTE type = traced.types[k];
      switch (type & ~PT_CLOSEFIGURE) {
      case PT_MOVETO:
        if (open && !path.segs.empty()) out->push_back(path);
        path = NVOutlinePath{};
        path.start = place(traced.points[k], left, base);
        open = true;
        break;
      case PT_LINETO: {
        NVOutlineSeg s;
        s.p = place(traced.points[k], left, base);
        path.segs.push_back(s);
        break;
      }
      case PT_BEZIERTO:
        // Three points a curve; a damaged run shorter than that ends the figure.
        if (k + 2 < traced.points.size()) {
          NVOutlineSeg s;
          s.cubic = true;
          s.c1 = place(traced.points[k], left, base);
          s.c2 = place(traced.points[k + 1], left, base);
          s.p = place(traced.points[k + 2], left, base);
          path.segs.push_back(s);
          k += 2;
          type = traced.types[k];
        }
        break;
      }
      if (type & PT_CLOSEFIGURE) path.closed = true;
    }
    if (open && !path.segs.empty()) out->push_back(path);
  }
  if (previous) ::SelectObject(dc, previous);
  if (font) ::DeleteObject(font);
  ::DeleteDC(dc);
}
