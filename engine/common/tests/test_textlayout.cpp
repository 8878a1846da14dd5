// The text layout with letters of known widths: where letters, lines and carets stand, straight and
// round an arc, and which character a point finds.
#include "engine/common/textlayout.h"
#include "engine/common/geometry.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {


// Every letter is a square of its advance: "W" 1 em wide, "i" a quarter, others half; font 1 is
// twice as tall as font 0.
class Squares : public NVGlyphSource {
 public:
  NVFontEm Font(int font) override { return font == 1 ? NVFontEm{1.6, 0.4, 1.4} : NVFontEm{0.8, 0.2, 0.7}; }
  double Advance(int, uint16_t code) override { return NVIsLineBreak(code) ? 0 : code == 'W' ? 1 : code == 'i' ? 0.25 : 0.5; }
  const NVOutline* Outline(int font, uint16_t code) override {
    static NVOutline square;
    square.clear();
    if (code == ' ' || NVIsLineBreak(code)) return nullptr;
    double w = Advance(font, code);
    NVOutlinePath p;
    p.start = {0, 0};
    for (NVPoint q : {NVPoint{w, 0}, NVPoint{w, 0.5}, NVPoint{0, 0.5}}) {
      NVOutlineSeg s;
      s.p = q;
      p.segs.push_back(s);
    }
    p.closed = true;
    square.push_back(p);
    return &square;
  }
};

std::vector<NVLayoutChar> Chars(const std::string& s) {
  std::vector<NVLayoutChar> out;
  for (char c : s) {
    NVLayoutChar l;
    l.code = static_cast<unsigned char>(c == '|' ? '\r' : c);
    out.push_back(l);
  }
  return out;
}

NVTextLayout Lay(const NVLayoutSettings& s, const std::vector<NVLayoutChar>& c) {
  Squares glyphs;
  NVTextLayout l;
  l.Build(s, c.data(), c.size(), glyphs);
  return l;
}

TEST(TextLayout, LettersLinesAndJustification) {
  NVLayoutSettings s;
  s.x = 10, s.y = 5, s.baseSize = 2, s.lineSpacing = 3;
  std::vector<NVLayoutChar> c = Chars("WiA|W");
  c[0].kerning = 0.5;   // after W: the i moves on
  c[3].kerning = 1;     // the break: the next line one further down
  c[4].sizeOffset = 2;  // a letter of twice the size
  NVTextLayout l = Lay(s, c);
  ASSERT_EQ(l.Lines().size(), 2u);
  const auto& p = l.Chars();
  // Left: the pen starts at the origin; each advance is em times size, plus kerning.
  EXPECT_DOUBLE_EQ(p[0].origin.x, 10);
  EXPECT_DOUBLE_EQ(p[1].origin.x, 10 + 2 + 0.5);
  EXPECT_DOUBLE_EQ(p[2].origin.x, 10 + 2 + 0.5 + 0.5);
  EXPECT_DOUBLE_EQ(l.Lines()[0].width, 2 + 0.5 + 0.5 + 1);
  // The second line: line spacing plus the break's extra spacing lower; its letter 4 wide.
  EXPECT_DOUBLE_EQ(p[4].origin.y, 5 - 3 - 1);
  EXPECT_DOUBLE_EQ(p[4].advance, 4);
  EXPECT_DOUBLE_EQ(l.LineStep(0), 4);
  EXPECT_TRUE(p[3].lineBreak);

  // Centre and right take each line's own width.
  struct Case {
    int justification;
    double first, second;
  } cases[] = {{0, 10 - 2, 10 - 2}, {-1, 10 - 4, 10 - 4}};
  for (const Case& k : cases) {
    s.justification = k.justification;
    NVTextLayout j = Lay(s, c);
    EXPECT_DOUBLE_EQ(j.Chars()[0].origin.x, k.first) << k.justification;
    EXPECT_DOUBLE_EQ(j.Chars()[4].origin.x, k.second) << k.justification;
  }

  // Turned, the letters run along the angle and the lines go down across it.
  s.justification = 1;
  s.angle = NV_PI / 2;
  NVTextLayout up = Lay(s, c);
  EXPECT_NEAR(up.Chars()[1].origin.x, 10, 1e-12);
  EXPECT_NEAR(up.Chars()[1].origin.y, 5 + 2.5, 1e-12);
  EXPECT_NEAR(up.Chars()[4].origin.x, 10 + 4, 1e-12);
  EXPECT_NEAR(up.Chars()[4].rotation, NV_PI / 2, 1e-12);
}

TEST(TextLayout, ArcLettersStandUprightOnTheirCircle) {
  NVLayoutSettings s;
  s.x = 0, s.y = 10, s.baseSize = 1, s.arcRadius = 10, s.arcStart = NV_PI / 2;  // centre at the origin
  std::vector<NVLayoutChar> c = Chars("WW");
  NVTextLayout l = Lay(s, c);
  EXPECT_NEAR(l.ArcCentre().x, 0, 1e-12);
  EXPECT_NEAR(l.ArcCentre().y, 0, 1e-12);
  for (size_t i = 0; i < 2; ++i) {
    const NVPlacedChar& p = l.Chars()[i];
    // The middle of the letter's advance lies on the circle and the letter stands across the radius.
    NVPoint mid{p.origin.x + std::cos(p.rotation) * p.advance / 2, p.origin.y + std::sin(p.rotation) * p.advance / 2};
    EXPECT_NEAR(std::hypot(mid.x, mid.y), 10, 1e-9) << i;
    double up = p.rotation + NV_PI / 2;
    EXPECT_NEAR(std::cos(up) * mid.x + std::sin(up) * mid.y, 10, 1e-9) << "upright, outwards";
  }
  // Clockwise from the top: the second letter stands further right and lower.
  EXPECT_GT(l.Chars()[1].origin.x, l.Chars()[0].origin.x);
  EXPECT_LT(l.Chars()[1].rotation, l.Chars()[0].rotation);

  // Under the circle the text runs the other way round, its letters inside, still upright.
  s.y = -10, s.arcRadius = -10, s.arcStart = -NV_PI / 2;
  NVTextLayout under = Lay(s, c);
  EXPECT_NEAR(under.ArcCentre().y, 0, 1e-12);
  EXPECT_GT(under.Chars()[1].origin.x, under.Chars()[0].origin.x);
  EXPECT_NEAR(std::cos(under.Chars()[0].rotation), 1, 0.02);

  // A point on the text finds its character there as well.
  NVPoint caret;
  l.Caret(1, &caret, nullptr);
  NVPoint head;
  l.Caret(1, nullptr, &head);
  NVPoint on{(caret.x + head.x) / 2, (caret.y + head.y) / 2};
  EXPECT_EQ(l.HitIndex(on, 0.01), 1);
}

TEST(TextLayout, CaretsHitsAndBoxes) {
  NVLayoutSettings s;
  s.baseSize = 1, s.lineSpacing = 2;
  NVTextLayout l = Lay(s, Chars("WW|i|"));
  // Carets: before each character, after the last on an empty last line.
  NVPoint foot, head;
  l.Caret(2, &foot, &head);
  EXPECT_DOUBLE_EQ(foot.x, 2);
  EXPECT_DOUBLE_EQ(foot.y, -0.2);
  EXPECT_DOUBLE_EQ(head.y, 0.8);
  l.Caret(5, &foot, nullptr);
  EXPECT_DOUBLE_EQ(foot.x, 0);
  EXPECT_DOUBLE_EQ(foot.y, -4 - 0.2);

  struct Hit {
    NVPoint at;
    int index;
  } hits[] = {
      {{0.4, 0.3}, 0},    {{0.6, 0.3}, 1},   {{1.9, 0.3}, 2},  // nearest caret place on the line
      {{2.05, 0.3}, 2},                                       // just past the end, within the tolerance
      {{0.2, -1.9}, 4},   {{0.05, -1.9}, 3},                   // the short second line
      {{0.0, -4.1}, 5},                                       // the empty last line
      {{0.1, -1.0}, 3},                                       // between lines: the nearer one
      {{3.0, 0.3}, -1},   {{1.0, 1.5}, -1},  {{1.0, -6}, -1},  // beside, above and below the text
  };
  for (const Hit& h : hits) EXPECT_EQ(l.HitIndex(h.at, 0.1), h.index) << h.at.x << ", " << h.at.y;

  // The box of a range: the letters' advances by their line's height.
  NVPoint c;
  double hw = 0, hh = 0, a = 1;
  l.RangeBox(0, 4, &c, &hw, &hh, &a);
  EXPECT_DOUBLE_EQ(hw, 1);
  EXPECT_DOUBLE_EQ(hh, (0.8 + 2 + 0.2) / 2);
  EXPECT_DOUBLE_EQ(a, 0);
  double asc = 0, desc = 0;
  l.MaxAscentDescent(0, 4, &asc, &desc);
  EXPECT_DOUBLE_EQ(asc, 0.8);
  EXPECT_DOUBLE_EQ(desc, 0.2);

  // Outlines: one square per letter, none for the breaks.
  Squares glyphs;
  NVOutline o;
  l.AppendOutline(0, l.Count(), glyphs, &o);
  EXPECT_EQ(o.size(), 3u);
}

}  // namespace
