/*
 * Turns a font key and a character code into measures, outlines and kerning in em units, asking
 * GDI once and answering from a cache afterwards. NVGlyphFontKey registers a family and style as a
 * face, and the face's place in the list is the key the other calls take. Measures, glyphs and
 * kerning pairs are filled in at first use, by selecting the face's font into one shared memory DC
 * and dividing GDI's integers by the em size. NVFlushGlyphs empties the faces without removing
 * them. The calls share the cache and the DC without a lock, so they have to come one at a time.
 */
#include "engine/common/glyphs.h"
#include "engine/common/fonts.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef GGO_UNHINTED
#define GGO_UNHINTED 0x0100
#endif

namespace {

// Letters are traced at this em (pixels of the memory DC), so that GDI's integer results lose nothing
// a sign shows.
constexpr int kEm = 2048;

struct Glyph {
  double advance = 0;
  NVOutline outline;
};

struct Face {
  std::string family, style;
  LOGFONTA lf{};
  // Made by the first Select and owned by the face; it is deleted when the cache is destroyed or
  // flushed.
  HFONT font = nullptr;
  bool measured = false;
  NVFontEm em;
  std::unordered_map<uint16_t, Glyph> glyphs;
  bool pairsRead = false;
  // Keyed by the first code in the high 16 bits and the second in the low: 65 followed by 86 is 65
  // * 65536 + 86 = 4259926.
  std::unordered_map<uint32_t, double> pairs;
};

struct Cache {
  // A key is an index here, so faces may be neither reordered nor removed during the run. The
  // unique_ptr keeps a Face at its address when the list grows.
  std::vector<std::unique_ptr<Face>> faces;
  HDC dc = nullptr;
  ~Cache() { Flush(); }
  void Flush() {
    for (auto& f : faces)
      if (f->font) ::DeleteObject(f->font);
    faces.clear();
    if (dc) ::DeleteDC(dc);
    dc = nullptr;
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Only s is lowered, so word has to be given in lower case.
bool Contains(const std::string& s, const char* word) {
  std::string a = s, b = word;
  for (char& c : a) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
  return a.find(b) != std::string::npos;
}

// The GDI font of a family and style: the font list's weight and slant where it knows the style,
// else what the style's name says.
LOGFONTA MakeLogFont(const std::string& family, const std::string& style) {
  LOGFONTA lf{};
  // A negative height asks for the em height rather than the cell height; that is why dividing by
  // kEm later gives em units.
  lf.lfHeight = -kEm;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", family.empty() ? "Arial" : family.c_str());
  lf.lfWeight = Contains(style, "bold") ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = Contains(style, "italic") || Contains(style, "oblique") ? TRUE : FALSE;
  short familyId = 0, styleId = 0;
  NVFontFamily* list = nullptr;
  short count = 0;
  GetFontFamilyInfo(&list, &count);
  if (list && CFontNameToIDs(family.c_str(), style.c_str(), &familyId, &styleId)) {
    const NVFontFamily& f = list[familyId];
    lf.lfCharSet = f.CharSet;
    // The family's character set is taken once the lookup succeeds, but weight and slant only when
    // the style found really bears the requested name or no style was asked for. Otherwise the
    // guess from the name stands.
    if (styleId < f.StyleCount && (style.empty() || ::lstrcmpiA(f.Styles[styleId].Name, style.c_str()) == 0)) {
      lf.lfWeight = f.Styles[styleId].Weight;
      lf.lfItalic = f.Styles[styleId].Italic;
    }
  }
  return lf;
}

HDC Dc() {
  Cache& c = TheCache();
  if (!c.dc) c.dc = ::CreateCompatibleDC(nullptr);
  return c.dc;
}

Face* FaceOf(int key) {
  Cache& c = TheCache();
  // An unknown key falls back to the first face registered, which is Arial only if nothing else
  // came before it. With no face yet, Arial is registered first so that index 0 exists.
  if (key < 0 || static_cast<size_t>(key) >= c.faces.size()) {
    if (c.faces.empty()) NVGlyphFontKey("Arial", "");
    key = 0;
  }
  return c.faces[static_cast<size_t>(key)].get();
}

// Selects the face's font into the DC; false when GDI made none.
bool Select(Face& f) {
  HDC dc = Dc();
  if (!dc) return false;
  if (!f.font) f.font = ::CreateFontIndirectA(&f.lf);
  if (!f.font) return false;
  ::SelectObject(dc, f.font);
  return true;
}

// The fraction is unsigned and is added to a signed whole part: value -1 with fract 49152 gives -1
// + 0.75 = -0.25.
double FixedValue(const FIXED& v) { return v.value + v.fract / 65536.0; }
NVPoint EmPoint(const POINTFX& p) { return NVPoint{FixedValue(p.x) / kEm, FixedValue(p.y) / kEm}; }

// GetGlyphOutline's native form: contours of lines and quadratic splines (cubic ones for PostScript
// outlines), as closed paths of lines and cubic Béziers in em units.
NVOutline Contours(const unsigned char* data, DWORD size) {
  NVOutline out;
  DWORD at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= size) {
    TTPOLYGONHEADER h;
    std::memcpy(&h, data + at, sizeof h);
    // A contour length smaller than its header would stall the loop, and one past the buffer would
    // read beyond it. Contours already converted are kept.
    if (h.cb < sizeof h || at + h.cb > size) break;
    NVOutlinePath path;
    path.start = EmPoint(h.pfxStart);
    path.closed = true;
    NVPoint last = path.start;
    DWORD p = at + sizeof h, end = at + h.cb;
    while (p + 4 <= end) {
      WORD type, n;
      std::memcpy(&type, data + p, 2);
      std::memcpy(&n, data + p + 2, 2);
      p += 4;
      if (p + static_cast<DWORD>(n) * sizeof(POINTFX) > end) break;
      std::vector<NVPoint> pts(n);
      for (WORD k = 0; k < n; ++k) {
        POINTFX fx;
        std::memcpy(&fx, data + p + k * sizeof(POINTFX), sizeof fx);
        pts[k] = EmPoint(fx);
      }
      p += static_cast<DWORD>(n) * sizeof(POINTFX);
      if (type == TT_PRIM_LINE) {
        for (const NVPoint& q : pts) {
          NVOutlineSeg s;
          s.p = q;
          path.segs.push_back(s);
          last = q;
        }
      } else if (type == TT_PRIM_QSPLINE) {
        // Off-curve points; between two of them lies an implied on-curve point; the last is on it.
        for (WORD k = 0; k + 1 < n; ++k) {
          NVPoint ctl = pts[k];
          // With three points A, B, C the first curve ends midway between A and B, and the second,
          // controlled by B, ends at C itself.
          NVPoint to = k + 2 < n ? NVPoint{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2} : pts[k + 1];
          NVOutlineSeg s;
          s.cubic = true;
          // Raises the quadratic to an equal cubic by going two thirds of the way from each end to
          // the control point. From (0, 0) over (0.3, 0.6) to (0.6, 0), c1 is (0.2, 0.4) and c2 is
          // (0.4, 0.4).
          s.c1 = NVPoint{last.x + 2.0 / 3 * (ctl.x - last.x), last.y + 2.0 / 3 * (ctl.y - last.y)};
          s.c2 = NVPoint{to.x + 2.0 / 3 * (ctl.x - to.x), to.y + 2.0 / 3 * (ctl.y - to.y)};
          s.p = to;
          path.segs.push_back(s);
          last = to;
        }
      } else if (type == TT_PRIM_CSPLINE) {
        for (WORD k = 0; k + 2 < n; k += 3) {
          NVOutlineSeg s;
          s.cubic = true;
          s.c1 = pts[k], s.c2 = pts[k + 1], s.p = pts[k + 2];
          path.segs.push_back(s);
          last = s.p;
        }
      }
    }
    // GDI leaves the closing line implicit, so it is added when the last point differs from the
    // start.
    if (!(last == path.start)) {
      NVOutlineSeg s;
      s.p = path.start;
      path.segs.push_back(s);
    }
    if (!path.segs.empty()) out.push_back(std::move(path));
    at += h.cb;
  }
  return out;
}

void Measure(Face& f) {
  // Set before the attempt, so a font that fails is not tried again until a flush and keeps the
  // default measures.
  f.measured = true;
  if (!Select(f)) return;
  HDC dc = Dc();
  UINT n = ::GetOutlineTextMetricsA(dc, 0, nullptr);
  TEXTMETRICA tm{};
  if (n >= sizeof(OUTLINETEXTMETRICA)) {
    std::vector<unsigned char> buf(n);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buf.data());
    if (::GetOutlineTextMetricsA(dc, n, otm)) {
      tm = otm->otmTextMetrics;
      if (otm->otmsCapEmHeight > 0) f.em.capHeight = static_cast<double>(otm->otmsCapEmHeight) / kEm;
    }
  }
  // A zero height means the outline metrics gave nothing, as with a font that is not an outline
  // font; the cap height then stays at its default.
  if (!tm.tmHeight) ::GetTextMetricsA(dc, &tm);
  if (tm.tmHeight) {
    f.em.ascent = static_cast<double>(tm.tmAscent) / kEm;
    f.em.descent = static_cast<double>(tm.tmDescent) / kEm;
  }
}

const Glyph& GlyphOf(Face& f, uint16_t code) {
  auto it = f.glyphs.find(code);
  if (it != f.glyphs.end()) return it->second;
  // The entry is stored before tracing, so line breaks and failures are remembered as zero advance
  // with an empty outline. References into the map survive later insertions.
  Glyph& g = f.glyphs[code];
  if (NVIsLineBreak(code) || !Select(f)) return g;
  HDC dc = Dc();
  // Each FIXED lists its fraction first, so {0, 1} is 1.0.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const UINT format = GGO_NATIVE | GGO_UNHINTED;
  // The first call only asks for the buffer size. A size of 0 means a glyph without contours, such
  // as a space, whose advance is then fetched through GGO_METRICS.
  DWORD size = ::GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &identity);
  if (size != GDI_ERROR && size > 0) {
    std::vector<unsigned char> buf(size);
    if (::GetGlyphOutlineA(dc, code, format, &gm, size, buf.data(), &identity) != GDI_ERROR)
      g.outline = Contours(buf.data(), size);
  } else if (::GetGlyphOutlineA(dc, code, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR) {
    gm.gmCellIncX = 0;
  }
  g.advance = static_cast<double>(gm.gmCellIncX) / kEm;
  return g;
}

void ReadPairs(Face& f) {
  f.pairsRead = true;
  if (!Select(f)) return;
  HDC dc = Dc();
  DWORD n = ::GetKerningPairsA(dc, 0, nullptr);
  if (!n || n == GDI_ERROR) return;
  std::vector<KERNINGPAIR> pairs(n);
  n = ::GetKerningPairsA(dc, n, pairs.data());
  if (n == GDI_ERROR) return;
  // The second call may return fewer pairs than the first announced, so both counts bound the
  // loop. An amount of -128 is stored as -0.0625 em.
  for (DWORD i = 0; i < n && i < pairs.size(); ++i)
    f.pairs[static_cast<uint32_t>(pairs[i].wFirst) << 16 | pairs[i].wSecond] =
        static_cast<double>(pairs[i].iKernAmount) / kEm;
}

class SystemGlyphs : public NVGlyphSource {
 public:
  NVFontEm Font(int font) override {
    Face* f = FaceOf(font);
    if (!f->measured) Measure(*f);
    return f->em;
  }
  double Advance(int font, uint16_t code) override { return GlyphOf(*FaceOf(font), code).advance; }
  // The pointer leads into the cache and is valid until NVFlushGlyphs clears the glyphs.
  const NVOutline* Outline(int font, uint16_t code) override { return &GlyphOf(*FaceOf(font), code).outline; }
};

}  // namespace

int NVGlyphFontKey(const char* family, const char* style) {
  Cache& c = TheCache();
  std::string fam = family && *family ? family : "Arial", sty = style ? style : "";
  // Names are compared without regard to case, so "arial" and "Arial" share one key and the
  // spelling registered first is kept.
  for (size_t i = 0; i < c.faces.size(); ++i)
    if (::lstrcmpiA(c.faces[i]->family.c_str(), fam.c_str()) == 0 &&
        ::lstrcmpiA(c.faces[i]->style.c_str(), sty.c_str()) == 0)
      return static_cast<int>(i);
  auto f = std::make_unique<Face>();
  f->family = fam;
  f->style = sty;
  f->lf = MakeLogFont(fam, sty);
  c.faces.push_back(std::move(f));
  return static_cast<int>(c.faces.size() - 1);
}

const char* NVGlyphFontFamily(int key) { return FaceOf(key)->family.c_str(); }
const char* NVGlyphFontStyle(int key) { return FaceOf(key)->style.c_str(); }

NVGlyphSource& NVSystemGlyphs() {
  static SystemGlyphs glyphs;
  return glyphs;
}

double NVGlyphPairKerning(int key, uint16_t first, uint16_t second) {
  Face* f = FaceOf(key);
  if (!f->pairsRead) ReadPairs(*f);
  auto it = f->pairs.find(static_cast<uint32_t>(first) << 16 | second);
  return it == f->pairs.end() ? 0.0 : it->second;
}

const char* NVFallbackFamily() {
  // The result usually points at this buffer, which a later call may overwrite; callers that keep
  // the name should copy it.
  static char name[LF_FACESIZE];
  short family = 0, style = 0;
  if (CFontNameToIDs("Arial", "", &family, &style) && CIDsToFontName(family, 0, name, nullptr)) return name;
  // The family GDI itself puts in Arial's place, when the list has it.
  if (HDC dc = Dc()) {
    LOGFONTA lf = MakeLogFont("Arial", "");
    char face[LF_FACESIZE] = "";
    if (HFONT f = ::CreateFontIndirectA(&lf)) {
      // The previous font goes back into the DC before this one is deleted, because a font must
      // not be deleted while selected.
      HGDIOBJ old = ::SelectObject(dc, f);
      ::GetTextFaceA(dc, sizeof face, face);
      ::SelectObject(dc, old);
      ::DeleteObject(f);
    }
    if (face[0] && CFontNameToIDs(face, "", &family, &style) && CIDsToFontName(family, 0, name, nullptr)) return name;
  }
  if (CIDsToFontName(0, 0, name, nullptr)) return name;
  return "Arial";
}

void NVFlushGlyphs() {
  // The keys stay; what was traced goes.
  for (auto& f : TheCache().faces) {
    if (f->font) ::DeleteObject(f->font);
    f->font = nullptr;
    f->measured = false;
    f->em = NVFontEm{};
    f->glyphs.clear();
    f->pairsRead = false;
    f->pairs.clear();
    // Built anew because character set, weight and slant come from the font list, which may have
    // changed.
    f->lf = MakeLogFont(f->family, f->style);
  }
}
