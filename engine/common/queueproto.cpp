/*
 * Converts output set-ups, name lists and plot jobs to the text or bytes sent over the link and
 * back again, and works out panel strip and tile sizes. Each format has a writer and a reader that
 * must change together: a set-up is keyed lines, so their order is free, while a job is a packed
 * block whose fields are read strictly in the order written. The set-up and job readers build a
 * local result and assign it to the caller's object only once everything has passed, so a failed
 * parse leaves that object untouched. Nothing here keeps state between calls.
 */
#include "engine/common/queueproto.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Strips count from 0, and the last one is computed rather than read, so the heights add up to the
// full panel. With halfHeight 10 and stored heights 6 and 8, the third strip gets 20 - 6 - 8 = 6;
// a single strip gets all 20.
double StripHeight(const PanelInfo& p, int s) {
  PanelGridView g = GridOf(p);
  if (s < p.stripCount - 1) return g.StoredHeight(s);
  double h = 2.0 * p.halfHeight;
  for (int i = 0; i < p.stripCount - 1; ++i) h -= g.StoredHeight(i);
  return h;
}

// Tiles count from 1, unlike strips, and the last one takes what the stored widths leave of the
// panel's full width.
double TileWidth(const PanelInfo& p, int s, int t) {
  PanelGridView g = GridOf(p);
  int tiles = g.TileCount(s);
  if (t < tiles) return g.StoredWidth(s, t);
  double w = 2.0 * p.halfWidth;
  for (int k = 1; k < tiles; ++k) w -= g.StoredWidth(s, k);
  return w;
}

namespace {
bool SameNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  // The casts matter: toupper is undefined for negative values, which a plain char above 127 can
  // be.
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}
}  // namespace

int QueuePortCode(const std::string& port) {
  // The position in this table is the port code, so the order must not change. The whole name must
  // match: "com2" gives 1, but "COM2:" matches nothing here.
  static const char* const kNames[] = {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "FILE"};
  for (int i = 0; i < 8; ++i)
    if (SameNoCase(port, kNames[i])) return i;
  // A full path: a drive letter with a backslash, or a UNC or device path.
  if (port.size() >= 3 && std::isalpha(static_cast<unsigned char>(port[0])) && port[1] == ':' &&
      (port[2] == '\\' || port[2] == '/'))
    return NV_PORT_DEVICE_PATH;
  if (port.size() >= 3 && port[0] == '\\' && port[1] == '\\') return NV_PORT_DEVICE_PATH;
  return -1;
}

bool QueueNameOk(const std::string& name) {
  // The characters refused below are the separators of the set-up lines, name lists and tabbed
  // fields, none of which has an escape.
  if (name.empty() || name.size() > kQueueNameMax) return false;
  for (char c : name)
    if (c == '\t' || c == '\r' || c == '\n' || c == ';' || c == '=' || c == '\0') return false;
  return true;
}

std::string FormatQueueSetup(const QueueSetupInfo& s) {
  std::string t;
  auto line = [&t](const char* key, const std::string& v) { t += key; t += '='; t += v; t += '\n'; };
  line("Name", s.name);
  line("Port", s.port);
  line("SizeAWidth", Number(s.sizeAWidth));
  line("SizeALength", Number(s.sizeALength));
  line("SizeBWidth", Number(s.sizeBWidth));
  line("SizeBLength", Number(s.sizeBLength));
  line("UseDeviceMargin", Number(s.useDeviceMargin));
  line("DeviceMargin", Number(s.deviceMargin));
  line("Interactive", Number(s.interactive));
  line("Remote", Number(s.remoteCapable));
  line("Speed", Number(s.speed));
  line("Pressure", Number(s.pressure));
  line("BladeOffset", Number(s.bladeOffset));
  // The tab divides name from commands. Values are written as they stand, so they must not contain
  // a line break.
  for (const QueueMacro& m : s.macros) line("Macro", m.name + "\t" + m.commands);
  return t;
}

bool ParseQueueSetup(const std::string& text, QueueSetupInfo* out) {
  // Keys that do not appear keep the defaults of this fresh object, and unknown keys are skipped.
  QueueSetupInfo s;
  bool named = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first '=' divides the line, so a value such as a macro's commands may contain more
    // of them.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), v = line.substr(eq + 1);
    double d = std::strtod(v.c_str(), nullptr);
    // If Name appears twice, the last one counts, for its validity too.
    if (key == "Name") { s.name = v; named = QueueNameOk(v); }
    else if (key == "Port") s.port = v;
    else if (key == "SizeAWidth") s.sizeAWidth = d;
    else if (key == "SizeALength") s.sizeALength = d;
    else if (key == "SizeBWidth") s.sizeBWidth = d;
    else if (key == "SizeBLength") s.sizeBLength = d;
    else if (key == "UseDeviceMargin") s.useDeviceMargin = d != 0;
    else if (key == "DeviceMargin") s.deviceMargin = d;
    else if (key == "Interactive") s.interactive = d != 0;
    else if (key == "Remote") s.remoteCapable = d != 0;
    else if (key == "Speed") s.speed = d;
    else if (key == "Pressure") s.pressure = d;
    else if (key == "BladeOffset") s.bladeOffset = d;
    else if (key == "Macro" && s.macros.size() < kQueueMaxMacros) {
      size_t tab = v.find('\t');
      // Without a tab the whole value is the name and the commands stay empty. A macro with an
      // unusable name is dropped without failing the set-up.
      QueueMacro m{v.substr(0, tab), tab == std::string::npos ? std::string() : v.substr(tab + 1)};
      if (QueueNameOk(m.name)) s.macros.push_back(m);
    }
  }
  if (!named) return false;
  *out = s;
  return true;
}

void QueueSetupToRecord(const QueueSetupInfo& s, OutputSetupRecord* out) {
  // Clears fields and padding not set below. The macros are not carried into the record.
  std::memset(out, 0, sizeof *out);
  NVCopyField(out->name, sizeof out->name, s.name.c_str());
  out->sizeAWidth = s.sizeAWidth;
  out->sizeALength = s.sizeALength;
  out->sizeBWidth = s.sizeBWidth;
  out->sizeBLength = s.sizeBLength;
  NVCopyField(out->port, sizeof out->port, s.port.c_str());
  out->portCode = static_cast<int16_t>(QueuePortCode(s.port));
  out->speed = s.speed;
  out->pressure = s.pressure;
  out->bladeOffset = s.bladeOffset;
  out->useDeviceMargin = static_cast<int16_t>(s.useDeviceMargin);
  out->deviceMargin = s.deviceMargin;
  out->interactive = static_cast<int16_t>(s.interactive);
  out->remoteCapable = static_cast<int16_t>(s.remoteCapable);
}

std::string JoinQueueNames(const std::vector<std::string>& names) {
  std::string t;
  for (const std::string& n : names) t += n + ";";
  return t;
}

std::vector<std::string> SplitQueueNames(const std::string& list) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(';', at);
    if (end == std::string::npos) end = list.size();
    // Skips empty entries, so "A;;B" gives A and B; a last name without its ';' is still taken.
    if (end > at) out.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::vector<std::string> SplitQueueFields(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t tab = text.find('\t', at);
    // Empty fields are kept so that positions hold: "a\t\tb" gives three fields, and an empty text
    // gives one empty field.
    out.push_back(text.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  return out;
}

// ---- jobs ----------------------------------------------------------------------------------------
namespace {
struct Writer {
  std::vector<unsigned char> b;
  void raw(const void* p, size_t n) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    b.insert(b.end(), c, c + n);
  }
  template <class T> void num(T v) { raw(&v, sizeof v); }
  void text(const std::string& s) {
    // The length prefix has 16 bits, so a text must stay below 65536 bytes; the job reader accepts
    // at most kQueueNameMax.
    num<uint16_t>(static_cast<uint16_t>(s.size()));
    raw(s.data(), s.size());
  }
};
struct Reader {
  const unsigned char* p;
  size_t left;
  bool ok = true;
  bool raw(void* dst, size_t n) {
    // A failure sticks: every later read fails too and num() returns zero, so a caller may read
    // several fields before testing ok.
    if (!ok || n > left) return ok = false;
    std::memcpy(dst, p, n);
    p += n;
    left -= n;
    return true;
  }
  template <class T> T num() {
    T v{};
    raw(&v, sizeof v);
    return v;
  }
  std::string text(size_t max) {
    uint16_t n = num<uint16_t>();
    if (!ok || n > max || n > left) { ok = false; return {}; }
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    left -= n;
    return s;
  }
};
}  // namespace

std::vector<unsigned char> SerializeQueueJob(const QueueJob& job) {
  Writer w;
  size_t points = 0;
  for (const QueueCut& path : job.paths) points += path.xy.size();
  // Only an estimate to avoid regrowth: each path has 6 bytes of colour and count, and each
  // coordinate takes 4.
  w.b.reserve(900 + job.paths.size() * 6 + points * 4);
  w.num<uint32_t>(kQueueJobMagic);
  w.raw(&job.header, sizeof job.header);
  w.text(job.setup);
  w.num(job.cutToMode);
  w.num(job.allColors);
  w.num(job.fillPlot);
  w.num<uint16_t>(static_cast<uint16_t>(job.colours.size()));
  for (const QueueColour& c : job.colours) {
    w.num(c.id);
    w.text(c.name);
  }
  w.num<uint32_t>(static_cast<uint32_t>(job.paths.size()));
  for (const QueueCut& path : job.paths) {
    w.num(path.colour);
    // Counts whole points, so an unpaired last coordinate is left out: five values give a count of
    // 2 and 16 bytes.
    w.num<uint32_t>(static_cast<uint32_t>(path.xy.size() / 2));
    w.raw(path.xy.data(), (path.xy.size() / 2) * 2 * sizeof(int32_t));
  }
  // The buffer is a member of w, so without the move it would be copied.
  return std::move(w.b);
}

bool ParseQueueJob(const unsigned char* data, size_t size, QueueJob* out) {
  if (!data || size > kQueueMaxJobBytes) return false;
  Reader r{data, size};
  QueueJob job;
  if (r.num<uint32_t>() != kQueueJobMagic) return false;
  r.raw(&job.header, sizeof job.header);
  job.setup = r.text(kQueueNameMax);
  job.cutToMode = r.num<int16_t>();
  job.allColors = r.num<int16_t>();
  job.fillPlot = r.num<int16_t>();
  uint16_t colours = r.num<uint16_t>();
  for (uint16_t i = 0; r.ok && i < colours; ++i) {
    QueueColour c;
    c.id = r.num<uint16_t>();
    c.name = r.text(kQueueNameMax);
    job.colours.push_back(c);
  }
  uint32_t paths = r.num<uint32_t>();
  // Every path takes at least six bytes: a count beyond what is left is damage.
  if (!r.ok || paths > r.left / 6) return false;
  // The count was bounded by the bytes left, so a damaged one cannot cause a huge reservation.
  job.paths.reserve(paths);
  for (uint32_t i = 0; r.ok && i < paths; ++i) {
    QueueCut path;
    path.colour = r.num<uint16_t>();
    uint32_t n = r.num<uint32_t>();
    // Tested before the resize, at 8 bytes a point: with 20 bytes left, 20 / 8 = 2, so a count of
    // 3 is refused. The colour index is checked only when the job lists colours.
    if (!r.ok || n > kQueueMaxPathPoints || n > r.left / 8 || (colours && path.colour >= colours)) return false;
    path.xy.resize(size_t(n) * 2);
    r.raw(path.xy.data(), size_t(n) * 8);
    job.paths.push_back(std::move(path));
  }
  // Bytes left over also mean damage, so the block must end exactly with its last path.
  if (!r.ok || r.left != 0) return false;
  *out = std::move(job);
  return true;
}
