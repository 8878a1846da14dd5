// Laying out the characters of a text: where each letter stands, how big and how turned, the lines
// and their base lines, the caret's places and which character a point falls on. The letters' widths
// and shapes come from a glyph source in em units (1 = the letter's size), so the layout itself is
// pure and is the same for the drawing, the editor and every command that measures a text.
//
// A text's own frame: u runs along the base line of the first line from the origin, v up from it.
// Line l has its base line at v_l: v_0 = 0, and each line break lowers the next line by the line
// spacing plus the break's own kerning (its extra line spacing). Along a line the pen starts where
// the justification puts it and moves on by each letter's advance times its size plus its kerning.
// Straight text turns the frame by the text's angle about the origin. Arc text bends it round a
// circle: u becomes arc length on the circle of its line (the base circle for line 0, smaller ones
// further in, below a clockwise text) and every letter stands upright on it, its advance centred
// where it falls.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_TEXTLAYOUT_H
#define NV_ENGINE_COMMON_TEXTLAYOUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/entities.h"

// One character as the layout takes it; lengths in the text's units (before its scale).
struct NVLayoutChar {
  uint16_t code = 0;       // 10 and 13 break the line
  int font = 0;            // the glyph source's key
  double kerning = 0;      // extra advance after the character; on a line break extra line spacing
  double sizeOffset = 0;   // added to the base size
  double angleOffset = 0;  // radians, the letter turned about its origin
};

struct NVLayoutSettings {
  double x = 0, y = 0;     // the origin, drawing units
  double angle = 0;        // radians (straight text)
  double scale = 1;
  double baseSize = 1;
  double lineSpacing = 0;  // base line to base line; 0: 1.2 times the base size
  int justification = 1;   // 1 left, 0 centre, -1 right
  double arcRadius = 0;    // 0: straight; positive clockwise over the circle, negative under it
  double arcStart = 0;     // radians: direction from the centre to the origin
};

// A font's vertical measures per em.
struct NVFontEm {
  double ascent = 0.8;
  double descent = 0.2;  // positive: below the base line
  double capHeight = 0.7;
};

class NVGlyphSource {
 public:
  virtual ~NVGlyphSource() = default;
  virtual NVFontEm Font(int font) = 0;
  // Advance of the character in em; 0 for line breaks.
  virtual double Advance(int font, uint16_t code) = 0;
  // The letter's outline in em, its origin on the base line, y up; null or empty for none.
  virtual const NVOutline* Outline(int font, uint16_t code) = 0;
};

struct NVPlacedChar {
  NVPoint origin;         // drawing units
  double rotation = 0;    // radians: the direction of the letter's base line (angle offset included)
  double size = 0;        // em in drawing units
  double advance = 0;     // drawing units; 0 for a line break
  double u = 0;           // start along its line in the text's frame (scaled units)
  double ascent = 0;      // drawing units
  double descent = 0;
  int line = 0;
  bool lineBreak = false;
};

struct NVLayoutLine {
  size_t first = 0;       // its first character
  size_t end = 0;         // one past its last letter: the index of its line break, or the count
  double v = 0;           // its base line
  double start = 0;       // u of its first letter
  double width = 0;
  double ascent = 0;      // largest ascent and descent of its characters (its break included)
  double descent = 0;
};

class NVTextLayout {
 public:
  void Build(const NVLayoutSettings& settings, const NVLayoutChar* chars, size_t count, NVGlyphSource& glyphs);

  const NVLayoutSettings& Settings() const { return s_; }
  const std::vector<NVPlacedChar>& Chars() const { return chars_; }
  const std::vector<NVLayoutLine>& Lines() const { return lines_; }
  size_t Count() const { return chars_.size(); }
  bool IsArc() const { return s_.arcRadius != 0; }

  // The text's frame: (u, v) to drawing units and back (false when the point has no place in it,
  // the centre of an arc).
  NVPoint Map(double u, double v) const;
  bool Unmap(NVPoint p, double* u, double* v) const;
  // The line step below line l (0 past the last line).
  double LineStep(size_t line) const;
  // The circle's centre of arc text.
  NVPoint ArcCentre() const;

  // The caret before character index (index == Count(): after the last): its foot and head.
  void Caret(size_t index, NVPoint* foot, NVPoint* head) const;
  // The character index whose caret place is nearest to p, when p lies on the text (within
  // tolerance, drawing units, around the lines); -1 when it does not.
  int HitIndex(NVPoint p, double tolerance) const;
  // The box of a character: its advance by its line's ascent and descent, turned with the letter.
  void CharBox(size_t index, NVPoint corners[4]) const;
  // Axis-parallel box of the characters [from, to); empty when the range has none.
  NVExtent RangeExtent(size_t from, size_t to) const;
  // The range's box in the text's own frame: its centre in drawing units, half width and height,
  // and the frame's angle (0 for arc text, whose box is then axis-parallel).
  void RangeBox(size_t from, size_t to, NVPoint* centre, double* halfWidth, double* halfHeight,
                double* angle) const;
  // Largest ascent and descent of the characters [from, to) (drawing units); 0 without any.
  void MaxAscentDescent(size_t from, size_t to, double* ascent, double* descent) const;
  // Appends the letters' outlines of [from, to), placed, to out.
  void AppendOutline(size_t from, size_t to, NVGlyphSource& glyphs, NVOutline* out) const;

 private:
  void Place(NVPlacedChar& c, double u, double v) const;

  NVLayoutSettings s_;
  std::vector<NVLayoutChar> in_;
  std::vector<NVPlacedChar> chars_;
  std::vector<NVLayoutLine> lines_;
};

// True for the codes that break a line.
inline bool NVIsLineBreak(uint16_t code) { return code == 10 || code == 13; }

#endif
