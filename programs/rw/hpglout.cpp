#include "programs/rw/hpglout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Corners sharper than this get a swing of the holder.
constexpr double kSwingRadians = 5.0 * kPi / 180.0;
// Steps of a swing.
constexpr double kSwingStep = 10.0 * kPi / 180.0;

// A whole number as text at the end of out: a job holds hundreds of thousands of them.
void AppendNumber(std::string& out, int32_t v) {
  char buf[12];
  char* p = buf + sizeof buf;
  uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) *--p = '-';
  out.append(p, static_cast<size_t>(buf + sizeof buf - p));
}

void Append(std::string& out, const char* command, const std::vector<int32_t>& xy, size_t from, size_t to) {
  out += command;
  for (size_t i = from; i < to; i += 2) {
    if (i != from) out += ',';
    AppendNumber(out, xy[i]);
    out += ',';
    AppendNumber(out, xy[i + 1]);
  }
  out += ';';
}

void Put(std::vector<int32_t>& out, double x, double y) {
  int32_t ix = static_cast<int32_t>(std::lround(x)), iy = static_cast<int32_t>(std::lround(y));
  size_t n = out.size();
  if (n >= 2 && out[n - 2] == ix && out[n - 1] == iy) return;
  out.push_back(ix);
  out.push_back(iy);
}

// A swing about (cx, cy) from angle a to angle b, the shorter way round.
void Swing(std::vector<int32_t>& out, double cx, double cy, double r, double a, double b) {
  double d = std::remainder(b - a, 2.0 * kPi);
  int steps = static_cast<int>(std::ceil(std::fabs(d) / kSwingStep));
  for (int i = 1; i <= steps; ++i) {
    double t = a + d * i / steps;
    Put(out, cx + r * std::cos(t), cy + r * std::sin(t));
  }
}
}  // namespace

void Overcut(std::vector<int32_t>& xy, double length) {
  size_t n = xy.size();
  if (n < 8 || xy[0] != xy[n - 2] || xy[1] != xy[n - 1]) return;
  // A closed cut runs on along its first side, so that the start is cut through.
  double dx = xy[2] - xy[0], dy = xy[3] - xy[1], d = std::hypot(dx, dy);
  if (d <= 0) return;
  double t = std::min(1.0, length / d);
  xy.push_back(static_cast<int32_t>(std::lround(xy[0] + dx * t)));
  xy.push_back(static_cast<int32_t>(std::lround(xy[1] + dy * t)));
}

std::vector<int32_t> BladeOffsetPath(const std::vector<int32_t>& xy, double offset) {
  // The distinct points and the direction of every cut between them.
  std::vector<double> px, py;
  for (size_t i = 0; i + 1 < xy.size(); i += 2)
    if (px.empty() || px.back() != xy[i] || py.back() != xy[i + 1]) {
      px.push_back(xy[i]);
      py.push_back(xy[i + 1]);
    }
  if (offset <= 0 || px.size() < 2) return xy;
  bool closed = px.size() > 2 && px.front() == px.back() && py.front() == py.back();
  size_t n = px.size();
  std::vector<double> angle(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) angle[i] = std::atan2(py[i + 1] - py[i], px[i + 1] - px[i]);

  std::vector<int32_t> out;
  Put(out, px[0] + offset * std::cos(angle[0]), py[0] + offset * std::sin(angle[0]));
  for (size_t i = 0; i + 1 < n; ++i) {
    double ex = px[i + 1], ey = py[i + 1];
    Put(out, ex + offset * std::cos(angle[i]), ey + offset * std::sin(angle[i]));
    double next = i + 2 < n ? angle[i + 1] : (closed ? angle[0] : angle[i]);
    if (std::fabs(std::remainder(next - angle[i], 2.0 * kPi)) > kSwingRadians)
      Swing(out, ex, ey, offset, angle[i], next);
  }
  // A closed cut ends with the swing back into its first cut, so the tip meets its start.
  return out;
}

std::string JobToHpgl(const QueueJob& job, const QueueSetupInfo& setup) {
  std::string out = "IN;";
  for (const QueueMacro& m : setup.macros)
    if (m.name == job.header.macro) out += m.commands;
  char buf[64];
  if (setup.speed > 0) {
    std::snprintf(buf, sizeof buf, "VS%g;", setup.speed);
    out += buf;
  }
  if (setup.pressure > 0) {
    std::snprintf(buf, sizeof buf, "FS%g;", setup.pressure);
    out += buf;
  }
  double offset = setup.bladeOffset * kPlotterUnitsPerInch;
  int pen = -1;
  size_t points = 0;
  for (const QueueCut& p : job.paths) points += p.xy.size();
  out.reserve(out.size() + points * 7 + job.paths.size() * 8);
  // The header's option value is the tool of a one-colour job.
  int tool = job.header.optionValue > 0 && job.header.optionValue < 100 ? job.header.optionValue : 1;
  const double overcut = job.header.optionSwitch12 ? kOvercutInches * kPlotterUnitsPerInch : 0;
  for (const QueueCut& p : job.paths) {
    if (p.xy.size() == 2) {  // a move of the head alone
      Append(out, "PU", p.xy, 0, 2);
      continue;
    }
    int want = job.allColors ? p.colour + 1 : tool;
    if (want != pen) {
      std::snprintf(buf, sizeof buf, "SP%d;", want);
      out += buf;
      pen = want;
    }
    std::vector<int32_t> cut = offset > 0 ? BladeOffsetPath(p.xy, offset) : p.xy;
    if (overcut > 0) Overcut(cut, overcut);
    if (cut.size() < 4) continue;
    Append(out, "PU", cut, 0, 2);
    Append(out, "PD", cut, 2, cut.size());
  }
  if (job.header.optionSwitch11) out += "PU0,0;";
  out += "PU;SP0;";
  return out;
}
