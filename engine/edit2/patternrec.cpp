/*
 * Stores a pattern as a binary record in a stream and reads it back: a header of fixed fields and
 * two names, then the tile objects as a script drawing. The writer puts zeros where the two
 * lengths go and fills them in once the end is known; the loader requires both to match the
 * library entry before it builds anything. Writer and loader list the fields in the same order, so
 * a change to one needs the same change in the other. Both pass the tile through a temporary
 * drawing of its own.
 */
#include "engine/edit2/patternrec.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/binio.h"
#include "engine/edit2/entcopy.h"

namespace {

constexpr int kOurs = IO_CODE_OURS;
constexpr char kMagic[4] = {'N', 'V', 'P', 'R'};
// The loader accepts exactly this value, so a changed layout under the same number would be
// misread.
constexpr uint16_t kRecordVersion = 1;
// Offset of the record length: 4 magic, 2 version, 2 single bytes, 48 for six doubles, 4 for two
// shorts and 4 more bytes make 64. A field added before it moves it.
constexpr long kLengthAt = 64;

// Typed writes in the library's byte order, remembering the first failure.
struct Out {
  FILE* f;
  int order;
  // Once false it stays false and the remaining writes are skipped, so one check after a run of
  // fields is enough.
  bool ok = true;
  void Byte(uint8_t v) { ok = ok && IOWriteOneBYTE(f, kOurs, order, v); }
  void Short(int16_t v) { ok = ok && IOWriteOneSHORT2(f, kOurs, order, v); }
  void Long(int32_t v) { ok = ok && IOWriteOneLONG4(f, kOurs, order, v); }
  void Double(double v) { ok = ok && IOWriteOneFLOAT8(f, kOurs, order, v); }
  void Text(const std::string& s) {
    Short(static_cast<int16_t>(s.size()));
    ok = ok && IOWriteSTRING(f, kOurs, order, s.data(), static_cast<long>(s.size()));
  }
};

// Typed reads that never pass the end of the record.
struct In {
  FILE* f;
  int order;
  long left;
  bool ok = true;
  // Counts the bytes before they are read. With 3 left, a Long fails, returns 0 and leaves 3, and
  // even a Byte after it fails because ok stays false.
  bool Take(long n) {
    ok = ok && n <= left;
    if (ok) left -= n;
    return ok;
  }
  uint8_t Byte() {
    unsigned char v = 0;
    if (Take(1)) ok = IOReadOneBYTE(f, kOurs, order, &v) != 0;
    return v;
  }
  int16_t Short() {
    int16_t v = 0;
    if (Take(2)) ok = IOReadOneSHORT2(f, kOurs, order, &v) != 0;
    return v;
  }
  int32_t Long() {
    int32_t v = 0;
    if (Take(4)) ok = IOReadOneLONG4(f, kOurs, order, &v) != 0;
    return v;
  }
  double Double() {
    double v = 0;
    if (Take(8)) ok = IOReadOneFLOAT8(f, kOurs, order, &v) != 0;
    return v;
  }
  // A name of at most kMaxPatternName bytes (empty allowed only when mayBeEmpty).
  std::string Name(bool mayBeEmpty) {
    // Taken as unsigned, so a stored -1 counts as 65535 instead of a negative length that passes
    // the upper limit.
    uint16_t n = static_cast<uint16_t>(Short());
    std::string s;
    if (!ok || n > kMaxPatternName || (n == 0 && !mayBeEmpty) || !Take(n)) {
      ok = false;
      return s;
    }
    s.resize(n);
    if (n) ok = IOReadSTRING(f, kOurs, order, s.data(), n) != 0;
    if (s.find('\0') != std::string::npos) ok = false;
    return s;
  }
};

}  // namespace

int WriteOnePatternOut(tagGENERIC_HEADERINFO* context, const DrawingDatabase& db, int32_t pattern) {
  const PatternData* p = db.Pattern(pattern);
  if (!context || !context->stream || !p) return 0;
  FILE* f = context->stream;
  const long start = IOTell(f);
  if (start < 0) return 0;
  Out o{f, context->byteOrder1};
  o.ok = IOWriteSTRING(f, kOurs, o.order, kMagic, sizeof kMagic) != 0;
  o.Short(static_cast<int16_t>(kRecordVersion));
  o.Byte(db.Entry(pattern).pattern);
  o.Byte(p->changed ? 1 : 0);
  for (double v : {p->tileWidth, p->tileHeight, p->rowShift, p->columnShift, p->length1, p->length2}) o.Double(v);
  o.Short(p->shiftPercent);
  o.Short(p->number2);
  for (uint8_t b : {p->carried, p->keepProportions, p->shiftMode, p->switchByte}) o.Byte(b);
  o.Long(0);  // the length, once it is known
  for (int i = 0; i < 3; ++i) o.Byte(0);
  o.Text(p->name);
  o.Double(p->hSpacing);
  o.Double(p->vSpacing);
  o.Text(p->libraryName);
  // The names before this field vary in length, so its place has to be remembered rather than
  // fixed as kLengthAt is.
  const long lengthAt = IOTell(f);
  o.Long(0);
  if (!o.ok) return 0;

  // The tile objects, alone in a drawing of their own with their colours.
  DrawingDatabase tile;
  tile.SuspendUndo(true);
  bool copied = true;
  db.ForEachInChain(db.Entry(pattern).ownChain, [&](int32_t m) {
    copied = NVCopyEntityAcross(db, m, tile, tile.DrawingLayerHead(), nullptr) == 0;
    return copied;
  });
  const long sectionAt = IOTell(f);
  if (!copied || sectionAt < 0 || !WriteScriptDrawing(f, tile, NVScriptPage{}, nullptr)) return 0;
  const long end = IOTell(f);
  // The loader refuses longer records, so one is not reported as written here either.
  if (end < sectionAt || end - start > kMaxPatternRecord) return 0;
  o.ok = IOSeek(f, start + kLengthAt, SEEK_SET) != 0;
  o.Long(static_cast<int32_t>(end - start));
  o.ok = o.ok && IOSeek(f, lengthAt, SEEK_SET);
  o.Long(static_cast<int32_t>(end - sectionAt));
  // Back to the end, so that whatever the caller writes next follows the record instead of
  // overwriting the tile section.
  o.ok = o.ok && IOSeek(f, end, SEEK_SET);
  return o.ok ? 1 : 0;
}

// Seeks straight to the name and checks neither magic nor version, so success does not mean
// LoadOnePatternInfo will take the record. A null name just tests for a readable one.
bool NVPatternRecordName(FILE* f, int order, const NVLibraryEntry& e, std::string* name) {
  if (!f || e.length < kPatternRecordFixed || !IOSeek(f, e.offset + kPatternRecordNameAt, SEEK_SET)) return false;
  In in{f, order, static_cast<long>(e.length) - kPatternRecordNameAt};
  std::string n = in.Name(false);
  if (!in.ok) return false;
  if (name) *name = n;
  return true;
}

int LoadOnePatternInfo(FILE* f, const tagGENERIC_HEADERINFO* header, const NVLibraryEntry& e, DrawingDatabase& into,
                       int32_t* pattern) {
  if (!f || !header || e.length < kPatternRecordFixed || e.length > kMaxPatternRecord || e.offset < 0 ||
      !IOSeek(f, e.offset, SEEK_SET))
    return 0;
  In in{f, header->byteOrder1, e.length};
  char magic[4] = {};
  if (!in.Take(4) || !IOReadSTRING(f, kOurs, in.order, magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return 0;
  if (static_cast<uint16_t>(in.Short()) != kRecordVersion) return 0;
  PatternData p;
  const uint8_t id = in.Byte();
  p.changed = (in.Byte() & 1) != 0;
  for (double* v : {&p.tileWidth, &p.tileHeight, &p.rowShift, &p.columnShift, &p.length1, &p.length2}) *v = in.Double();
  p.shiftPercent = in.Short();
  p.number2 = in.Short();
  p.carried = in.Byte();
  p.keepProportions = in.Byte();
  p.shiftMode = in.Byte();
  p.switchByte = in.Byte();
  const int32_t length = in.Long();
  for (int i = 0; i < 3; ++i) in.Byte();
  p.name = in.Name(false);
  p.hSpacing = in.Double();
  p.vSpacing = in.Double();
  p.libraryName = in.Name(true);
  const int32_t section = in.Long();
  // The section must fill the rest exactly: in a 500-byte record with 120 bytes read so far, it
  // has to be 380.
  if (!in.ok || length != e.length || section != in.left || !NVValidPatternData(p)) return 0;

  // Read apart first, so a bad section returns before the target drawing is touched.
  DrawingDatabase tile;
  NVScriptResult read;
  if (!ReadScriptDrawing(f, section, tile, NVScriptReadOptions{}, &read)) return 0;

  // Kept for the undoing below, since copying the tile objects can add colours.
  const int colours = into.ColorCount();
  const int active = into.ActiveColorIndex();
  int32_t made = 0;
  into.SetMark(5);
  bool ok = into.StorePattern(kHeadPatterns, p, &made) == 0 && into.SetPattern(made, id) == 0;
  for (int32_t m : tile.ChainMembers(tile.DrawingLayerHead())) {
    if (!ok) break;
    ok = NVCopyEntityAcross(tile, m, into, into.Entry(made).ownChain, nullptr) == 0;
  }
  if (ok) {
    into.UpdateExtent(made);
  } else {
    // Nothing of a record that could not be taken whole stays: the pattern, and colours it added.
    if (made) into.Delete(made);
    // Runs backwards so a deletion does not shift the indexes still to come: with 5 colours before
    // and 8 now, it visits 7, 6 and 5.
    for (int i = into.ColorCount() - 1; i >= colours; --i) {
      int32_t layer = into.ColorLayerByIndex(i);
      if (!into.IsColorUsed(layer)) into.DeleteColorLayer(layer);
    }
    if (active >= 0 && active < into.ColorCount()) into.SetActiveColorIndex(active);
  }
  into.SetMark(6);
  if (ok && pattern) *pattern = made;
  return ok ? 1 : 0;
}
