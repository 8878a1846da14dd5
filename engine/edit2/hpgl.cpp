// HPGL and HPGL/2 as plotters, cutters and converters write it, read into the drawing; and the
// drawing written as plain HPGL (plotter units, 1016 per inch) for cutters and plotters.
//
// Read: IN DF IP IR SC SP PU PD PA PR PE PW PC CI AA AR EA ER RA RR PM EP FP, comments (CO) and
// labels (LB, skipped), device escapes (ESC sequences, PCL data blocks) and any mix of separators
// (commas, blanks, line ends, semicolons). Other instructions are skipped with their parameters.
// Each pen becomes a colour layer "Pen n"; each pen-down run a path, closed when it ends where it
// began; polygons of PM ... FP/EP and rectangles become closed paths (filled for FP and RA/RR).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "engine/common/outline.h"
#include "engine/edit2/foreignutil.h"
#include "engine/edit2/formats.h"

using namespace nvfmt;

namespace {

constexpr size_t kMaxHPGLBytes = 256u << 20;
constexpr double kMaxUnits = 1.0e9;  // plotter units; about 15 miles

// Fail throws this from any depth of the parsing and Run catches it, so the parsing methods return
// no error codes.
struct ParseError {
  std::string text;
};

// The standard pen colours of an eight-pen plotter (pen 0 has none; it draws nothing).
RGBColor PenColour(int pen) {
  static const RGBColor kPens[8] = {{0, 0, 0},   {255, 0, 0},   {0, 160, 0},   {255, 200, 0},
                                    {0, 0, 255}, {255, 0, 255}, {0, 200, 255}, {128, 64, 0}};
  // Pens beyond eight go through the table again: pen 9 gives (9 - 1) % 8 = 0, black, and pen 10
  // gives red. The test is for pen 0, whose remainder is -1 and would index before the table.
  return kPens[(pen - 1) % 8 >= 0 ? (pen - 1) % 8 : 0];
}

// Reads the plot in one pass. Parse finds the two letters of an instruction and Instruction takes
// its parameters; drawn runs gather in stroke_ and polygons in polygon_, in plotter units, and
// Store turns a finished path into inches for the sink. Code that changes pen_ has to call Flush
// first, because a run is stored with the pen in force at that moment.
class HPGLReader {
 public:
  HPGLReader(const std::string& text, DrawingDatabase& db) : s_(text), sink_(db) { Reset(); }

  bool Run(NVFormatResult& r) {
    try {
      Parse();
      // A file may end with the pen still down, and then nothing else has stored the last run.
      // Storing can fail like any instruction, so this stays inside the try.
      Flush();
    } catch (const ParseError& e) {
      r.error = e.text;
      r.line = line_;
    } catch (const std::bad_alloc&) {
      r.error = kNoMemoryText;
    }
    // Finish runs after a failure too. The first error is the one reported: a parse error before
    // one of the sink, and the test for a file without instructions last.
    sink_.Finish();
    if (r.error.empty() && !sink_.Error().empty()) r.error = sink_.Error();
    if (r.error.empty() && !sawCommand_) r.error = "this is not an HPGL file: it holds no plotter instructions";
    r.objects = sink_.Objects();
    r.ok = r.error.empty();
    return r.ok;
  }

 private:
  // ---- lexing ----------------------------------------------------------------------------------
  bool AtEnd() const { return pos_ >= s_.size(); }
  unsigned char Peek() const { return AtEnd() ? 0 : static_cast<unsigned char>(s_[pos_]); }
  // At the end this returns 0 and stays where it is. A NUL byte in the file looks the same, so
  // loops have to test AtEnd and not the character. Newlines are counted here for the line number
  // of an error.
  unsigned char Next() {
    unsigned char c = Peek();
    if (!AtEnd()) ++pos_;
    if (c == '\n') ++line_;
    return c;
  }
  [[noreturn]] void Fail(const std::string& why) { throw ParseError{why}; }

  // Control characters separate like blanks, except ESC (0x1B), which Parse has to see in order to
  // skip a device sequence.
  static bool IsSeparator(unsigned char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == 0 ||
           (c < 0x20 && c != 0x1B);
  }
  void SkipSeparators() {
    while (!AtEnd() && IsSeparator(Peek())) Next();
  }
  // Steps over blanks, commas and line ends but not over a semicolon, so a parameter list ends
  // there or at the next letter: both PA1,2;PD and PA1,2PD give two numbers.
  bool NumberAhead() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == ',' || Peek() == '\r' || Peek() == '\n')) Next();
    unsigned char c = Peek();
    return std::isdigit(c) || c == '+' || c == '-' || c == '.';
  }
  // A number in HPGL form: sign, digits, optional fraction; no exponent.
  double Number() {
    size_t start = pos_;
    bool negative = Peek() == '-';
    if (Peek() == '+' || Peek() == '-') Next();
    size_t digits = 0;
    double whole = 0;  // exact while it has at most 15 digits
    while (std::isdigit(Peek())) whole = whole * 10 + (Next() - '0'), ++digits;
    bool fraction = Peek() == '.';
    if (fraction) {
      Next();
      while (std::isdigit(Peek())) Next(), ++digits;
    }
    // A lone sign or point stops here, while .5 and 5. both have a digit and pass.
    if (!digits) Fail("a number is malformed");
    // Has to come before the copy below: 40 characters and the closing zero fit into the 48 of
    // text.
    if (pos_ - start > 40) Fail("a number is too long");
    double v = negative ? -whole : whole;
    // Plot files are mostly whole plotter units: only the others go through the library.
    if (fraction || digits > 15) {
      char text[48];
      std::memcpy(text, s_.data() + start, pos_ - start);
      text[pos_ - start] = 0;
      v = std::strtod(text, nullptr);
    }
    if (!Finite(v) || std::fabs(v) > kMaxUnits) Fail("a number is out of range");
    return v;
  }
  std::vector<double> Numbers() {
    std::vector<double> v;
    while (NumberAhead()) v.push_back(Number());
    return v;
  }
  // Skips an escape sequence: device control (ESC . ... : or letter), PCL (ESC % * & ( ) with a
  // value and a terminating capital; W is followed by that many data bytes), or ESC and one char.
  void SkipEscape() {
    Next();  // ESC
    unsigned char c = Next();
    if (c == '.') {
      while (!AtEnd()) {
        unsigned char d = Next();
        if (d == ':' || std::isalpha(d)) return;
      }
      return;
    }
    if (c == '%' || c == '*' || c == '&' || c == '(' || c == ')') {
      // Several parameters can share one prefix. In ESC &l1o2E the l is the group character, 1o a
      // parameter whose small letter says that more follows, and 2E the last one.
      for (int guard = 0; guard < 64 && !AtEnd(); ++guard) {
        if (c != '%' && std::isalpha(Peek()) && std::islower(Peek())) Next();  // group character
        size_t start = pos_;
        if (Peek() == '+' || Peek() == '-') Next();
        while (std::isdigit(Peek()) || Peek() == '.') Next();
        long value = std::strtol(s_.substr(start, pos_ - start).c_str(), nullptr, 10);
        unsigned char t = Next();
        if (std::islower(t)) continue;  // a further parameter of the same group
        if (t == 'W' && value > 0) {
          // Compared with the bytes that are left, so that pos_ cannot pass the end of the text.
          // The block is jumped over unread, since its bytes could look like instructions.
          if (static_cast<size_t>(value) > s_.size() - pos_) Fail("a device data block runs past the end");
          pos_ += static_cast<size_t>(value);
        }
        return;
      }
      return;
    }
  }
  void SkipQuoted() {
    SkipSeparators();
    if (Peek() != '"') return;
    Next();
    while (!AtEnd() && Peek() != '"') Next();
    if (AtEnd()) Fail("a comment has no closing quote");
    Next();
  }

  // ---- state ------------------------------------------------------------------------------------
  void Reset() {
    // Comes first because storing the run reads the pen widths that are cleared below. The pen
    // number and the PC colours are not touched here; IN selects its pen after this call.
    Flush();
    penDown_ = false;
    absolute_ = true;
    scaling_ = false;
    p1_ = NVPoint{0, 0};
    // At 1016 units per inch this is 10 by about 7.72 inches, the area SC scales to until IP or IR
    // sets another.
    p2_ = NVPoint{10160, 7840};
    cur_ = NVPoint{0, 0};
    inPolygon_ = false;
    ClearPolygon();
    // Character 3 is ETX, which ends a label until DT names another character.
    terminator_ = 3;
    width_.clear();
    defaultWidth_ = 0.35;
  }

  // User units to plotter units.
  NVPoint ToPlotter(double x, double y) const {
    if (!scaling_) return NVPoint{x, y};
    // With P1 at 0,0 and P2 at 10160,7840, SC0,100,0,100 gives the factors 101.6 and 78.4, so the
    // user point 50,50 lands on 5080,3920.
    return NVPoint{p1_.x + (x - sx0_) * fx_ + offX_, p1_.y + (y - sy0_) * fy_ + offY_};
  }
  // A distance takes the factors but neither the origin nor the offsets; adding those would shift
  // every relative move.
  NVPoint ToPlotterDelta(double dx, double dy) const {
    return scaling_ ? NVPoint{dx * fx_, dy * fy_} : NVPoint{dx, dy};
  }
  static NVPoint Inches(NVPoint p) { return NVPoint{p.x / kHPGLUnitsPerInch, p.y / kHPGLUnitsPerInch}; }

  uint16_t PenThousandths() const {
    auto it = width_.find(pen_);
    double mm = it != width_.end() ? it->second : defaultWidth_;
    // Millimetres to thousandths of an inch: the default 0.35 gives 13.78, stored as 14. The
    // result is clamped to what 16 bits hold.
    double t = mm / 25.4 * 1000.0;
    return static_cast<uint16_t>(t < 0 ? 0 : t > 65535 ? 65535 : std::lround(t));
  }

  // Number limits what is read, but scaling and long chains of relative moves can still carry a
  // point out of range, so points are tested again in plotter units.
  void Check(NVPoint p) {
    if (!Finite(p.x) || !Finite(p.y) || std::fabs(p.x) > kMaxUnits || std::fabs(p.y) > kMaxUnits)
      Fail("a coordinate is out of range");
  }

  // The current pen-down run, in plotter units.
  void Flush() {
    if (stroke_.segs.empty()) {
      stroke_ = SubPath{};
      return;
    }
    NVPoint end = SegEnd(stroke_.segs.back());
    // The run counts as closed when both axes differ by less than half a unit: a run from 100,0
    // that ends at 100.4,0 is closed, one that ends at 100.5,0 is not.
    stroke_.closed = std::fabs(end.x - stroke_.start.x) < 0.5 && std::fabs(end.y - stroke_.start.y) < 0.5;
    Path p(1);
    p[0] = std::move(stroke_);
    // After the move the content of stroke_ is not something to rely on, so the next run gets a
    // fresh one.
    stroke_ = SubPath{};
    Store(std::move(p), kFillNone);
  }
  // The colour layer of the current pen.
  void PenLayer() {
    // Paths of the same pen in a row go on the layer already in use, without another lookup.
    if (sink_.HasLayer() && layerPen_ == pen_) return;
    RGBColor c = PenColour(pen_);
    // A colour set by PC takes the place of the standard colour of this pen.
    auto pc = colours_.find(pen_);
    if (pc != colours_.end()) c = pc->second;
    if (!sink_.UseLayer("Pen " + std::to_string(pen_), c)) Fail(sink_.Error());
    layerPen_ = pen_;
  }
  void Store(Path plotter, uint8_t fill) {
    if (pen_ <= 0) return;  // no pen in the holder: nothing is drawn
    PenLayer();
    if (!sink_.AddPath(Transform(std::move(plotter), Affine::Scaling(1 / kHPGLUnitsPerInch, 1 / kHPGLUnitsPerInch, 0, 0)), fill,
                       PenThousandths()))
      Fail(sink_.Error());
  }

  void ClearPolygon() {
    polygon_.clear();
    polygonParts_ = 0;
  }
  // What is gathered for one object is bounded as it grows, not only when it is stored.
  void Gathered() {
    // A polygon is counted over its subpaths together, because many short ones would each stay
    // under a limit of their own.
    if (stroke_.segs.size() > kMaxStoredEntries || (inPolygon_ && ++polygonParts_ > kMaxStoredEntries))
      Fail(kTooLargeText);
  }

  // A move or draw to p (plotter units) with the pen as it is.
  void MoveTo(NVPoint p) {
    Check(p);
    if (inPolygon_) {
      if (!penDown_ || polygon_.empty()) {
        // A pen-up move opens a new subpath once the last one has segments. Otherwise it just
        // shifts the start of the last one, so pen-up moves in a row leave no trail of empty
        // subpaths.
        if (polygon_.empty() || !polygon_.back().segs.empty()) polygon_.emplace_back();
        polygon_.back().start = p;
      } else {
        Seg s;
        s.p = p;
        polygon_.back().segs.push_back(s);
      }
    } else if (penDown_) {
      // The run begins where the pen stood before this draw, which is why cur_ is not updated
      // until the end of the method.
      if (stroke_.segs.empty()) stroke_.start = cur_;
      Seg s;
      s.p = p;
      stroke_.segs.push_back(s);
    } else {
      // A pen-up move ends the run; the next draw then begins another at the new position.
      Flush();
    }
    Gathered();
    cur_ = p;
  }

  void Coordinates(const std::vector<double>& v, bool relative) {
    if (penDown_ && !inPolygon_) stroke_.segs.reserve(stroke_.segs.size() + v.size() / 2);
    // Values are taken in pairs and an odd last one is dropped. Relative pairs add up, because
    // MoveTo has already moved cur_: from 0,0 the list 10,0,0,10 goes to 10,0 and then to 10,10.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      NVPoint p;
      if (relative) {
        NVPoint d = ToPlotterDelta(v[i], v[i + 1]);
        p = NVPoint{cur_.x + d.x, cur_.y + d.y};
      } else {
        p = ToPlotter(v[i], v[i + 1]);
      }
      MoveTo(p);
    }
  }

  void Arc(NVPoint centre, double sweep) {
    Check(centre);
    if (!Finite(sweep) || std::fabs(sweep) > 360.0 * 1000) Fail("an arc angle is out of range");
    if (sweep > 360) sweep = 360;
    if (sweep < -360) sweep = -360;
    Seg a;
    a.kind = Seg::kArc;
    a.centre = centre;
    // The instruction gives no radius: the circle is the one around the centre through the current
    // position. From 100,0 around 0,0 a sweep of 90 has radius 100 and start angle 0, and ends at
    // 0,100.
    a.radius = std::hypot(cur_.x - centre.x, cur_.y - centre.y);
    a.startDeg = std::atan2(cur_.y - centre.y, cur_.x - centre.x) * 180.0 / NV_PI;
    a.sweepDeg = sweep;
    NVPoint end = a.radius > 0 ? ArcPoint(a, 1.0) : cur_;
    if (a.radius <= 0 || sweep == 0) return;
    if (inPolygon_) {
      if (polygon_.empty()) {
        polygon_.emplace_back();
        polygon_.back().start = cur_;
      }
      if (penDown_) polygon_.back().segs.push_back(a);
    } else if (penDown_) {
      if (stroke_.segs.empty()) stroke_.start = cur_;
      stroke_.segs.push_back(a);
    }
    Gathered();
    // With the pen up no arc is stored, but the position still moves to its end.
    cur_ = end;
  }

  void Circle(double radiusUser) {
    // The x factor alone scales the radius, so a circle stays round when the axes are scaled
    // differently. With a factor of 101.6 a radius of 2 becomes 203.2 units; a negative radius
    // counts as its absolute value.
    double r = std::fabs(scaling_ ? radiusUser * std::fabs(fx_) : radiusUser);
    if (!Finite(r) || r > kMaxUnits) Fail("a circle radius is out of range");
    if (r <= 0) return;
    SubPath c;
    // Has to agree with startDeg below: angle 0 lies to the right of the centre.
    c.start = NVPoint{cur_.x + r, cur_.y};
    Seg a;
    a.kind = Seg::kArc;
    a.centre = cur_;
    a.radius = r;
    a.startDeg = 0;
    a.sweepDeg = 360;
    c.segs.push_back(a);
    c.closed = true;
    if (inPolygon_) {
      polygon_.push_back(c);
      Gathered();
      return;
    }
    // The circle is drawn with the pen up or down, and cur_ stays at its centre. The run before it
    // is stored first, so a later draw starts a new run from there.
    Flush();
    if (pen_ > 0) {
      // A circle on its own is an oval of the drawing.
      PenLayer();
      NVPoint ci = Inches(cur_);
      if (!sink_.AddOval(ci.x, ci.y, r / kHPGLUnitsPerInch, r / kHPGLUnitsPerInch, 0, kFillNone, PenThousandths()))
        Fail(sink_.Error());
    }
  }

  void Rectangle(const std::vector<double>& v, bool relative, bool fill) {
    if (v.size() < 2) return;
    NVPoint q = relative ? NVPoint{cur_.x + ToPlotterDelta(v[0], v[1]).x, cur_.y + ToPlotterDelta(v[0], v[1]).y}
                         : ToPlotter(v[0], v[1]);
    Check(q);
    SubPath r;
    r.start = cur_;
    // Goes once round from the current corner: from 0,0 to the opposite corner 30,20 the points
    // are 30,0, then 30,20, 0,20 and 0,0. cur_ is not changed, so the next instruction starts from
    // the same corner.
    for (NVPoint p : {NVPoint{q.x, cur_.y}, q, NVPoint{cur_.x, q.y}, cur_}) {
      Seg s;
      s.p = p;
      r.segs.push_back(s);
    }
    r.closed = true;
    Flush();
    Store(Path{r}, fill ? kFillSolid : kFillNone);
  }

  void Scale(const std::vector<double>& v) {
    // SC without a full set of ranges turns scaling off, and coordinates are plotter units again.
    if (v.size() < 4) {
      scaling_ = false;
      return;
    }
    int type = v.size() >= 5 ? static_cast<int>(v[4]) : 0;
    double dx = p2_.x - p1_.x, dy = p2_.y - p1_.y;
    offX_ = offY_ = 0;
    sx0_ = v[0], sy0_ = v[2];
    // In type 2 the second and fourth values are the factors themselves, in plotter units per user
    // unit. P2 plays no part, and the user point made of the first and third values falls on P1.
    if (type == 2) {
      fx_ = v[1], fy_ = v[3];
    } else {
      double ux = v[1] - v[0], uy = v[3] - v[2];
      // Both tests guard the factors: a zero range would be a division by zero, and coinciding
      // points would give a factor of zero.
      if (std::fabs(ux) < 1e-12 || std::fabs(uy) < 1e-12) Fail("the scaling has no extent");
      if (std::fabs(dx) < 1e-12 || std::fabs(dy) < 1e-12) Fail("the scaling points P1 and P2 coincide");
      fx_ = dx / ux, fy_ = dy / uy;
      if (type == 1) {
        // Isotropic: the smaller factor on both axes, the area placed by the left and bottom percents.
        double f = std::fabs(fx_) < std::fabs(fy_) ? std::fabs(fx_) : std::fabs(fy_);
        double left = v.size() >= 6 ? v[5] : 50, bottom = v.size() >= 7 ? v[6] : 50;
        // SC0,100,0,100,1 on the area of 10160 by 7840 has the factors 101.6 and 78.4, so both
        // become 78.4. That leaves 10160 - 7840 = 2320 units of width, and the default 50 percent
        // moves the area 1160 units to the right.
        double spareX = std::fabs(dx) - f * std::fabs(ux), spareY = std::fabs(dy) - f * std::fabs(uy);
        fx_ = fx_ < 0 ? -f : f;
        fy_ = fy_ < 0 ? -f : f;
        offX_ = spareX * left / 100.0 * (dx < 0 ? -1 : 1);
        offY_ = spareY * bottom / 100.0 * (dy < 0 ? -1 : 1);
      }
    }
    if (!Finite(fx_) || !Finite(fy_) || fx_ == 0 || fy_ == 0) Fail("the scaling is out of range");
    scaling_ = true;
  }

  // HPGL/2 encoded polyline: base-64 (or base-32 after '7') numbers, low digits first, sign in bit 0.
  void EncodedPolyline() {
    bool sevenBit = false, up = false, abs = false;
    int fracBits = 0;
    // Reads one number. Without the 7 flag, bytes 63 to 126 are digits with more to follow and 191
    // to 254 the last digit. The bytes 71 and 194 give 8 + 3 * 64 = 200, which is even, so the
    // value is 100; the single byte 202 gives 11, which is odd, so it is -5.
    auto value = [&]() -> double {
      double v = 0, mul = 1;
      for (int digits = 0;; ++digits) {
        if (AtEnd()) Fail("an encoded polyline is cut short");
        if (digits > 12) Fail("an encoded number is too long");
        int c = Next();
        int d;
        bool last;
        // Here the last digit is marked by the range 95 to 126 and not by the high bit, which
        // leaves 32 values for a digit.
        if (sevenBit) {
          if (c >= 63 && c <= 94) d = c - 63, last = false;
          else if (c >= 95 && c <= 126) d = c - 95, last = true;
          else Fail("an encoded polyline holds a stray character");
          v += d * mul;
          mul *= 32;
        } else {
          if (c >= 63 && c <= 126) d = c - 63, last = false;
          else if (c >= 191 && c <= 254) d = c - 191, last = true;
          else Fail("an encoded polyline holds a stray character");
          v += d * mul;
          mul *= 64;
        }
        if (last) break;
      }
      double mag = std::floor(v / 2);
      double r = std::fmod(v, 2) != 0 ? -mag : mag;
      // With 2 fraction bits a decoded 10 stands for 10 / 4 = 2.5.
      return fracBits ? r / std::ldexp(1.0, fracBits) : r;
    };
    for (;;) {
      if (AtEnd()) return;
      // The flag characters and the semicolon have codes below 63, where no digit lies, so they
      // cannot be mistaken for the start of a coordinate.
      unsigned char c = Peek();
      if (c == ';') {
        Next();
        return;
      }
      if (c == ':') {
        Next();
        double p = value();
        if (!(p >= 0 && p <= 32767)) Fail("a pen number is out of range");
        // The run so far was drawn with the old pen and is stored before the number changes.
        Flush();
        pen_ = static_cast<int>(p);
      } else if (c == '<') {
        Next();
        up = true;
      } else if (c == '>') {
        Next();
        double f = value();
        if (!(f >= 0 && f <= 26)) Fail("an encoded polyline asks for too many fraction bits");
        fracBits = static_cast<int>(f);
      } else if (c == '=') {
        Next();
        abs = true;
      } else if (c == '7') {
        Next();
        sevenBit = true;
      } else if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == 0) {
        Next();
      } else if (c == 0x1B) {
        return;  // the instruction ended without its terminator
      } else {
        // Two initialisers of one declaration run in order, so x is read before y. As two
        // arguments of one call the order would be open and the pair could come out swapped.
        double x = value(), y = value();
        // Each pair is drawn unless a pen-up flag came before it; the pen stays as the last pair left it.
        if (up) Flush();
        penDown_ = !up;
        if (abs) {
          MoveTo(ToPlotter(x, y));
        } else {
          NVPoint d = ToPlotterDelta(x, y);
          MoveTo(NVPoint{cur_.x + d.x, cur_.y + d.y});
        }
        // Pen-up and absolute hold for one pair, while the seven-bit form and the fraction bits
        // last until the end of the instruction.
        up = abs = false;
      }
    }
  }

  void FinishPolygon(bool fill) {
    if (polygon_.empty()) return;
    Path p;
    for (SubPath& sp : polygon_) {
      // PM and pen-up moves can leave subpaths without segments; they would make closed paths with
      // nothing in them.
      if (sp.segs.empty()) continue;
      sp.closed = true;
      p.push_back(sp);
    }
    if (!p.empty()) Store(p, fill ? kFillSolid : kFillNone);
    // Keeps FP followed by EP from storing the same polygon twice: the first of the two decides
    // whether it is filled. PM0 takes the mark back for the next polygon.
    polygonStored_ = true;
  }

  void Instruction(char a, char b) {
    std::string m{static_cast<char>(std::toupper(a)), static_cast<char>(std::toupper(b))};
    sawCommand_ = true;
    if (m == "IN") {
      // Files that never select a pen are drawn with pen 1, as a cutter would cut them.
      Reset();
      pen_ = 1;
      // The parameters are read and dropped, as Parse would otherwise stop at a digit where it
      // expects an instruction.
      Numbers();
    } else if (m == "DF") {
      // Unlike IN, DF keeps the pen, its position, its up or down state, P1 and P2, and the
      // widths.
      Flush();
      scaling_ = false;
      absolute_ = true;
      inPolygon_ = false;
      ClearPolygon();
      terminator_ = 3;
    } else if (m == "IP" || m == "IR") {
      std::vector<double> v = Numbers();
      if (m == "IR") {
        // IR gives percentages of the 10160 by 7840 area: IR0,0,50,50 puts P2 at 5080,3920. With
        // two values P1 moves and P2 keeps its distance from it, as with IP.
        for (double& x : v) x = x / 100.0;
        if (v.size() >= 2) {
          NVPoint a{v[0] * 10160, v[1] * 7840};
          NVPoint b = v.size() >= 4 ? NVPoint{v[2] * 10160, v[3] * 7840} : NVPoint{a.x + p2_.x - p1_.x, a.y + p2_.y - p1_.y};
          p1_ = a, p2_ = b;
        }
      } else if (v.size() >= 4) {
        p1_ = NVPoint{v[0], v[1]}, p2_ = NVPoint{v[2], v[3]};
      } else if (v.size() >= 2) {
        NVPoint d{p2_.x - p1_.x, p2_.y - p1_.y};
        p1_ = NVPoint{v[0], v[1]}, p2_ = NVPoint{v[0] + d.x, v[1] + d.y};
      } else {
        p1_ = NVPoint{0, 0}, p2_ = NVPoint{10160, 7840};
      }
      // The factors of SC were worked out from the old P1 and P2, so scaling stays off until the
      // next SC.
      scaling_ = false;
    } else if (m == "SC") {
      Scale(Numbers());
    } else if (m == "SP") {
      std::vector<double> v = Numbers();
      // The run belongs to the old pen, so it is stored before pen_ changes. SP without a number
      // selects pen 0, which draws nothing.
      Flush();
      pen_ = v.empty() ? 0 : static_cast<int>(v[0]);
      if (pen_ < 0 || pen_ > 32767) Fail("a pen number is out of range");
    } else if (m == "PU" || m == "PD") {
      std::vector<double> v = Numbers();
      // PU ends the run even without coordinates. PD does not flush, so PD10,0;PD20,0 goes on with
      // the same run.
      if (m == "PU") Flush();
      penDown_ = m == "PD";
      Coordinates(v, !absolute_);
    } else if (m == "PA" || m == "PR") {
      // The mode is kept for the PU and PD that follow, which have none of their own.
      absolute_ = m == "PA";
      Coordinates(Numbers(), !absolute_);
    } else if (m == "PE") {
      EncodedPolyline();
    } else if (m == "PW") {
      std::vector<double> v = Numbers();
      double w = v.empty() ? 0.35 : v[0];
      if (w < 0 || w > 1000) Fail("a pen width is out of range");
      // With a second value the width is for that pen alone. Without one it becomes the default
      // and the widths of single pens are dropped.
      if (v.size() >= 2)
        width_[static_cast<int>(v[1])] = w;
      else
        defaultWidth_ = w, width_.clear();
    } else if (m == "PC") {
      std::vector<double> v = Numbers();
      if (v.size() >= 4) {
        auto clamp = [](double c) { return static_cast<uint16_t>(c < 0 ? 0 : c > 255 ? 255 : std::lround(c)); };
        colours_[static_cast<int>(v[0])] = RGBColor{clamp(v[1]), clamp(v[2]), clamp(v[3])};
      }
    } else if (m == "CI") {
      std::vector<double> v = Numbers();
      if (!v.empty()) Circle(v[0]);
    } else if (m == "AA" || m == "AR") {
      std::vector<double> v = Numbers();
      if (v.size() >= 3) {
        NVPoint c = m == "AA" ? ToPlotter(v[0], v[1])
                              : NVPoint{cur_.x + ToPlotterDelta(v[0], v[1]).x, cur_.y + ToPlotterDelta(v[0], v[1]).y};
        // Scaling that mirrors one axis reverses the sense of rotation, so with a positive x and a
        // negative y factor a sweep of 90 has to be drawn as -90. Two mirrored axes cancel out.
        bool flip = scaling_ && (fx_ < 0) != (fy_ < 0);
        Arc(c, flip ? -v[2] : v[2]);
      }
    } else if (m == "EA" || m == "ER" || m == "RA" || m == "RR") {
      // The second letter R means relative, as in ER and RR; the first letter R means filled, as
      // in RA and RR.
      Rectangle(Numbers(), m[1] == 'R', m[0] == 'R');
    } else if (m == "PM") {
      std::vector<double> v = Numbers();
      int mode = v.empty() ? 0 : static_cast<int>(v[0]);
      if (mode == 0) {
        Flush();
        ClearPolygon();
        polygon_.emplace_back();
        polygon_.back().start = cur_;
        inPolygon_ = true;
        polygonStored_ = false;
      } else if (inPolygon_) {
        // Closes the current subpolygon by opening the next at the pen's position. PM2 does the
        // same and then leaves polygon mode; FinishPolygon drops the empty subpath this leaves.
        if (!polygon_.empty() && !polygon_.back().segs.empty()) {
          polygon_.emplace_back();
          polygon_.back().start = cur_;
        }
        if (mode == 2) inPolygon_ = false;
      }
    } else if (m == "FP" || m == "EP") {
      Numbers();
      if (!inPolygon_ && !polygonStored_) FinishPolygon(m == "FP");
    } else if (m == "CO" || m == "BP" || m == "PS" || m == "WD") {
      // Numbers and quoted texts, in any order.
      for (;;) {
        if (NumberAhead()) {
          Number();
        } else if (Peek() == '"') {
          SkipQuoted();
        } else {
          break;
        }
      }
    } else if (m == "DT") {
      if (!AtEnd() && Peek() != ';') terminator_ = Next();
    } else if (m == "LB") {
      // Labels need the plotter's own fonts; their text is passed over.
      while (!AtEnd() && Peek() != terminator_) Next();
      if (AtEnd()) Fail("a label has no terminator");
      Next();
    } else if (m == "SM") {
      // The symbol may be a letter, which Parse would take for the beginning of an instruction.
      if (!AtEnd() && Peek() != ';') Next();
    } else {
      // Any other instruction: its numeric parameters are skipped.
      Numbers();
    }
  }

  void Parse() {
    while (!AtEnd()) {
      SkipSeparators();
      if (AtEnd()) break;
      unsigned char c = Peek();
      if (c == 0x1B) {
        SkipEscape();
        continue;
      }
      if (c == '@' && s_.compare(pos_, 4, "@PJL") == 0) {
        // Job language lines of a printer file around the plot.
        while (!AtEnd() && Peek() != '\n') Next();
        continue;
      }
      if (!std::isalpha(c)) Fail("this is not an HPGL file: an instruction was expected");
      size_t at = pos_;
      Next();
      if (!std::isalpha(Peek())) {
        pos_ = at;
        Fail("this is not an HPGL file: an instruction was expected");
      }
      // Two letters make an instruction and nothing has to stand between two of them: PUPD reads
      // like PU;PD.
      char b = static_cast<char>(Next());
      Instruction(static_cast<char>(c), b);
    }
  }

  // A reference, so the text has to outlive the reader.
  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
  ShapeSink sink_;
  bool sawCommand_ = false;

  bool penDown_ = false, absolute_ = true, scaling_ = false;
  NVPoint p1_, p2_, cur_;
  // The origin sx0_, sy0_ is in user units, the offsets are in plotter units, and the factors are
  // plotter units per user unit.
  double sx0_ = 0, sy0_ = 0, fx_ = 1, fy_ = 1, offX_ = 0, offY_ = 0;
  int pen_ = 1;
  // No pen has the number -1, so this stands for no layer chosen yet.
  int layerPen_ = -1;
  std::map<int, double> width_;
  double defaultWidth_ = 0.35;
  std::map<int, RGBColor> colours_;
  SubPath stroke_;
  bool inPolygon_ = false, polygonStored_ = false;
  Path polygon_;
  double polygonParts_ = 0;
  unsigned char terminator_ = 3;
};

}  // namespace

bool NVReadHPGL(FILE* file, DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  NVFormatResult& r = result ? *result : local;
  r = NVFormatResult{};
  return ReadTextFormat(file, kMaxHPGLBytes, r, [&](const std::string& text) {
    HPGLReader reader(text, db);
    return reader.Run(r);
  });
}

// ---- writer --------------------------------------------------------------------------------------------

bool NVWriteHPGL(FILE* file, const DrawingDatabase& db, NVFormatResult* result) {
  NVFormatResult local;
  NVFormatResult& r = result ? *result : local;
  r = NVFormatResult{};
  if (!file) {
    r.error = "the file is not open";
    return false;
  }
  TextOut out(file);
  out.Put("IN;\n");
  // One pen per colour layer, in colour order; hidden layers are not plotted.
  std::map<int, std::vector<ExportItem>> byPen;
  ForEachExportItem(db, [&](const ExportItem& it) {
    if (!it.info.hidden && it.layerIndex >= 0) byPen[it.layerIndex + 1].push_back(it);
  });
  // A quarter of a plotter unit in inches, about 0.00025, which is less than the half unit that
  // rounding can add.
  const double tolerance = 0.25 / kHPGLUnitsPerInch;
  auto unit = [](double v) {
    double u = std::round(v * kHPGLUnitsPerInch);
    // Clamped before the cast, since a long may have just 32 bits and converting a value that does
    // not fit is undefined. Half an inch gives 508.
    if (u > 2147483647.0) u = 2147483647.0;
    if (u < -2147483647.0) u = -2147483647.0;
    return static_cast<long>(u);
  };
  for (const auto& [pen, items] : byPen) {
    out.Putf("SP%d;\n", pen);
    for (const ExportItem& it : items) {
      for (const NVPolyline& line : FlattenOutline(it.outline, tolerance)) {
        if (line.points.size() < 2) continue;
        out.Putf("PU%ld,%ld;", unit(line.points[0].x), unit(line.points[0].y));
        // Long runs are cut into instructions of a few hundred characters for small plotter buffers.
        std::string pd = "PD";
        for (size_t i = 1; i < line.points.size(); ++i) {
          // Two numbers of at most 11 characters, two commas and the closing zero take 25
          // characters.
          char buf[48];
          std::snprintf(buf, sizeof buf, "%s%ld,%ld", pd.size() > 2 ? "," : "", unit(line.points[i].x),
                        unit(line.points[i].y));
          pd += buf;
          // The pen is still down, so the next PD draws on from the last point. A run is not cut
          // at its final point; the write after the loop takes the rest.
          if (pd.size() > 400 && i + 1 < line.points.size()) {
            out.Put((pd + ";\n").c_str());
            pd = "PD";
          }
        }
        if (pd.size() > 2) out.Put((pd + ";\n").c_str());
      }
      // Counts items of the drawing, not polylines: an item flattened into two polylines is one
      // object.
      ++r.objects;
    }
  }
  out.Put("PU;SP0;\n");
  r.ok = out.Ok();
  if (!r.ok) r.error = "the disk did not take all of it";
  return r.ok;
}
