// DXF (ASCII, release 12 on) read into the drawing, and the drawing written as release 12 ASCII DXF.
//
// Read: LINE, ARC, CIRCLE, ELLIPSE, POLYLINE/VERTEX (bulges, closed, curve- and spline-fit),
// LWPOLYLINE, SPLINE (B-spline and fit points), TEXT and MTEXT (turned into outlines), SOLID, TRACE,
// 3DFACE, and INSERT and DIMENSION of the blocks (scaled, rotated, arrayed, nested). Layers become
// colour layers in the layer's colour (an entity of another colour goes to a layer of its own);
// $INSUNITS or $MEASUREMENT give the unit (inches when neither says). Mirrored entities (extrusion
// 0, 0, -1) are mirrored back. Other entities are passed over.
// Written: a header with the extents, the layer table (one layer per colour layer, the nearest
// standard colour, hidden layers off) and the objects as CIRCLE (round ovals) and closed or open
// POLYLINEs (curves flattened within a thousandth of an inch).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>

#include "engine/common/outline.h"
#include "engine/edit2/foreignutil.h"
#include "engine/edit2/formats.h"

using namespace nvfmt;

namespace {

// These three bound what a file can demand: bytes read into memory, characters in one line, and
// how deep blocks may hold blocks.
constexpr size_t kMaxDXFBytes = 512u << 20;
constexpr size_t kMaxLine = 1 << 16;
constexpr int kMaxBlockDepth = 16;

// Thrown by the lexer, the number parsers and the reader alike; DXFReader::Run catches it and
// turns it into the result's error text and line.
struct ParseError {
  std::string text;
  int line;
};

// ---- colours -----------------------------------------------------------------------------------------

RGBColor HsvColour(double hueDeg, double sat, double val) {
  // c is the largest channel before the lift by m, x the middle one, and h the sixth of the colour
  // circle that decides which channel gets which. Hue 30 at full saturation and value gives h 0.5,
  // c 1 and x 0.5, so 255, 128, 0.
  double c = val * sat, h = std::fmod(hueDeg, 360.0) / 60.0, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (h < 1) r = c, g = x;
  else if (h < 2) r = x, g = c;
  else if (h < 3) g = c, b = x;
  else if (h < 4) g = x, b = c;
  else if (h < 5) r = x, b = c;
  else r = c, b = x;
  double m = val - c;
  auto q = [](double v) { return static_cast<uint16_t>(std::lround(v * 255.0)); };
  return RGBColor{q(r + m), q(g + m), q(b + m)};
}

// The standard colour numbers: 1-9 the named colours, 10-249 24 hues in ten shades, 250-255 greys.
RGBColor AciColour(int aci) {
  static const RGBColor kFirst[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0},   {0, 255, 255},
                                      {0, 0, 255}, {255, 0, 255}, {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
  static const uint16_t kGreys[6] = {51, 80, 105, 130, 190, 255};
  // A layer that is switched off carries its colour number negated, so the sign is dropped before
  // the lookup.
  aci = std::abs(aci);
  if (aci >= 1 && aci <= 9) return kFirst[aci];
  if (aci >= 250 && aci <= 255) return RGBColor{kGreys[aci - 250], kGreys[aci - 250], kGreys[aci - 250]};
  if (aci >= 10 && aci <= 249) {
    static const double kValue[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    int shade = aci % 10;
    // The tens give the hue in steps of 15 degrees, the last digit the shade: an odd digit halves
    // the saturation, and each pair of digits shares a brightness. Number 34 is hue 30, full
    // saturation, value 0.6.
    return HsvColour((aci / 10 - 1) * 15.0, shade % 2 ? 0.5 : 1.0, kValue[shade / 2]);
  }
  return RGBColor{0, 0, 0};
}

// Tries the palette for the smallest squared distance in red, green and blue. The comparison is
// strict, so of equal colours the lowest number wins: pure red gives 1, not 10.
int NearestAci(const RGBColor& c) {
  if (c.red == 0 && c.green == 0 && c.blue == 0) return 7;  // black draws as the foreground colour
  int best = 7;
  long bestD = -1;
  for (int i = 1; i <= 255; ++i) {
    // Number 7 is black in AciColour but is kept for exact black above, so a very dark colour is
    // matched to one of the other entries.
    if (i == 7) continue;
    RGBColor a = AciColour(i);
    long dr = long(a.red) - c.red, dg = long(a.green) - c.green, db = long(a.blue) - c.blue;
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) best = i, bestD = d;
  }
  return best;
}

// ---- lexing ------------------------------------------------------------------------------------------

struct Pair {
  int code = 0;
  std::string value;
  int line = 0;
};

// Cuts the text into group pairs with one pair of look-ahead, which lets an entity's body stop in
// front of the next 0 group without taking it. It keeps a reference to the text, so the text must
// outlive it.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) {}

  bool Next(Pair& p) {
    if (has_) {
      p = ahead_;
      has_ = false;
      return true;
    }
    return Read(p);
  }
  bool Peek(Pair& p) {
    if (!has_) {
      if (!Read(ahead_)) return false;
      has_ = true;
    }
    p = ahead_;
    return true;
  }
  // The count of lines read so far, including those of a pair that Peek has fetched and Next has
  // not yet handed out.
  int Line() const { return line_; }

 private:
  bool GetLine(std::string& out) {
    if (pos_ >= s_.size()) return false;
    size_t end = s_.find('\n', pos_);
    if (end == std::string::npos) end = s_.size();
    // Checked before the copy is made; the line is not counted yet, hence the added 1 in the
    // message.
    if (end - pos_ > kMaxLine) throw ParseError{"a line is too long", line_ + 1};
    out.assign(s_, pos_, end - pos_);
    if (!out.empty() && out.back() == '\r') out.pop_back();
    // For a last line without a line feed this lands one past the end of the text, which the test
    // at the top takes as the end.
    pos_ = end + 1;
    ++line_;
    return true;
  }
  bool Read(Pair& p) {
    std::string codeLine;
    if (!GetLine(codeLine)) return false;
    // Blank lines after the last group (editors add them) end the file like its end.
    if (codeLine.find_first_not_of(" \t") == std::string::npos && s_.find_first_not_of(" \t\r\n", pos_) == std::string::npos)
      return false;
    size_t a = codeLine.find_first_not_of(" \t"), b = codeLine.find_last_not_of(" \t");
    std::string t = a == std::string::npos ? "" : codeLine.substr(a, b - a + 1);
    char* endp = nullptr;
    // An empty line becomes -1 without calling strtol, and endp stays null then; the next test
    // must therefore check for empty before it looks at what endp points to.
    long code = t.empty() ? -1 : std::strtol(t.c_str(), &endp, 10);
    if (t.empty() || *endp || code < 0 || code > 1071) throw ParseError{"a group code is not a number", line_};
    p.code = static_cast<int>(code);
    // The value is kept with its blanks, because they can belong to a text; numbers and names are
    // trimmed where they are used.
    if (!GetLine(p.value)) throw ParseError{"the file ends inside a group", line_};
    p.line = line_;  // errors in a value name the value's own line
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 0;
  Pair ahead_;
  bool has_ = false;
};

// Takes off spaces and tabs at both ends; a blank string comes back empty.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The whole value must be a number: "1.5" passes, while "1.5mm", an empty value, infinity, NaN and
// magnitudes above 1e15 end the import at the value's line.
double ToDouble(const Pair& p) {
  std::string t = Trim(p.value);
  char* end = nullptr;
  double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  if (t.empty() || *end || !std::isfinite(v) || std::fabs(v) > 1e15) throw ParseError{"a number is malformed or out of range", p.line};
  return v;
}

long ToLong(const Pair& p) {
  std::string t = Trim(p.value);
  char* end = nullptr;
  long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end) throw ParseError{"a whole number is malformed", p.line};
  return v;
}

// An entity's group pairs (those after its type, up to the next 0 group).
struct Entity {
  std::string type;
  std::vector<Pair> pairs;
  int line = 0;
  // Gives the first pair with the code, or null. Codes that repeat, such as the vertices of an
  // LWPOLYLINE or a spline's knots, have to be collected by walking the pairs in order instead.
  const Pair* Find(int code) const {
    for (const Pair& p : pairs)
      if (p.code == code) return &p;
    return nullptr;
  }
  // The default stands in for a missing group only; a group that is there but malformed throws.
  double F(int code, double def = 0) const {
    const Pair* p = Find(code);
    return p ? ToDouble(*p) : def;
  }
  long I(int code, long def = 0) const {
    const Pair* p = Find(code);
    return p ? ToLong(*p) : def;
  }
  std::string S(int code, const std::string& def = "") const {
    const Pair* p = Find(code);
    return p ? Trim(p->value) : def;
  }
};

Entity ReadEntityBody(Lexer& lex, const std::string& type, int line) {
  Entity e;
  e.type = type;
  e.line = line;
  Pair p;
  // Looking before taking leaves the next 0 group for the caller, whose loop is driven by it. At
  // the end of the text the loop stops too, and the caller's own next read reports the missing
  // end.
  while (lex.Peek(p) && p.code != 0) {
    lex.Next(p);
    if (e.pairs.size() > 50000000) throw ParseError{"an entity is too large", p.line};
    e.pairs.push_back(p);
  }
  return e;
}

// ---- shapes --------------------------------------------------------------------------------------------

struct Shape {
  enum Kind { kPath, kCircle, kEllipse, kInsert } kind = kPath;
  // Layer 0 is special inside a block: Emit replaces it with the layer of the insert that places
  // the block.
  std::string layer = "0";
  int aci = 256;  // 256 by layer, 0 by block
  bool hasTrue = false;
  RGBColor trueColour;
  uint8_t fill = kFillNone;
  Path path;
  // For an insert, u and v hold something else: the steps from one column and one row of the array
  // to the next, already rotated.
  NVPoint c, u, v;  // circle (u.x radius) and full ellipse (axes u and v)
  std::string block;
  // Where an insert puts its block, without the block's base point, which Emit takes off first.
  Affine place;
  int cols = 1, rows = 1;
  double colStep = 0, rowStep = 0;
};

struct LayerInfo {
  // The defaults also serve for a layer that the table does not list: colour 7 and no true colour.
  int aci = 7;
  bool hasTrue = false;
  RGBColor trueColour;
};

// Replaces the %% codes with single Latin-1 bytes: "45%%d" becomes 45 and a degree sign. Other
// letters, such as the underline switch %%u, vanish without a trace in the result. A %% at the
// very end has no code after it and is kept as it stands.
std::string TextFromDxf(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw.compare(i, 2, "%%") == 0 && i + 2 < raw.size()) {
      char k = static_cast<char>(std::tolower(static_cast<unsigned char>(raw[i + 2])));
      if (k == 'd') out += "\xB0";
      else if (k == 'p') out += "\xB1";
      else if (k == 'c') out += "\xD8";
      else if (k == '%') out += "%";
      else if (std::isdigit(static_cast<unsigned char>(raw[i + 2]))) {
        // Up to three digits name a character by number: "%%065" gives "A". The index is left on
        // the last digit because the loop steps on from there.
        size_t j = i + 2;
        int n = 0;
        while (j < raw.size() && j < i + 5 && std::isdigit(static_cast<unsigned char>(raw[j]))) n = n * 10 + (raw[j++] - '0');
        if (n > 0 && n < 256) out += static_cast<char>(n);
        i = j - 1;
        continue;
      }
      i += 2;
      continue;
    }
    out += raw[i];
  }
  return out;
}

// MTEXT's inline formatting taken out: paragraphs become line breaks, codes and braces go.
std::string MTextPlain(const std::string& raw) {
  // A backslash is looked at together with the character after it; one that ends the text is kept
  // as an ordinary character.
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    char ch = raw[i];
    if (ch == '{' || ch == '}') continue;
    if (ch != '\\' || i + 1 >= raw.size()) {
      out += ch;
      continue;
    }
    char k = raw[++i];
    switch (k) {
      // The carriage return is the line break that Interpret counts later to work out the height
      // of the text block.
      case 'P': case 'X': out += '\r'; break;
      case '~': out += ' '; break;
      case '\\': case '{': case '}': out += k; break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {
        // A stacked fraction runs to the semicolon and is written on one line: both "\S1/2;" and
        // "\S1^2;" give 1/2.
        size_t end = raw.find(';', i);
        std::string frac = raw.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        for (char& c : frac)
          if (c == '^' || c == '#') c = '/';
        out += frac;
        i = end == std::string::npos ? raw.size() : end;
        break;
      }
      case 'U':
        if (raw.compare(i, 2, "U+") == 0 && i + 5 < raw.size()) {
          // Four hexadecimal digits follow the plus sign, so \U+00B0 gives the byte for the degree
          // sign. Characters above 255 do not fit in one byte and become a question mark.
          long u = std::strtol(raw.substr(i + 2, 4).c_str(), nullptr, 16);
          out += u > 0 && u < 256 ? static_cast<char>(u) : '?';
          i += 5;
        }
        break;
      default: {
        // \f \F \H \C \c \A \W \Q \T and the like run to a semicolon.
        size_t end = raw.find(';', i);
        // Without a semicolon the code has no end, and the rest of the text is dropped with it.
        i = end == std::string::npos ? raw.size() : end;
        break;
      }
    }
  }
  return out;
}

Path OutlineToPath(const NVOutline& o) {
  Path p;
  for (const NVOutlinePath& op : o) {
    SubPath sp;
    sp.start = op.start;
    sp.closed = op.closed;
    for (const NVOutlineSeg& s : op.segs) {
      Seg g;
      g.kind = s.cubic ? Seg::kCubic : Seg::kLine;
      g.c1 = s.c1, g.c2 = s.c2, g.p = s.p;
      sp.segs.push_back(g);
    }
    p.push_back(std::move(sp));
  }
  return p;
}

// B-spline by de Boor, sampled: degree p, knots, control points and weights (rational when given).
bool SampleSpline(int p, const std::vector<double>& knots, const std::vector<NVPoint>& ctrl,
                  const std::vector<double>& weights, std::vector<NVPoint>* out) {
  size_t n = ctrl.size();
  // The degree stops at 11 because the work arrays below hold 12 entries, one more than the
  // degree. A curve needs at least degree + 1 control points and exactly points + degree + 1
  // knots: a cubic with 4 points has 8 knots.
  if (p < 1 || p > 11 || n < static_cast<size_t>(p) + 1 || knots.size() != n + p + 1) return false;
  for (size_t i = 1; i < knots.size(); ++i)
    if (knots[i] < knots[i - 1]) return false;
  // Weights count only when there is one for each control point; otherwise the curve is treated as
  // unweighted. Weights must be positive, which keeps the divisor at the end away from zero.
  bool rational = weights.size() == n;
  for (double w : weights)
    if (rational && !(w > 0)) return false;
  // The curve is defined between these two knots. For the cubic with knots 0 0 0 0 1 1 1 1 they
  // are the fourth and fifth, so the parameter runs from 0 to 1.
  double t0 = knots[p], t1 = knots[n];
  if (!(t1 > t0)) return false;
  // Sixteen steps per control point, held between 32 and 8192: four points give 64 steps and 65
  // sampled points, both ends included.
  size_t samples = n * 16;
  if (samples < 32) samples = 32;
  if (samples > 8192) samples = 8192;
  for (size_t s = 0; s <= samples; ++s) {
    double t = t0 + (t1 - t0) * static_cast<double>(s) / static_cast<double>(samples);
    // Finds the knot span that holds t. The search stops at span n - 1, so the last sample, where
    // t equals the end of the range, still has a span to be computed in.
    size_t k = static_cast<size_t>(p);
    while (k + 1 < n && t >= knots[k + 1]) ++k;
    // Points are carried multiplied by their weights, with the weight alongside; dividing once at
    // the end gives the rational curve.
    double hx[12], hy[12], hw[12];
    for (int j = 0; j <= p; ++j) {
      size_t i = k - p + j;
      double w = rational ? weights[i] : 1.0;
      hx[j] = ctrl[i].x * w, hy[j] = ctrl[i].y * w, hw[j] = w;
    }
    for (int r = 1; r <= p; ++r) {
      // Runs downwards so that entry j - 1 still holds the previous round's value when entry j is
      // computed from it.
      for (int j = p; j >= r; --j) {
        size_t i = k - p + j;
        double den = knots[i + p - r + 1] - knots[i];
        // Repeated knots make a span of zero length; taking 0 there avoids a division by zero.
        double a = den > 0 ? (t - knots[i]) / den : 0;
        hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
        hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
        hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
      }
    }
    if (!(hw[p] != 0)) return false;
    out->push_back(NVPoint{hx[p] / hw[p], hy[p] / hw[p]});
  }
  return true;
}

// ---- the reader ----------------------------------------------------------------------------------------

class DXFReader {
 public:
  DXFReader(const std::string& text, DrawingDatabase& db) : lex_(text), sink_(db) {}

  bool Run(NVFormatResult& r) {
    try {
      Parse();
    } catch (const ParseError& e) {
      r.error = e.text;
      r.line = e.line;
    } catch (const std::bad_alloc&) {
      r.error = kNoMemoryText;
    }
    // Reached after a failed parse as well, so the object count covers what was stored before the
    // failure. The parser's own error is kept in preference to the sink's, because it names a
    // line.
    sink_.Finish();
    if (r.error.empty() && !sink_.Error().empty()) r.error = sink_.Error();
    r.objects = sink_.Objects();
    r.ok = r.error.empty();
    return r.ok;
  }

 private:
  [[noreturn]] void Fail(const std::string& why, int line) { throw ParseError{why, line}; }

  // Goes through the sections in file order and stores entities as they are met. The unit, the
  // layers and the blocks must therefore stand before the ENTITIES section that uses them.
  void Parse() {
    Pair p;
    if (!lex_.Peek(p)) Fail("this is not a DXF file: it is empty", 1);
    if (p.code != 0 && p.code != 999) Fail("this is not a DXF file", p.line);
    bool sawEof = false;
    while (lex_.Next(p)) {
      if (p.code == 999) continue;
      if (p.code != 0) continue;  // stray values between sections are passed over
      std::string v = Trim(p.value);
      if (v == "EOF") {
        sawEof = true;
        break;
      }
      if (v != "SECTION") continue;
      Pair name;
      if (!lex_.Next(name) || name.code != 2) Fail("a section has no name", p.line);
      std::string n = Trim(name.value);
      if (n == "HEADER") Header();
      else if (n == "TABLES") Tables();
      else if (n == "BLOCKS") Blocks();
      else if (n == "ENTITIES") EntitiesSection();
      else SkipSection();
    }
    // The end mark is required, so a file cut off between two sections is reported as an error and
    // not taken as complete.
    if (!sawEof) Fail("the file ends early: it has no end-of-file mark", lex_.Line());
  }

  // Reads up to and including the section's ENDSEC.
  void SkipSection() {
    Pair p;
    while (lex_.Next(p))
      if (p.code == 0 && Trim(p.value) == "ENDSEC") return;
    Fail("the file ends inside a section", lex_.Line());
  }

  void Header() {
    Pair p;
    std::string var;
    while (lex_.Next(p)) {
      if (p.code == 0 && Trim(p.value) == "ENDSEC") {
        // Worked out at the end of the section because the two variables may come in either order.
        // A file without a header keeps the scale 1.
        unit_ = UnitScale();
        return;
      }
      // Group 9 names a variable and the groups after it carry its value, so the name is
      // remembered until the next 9.
      if (p.code == 9) var = Trim(p.value);
      else if (p.code == 70 && var == "$INSUNITS") insUnits_ = ToLong(p);
      else if (p.code == 70 && var == "$MEASUREMENT") measurement_ = ToLong(p);
    }
    Fail("the file ends inside the header", lex_.Line());
  }

  // The factor from drawing units to inches: with code 4, millimetres, 254 units become 10 inches.
  // A recognised $INSUNITS goes before $MEASUREMENT, which is asked only when the code is missing
  // or not listed here.
  double UnitScale() const {
    switch (insUnits_) {
      case 1: return 1.0;
      case 2: return 12.0;
      case 4: return 1.0 / 25.4;
      case 5: return 1.0 / 2.54;
      case 6: return 1000.0 / 25.4;
      case 8: return 1e-6;
      case 9: return 1e-3;
      case 10: return 36.0;
      case 14: return 100.0 / 25.4;
      default: return measurement_ == 1 ? 1.0 / 25.4 : 1.0;
    }
  }

  void Tables() {
    Pair p;
    while (lex_.Next(p)) {
      if (p.code != 0) continue;
      std::string v = Trim(p.value);
      if (v == "ENDSEC") return;
      // Only a layer's own record has LAYER under group 0. The heading of the layer table has the
      // word under group 2 and is passed over by the code test above.
      if (v == "LAYER") {
        Entity e = ReadEntityBody(lex_, v, p.line);
        std::string name = e.S(2);
        if (name.empty()) continue;
        LayerInfo li;
        li.aci = static_cast<int>(e.I(62, 7));
        if (const Pair* t = e.Find(420)) {
          // Group 420 packs the colour as red, green and blue bytes from the top down: 16711680 is
          // 255, 0, 0.
          long rgb = ToLong(*t);
          li.hasTrue = true;
          li.trueColour = RGBColor{uint16_t((rgb >> 16) & 255), uint16_t((rgb >> 8) & 255), uint16_t(rgb & 255)};
        }
        if (layers_.size() > 100000) Fail("the layer table is too large", p.line);
        // Names are stored in capitals, since UseLayer looks them up without regard to case; a
        // later record of the same name replaces the earlier one.
        layers_[Upper(name)] = li;
      }
    }
    Fail("the file ends inside the tables", lex_.Line());
  }

  void Blocks() {
    Pair p;
    while (lex_.Next(p)) {
      if (p.code != 0) continue;
      std::string v = Trim(p.value);
      if (v == "ENDSEC") return;
      if (v != "BLOCK") continue;
      Entity head = ReadEntityBody(lex_, v, p.line);
      std::string name = Upper(head.S(2));
      NVPoint base{head.F(10), head.F(20)};
      std::vector<Shape>& shapes = blocks_[name];
      // A block defined twice keeps the contents of its last definition.
      shapes.clear();
      for (;;) {
        Pair q;
        if (!lex_.Next(q)) Fail("the file ends inside a block", lex_.Line());
        if (q.code != 0) continue;
        std::string t = Trim(q.value);
        if (t == "ENDBLK") {
          ReadEntityBody(lex_, t, q.line);
          break;
        }
        if (t == "ENDSEC") Fail("a block has no end", q.line);
        Entity e = ReadEntityBody(lex_, t, q.line);
        // An insert inside a block is kept as a reference by name and looked up when it is
        // emitted, so a block may use one that is defined further down.
        Interpret(e, &shapes);
      }
      if (base.x != 0 || base.y != 0) blockBase_[name] = base;
    }
    Fail("the file ends inside the blocks", lex_.Line());
  }

  void EntitiesSection() {
    Pair p;
    std::vector<Shape> shapes;
    while (lex_.Next(p)) {
      if (p.code != 0) continue;
      std::string v = Trim(p.value);
      if (v == "ENDSEC") return;
      Entity e = ReadEntityBody(lex_, v, p.line);
      // The vector is reused from entity to entity and must be emptied, or earlier shapes would be
      // stored again.
      shapes.clear();
      Interpret(e, &shapes);
      for (const Shape& s : shapes) {
        // Blocks multiply: what an insert would store is counted before anything is made.
        stored_ += Count(s, 0, e.line);
        if (stored_ > kMaxStoredEntries) Fail(kTooLargeText, e.line);
        // The unit scale is the outermost transform, so blocks and nested inserts receive it
        // exactly once. Layer 0 and colour 7 are the values to inherit at the top level.
        Emit(s, Affine::Scaling(unit_, unit_, 0, 0), "0", 7, false, RGBColor{}, 0, e.line);
      }
    }
    Fail("the file ends inside the entities", lex_.Line());
  }

  static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }

  // Common attributes of an entity: layer, colour, and the mirror of extrusion 0, 0, -1.
  Shape Base(const Entity& e, Affine* ocs) {
    // Besides the shape this hands back the mirror as a matrix: with a negative group 230 it
    // negates x, so 3, 2 becomes -3, 2. The caller applies it to the geometry it reads.
    Shape s;
    s.layer = e.S(8, "0");
    s.aci = static_cast<int>(e.I(62, 256));
    if (const Pair* t = e.Find(420)) {
      long rgb = ToLong(*t);
      s.hasTrue = true;
      s.trueColour = RGBColor{uint16_t((rgb >> 16) & 255), uint16_t((rgb >> 8) & 255), uint16_t(rgb & 255)};
    }
    *ocs = e.F(230, 1.0) < 0 ? Affine::Scaling(-1, 1, 0, 0) : Affine{};
    return s;
  }

  void AddPathShape(Shape s, SubPath sp, const Affine& ocs, std::vector<Shape>* out) {
    // A polyline of fewer than two vertices arrives here without segments and adds no shape.
    if (sp.segs.empty()) return;
    s.kind = Shape::kPath;
    s.path = Transform(Path{sp}, ocs);
    out->push_back(std::move(s));
  }

  // A polyline from vertices with bulges.
  static SubPath Polyline(const std::vector<NVPoint>& pts, const std::vector<double>& bulges, bool closed) {
    // The bulge at index i bends the side that leaves vertex i, so both lists must have the same
    // length. In DXF a bulge of 0 is a straight side and 1 a half circle.
    SubPath sp;
    if (pts.size() < 2) return sp;
    sp.start = pts[0];
    for (size_t i = 0; i + 1 < pts.size(); ++i) sp.segs.push_back(BulgeSeg(pts[i], pts[i + 1], bulges[i]));
    if (closed) {
      NVPoint last = pts.back();
      // The closing side is added when the last vertex lies apart from the first or its side is
      // bent. When the file repeats the first vertex at the end, a straight closing side would
      // have no length.
      if (std::fabs(last.x - pts[0].x) > 1e-12 || std::fabs(last.y - pts[0].y) > 1e-12 || bulges.back() != 0)
        sp.segs.push_back(BulgeSeg(last, pts[0], bulges.back()));
      sp.closed = true;
    }
    return sp;
  }

  // Adds at most one shape, in the entity's own units and with the mirror already applied. Types
  // not named here, and entities with an unusable size, add nothing. Missing coordinates count as
  // 0.
  void Interpret(const Entity& e, std::vector<Shape>* out) {
    Affine ocs;
    const std::string& t = e.type;
    if (t == "LINE") {
      Shape s = Base(e, &ocs);
      SubPath sp;
      sp.start = NVPoint{e.F(10), e.F(20)};
      Seg g;
      g.p = NVPoint{e.F(11), e.F(21)};
      sp.segs.push_back(g);
      AddPathShape(s, sp, ocs, out);
    } else if (t == "CIRCLE") {
      Shape s = Base(e, &ocs);
      double r = e.F(40);
      if (!(r > 0)) return;
      s.kind = Shape::kCircle;
      s.c = ocs.Apply(NVPoint{e.F(10), e.F(20)});
      // The radius stays positive under the mirror, which moves the centre but leaves the circle
      // itself unchanged.
      s.u = NVPoint{r, 0};
      out->push_back(s);
    } else if (t == "ARC") {
      Shape s = Base(e, &ocs);
      double r = e.F(40), a0 = e.F(50), a1 = e.F(51);
      if (!(r > 0)) return;
      // Arcs run anticlockwise from start to end. From 350 to 10 degrees the remainder is -340,
      // and adding 360 gives a sweep of 20; equal angles give a full turn.
      double sweep = std::fmod(a1 - a0, 360.0);
      if (sweep <= 1e-9) sweep += 360.0;
      Seg a;
      a.kind = Seg::kArc;
      a.centre = NVPoint{e.F(10), e.F(20)};
      a.radius = r, a.startDeg = a0, a.sweepDeg = sweep;
      SubPath sp;
      sp.start = ArcPoint(a, 0);
      sp.segs.push_back(a);
      AddPathShape(s, sp, ocs, out);
    } else if (t == "ELLIPSE") {
      Shape s = Base(e, &ocs);
      NVPoint c{e.F(10), e.F(20)}, u{e.F(11), e.F(21)};
      double ratio = e.F(40, 1), t0 = e.F(41, 0), t1 = e.F(42, 2 * NV_PI);
      if (!(ratio > 0) || ratio > 1e6 || (u.x == 0 && u.y == 0)) return;
      // The major axis is given relative to the centre; the minor one is that axis turned a
      // quarter anticlockwise and scaled by the ratio. With major axis 4, 0 and ratio 0.5 it is 0,
      // 2.
      NVPoint v{-u.y * ratio, u.x * ratio};
      double sweep = std::fmod(t1 - t0, 2 * NV_PI);
      if (sweep <= 1e-9) sweep += 2 * NV_PI;
      // A full turn is kept as an ellipse so that Emit can store it as an oval; a part of one
      // becomes an open path of curves starting at the parameter t0.
      if (std::fabs(sweep - 2 * NV_PI) < 1e-9) {
        s.kind = Shape::kEllipse;
        s.c = ocs.Apply(c), s.u = ocs.ApplyLinear(u), s.v = ocs.ApplyLinear(v);
        out->push_back(s);
        return;
      }
      SubPath sp;
      sp.start = NVPoint{c.x + u.x * std::cos(t0) + v.x * std::sin(t0), c.y + u.y * std::cos(t0) + v.y * std::sin(t0)};
      AppendEllipseArc(sp, c, u, v, t0, t0 + sweep);
      AddPathShape(s, sp, ocs, out);
    } else if (t == "LWPOLYLINE") {
      Shape s = Base(e, &ocs);
      std::vector<NVPoint> pts;
      std::vector<double> bulges;
      // The groups of all vertices follow one another in one entity: a 10 begins a vertex, and the
      // 20 and 42 after it belong to the vertex begun last.
      for (const Pair& p : e.pairs) {
        if (p.code == 10) {
          pts.push_back(NVPoint{ToDouble(p), 0});
          bulges.push_back(0);
        } else if (p.code == 20 && !pts.empty()) {
          pts.back().y = ToDouble(p);
        } else if (p.code == 42 && !bulges.empty()) {
          bulges.back() = ToDouble(p);
        }
      }
      AddPathShape(s, Polyline(pts, bulges, e.I(70) & 1), ocs, out);
    } else if (t == "POLYLINE") {
      Shape s = Base(e, &ocs);
      long flags = e.I(70);
      std::vector<NVPoint> pts;
      std::vector<double> bulges;
      // The vertices are entities of their own, so this branch reads on from the lexer to the
      // closing SEQEND, which it takes together with its groups.
      for (;;) {
        Pair p;
        if (!lex_.Next(p)) Fail("the file ends inside a polyline", lex_.Line());
        if (p.code != 0) continue;
        std::string v = Trim(p.value);
        Entity ve = ReadEntityBody(lex_, v, p.line);
        if (v == "SEQEND") break;
        if (v != "VERTEX") Fail("a polyline holds something other than vertices", p.line);
        long vf = ve.I(70);
        if (vf & 16) continue;  // the frame of a spline fit
        if (pts.size() > 50000000) Fail("a polyline is too long", p.line);
        pts.push_back(NVPoint{ve.F(10), ve.F(20)});
        bulges.push_back(ve.F(42));
      }
      // Tested after the loop so that a skipped mesh still has its vertices read; otherwise they
      // would turn up as separate entities.
      if (flags & (16 | 64)) return;  // meshes and polyface meshes have no outline of their own
      AddPathShape(s, Polyline(pts, bulges, flags & 1), ocs, out);
    } else if (t == "SPLINE") {
      Shape s = Base(e, &ocs);
      int degree = static_cast<int>(e.I(71, 3));
      std::vector<double> knots, weights;
      std::vector<NVPoint> ctrl, fit;
      for (const Pair& p : e.pairs) {
        if (p.code == 40) knots.push_back(ToDouble(p));
        else if (p.code == 41) weights.push_back(ToDouble(p));
        else if (p.code == 10) ctrl.push_back(NVPoint{ToDouble(p), 0});
        else if (p.code == 20 && !ctrl.empty()) ctrl.back().y = ToDouble(p);
        else if (p.code == 11) fit.push_back(NVPoint{ToDouble(p), 0});
        else if (p.code == 21 && !fit.empty()) fit.back().y = ToDouble(p);
      }
      std::vector<NVPoint> pts;
      if (!ctrl.empty()) {
        // Control points go before fit points when both are given. Knots that do not match end the
        // whole import, unlike unusable sizes, which just skip the entity.
        if (!SampleSpline(degree, knots, ctrl, weights, &pts)) Fail("a spline's knots do not fit its control points", e.line);
      } else {
        // With fit points alone, they are joined by straight sides.
        pts = fit;
      }
      std::vector<double> bulges(pts.size(), 0.0);
      bool closed = (e.I(70) & 1) != 0;
      AddPathShape(s, Polyline(pts, bulges, closed), ocs, out);
    } else if (t == "TEXT" || t == "MTEXT" || t == "ATTRIB") {
      Shape s = Base(e, &ocs);
      TextData td;
      td.size = e.F(40, 0.2);
      if (!(td.size > 0) || td.size > NV_MAX_COORDINATE) return;
      td.x = e.F(10), td.y = e.F(20);
      td.angle = e.F(50, 0);
      if (t == "MTEXT") {
        // A long text is split: the pieces under group 3 come first and the last one is under
        // group 1. The formatting is removed after joining, since a code may be divided between
        // two pieces.
        std::string raw;
        for (const Pair& p : e.pairs)
          if (p.code == 3) raw += p.value;
        raw += e.S(1);
        td.text = MTextPlain(raw);
        if (e.Find(11) && !e.Find(50)) td.angle = std::atan2(e.F(21), e.F(11)) * 180.0 / NV_PI;
        long at = e.I(71, 1);
        if (at < 1 || at > 9) at = 1;
        // Attachment points 1 to 9 run row by row from the top left. The left, middle and right
        // columns become 1, 0 and -1: point 6 is in the right column and gives -1.
        td.justification = (at - 1) % 3 == 0 ? 1 : (at - 1) % 3 == 1 ? 0 : -1;
        // The first line's base line below the attachment point: top, middle or bottom of the block.
        size_t lines = 1;
        for (char ch : td.text) lines += ch == '\r';
        // For three lines of size 10 the spacing is 12 and the height 34. The first base line then
        // lies 10 below a top attachment, 7 above a middle one and 24 above a bottom one.
        double spacing = 1.2 * td.size, height = static_cast<double>(lines - 1) * spacing + td.size;
        long row = (at - 1) / 3;
        double drop = row == 0 ? td.size : row == 1 ? td.size - height / 2 : -static_cast<double>(lines - 1) * spacing;
        double ra = td.angle * NV_PI / 180.0;
        // The drop follows the turned text's own downward direction: at 0 degrees it lowers y, at
        // 90 degrees it raises x.
        td.x += drop * std::sin(ra), td.y -= drop * std::cos(ra);
      } else {
        td.text = TextFromDxf(e.S(1));
        long h = e.I(72, 0), v = e.I(73, 0);
        // Once an alignment is set, the second point is the one that the text is aligned to, and
        // it replaces the first.
        if ((h || v) && e.Find(11)) td.x = e.F(11), td.y = e.F(21);
        td.justification = h == 1 || h == 4 ? 0 : h == 2 ? -1 : 1;
        // The text sits on its base line unless it is aligned vertically: the middle is taken as
        // 0.35 of the size above that line and the top as 0.7, and the base line is lowered by as
        // much.
        double drop = v == 2 || h == 4 ? 0.35 * td.size : v == 3 ? 0.7 * td.size : 0;
        double ra = td.angle * NV_PI / 180.0;
        td.x += drop * std::sin(ra), td.y -= drop * std::cos(ra);
      }
      if (td.text.size() > kMaxTextLength) Fail("a text is too long", e.line);
      NVOutline o;
      NVOutlineText(td, &o);
      s.kind = Shape::kPath;
      s.fill = kFillSolid;
      // The letters become ordinary filled outlines here, so the text can be mirrored, scaled and
      // rotated like other paths; a text without outlines adds nothing.
      s.path = Transform(OutlineToPath(o), ocs);
      if (!s.path.empty()) out->push_back(std::move(s));
    } else if (t == "SOLID" || t == "TRACE" || t == "3DFACE") {
      Shape s = Base(e, &ocs);
      // SOLID and TRACE give their corners in the order 1, 2, 4, 3.
      std::vector<NVPoint> q{{e.F(10), e.F(20)}, {e.F(11), e.F(21)}, {e.F(12), e.F(22)}, {e.F(13, e.F(12)), e.F(23, e.F(22))}};
      if (t != "3DFACE") std::swap(q[2], q[3]);
      SubPath sp;
      sp.start = q[0];
      // The remainder brings the fourth side back to the first corner. When the fourth corner is
      // missing it equals the third, and the shape is a triangle with one side of no length.
      for (int i = 1; i <= 4; ++i) {
        Seg g;
        g.p = q[i % 4];
        sp.segs.push_back(g);
      }
      sp.closed = true;
      s.fill = t == "3DFACE" ? kFillNone : kFillSolid;
      AddPathShape(s, sp, ocs, out);
    } else if (t == "INSERT" || t == "DIMENSION") {
      Shape s = Base(e, &ocs);
      s.kind = Shape::kInsert;
      s.block = Upper(e.S(2));
      if (s.block.empty()) return;
      // A dimension's block is already drawn in place, so its insert keeps the default transform
      // and a single row and column.
      if (t == "INSERT") {
        double sx = e.F(41, 1), sy = e.F(42, 1), rot = e.F(50, 0);
        // The order matters: scaling and rotation turn about the block's origin and must come
        // before the move to the insertion point.
        s.place = Affine::Scaling(sx, sy, 0, 0)
                      .Then(RotationDegrees(rot))
                      .Then(Affine::Translation(e.F(10), e.F(20)))
                      .Then(ocs);
        s.cols = static_cast<int>(e.I(70, 1)), s.rows = static_cast<int>(e.I(71, 1));
        s.colStep = e.F(44), s.rowStep = e.F(45);
        if (s.cols < 1) s.cols = 1;
        if (s.rows < 1) s.rows = 1;
        // Bounds the placements of one insert: 100 by 100 is accepted, 101 by 100 is not.
        if (static_cast<long>(s.cols) * s.rows > 10000) Fail("an array of blocks is too large", e.line);
        // The array steps along the block's rotated axes.
        s.u = RotationDegrees(rot).ApplyLinear(NVPoint{s.colStep, 0});
        s.v = RotationDegrees(rot).ApplyLinear(NVPoint{0, s.rowStep});
      }
      out->push_back(std::move(s));
    }
  }

  // The colour layer of an object: its DXF layer, and its own colour when that differs.
  void UseLayer(const std::string& layer, int aci, bool hasTrue, const RGBColor& trueColour, int line) {
    auto it = layers_.find(Upper(layer));
    // An unlisted layer falls back to the default entry, so it comes out black.
    LayerInfo li = it != layers_.end() ? it->second : LayerInfo{};
    RGBColor layerColour = li.hasTrue ? li.trueColour : AciColour(li.aci);
    // The entity's true colour goes first, then its colour number; by layer, and by block with no
    // block to take it from, give the layer's colour.
    RGBColor colour = hasTrue ? trueColour : (aci == 256 || aci == 0) ? layerColour : AciColour(aci);
    std::string name = layer;
    // The colour is added to the name to keep such objects apart from the rest: a green entity on
    // a red layer Walls goes to "Walls #00FF00".
    if (!(colour == layerColour)) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " #%02X%02X%02X", colour.red & 255, colour.green & 255, colour.blue & 255);
      name += buf;
    }
    if (!sink_.UseLayer(name, colour)) Fail(sink_.Error(), line);
  }

  // The list entries a shape stores at the least, inserts expanded (a block that holds itself is
  // nested too deep).
  double Count(const Shape& s, int depth, int line) {
    // A double is used because nested arrays multiply quickly and an integer could overflow. It is
    // compared with kMaxStoredEntries before the entity is emitted.
    if (s.kind == Shape::kPath) return StoredEntries(s.path);
    if (s.kind != Shape::kInsert) return 1;
    if (depth >= kMaxBlockDepth) Fail("blocks are nested too deep", line);
    auto it = blocks_.find(s.block);
    if (it == blocks_.end()) return 0;
    // The total for one placement of a block is remembered, so shared blocks are walked once.
    // Sixteen levels holding two inserts each would otherwise take 65536 visits at the bottom.
    // This relies on the blocks not changing once entities are counted.
    auto known = counts_.find(s.block);
    double per;
    if (known != counts_.end()) {
      per = known->second;
    } else {
      per = 0;
      for (const Shape& inner : it->second) {
        per += Count(inner, depth + 1, line);
        // Past the limit the exact total no longer matters, since the caller refuses the entity
        // either way.
        if (per > kMaxStoredEntries) break;
      }
      counts_[s.block] = per;
    }
    return per * s.cols * s.rows;
  }

  void Emit(const Shape& s, const Affine& t, const std::string& parentLayer, int parentAci, bool parentTrue,
            const RGBColor& parentColour, int depth, int line) {
    // Objects on layer 0 inside a block take the insert's layer, and those coloured by block its
    // colour. The resolved values are passed down, so they carry through several levels of
    // nesting.
    std::string layer = s.layer == "0" && depth > 0 ? parentLayer : s.layer;
    int aci = s.aci == 0 ? parentAci : s.aci;
    bool hasTrue = s.aci == 0 ? parentTrue : s.hasTrue;
    RGBColor trueColour = s.aci == 0 ? parentColour : s.trueColour;
    if (s.kind == Shape::kInsert) {
      if (depth >= kMaxBlockDepth) Fail("blocks are nested too deep", line);
      auto it = blocks_.find(s.block);
      // An undefined or empty block draws nothing: its placements are not walked.
      if (it == blocks_.end() || Count(s, depth, line) == 0) return;
      NVPoint base{0, 0};
      auto b = blockBase_.find(s.block);
      if (b != blockBase_.end()) base = b->second;
      for (int row = 0; row < s.rows; ++row) {
        for (int col = 0; col < s.cols; ++col) {
          // Applied from first to last: the base point goes to the origin, the insert scales,
          // rotates and places it, the array step moves it, then the surrounding transform
          // follows. With base 1, 1, insertion at 10, 5 and a column step of 4, the base point in
          // column 2 lands at 18, 5.
          Affine place = Affine::Translation(-base.x, -base.y)
                             .Then(s.place)
                             .Then(Affine::Translation(col * s.u.x + row * s.v.x, col * s.u.y + row * s.v.y))
                             .Then(t);
          for (const Shape& inner : it->second)
            Emit(inner, place, layer, aci, hasTrue, trueColour, depth + 1, line);
        }
      }
      return;
    }
    UseLayer(layer, aci, hasTrue, trueColour, line);
    double scale = 1, rot = 0;
    // True when the transform keeps shapes similar, with one scale in every direction. A circle
    // then stays a circle and can be stored as an oval.
    bool round = IsConformal(t, &scale, &rot);
    bool ok = true;
    if (s.kind == Shape::kCircle && round) {
      NVPoint c = t.Apply(s.c);
      ok = sink_.AddOval(c.x, c.y, s.u.x * scale, s.u.x * scale, 0, s.fill, 0);
    } else if (s.kind == Shape::kEllipse && round) {
      NVPoint c = t.Apply(s.c);
      double ru = std::hypot(s.u.x, s.u.y), rv = std::hypot(s.v.x, s.v.y);
      ok = sink_.AddOval(c.x, c.y, ru * scale, rv * scale, std::atan2(s.u.y, s.u.x) * 180.0 / NV_PI + rot, s.fill, 0);
    } else if (s.kind == Shape::kCircle || s.kind == Shape::kEllipse) {
      // Under uneven scaling the circle or ellipse is rebuilt from its two transformed axes as a
      // closed path of curves. A circle's axes are its radius along x and along y.
      NVPoint u = s.kind == Shape::kCircle ? NVPoint{s.u.x, 0} : s.u;
      NVPoint v = s.kind == Shape::kCircle ? NVPoint{0, s.u.x} : s.v;
      SubPath sp;
      NVPoint c = t.Apply(s.c), tu = t.ApplyLinear(u), tv = t.ApplyLinear(v);
      // The end of the first axis is the point at parameter 0, where the full turn appended next
      // begins.
      sp.start = NVPoint{c.x + tu.x, c.y + tu.y};
      AppendEllipseArc(sp, c, tu, tv, 0, 2 * NV_PI);
      sp.closed = true;
      ok = sink_.AddPath(Path{sp}, s.fill, 0);
    } else {
      // A drawing already in inches and outside blocks needs no transform, which saves copying the
      // path.
      ok = t.IsIdentity() ? sink_.AddPath(s.path, s.fill, 0) : sink_.AddPath(Transform(s.path, t), s.fill, 0);
    }
    if (!ok) Fail(sink_.Error(), line);
  }

  Lexer lex_;
  ShapeSink sink_;
  std::map<std::string, LayerInfo> layers_;
  std::map<std::string, std::vector<Shape>> blocks_;
  // Holds the base points that are not at the origin; Emit takes 0, 0 for a block that is not
  // listed.
  std::map<std::string, NVPoint> blockBase_;
  long insUnits_ = 0, measurement_ = 0;
  double unit_ = 1.0;
  // The running total over the whole ENTITIES section, so many modest entities reach the limit
  // just as one huge insert does.
  double stored_ = 0;
  std::map<std::string, double> counts_;
};

}  // namespace

bool NVReadDXF(FILE* file, DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  // The caller may pass no result; a local one then takes the messages, and the return value alone
  // tells the outcome.
  NVFormatResult& r = result ? *result : local;
  r = NVFormatResult{};
  return ReadTextFormat(file, kMaxDXFBytes, r, [&](const std::string& text) {
    // Binary files begin with this text of 18 characters. They are caught here because the lexer
    // would report them as a faulty group code, which tells the user less.
    if (text.compare(0, 18, "AutoCAD Binary DXF") == 0) {
      r.error = "binary DXF is not read: save the drawing as ASCII DXF";
      return false;
    }
    DXFReader reader(text, db);
    return reader.Run(r);
  });
}

// ---- writer ---------------------------------------------------------------------------------------------

namespace {

class DXFWriter {
 public:
  DXFWriter(FILE* f, const DrawingDatabase& db) : out_(f), db_(db) {}

  bool Run(NVFormatResult& r) {
    // The items are gathered before anything is written, because the header at the top needs the
    // extents of the whole drawing.
    std::vector<ExportItem> items;
    NVExtent ext;
    ForEachExportItem(db_, [&](const ExportItem& it) {
      items.push_back(it);
      ext.Add(OutlineExtent(it.outline));
    });
    if (ext.IsEmpty()) ext = NVExtent{0, 0, 0, 0};
    // Must come before the layer table and the entities, which both take their names from the list
    // it fills.
    Names();

    Group(0, "SECTION");
    Group(2, "HEADER");
    Group(9, "$ACADVER");
    Group(1, "AC1009");
    Group(9, "$INSBASE");
    Point(10, 0, 0);
    Group(9, "$EXTMIN");
    Point(10, ext.xmin, ext.ymin);
    Group(9, "$EXTMAX");
    Point(10, ext.xmax, ext.ymax);
    Group(0, "ENDSEC");

    Group(0, "SECTION");
    Group(2, "TABLES");
    Group(0, "TABLE");
    Group(2, "LTYPE");
    Group(70, "1");
    Group(0, "LTYPE");
    Group(2, "CONTINUOUS");
    Group(70, "64");
    Group(3, "Solid line");
    Group(72, "65");
    Group(73, "0");
    Group(40, "0.0");
    Group(0, "ENDTAB");
    Group(0, "TABLE");
    Group(2, "LAYER");
    // One more than the colour layers, for layer 0, which is written first and serves items
    // without a usable layer.
    Group(70, std::to_string(names_.size() + 1));
    Layer("0", 7, false);
    for (size_t i = 0; i < names_.size(); ++i) {
      // Names stands in the same order as the colour layers, so one index serves both.
      int32_t layer = db_.ColorLayerByIndex(static_cast<int>(i));
      const auto* ld = std::get_if<LayerData>(db_.Data(layer));
      Layer(names_[i], ld ? NearestAci(ld->colour) : 7, db_.LayerStatus(layer) == kLayerHidden);
    }
    Group(0, "ENDTAB");
    Group(0, "ENDSEC");

    Group(0, "SECTION");
    Group(2, "BLOCKS");
    Group(0, "ENDSEC");

    Group(0, "SECTION");
    Group(2, "ENTITIES");
    for (const ExportItem& it : items) {
      Item(it);
      // Counts drawing objects, not DXF entities: an object with several outlines writes several
      // polylines and counts once.
      ++r.objects;
    }
    Group(0, "ENDSEC");
    Group(0, "EOF");
    // Output errors are asked for once, after the last group, instead of after each write.
    r.ok = out_.Ok();
    if (!r.ok) r.error = "the disk did not take all of it";
    return r.ok;
  }

 private:
  void Group(int code, const std::string& value) { out_.Putf("%3d\n%s\n", code, value.c_str()); }
  void Point(int code, double x, double y) {
    // A point takes three groups ten apart: 10, 20 and 30 for x, y and a z of 0.
    Group(code, Num(x));
    Group(code + 10, Num(y));
    Group(code + 20, "0.0");
  }
  void Layer(const std::string& name, int aci, bool off) {
    Group(0, "LAYER");
    Group(2, name);
    Group(70, "0");
    // A negative colour number marks the layer as off: a hidden green layer is written as -3.
    Group(62, std::to_string(off ? -aci : aci));
    Group(6, "CONTINUOUS");
  }

  // Release 12 layer names: letters, digits, $, - and _, at most 31 characters, unique.
  void Names() {
    // Layer 0 is taken from the start, so a colour layer named "0" becomes "0_2" and does not
    // merge with it.
    std::set<std::string> used{"0"};
    for (int i = 0; i < db_.ColorCount(); ++i) {
      const auto* ld = std::get_if<LayerData>(db_.Data(db_.ColorLayerByIndex(i)));
      std::string n;
      for (char c : ld ? ld->name : std::string()) {
        unsigned char u = static_cast<unsigned char>(c);
        n += std::isalnum(u) || c == '$' || c == '-' || c == '_' ? static_cast<char>(std::toupper(u)) : '_';
      }
      // Cutting at 27 leaves four of the 31 characters for the suffix that makes a repeated name
      // unique, enough up to "_999".
      if (n.size() > 27) n.resize(27);
      if (n.empty()) n = "COLOR_" + std::to_string(i + 1);
      std::string base = n;
      // The suffix is put on the unsuffixed name each time, so three layers called Red become RED,
      // RED_2 and RED_3.
      for (int k = 2; used.count(n); ++k) n = base + "_" + std::to_string(k);
      used.insert(n);
      names_.push_back(n);
    }
  }

  void Item(const ExportItem& it) {
    std::string layer = it.layerIndex >= 0 && static_cast<size_t>(it.layerIndex) < names_.size() ? names_[it.layerIndex] : "0";
    // A circle is written exactly, by centre and radius; other outlines are flattened into
    // straight sides.
    if (it.circle) {
      Group(0, "CIRCLE");
      Group(8, layer);
      Point(10, it.circle->cx, it.circle->cy);
      Group(40, Num(it.circle->rx));
      return;
    }
    for (const NVPolyline& line : FlattenOutline(it.outline, 0.001)) {
      std::vector<NVPoint> pts = line.points;
      bool closed = line.closed;
      // The closed flag already draws the side back to the start, so a repeated first point is
      // dropped; kept, it would add a side of no length.
      if (closed && pts.size() > 2 && std::fabs(pts.back().x - pts.front().x) < 1e-12 &&
          std::fabs(pts.back().y - pts.front().y) < 1e-12)
        pts.pop_back();
      if (pts.size() < 2) continue;
      Group(0, "POLYLINE");
      Group(8, layer);
      // Announces that vertex entities follow, up to SEQEND. The point after it is a placeholder
      // for the elevation and does not place the polyline.
      Group(66, "1");
      Point(10, 0, 0);
      Group(70, closed ? "1" : "0");
      for (const NVPoint& p : pts) {
        Group(0, "VERTEX");
        Group(8, layer);
        Point(10, p.x, p.y);
      }
      Group(0, "SEQEND");
      Group(8, layer);
    }
  }

  TextOut out_;
  const DrawingDatabase& db_;
  std::vector<std::string> names_;
};

}  // namespace

bool NVWriteDXF(FILE* file, const DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  NVFormatResult& r = result ? *result : local;
  r = NVFormatResult{};
  // Tested after the result is cleared, so the caller finds this message and no leftovers from an
  // earlier run.
  if (!file) {
    r.error = "the file is not open";
    return false;
  }
  DXFWriter w(file, db);
  return w.Run(r);
}
