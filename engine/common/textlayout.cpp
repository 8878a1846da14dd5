/*
 * Turns characters and settings into placed letters and lines, then answers geometry questions
 * from that result. Build must run first: it copies its input, fills chars_ and lines_ and has
 * Place position each character; the const methods only read them. Map takes the text's (u, v)
 * frame to drawing units and Unmap goes back, so carets, hits and straight boxes share one frame,
 * while character boxes and outlines start from each letter's own origin and rotation. in_ and
 * chars_ run in parallel, line breaks included, so one index serves both.
 */
#include "engine/common/textlayout.h"
#include "engine/common/geometry.h"

#include <algorithm>
#include <cmath>

namespace {


NVPoint Rotated(double x, double y, double a) {
  double c = std::cos(a), s = std::sin(a);
  return NVPoint{x * c - y * s, x * s + y * c};
}

NVPoint Add(NVPoint a, NVPoint b) { return NVPoint{a.x + b.x, a.y + b.y}; }

// An angle brought into (-pi, pi].
double Normal(double a) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: -3 pi
  // becomes -pi, then pi.
  a = std::fmod(a, 2 * NV_PI);
  if (a <= -NV_PI) a += 2 * NV_PI;
  if (a > NV_PI) a -= 2 * NV_PI;
  return a;
}

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

void NVTextLayout::Build(const NVLayoutSettings& settings, const NVLayoutChar* chars, size_t count,
                         NVGlyphSource& glyphs) {
  s_ = settings;
  // Written as a negation so that a NaN scale becomes 1 too.
  if (!(s_.scale > 0)) s_.scale = 1;
  in_.assign(chars, chars + count);
  chars_.assign(count, NVPlacedChar{});
  lines_.clear();

  // With no spacing given, a base size of 0.5 at scale 2 steps 1.2 * 0.5 * 2 = 1.2 drawing units.
  const double spacing = (s_.lineSpacing > 0 ? s_.lineSpacing : 1.2 * s_.baseSize) * s_.scale;
  double v = 0;
  size_t i = 0;
  // One pass per line. A text ending in a break gets a further pass with i equal to count, and
  // empty text still gets one, so lines_ has at least one entry afterwards.
  for (;;) {
    NVLayoutLine line;
    line.first = i;
    line.v = v;
    // The letters of the line: sizes, advances and the width before justification.
    double pen = 0, lastKern = 0;
    size_t j = i;
    for (; j < count && !NVIsLineBreak(chars[j].code); ++j) {
      const NVLayoutChar& c = chars[j];
      NVPlacedChar& p = chars_[j];
      NVFontEm em = glyphs.Font(c.font);
      // The offset is added before scaling: base 1, offset 0.5 and scale 2 give a size of 3.
      p.size = (s_.baseSize + c.sizeOffset) * s_.scale;
      p.advance = glyphs.Advance(c.font, c.code) * p.size;
      p.ascent = em.ascent * p.size;
      p.descent = em.descent * p.size;
      p.line = static_cast<int>(lines_.size());
      p.u = pen;
      lastKern = c.kerning * s_.scale;
      pen += p.advance + lastKern;
      line.ascent = std::max(line.ascent, p.ascent);
      line.descent = std::max(line.descent, p.descent);
    }
    line.end = j;
    // Kerning after the last letter moves nothing that follows on the line.
    line.width = j > i ? pen - lastKern : 0;
    if (j < count) {
      // The break takes part in the line's height but keeps a zero advance, so a line holding
      // nothing else still has a height.
      NVPlacedChar& b = chars_[j];
      NVFontEm em = glyphs.Font(chars[j].font);
      b.lineBreak = true;
      b.size = (s_.baseSize + chars[j].sizeOffset) * s_.scale;
      b.ascent = em.ascent * b.size;
      b.descent = em.descent * b.size;
      b.line = static_cast<int>(lines_.size());
      line.ascent = std::max(line.ascent, b.ascent);
      line.descent = std::max(line.descent, b.descent);
    } else if (j == i && i > 0) {
      // An empty last line (the text ends in a break) is as tall as that break.
      line.ascent = chars_[i - 1].ascent;
      line.descent = chars_[i - 1].descent;
    } else if (count == 0) {
      // Empty text has no character to take a height from, so font key 0 at the base size supplies
      // one.
      NVFontEm em = glyphs.Font(0);
      line.ascent = em.ascent * s_.baseSize * s_.scale;
      line.descent = em.descent * s_.baseSize * s_.scale;
    }
    // For a width of 3 the line starts at 0 (left), -1.5 (centre) or -3 (right).
    line.start = s_.justification == 1 ? 0 : s_.justification == 0 ? -line.width / 2 : -line.width;
    // Placing waits until here because the start depends on the width of the whole line.
    for (size_t k = i; k < j; ++k) {
      chars_[k].u += line.start;
      Place(chars_[k], chars_[k].u, v);
    }
    if (j < count) {
      chars_[j].u = line.start + line.width;
      Place(chars_[j], chars_[j].u, v);
    }
    lines_.push_back(line);
    if (j >= count) break;
    v -= spacing + chars[j].kerning * s_.scale;
    i = j + 1;
  }
}

// c must be an element of chars_, since its address gives the index of its angle offset in in_.
// That offset changes the letter's rotation but not its origin.
void NVTextLayout::Place(NVPlacedChar& c, double u, double v) const {
  const double turn = in_[static_cast<size_t>(&c - chars_.data())].angleOffset;
  if (!IsArc()) {
    c.origin = Map(u, v);
    c.rotation = s_.angle + turn;
    return;
  }
  // Upright on the circle of its line, its advance centred where it falls.
  double sign = Sign(s_.arcRadius), r = std::fabs(s_.arcRadius) + sign * v;
  // Keeps the divisor positive when a line lies at or beyond the centre.
  if (r < 1e-9) r = 1e-9;
  double mid = u + c.advance / 2;
  double theta = s_.arcStart - sign * mid / r;
  NVPoint centre = ArcCentre();
  NVPoint at{centre.x + r * std::cos(theta), centre.y + r * std::sin(theta)};
  // The tangent at the letter's middle: at the top of a clockwise circle theta is pi/2 and the
  // base line is level.
  double base = theta - sign * NV_PI / 2;
  // Steps back half an advance along the tangent, so that the middle of the letter touches the
  // circle.
  c.origin = Add(at, Rotated(-c.advance / 2, 0, base));
  c.rotation = base + turn;
}

NVPoint NVTextLayout::ArcCentre() const {
  double r = std::fabs(s_.arcRadius);
  // Chosen so that the text's origin lies on the base circle in the direction arcStart.
  return NVPoint{s_.x - r * std::cos(s_.arcStart), s_.y - r * std::sin(s_.arcStart)};
}

NVPoint NVTextLayout::Map(double u, double v) const {
  if (!IsArc()) return Add(NVPoint{s_.x, s_.y}, Rotated(u, v, s_.angle));
  double sign = Sign(s_.arcRadius), r = std::fabs(s_.arcRadius) + sign * v;
  if (r < 1e-9) r = 1e-9;
  double theta = s_.arcStart - sign * u / r;
  NVPoint centre = ArcCentre();
  return NVPoint{centre.x + r * std::cos(theta), centre.y + r * std::sin(theta)};
}

bool NVTextLayout::Unmap(NVPoint p, double* u, double* v) const {
  if (!IsArc()) {
    NVPoint q = Rotated(p.x - s_.x, p.y - s_.y, -s_.angle);
    *u = q.x;
    *v = q.y;
    return true;
  }
  NVPoint c = ArcCentre();
  double dx = p.x - c.x, dy = p.y - c.y, r = std::hypot(dx, dy);
  if (r < 1e-12) return false;
  // Reverses Map: the distance from the centre gives v, and the angle from arcStart times that
  // distance gives u. Normal keeps u within half a turn either side of the origin.
  double sign = Sign(s_.arcRadius);
  *v = sign * (r - std::fabs(s_.arcRadius));
  *u = sign * Normal(s_.arcStart - std::atan2(dy, dx)) * r;
  return true;
}

double NVTextLayout::LineStep(size_t line) const {
  if (line + 1 >= lines_.size()) return 0;
  return lines_[line].v - lines_[line + 1].v;
}

void NVTextLayout::Caret(size_t index, NVPoint* foot, NVPoint* head) const {
  double u = 0;
  size_t line = 0;
  if (index < chars_.size()) {
    u = chars_[index].u;
    line = static_cast<size_t>(chars_[index].line);
  } else if (!chars_.empty()) {
    const NVPlacedChar& last = chars_.back();
    line = lines_.size() - 1;
    // After a final break the caret stands on the empty last line; otherwise it follows the last
    // letter's advance, without its trailing kerning.
    u = last.lineBreak ? lines_[line].start : last.u + last.advance;
  } else {
    u = lines_.empty() ? 0 : lines_[0].start;
  }
  const NVLayoutLine& L = lines_[std::min(line, lines_.size() - 1)];
  if (foot) *foot = Map(u, L.v - L.descent);
  if (head) *head = Map(u, L.v + L.ascent);
}

int NVTextLayout::HitIndex(NVPoint p, double tolerance) const {
  double u = 0, v = 0;
  if (lines_.empty() || !Unmap(p, &u, &v)) return -1;
  // The line: the one whose band holds v, else the nearest within the tolerance.
  size_t best = lines_.size();
  double bestGap = 0;
  for (size_t l = 0; l < lines_.size(); ++l) {
    const NVLayoutLine& L = lines_[l];
    double top = L.v + L.ascent, bottom = L.v - L.descent;
    // Zero inside the band from descent to ascent; on equal gaps the upper line wins, as only a
    // smaller gap replaces it.
    double gap = v > top ? v - top : v < bottom ? bottom - v : 0;
    if (best == lines_.size() || gap < bestGap) best = l, bestGap = gap;
  }
  if (best == lines_.size() || bestGap > tolerance) {
    // Between two lines counts as on the text.
    bool between = lines_.size() > 1 && v <= lines_.front().v && v >= lines_.back().v;
    if (!between) return -1;
  }
  const NVLayoutLine& L = lines_[best];
  // An empty line is as wide as a small letter, so that a click can find it.
  double width = std::max(L.width, 0.3 * (L.ascent + L.descent));
  double left = L.width > 0 ? L.start : L.start - (width - L.width) / 2;
  if (u < left - tolerance || u > left + width + tolerance) return -1;
  size_t index = L.first;
  double nearest = std::fabs(u - (L.end > L.first ? chars_[L.first].u : L.start));
  // Runs up to L.end itself, the caret place after the last letter. With letters at 0 and 1 and a
  // width of 2, u = 1.4 gives the second letter and 1.6 the line's end.
  for (size_t k = L.first + 1; k <= L.end; ++k) {
    double at = k < L.end ? chars_[k].u : L.start + L.width;
    double d = std::fabs(u - at);
    if (d < nearest) nearest = d, index = k;
  }
  return static_cast<int>(index);
}

void NVTextLayout::CharBox(size_t index, NVPoint corners[4]) const {
  const NVPlacedChar& c = chars_[index];
  const NVLayoutLine& L = lines_[static_cast<size_t>(c.line)];
  // The height comes from the line, not the letter, so boxes of mixed sizes on one line are
  // equally tall.
  double w = c.lineBreak ? 0 : c.advance;
  const NVPoint local[4] = {{0, -L.descent}, {w, -L.descent}, {w, L.ascent}, {0, L.ascent}};
  for (int k = 0; k < 4; ++k) corners[k] = Add(c.origin, Rotated(local[k].x, local[k].y, c.rotation));
}

NVExtent NVTextLayout::RangeExtent(size_t from, size_t to) const {
  NVExtent box;
  to = std::min(to, chars_.size());
  for (size_t i = from; i < to; ++i) {
    NVPoint q[4];
    CharBox(i, q);
    for (const NVPoint& p : q) box.Add(p.x, p.y);
  }
  return box;
}

void NVTextLayout::RangeBox(size_t from, size_t to, NVPoint* centre, double* halfWidth, double* halfHeight,
                            double* angle) const {
  to = std::min(to, chars_.size());
  if (IsArc()) {
    NVExtent e = RangeExtent(from, to);
    // A range without characters collapses to a zero-size box at the text's origin.
    if (e.IsEmpty()) e.Add(s_.x, s_.y);
    *centre = NVPoint{(e.xmin + e.xmax) / 2, (e.ymin + e.ymax) / 2};
    *halfWidth = (e.xmax - e.xmin) / 2;
    *halfHeight = (e.ymax - e.ymin) / 2;
    *angle = 0;
    return;
  }
  // Inverted limits mark an empty range: if no character narrows them, u0 stays above u1 and the
  // box shrinks to the origin.
  double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
  for (size_t i = from; i < to; ++i) {
    const NVPlacedChar& c = chars_[i];
    const NVLayoutLine& L = lines_[static_cast<size_t>(c.line)];
    u0 = std::min(u0, c.u);
    u1 = std::max(u1, c.u + c.advance);
    v0 = std::min(v0, L.v - L.descent);
    v1 = std::max(v1, L.v + L.ascent);
  }
  if (u0 > u1) u0 = u1 = v0 = v1 = 0;
  *centre = Map((u0 + u1) / 2, (v0 + v1) / 2);
  *halfWidth = (u1 - u0) / 2;
  *halfHeight = (v1 - v0) / 2;
  *angle = s_.angle;
}

void NVTextLayout::MaxAscentDescent(size_t from, size_t to, double* ascent, double* descent) const {
  double a = 0, d = 0;
  to = std::min(to, chars_.size());
  for (size_t i = from; i < to; ++i) {
    a = std::max(a, chars_[i].ascent);
    d = std::max(d, chars_[i].descent);
  }
  if (ascent) *ascent = a;
  if (descent) *descent = d;
}

void NVTextLayout::AppendOutline(size_t from, size_t to, NVGlyphSource& glyphs, NVOutline* out) const {
  to = std::min(to, chars_.size());
  for (size_t i = from; i < to; ++i) {
    const NVPlacedChar& c = chars_[i];
    if (c.lineBreak) continue;
    const NVOutline* glyph = glyphs.Outline(in_[i].font, in_[i].code);
    if (!glyph) continue;
    // Size and rotation are folded into one pair of factors: at size 2 and a quarter turn, the em
    // point (0.5, 0) lands one unit above the letter's origin.
    const double cs = std::cos(c.rotation) * c.size, sn = std::sin(c.rotation) * c.size;
    auto place = [&](const NVPoint& p) {
      return NVPoint{c.origin.x + p.x * cs - p.y * sn, c.origin.y + p.x * sn + p.y * cs};
    };
    for (const NVOutlinePath& g : *glyph) {
      NVOutlinePath p;
      p.start = place(g.start);
      p.closed = g.closed;
      p.segs.reserve(g.segs.size());
      for (const NVOutlineSeg& s : g.segs) {
        NVOutlineSeg t;
        t.cubic = s.cubic;
        t.p = place(s.p);
        if (s.cubic) t.c1 = place(s.c1), t.c2 = place(s.c2);
        p.segs.push_back(t);
      }
      out->push_back(std::move(p));
    }
  }
}
