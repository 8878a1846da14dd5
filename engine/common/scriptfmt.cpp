/*
 * Saves a DrawingDatabase as a stream of commands and builds one from such a stream; each command
 * is a two-byte code, a four-byte length and its data. The Writer emits colour layers first, then
 * patterns, then lists of objects, since later commands refer to earlier ones by position or id.
 * The Reader takes commands in order, holding the current colour, attributes, target list and a
 * stack of open objects, and stores entities as it goes. The file functions put one such section
 * between a file header and a section table. A command's layout must be changed on both sides
 * together.
 */
#include "engine/common/scriptfmt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ctime>
#include <string>

#include "engine/common/binio.h"
#include "engine/common/geometry.h"

namespace {

// Passed to the binio reads and writes as our own byte order, beside the order used in the file.
constexpr int kOurs = IO_CODE_OURS;

// The codes are part of the file format, so existing values must stay as they are. The Reader
// accepts them all, but the Writer does not emit kCmdLine, kCmdArc, kCmdBoxCorners, the coordinate
// commands, the Common and 19 pairs, kCmdColorByName, kCmdPattern or the per-line text values;
// those are only read.
enum : uint16_t {
  kCmdStart = 0x3001,
  kCmdPage = 0x3002,
  kCmdEnd = 0x3003,
  kCmdColorLayer = 0x3005,
  kCmdSubstrate = 0x3006,
  kCmdLine = 0x1001,
  kCmdArc = 0x1002,
  kCmdOval = 0x1004,
  kCmdBoxCorners = 0x1005,
  kCmdBegin = 0x100D,
  kCmdFinish = 0x100E,
  kCmdMoveTo = 0x100F,
  kCmdLineTo = 0x1010,
  kCmdCurveTo = 0x1011,
  kCmdTextPos = 0x1012,
  kCmdText = 0x1013,
  kCmdCoordPlacement = 0x101D,
  kCmdCoordStroke = 0x101E,
  kCmdCommonBegin = 0x101F,
  kCmdCommonEnd = 0x1020,
  kCmd19Begin = 0x1021,
  kCmd19End = 0x1022,
  kCmdColorByName = 0x2002,
  kCmdPattern = 0x2006,
  kCmdFont = 0x2007,
  kCmdSize = 0x2008,
  kCmdTextAngle = 0x200A,
  kCmdLineAngle = 0x200B,
  kCmdLine200C = 0x200C,
  kCmdLine200D = 0x200D,
  kCmdJustify = 0x200E,
  kCmdVertical = 0x200F,
  kCmdText2010 = 0x2010,
  kCmdText2011 = 0x2011,
  kCmdStyle = 0x2012,
  kCmdLineSpacing = 0x2013,
  kCmdColor = 0x2020,
  kCmdAttributes = 0x2021,
  kCmdActiveColor = 0x2023,
  kCmdListBegin = 0x2030,
  kCmdListEnd = 0x2031,
  kCmdBox = 0x2050,
  kCmdPolygon = 0x2051,
  kCmdArcTo = 0x2052,
  kCmdClose = 0x2053,
  kCmdEmptyPath = 0x2054,
  kCmdOutlineBegin = 0x2055,
  kCmdOutlineEnd = 0x2056,
  kCmdImage = 0x2057,
  kCmdTextChars = 0x2058,
  kCmdTextFont = 0x2059,
  kCmdTextArc = 0x205A,
  kCmdPatternSettings = 0x205B,
};

// One character's entry of kCmdTextChars: u8 double-byte, i16 font, kerning, size offset, angle offset.
constexpr size_t kTextCharBytes = 1 + 2 + 3 * 8;
// The pattern settings command: name (i16 n, 32 bytes), eight doubles, two i16, six bytes, library
// name (i16 n, 32 bytes).
constexpr size_t kPatternSettingsSize = 34 + 64 + 4 + 6 + 34;

// The value kCmdBegin carries to say what is being opened. The Writer uses the first three;
// kKindCoords is only read, and any other value is refused.
enum : int16_t { kKindPath = 1, kKindGroup = 3, kKindText = 4, kKindCoords = 5 };

const char kProduct[] = "Norvane Works v4.0";

}  // namespace

// ---- headers ---------------------------------------------------------------------------------------

void InitScriptHeader(tagGENERIC_HEADERINFO* h, FILE* stream, int16_t id1, int16_t id2) {
  // Clearing first leaves the reserved bytes, the padding byte and tableOffset at zero. The table
  // offset is filled in on disk later by WriteLookUpTable.
  std::memset(h, 0, sizeof *h);
  h->stream = stream;
  h->byteOrder1 = h->headerByte2 = h->byteOrder2 = IO_CODE_OURS;
  h->version[0] = 5;
  h->version[1] = 5;
  h->version[2] = 2;
  std::memcpy(h->product, kProduct, sizeof kProduct);
  std::time_t now = std::time(nullptr);
  // Without a local time the date fields stay zero. tm_mon counts from 0 and tm_year from 1900,
  // hence the additions.
  if (const std::tm* t = std::localtime(&now)) {
    h->day = static_cast<uint8_t>(t->tm_mday);
    h->month = static_cast<uint8_t>(t->tm_mon + 1);
    h->year = static_cast<int16_t>(t->tm_year + 1900);
  }
  h->id1 = id1;
  h->id2 = id2;
}

// Writes field by field rather than the struct as a whole, so the stream pointer and any struct
// padding stay out of the file. The order must match LoadNorvaSCRIPTHeader exactly. tableOffset
// comes last, at byte 124, where WriteLookUpTable overwrites it.
int WriteNorvaSCRIPTHeader(FILE* f, const tagGENERIC_HEADERINFO* h) {
  if (!f || !h) return 0;
  int o = h->byteOrder1;
  int ok = IOWriteOneBYTE(f, kOurs, o, h->byteOrder1) && IOWriteOneBYTE(f, kOurs, o, h->headerByte2) &&
           IOWriteOneBYTE(f, kOurs, o, h->byteOrder2) && IOWriteOneBYTE(f, kOurs, o, h->pad);
  for (int i = 0; ok && i < 5; ++i) ok = IOWriteOneSHORT2(f, kOurs, o, h->version[i]);
  ok = ok && IOWriteSTRING(f, kOurs, o, h->product, sizeof h->product) && IOWriteOneBYTE(f, kOurs, o, h->day) &&
       IOWriteOneBYTE(f, kOurs, o, h->month) && IOWriteOneSHORT2(f, kOurs, o, h->year) &&
       IOWriteOneSHORT2(f, kOurs, o, h->id1) && IOWriteOneSHORT2(f, kOurs, o, h->id2) &&
       IOWriteSTRING(f, kOurs, o, reinterpret_cast<const char*>(h->reserved), sizeof h->reserved) &&
       IOWriteOneLONG4(f, kOurs, o, h->tableOffset);
  return ok ? 1 : 0;
}

// Reads a header at the current position of the stream, which lets the same function serve the
// file header and the header of a section. Fields go into a local copy, so *h is unchanged when 0
// is returned.
int LoadNorvaSCRIPTHeader(FILE* f, tagGENERIC_HEADERINFO* h) {
  if (!f || !h) return 0;
  tagGENERIC_HEADERINFO r;
  std::memset(&r, 0, sizeof r);
  r.stream = f;
  // A single byte has no byte order, so it can be read before the order is known. Its value then
  // decides how the rest of the header is decoded.
  if (!IOReadOneBYTE(f, kOurs, kOurs, &r.byteOrder1)) return 0;
  int o = r.byteOrder1;
  if (o != IO_CODE_BIG_ENDIAN && o != IO_CODE_LITTLE_ENDIAN) return 0;
  int ok = IOReadOneBYTE(f, kOurs, o, &r.headerByte2) && IOReadOneBYTE(f, kOurs, o, &r.byteOrder2) &&
           IOReadOneBYTE(f, kOurs, o, &r.pad);
  for (int i = 0; ok && i < 5; ++i) ok = IOReadOneSHORT2(f, kOurs, o, &r.version[i]);
  ok = ok && IOReadSTRING(f, kOurs, o, r.product, sizeof r.product) && IOReadOneBYTE(f, kOurs, o, &r.day) &&
       IOReadOneBYTE(f, kOurs, o, &r.month) && IOReadOneSHORT2(f, kOurs, o, &r.year) &&
       IOReadOneSHORT2(f, kOurs, o, &r.id1) && IOReadOneSHORT2(f, kOurs, o, &r.id2) &&
       IOReadSTRING(f, kOurs, o, reinterpret_cast<char*>(r.reserved), sizeof r.reserved) &&
       IOReadOneLONG4(f, kOurs, o, &r.tableOffset);
  if (!ok) return 0;
  // The product text may fill its whole field in the file; the last byte is forced to zero so that
  // it can be used as a C string.
  r.product[sizeof r.product - 1] = 0;
  *h = r;
  return 1;
}

// The file header sits at offset 0, so the stream is moved there first, wherever it stood.
int loadFileHeader(FILE* f, tagGENERIC_HEADERINFO* h) {
  if (!f || !IOSeek(f, 0, SEEK_SET)) return 0;
  return LoadNorvaSCRIPTHeader(f, h);
}

namespace {
// Finds the size by seeking to the end and puts the stream back where it was. Returns -1 when any
// of these steps fails.
long FileSize(FILE* f) {
  long here = IOTell(f);
  if (here < 0 || !IOSeek(f, 0, SEEK_END)) return -1;
  long size = IOTell(f);
  if (!IOSeek(f, here, SEEK_SET)) return -1;
  return size;
}
}  // namespace

// Reads the section table the header points at, a two-byte count followed by 12 bytes per entry.
// The header must come from a load that set its stream and byte order. *t is written only when
// every entry has passed its checks.
int LoadLookUpTable(const tagGENERIC_HEADERINFO* h, NVSectionTable* t) {
  if (!h || !h->stream || !t) return 0;
  FILE* f = h->stream;
  int o = h->byteOrder1;
  long size = FileSize(f);
  long off = h->tableOffset;
  // The table may not overlap the file header, and two bytes must be left for the count.
  if (size < 0 || off < kScriptHeaderSize || off > size - 2) return 0;
  if (!IOSeek(f, off, SEEK_SET)) return 0;
  uint16_t count = 0;
  if (!IOReadOneSHORT2(f, kOurs, o, &count) || count > kMaxSections) return 0;
  // Checks that all entries fit before reading any: three entries need 36 bytes after the count.
  if (static_cast<long>(count) * 12 > size - off - 2) return 0;
  NVSectionTable r;
  r.count = count;
  for (uint16_t i = 0; i < count; ++i) {
    NVSectionEntry& e = r.entries[i];
    if (!IOReadOneLONG4(f, kOurs, o, &e.type) || !IOReadOneLONG4(f, kOurs, o, &e.offset) ||
        !IOReadOneLONG4(f, kOurs, o, &e.length))
      return 0;
    // An entry of length 0 is an empty slot, so its offset is not looked at.
    if (e.length == 0) continue;
    // The offset is compared with the file size first, so size - e.offset cannot be negative.
    // Comparing the length with the room left also avoids adding two large values, which could
    // overflow.
    if (e.length < kScriptHeaderSize || e.offset < kScriptHeaderSize || e.offset > size ||
        e.length > size - e.offset)
      return 0;
  }
  *t = r;
  return 1;
}

// Appends the table at the current position, then goes back to byte 124 of the file to store where
// it starts, and returns to the end. The stream must allow seeking and overwriting; in append mode
// the offset would land at the end of the file instead. The file header has to be on disk already
// and use our byte order.
int WriteLookUpTable(FILE* f, const NVSectionTable* t) {
  if (!f || !t || t->count == 0 || t->count > kMaxSections) return 0;
  long at = IOTell(f);
  if (at < kScriptHeaderSize || at > INT32_MAX) return 0;
  int ok = IOWriteOneSHORT2(f, kOurs, kOurs, static_cast<int16_t>(t->count));
  for (uint16_t i = 0; ok && i < t->count; ++i)
    ok = IOWriteOneLONG4(f, kOurs, kOurs, t->entries[i].type) && IOWriteOneLONG4(f, kOurs, kOurs, t->entries[i].offset) &&
         IOWriteOneLONG4(f, kOurs, kOurs, t->entries[i].length);
  long end = IOTell(f);
  ok = ok && end > at && IOSeek(f, 124, SEEK_SET) && IOWriteOneLONG4(f, kOurs, kOurs, static_cast<int32_t>(at)) &&
       IOSeek(f, end, SEEK_SET);
  return ok ? 1 : 0;
}

void QueryNScriptEngineVersion(int16_t* major, int16_t* minor) {
  if (major) *major = kScriptVersionMajor;
  if (minor) *minor = kScriptVersionMinor;
}

// ---- command buffers ------------------------------------------------------------------------------------

NSCRIPT_CMDINFO* ZeroInitNSCRIPT_CMDINFO(int32_t capacity) {
  // The buffer grows by doubling in NScriptPutBytes, which would never get past a capacity of
  // zero; hence a minimum.
  if (capacity < 16) capacity = 16;
  auto* b = static_cast<NSCRIPT_CMDINFO*>(std::calloc(1, sizeof(NSCRIPT_CMDINFO)));
  if (!b) return nullptr;
  b->data = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(capacity), 1));
  if (!b->data) {
    std::free(b);
    return nullptr;
  }
  b->capacity = capacity;
  return b;
}

// Rewinds the buffer for the next command and keeps its memory, so one buffer can serve a whole
// drawing. The bytes are wiped only when clear is set.
void ZeroizeNSCRIPT_CMDINFO(NSCRIPT_CMDINFO* b, int clear) {
  if (!b) return;
  if (clear && b->data) std::memset(b->data, 0, static_cast<size_t>(b->capacity));
  b->length = 0;
}

void FreeNSCRIPT_CMDINFO(NSCRIPT_CMDINFO* b) {
  if (!b) return;
  std::free(b->data);
  std::free(b);
}

// Appends n bytes, growing the buffer as needed. Returns 0 and leaves the contents as they were
// when the arguments are bad, the command would exceed kMaxCommandData or memory runs out.
int NScriptPutBytes(NSCRIPT_CMDINFO* b, const void* bytes, int32_t n) {
  // Written as a subtraction so that a large n cannot overflow length + n.
  if (!b || n < 0 || (n > 0 && !bytes) || b->length > kMaxCommandData - n) return 0;
  if (b->length + n > b->capacity) {
    // Doubled until it fits, in 64 bits so the product cannot overflow: with capacity 1024, length
    // 1000 and n = 3000 it goes to 2048 and then 4096.
    int64_t cap = b->capacity;
    while (cap < b->length + n) cap *= 2;
    auto* grown = static_cast<unsigned char*>(std::realloc(b->data, static_cast<size_t>(cap)));
    // A failed realloc leaves the old block valid, so b still owns it and can be freed as usual.
    if (!grown) return 0;
    // realloc does not clear the added part; this keeps it zero, as calloc left the first block.
    std::memset(grown + b->capacity, 0, static_cast<size_t>(cap - b->capacity));
    b->data = grown;
    b->capacity = static_cast<int32_t>(cap);
  }
  if (n) std::memcpy(b->data + b->length, bytes, static_cast<size_t>(n));
  b->length += n;
  return 1;
}

// Values are put in our order; the host is little-endian (binio checks it).
int NScriptPutByte(NSCRIPT_CMDINFO* b, uint8_t v) { return NScriptPutBytes(b, &v, 1); }
int NScriptPutShort(NSCRIPT_CMDINFO* b, int16_t v) { return NScriptPutBytes(b, &v, 2); }
int NScriptPutLong(NSCRIPT_CMDINFO* b, int32_t v) { return NScriptPutBytes(b, &v, 4); }
int NScriptPutDouble(NSCRIPT_CMDINFO* b, double v) { return NScriptPutBytes(b, &v, 8); }

// Writes one command at the current position of the stream. Returns 0 for a code beyond 16 bits, a
// context in another byte order or a short write. A null buffer gives a command without data.
int WriteOneNScriptCMD(tagGENERIC_HEADERINFO* ctx, int code, const NSCRIPT_CMDINFO* b, int) {
  if (!ctx || !ctx->stream || code < 0 || code > 0xFFFF || ctx->byteOrder1 != IO_CODE_OURS) return 0;
  int32_t n = b ? b->length : 0;
  if (n < 0 || (n > 0 && !b->data)) return 0;
  FILE* f = ctx->stream;
  // Code and length little-endian, then the data; a short command goes out in one write, as a
  // drawing is tens of thousands of them.
  unsigned char one[256];
  // Built with shifts, so the layout does not depend on the host. Code 0x1013 with 300 bytes of
  // data gives 13 10 2C 01 00 00.
  const unsigned char head[6] = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8),
                                 static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                 static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
  // Up to 250 bytes of data fit behind the six-byte head in the local array.
  if (n <= static_cast<int32_t>(sizeof one - sizeof head)) {
    std::memcpy(one, head, sizeof head);
    if (n) std::memcpy(one + sizeof head, b->data, static_cast<size_t>(n));
    size_t total = sizeof head + static_cast<size_t>(n);
    return std::fwrite(one, 1, total, f) == total ? 1 : 0;
  }
  return std::fwrite(head, 1, sizeof head, f) == sizeof head &&
                 std::fwrite(b->data, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n)
             ? 1
             : 0;
}

// Returns string literals, which the caller must not free; an unknown number gets a text too, so
// the result is never null.
const char* NVScriptErrorText(int error) {
  switch (error) {
    case kScriptOK: return "no error";
    case kScriptTruncated: return "the drawing data ends early";
    case kScriptBadHeader: return "not a drawing section";
    case kScriptNewerVersion: return "the drawing was written by a newer version";
    case kScriptUnknownCommand: return "unknown command in the drawing data";
    case kScriptBadLength: return "a command has the wrong length";
    case kScriptBadValue: return "a value is out of range";
    case kScriptBadNesting: return "commands out of order";
    case kScriptBadIndex: return "a colour layer or list that does not exist";
    case kScriptNoEnd: return "the drawing data has no end";
    case kScriptStoreFailed: return "an object could not be stored";
    case kScriptWriteFailed: return "the drawing could not be written";
    case kScriptBadTable: return "the section table is damaged";
    case kScriptUnwritable: return "the drawing holds an object that cannot be saved";
    case kScriptNoMemory: return "there is not enough memory to read all of the drawing";
    default: return "unknown error";
  }
}

// ---- writer ---------------------------------------------------------------------------------------------

namespace {

// Writes one drawing section. Each command is made the same way: Begin rewinds the shared buffer,
// the Put calls fill it, Emit sends it. Because the buffer is shared, a command must be emitted
// before the next one is begun. Methods returning int give kScriptOK (0) or an error that callers
// pass straight up.
class Writer {
 public:
  // The buffer may be null when memory is short; Run tests for that before anything is written.
  Writer(FILE* f, const DrawingDatabase& db) : db_(db), buf_(ZeroInitNSCRIPT_CMDINFO(1024)) {
    // The section has a header of its own, marked as a drawing and carrying the script version,
    // which the Reader checks.
    InitScriptHeader(&ctx_, f, 1, kScriptSectionDrawing);
    QueryNScriptEngineVersion(&ctx_.version[0], &ctx_.version[1]);
  }
  ~Writer() { FreeNSCRIPT_CMDINFO(buf_); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Writes the section from header to end command. Nothing is undone on failure, so the stream may
  // then hold part of a section.
  int Run(const NVScriptPage& page) {
    if (!buf_) return kScriptWriteFailed;
    if (!WriteNorvaSCRIPTHeader(ctx_.stream, &ctx_)) return kScriptWriteFailed;
    Begin();
    // The Reader requires these two bytes but does not look at their value.
    NScriptPutShort(buf_, 1);
    if (!Emit(kCmdStart)) return kScriptWriteFailed;
    Begin();
    for (double v : {page.x, page.y, page.width, page.height}) NScriptPutDouble(buf_, v);
    if (!Emit(kCmdPage)) return kScriptWriteFailed;
    if (page.hasSubstrate) {
      Begin();
      for (uint16_t v : {page.substrate.red, page.substrate.green, page.substrate.blue})
        NScriptPutShort(buf_, static_cast<int16_t>(v));
      if (!Emit(kCmdSubstrate)) return kScriptWriteFailed;
    }
    // Objects name their colour layer by its position in the script, not by colorId. If the chain
    // holds layers with ids 7 and 3, they become positions 0 and 1, and an object with colorId 3
    // is written with colour 1. The Reader rebuilds the numbering in layers_, so the order of
    // these commands matters.
    int position = 0;
    for (int32_t layer : db_.ChainMembers(kHeadColorLayers)) {
      const auto* l = std::get_if<LayerData>(db_.Data(layer));
      if (!l) return kScriptUnwritable;
      layerPos_[db_.Entry(layer).colorId] = position++;
      Begin();
      NScriptPutShort(buf_, static_cast<int16_t>(l->name.size()));
      // The name goes out as a length and a zero-filled field of fixed size. The copy relies on
      // layer names being no longer than kMaxLayerName.
      char name[kMaxLayerName] = {};
      std::memcpy(name, l->name.data(), l->name.size());
      NScriptPutBytes(buf_, name, sizeof name);
      NScriptPutShort(buf_, static_cast<int16_t>(l->colour.red));
      NScriptPutShort(buf_, static_cast<int16_t>(l->colour.green));
      NScriptPutShort(buf_, static_cast<int16_t>(l->colour.blue));
      NScriptPutShort(buf_, db_.LayerStatus(layer));
      NScriptPutByte(buf_, db_.Entry(layer).flags2);
      NScriptPutByte(buf_, 0);
      if (!Emit(kCmdColorLayer)) return kScriptWriteFailed;
    }
    // A negative index means that no colour is active; the command is then left out and the Reader
    // falls back to the first colour.
    if (db_.ActiveColorIndex() >= 0) {
      Begin();
      NScriptPutShort(buf_, static_cast<int16_t>(db_.ActiveColorIndex()));
      if (!Emit(kCmdActiveColor)) return kScriptWriteFailed;
    }
    // The patterns come before the objects filled with them, so that a merge can give a pattern
    // whose id the drawing uses already another one before those objects arrive.
    if (db_.Entry(kHeadPatterns).next != 0) {
      if (int r = List(kHeadPatterns, kHeadPatterns)) return r;
    }
    // Each layer of these two chains becomes a list of its own under the same head. Empty layers
    // are written too, because the Reader makes one layer per list and the layer count would
    // otherwise shrink.
    for (int32_t head : {int32_t(kHeadDrawing), int32_t(kHeadPanels)}) {
      for (int32_t layer : db_.ChainMembers(head)) {
        if (int r = List(head, db_.Entry(layer).ownChain)) return r;
      }
    }
    // These heads hold their objects directly, without layers between, so the head serves as the
    // chain. An empty one can be left out without losing anything.
    for (int32_t head : {int32_t(kHeadCommon), int32_t(kHeadExtra19), int32_t(kHeadAutoLayout),
                         int32_t(kHeadGradients)}) {
      if (db_.Entry(head).next == 0) continue;
      if (int r = List(head, head)) return r;
    }
    Begin();
    return Emit(kCmdEnd) ? kScriptOK : kScriptWriteFailed;
  }

 private:
  void Begin() { ZeroizeNSCRIPT_CMDINFO(buf_, 0); }
  bool Emit(int code) { return WriteOneNScriptCMD(&ctx_, code, buf_, 0) == 1; }
  bool Simple(int code) {
    Begin();
    return Emit(code);
  }
  void Doubles(std::initializer_list<double> values) {
    for (double v : values) NScriptPutDouble(buf_, v);
  }
  // Writes a two-byte length and a 32-byte field, 34 bytes in all. A longer string is cut to 31
  // bytes, so a name of 40 characters is stored with length 31 and one zero after it.
  void Name32(const std::string& s) {
    char field[32] = {};
    std::memcpy(field, s.data(), s.size() < 32 ? s.size() : 31);
    NScriptPutShort(buf_, static_cast<int16_t>(s.size() < 32 ? s.size() : 31));
    NScriptPutBytes(buf_, field, sizeof field);
  }

  // The order and widths must match PatternCommand, which insists on exactly kPatternSettingsSize
  // = 142 bytes. The id is passed separately because it belongs to the entity and not to the
  // pattern data.
  void PatternSettings(const PatternData& p, uint8_t id) {
    Name32(p.name);
    Doubles({p.tileWidth, p.tileHeight, p.rowShift, p.columnShift, p.length1, p.length2, p.hSpacing, p.vSpacing});
    NScriptPutShort(buf_, p.shiftPercent);
    NScriptPutShort(buf_, p.number2);
    for (uint8_t b : {p.carried, p.keepProportions, p.shiftMode, p.switchByte, uint8_t(p.changed ? 1 : 0), id})
      NScriptPutByte(buf_, b);
    Name32(p.libraryName);
  }

  // Writes the members of a chain between a begin and an end command. listHead tells the Reader
  // which kind of list it is; chain is where the members are found, which differs for layered
  // lists.
  int List(int32_t listHead, int32_t chain) {
    Begin();
    NScriptPutLong(buf_, listHead);
    if (!Emit(kCmdListBegin)) return kScriptWriteFailed;
    for (int32_t e : db_.ChainMembers(chain))
      if (int r = Object(e, 0)) return r;
    return Simple(kCmdListEnd) ? kScriptOK : kScriptWriteFailed;
  }

  // Writes what the next object is stored with. It has to come before the object's own commands,
  // because the Reader applies the values it holds at that moment.
  int Attributes(int32_t e) {
    const ListEntry& r = db_.Entry(e);
    // Groups are written without a colour, so their colorId is not looked up. For other objects an
    // id that matches no written layer makes the drawing unwritable.
    if (r.type != kEntGroup) {
      auto it = layerPos_.find(r.colorId);
      if (it == layerPos_.end()) return kScriptUnwritable;
      // The Reader keeps the colour until it is changed, so runs of objects of one colour need a
      // single command. colour_ starts at -1, which makes the first object write its own.
      if (it->second != colour_) {
        Begin();
        NScriptPutShort(buf_, static_cast<int16_t>(it->second));
        if (!Emit(kCmdColor)) return kScriptWriteFailed;
        colour_ = it->second;
      }
    }
    Begin();
    NScriptPutByte(buf_, r.fill);
    // Only the persistent flag bits are stored; the Reader refuses a command with any other bit
    // set.
    NScriptPutByte(buf_, r.flags & kFlagsPersistent);
    NScriptPutByte(buf_, r.flags2);
    NScriptPutByte(buf_, r.pattern);
    NScriptPutShort(buf_, static_cast<int16_t>(r.penWidth));
    return Emit(kCmdAttributes) ? kScriptOK : kScriptWriteFailed;
  }

  // Uses the same commands as ordinary paths. The Reader tells them apart by the kCmdOutlineBegin
  // and kCmdOutlineEnd that Text puts around them.
  int Outline(const NVOutline& outline) {
    for (const NVOutlinePath& p : outline) {
      Begin();
      Doubles({p.start.x, p.start.y});
      if (!Emit(kCmdMoveTo)) return kScriptWriteFailed;
      for (const NVOutlineSeg& s : p.segs) {
        Begin();
        if (s.cubic)
          Doubles({s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y});
        else
          Doubles({s.p.x, s.p.y});
        if (!Emit(s.cubic ? kCmdCurveTo : kCmdLineTo)) return kScriptWriteFailed;
      }
      if (p.closed && !Simple(kCmdClose)) return kScriptWriteFailed;
    }
    return kScriptOK;
  }

  // Writes each sub-path of a compound in turn. There is no command that ends a sub-path: the next
  // kCmdMoveTo or kCmdEmptyPath starts another one.
  int Path(int32_t compound) {
    for (int32_t sub : db_.ChainMembers(db_.Entry(compound).ownChain)) {
      std::vector<int32_t> segs = db_.ChainMembers(db_.Entry(sub).ownChain);
      // A sub-path without segments has no kCmdMoveTo to announce it, so it gets a command of its
      // own and survives the round trip.
      if (segs.empty()) {
        if (!Simple(kCmdEmptyPath)) return kScriptWriteFailed;
      }
      for (int32_t s : segs) {
        const auto* d = std::get_if<SegmentData>(db_.Data(s));
        if (!d) return kScriptUnwritable;
        Begin();
        int code;
        // The number of values depends on the type: two for an end point, six for two control
        // points and the end, five for an arc's centre, radius, start angle and sweep.
        switch (db_.Entry(s).type) {
          case kEntMoveTo: code = kCmdMoveTo, Doubles({d->v[0], d->v[1]}); break;
          case kEntLineTo: code = kCmdLineTo, Doubles({d->v[0], d->v[1]}); break;
          case kEntCurveTo: code = kCmdCurveTo, Doubles({d->v[0], d->v[1], d->v[2], d->v[3], d->v[4], d->v[5]}); break;
          case kEntArcSeg: code = kCmdArcTo, Doubles({d->v[0], d->v[1], d->v[2], d->v[3], d->v[4]}); break;
          default: return kScriptUnwritable;
        }
        if (!Emit(code)) return kScriptWriteFailed;
      }
      if ((db_.Entry(sub).flags & kFlagClosed) && !Simple(kCmdClose)) return kScriptWriteFailed;
    }
    return kScriptOK;
  }

  // Writes the content of a text between its begin and finish commands. The Reader collects these
  // values and stores the text only at the finish.
  int Text(const TextData& t) {
    Begin();
    Doubles({t.x, t.y});
    if (!Emit(kCmdTextPos)) return kScriptWriteFailed;
    Begin();
    Doubles({t.angle});
    if (!Emit(kCmdTextAngle)) return kScriptWriteFailed;
    Begin();
    // Justification 1 is stored as 3, 0 as 6 and -1 as 9; TextCommand turns them back.
    NScriptPutShort(buf_, t.justification == 1 ? 3 : t.justification == 0 ? 6 : 9);
    if (!Emit(kCmdJustify)) return kScriptWriteFailed;
    Begin();
    NScriptPutByte(buf_, t.vertical);
    if (!Emit(kCmdVertical)) return kScriptWriteFailed;
    Begin();
    Doubles({t.lineSpacing});
    if (!Emit(kCmdLineSpacing)) return kScriptWriteFailed;
    Begin();
    Name32(t.font);
    if (!Emit(kCmdFont)) return kScriptWriteFailed;
    Begin();
    Name32(t.style);
    if (!Emit(kCmdStyle)) return kScriptWriteFailed;
    Begin();
    Doubles({t.size});
    if (!Emit(kCmdSize)) return kScriptWriteFailed;
    Begin();
    NScriptPutShort(buf_, static_cast<int16_t>(t.text.size()));
    NScriptPutBytes(buf_, t.text.data(), static_cast<int32_t>(t.text.size()));
    if (!Emit(kCmdText)) return kScriptWriteFailed;
    // A radius of zero stands for straight text and is not written. A negative radius is allowed,
    // so the test is for unequal, not greater.
    if (t.arcRadius != 0) {
      Begin();
      Doubles({t.arcRadius, t.arcStart});
      if (!Emit(kCmdTextArc)) return kScriptWriteFailed;
    }
    // Fonts are numbered from 1 in the file, and the Reader demands that the numbers follow
    // without a gap.
    for (size_t k = 0; k < t.fonts.size(); ++k) {
      Begin();
      NScriptPutShort(buf_, static_cast<int16_t>(k + 1));
      Name32(t.fonts[k].family);
      Name32(t.fonts[k].style);
      if (!Emit(kCmdTextFont)) return kScriptWriteFailed;
    }
    // All characters share one command: a four-byte count, then kTextCharBytes = 27 bytes each.
    // Two characters take 4 + 54 = 58 bytes.
    if (!t.chars.empty()) {
      Begin();
      NScriptPutLong(buf_, static_cast<int32_t>(t.chars.size()));
      for (const TextCharAttr& c : t.chars) {
        NScriptPutByte(buf_, c.doubleByte);
        NScriptPutShort(buf_, static_cast<int16_t>(c.font));
        Doubles({c.kerning, c.sizeOffset, c.angleOffset});
      }
      if (!Emit(kCmdTextChars)) return kScriptWriteFailed;
    }
    if (!t.outline.empty()) {
      if (!Simple(kCmdOutlineBegin)) return kScriptWriteFailed;
      if (int r = Outline(t.outline)) return r;
      if (!Simple(kCmdOutlineEnd)) return kScriptWriteFailed;
    }
    return kScriptOK;
  }

  // Writes one object with everything inside it, calling itself for the members of groups.
  // Entities that are not one of the types below make the whole drawing unwritable rather than
  // being dropped silently.
  int Object(int32_t e, int depth) {
    // The depth limit bounds the recursion, and the running count stops a walk through chains that
    // lead back into themselves.
    if (depth > kMaxScriptNesting || ++objects_ > kMaxChainWalk) return kScriptUnwritable;
    const ListEntry& r = db_.Entry(e);
    const EntityData* d = db_.Data(e);
    if (int a = Attributes(e)) return a;
    Begin();
    switch (r.type) {
      case kEntOval: {
        const auto* o = std::get_if<OvalData>(d);
        if (!o) return kScriptUnwritable;
        Doubles({o->cx, o->cy, o->rx, o->ry, o->angle});
        return Emit(kCmdOval) ? kScriptOK : kScriptWriteFailed;
      }
      case kEntBox: {
        const auto* b = std::get_if<BoxData>(d);
        if (!b) return kScriptUnwritable;
        Doubles({b->cx, b->cy, b->hw, b->hh, b->hc, b->vc, b->angle});
        NScriptPutShort(buf_, b->style);
        NScriptPutShort(buf_, b->option);
        Doubles({b->optionDistance});
        return Emit(kCmdBox) ? kScriptOK : kScriptWriteFailed;
      }
      case kEntPolygon: {
        const auto* p = std::get_if<PolygonData>(d);
        // The count takes 4 bytes and each point 16, and all must fit in one command.
        if (!p || p->points.size() > (kMaxCommandData - 4) / 16) return kScriptUnwritable;
        NScriptPutLong(buf_, static_cast<int32_t>(p->points.size()));
        for (const NVPoint& q : p->points) Doubles({q.x, q.y});
        return Emit(kCmdPolygon) ? kScriptOK : kScriptWriteFailed;
      }
      case kEntImage: {
        const auto* im = std::get_if<ImageData>(d);
        if (!im) return kScriptUnwritable;
        Doubles({im->cx, im->cy, im->hw, im->hh, im->angle, im->unitsPerInch});
        NScriptPutLong(buf_, im->imageId);
        NScriptPutShort(buf_, static_cast<int16_t>(im->fileName.size()));
        NScriptPutBytes(buf_, im->fileName.data(), static_cast<int32_t>(im->fileName.size()));
        return Emit(kCmdImage) ? kScriptOK : kScriptWriteFailed;
      }
      case kEntCompound:
      case kEntGroup: {
        // Paths and texts are both compounds; what tells them apart is whether the entity carries
        // TextData. The subtype must agree with that, or the entity is taken as inconsistent.
        const auto* t = std::get_if<TextData>(d);
        int16_t kind = r.type == kEntGroup ? kKindGroup : t ? kKindText : kKindPath;
        if (r.type == kEntCompound && (r.subtype & 15) != (t ? kSubText : kSubPath)) return kScriptUnwritable;
        NScriptPutShort(buf_, kind);
        if (!Emit(kCmdBegin)) return kScriptWriteFailed;
        // The settings must follow the begin at once, because PatternCommand accepts them only
        // while the group has no members.
        if (const PatternData* p = db_.Pattern(e)) {
          Begin();
          PatternSettings(*p, r.pattern);
          if (!Emit(kCmdPatternSettings)) return kScriptWriteFailed;
        }
        int res = kind == kKindText ? Text(*t) : kind == kKindPath ? Path(e) : kScriptOK;
        if (res) return res;
        if (kind == kKindGroup) {
          for (int32_t m : db_.ChainMembers(r.ownChain))
            if (int x = Object(m, depth + 1)) return x;
        }
        return Simple(kCmdFinish) ? kScriptOK : kScriptWriteFailed;
      }
      default:
        return kScriptUnwritable;
    }
  }

  const DrawingDatabase& db_;
  NSCRIPT_CMDINFO* buf_;
  tagGENERIC_HEADERINFO ctx_;
  std::unordered_map<uint16_t, int> layerPos_;
  int colour_ = -1;
  long objects_ = 0;
};

}  // namespace

// Writes a section at the current position of the stream. result may be null; a local one then
// takes its place. Returns 1 on success and 0 otherwise, with the reason in result->error.
int WriteScriptDrawing(FILE* file, const DrawingDatabase& db, const NVScriptPage& page, NVScriptResult* result) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  res = NVScriptResult{};
  res.page = page;
  if (!file) {
    res.error = kScriptWriteFailed;
    return 0;
  }
  Writer w(file, db);
  res.error = w.Run(page);
  return res.error == kScriptOK ? 1 : 0;
}

// ---- reader ---------------------------------------------------------------------------------------------

namespace {

// Decodes one command's data; any read past its end marks it bad.
class Data {
 public:
  // Borrows the bytes, so the vector must not be resized or freed while this object is in use.
  Data(const std::vector<unsigned char>& bytes) : p_(bytes.data()), n_(bytes.size()) {}
  size_t Size() const { return n_; }
  size_t Left() const { return n_ - pos_; }
  // Once false it stays false. A failed read gives zero or an empty string and does not advance,
  // so a caller may take several fields and test once at the end.
  bool Ok() const { return ok_; }
  uint8_t U8() {
    unsigned char v = 0;
    Take(&v, 1);
    return v;
  }
  int16_t I16() {
    int16_t v = 0;
    Take(&v, 2);
    return v;
  }
  uint16_t U16() { return static_cast<uint16_t>(I16()); }
  int32_t I32() {
    int32_t v = 0;
    Take(&v, 4);
    return v;
  }
  double F8() {
    double v = 0;
    Take(&v, 8);
    return v;
  }
  std::string Bytes(size_t n) {
    std::string s;
    if (n > Left()) {
      ok_ = false;
      return s;
    }
    s.assign(reinterpret_cast<const char*>(p_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  // Copies instead of casting the pointer, since the fields of a command are not aligned.
  // Comparing n with what is left avoids an overflow in pos_ + n.
  void Take(void* out, size_t n) {
    if (n > Left()) {
      ok_ = false;
      return;
    }
    std::memcpy(out, p_ + pos_, n);  // little-endian host (checked by binio)
    pos_ += n;
  }
  const unsigned char* p_;
  size_t n_, pos_ = 0;
  bool ok_ = true;
};

// Thrown by Reader::Throw and caught in Reader::Run, so it does not leave this part of the engine.
struct Fail {
  int error;
};

// NaN and infinity are ruled out before the size is compared.
bool GoodCoord(double v) { return std::isfinite(v) && std::fabs(v) <= NV_MAX_COORDINATE; }
bool GoodSize(double v) { return GoodCoord(v) && v >= 0; }

// Rebuilds a drawing from its commands. The current colour and attributes hold until changed,
// target_ is the chain the next object goes to, and frames_ holds the objects begun but not
// finished. The handlers end through Throw as soon as something does not fit, so code after a
// check can rely on it.
class Reader {
 public:
  Reader(FILE* f, DrawingDatabase& db, const NVScriptReadOptions& opt, NVScriptResult& res)
      : f_(f), db_(db), opt_(opt), res_(res) {}

  // Reads one section from the current position; a negative length means that its end is not
  // known. Objects stored before an error stay in the database, but the colour, work list and undo
  // settings are put in order whichever way the loop ends.
  int Run(long sectionLength) {
    long start = IOTell(f_);
    if (start < 0 || !LoadNorvaSCRIPTHeader(f_, &header_)) return kScriptTruncated;
    if (header_.id1 != 1 || header_.id2 != kScriptSectionDrawing || header_.byteOrder1 != IO_CODE_OURS)
      return kScriptBadHeader;
    if (header_.version[0] > kScriptVersionMajor) return kScriptNewerVersion;
    // A higher minor version under the same major one is readable: commands not known here are
    // then skipped instead of refused. A higher major version is turned away above.
    newer_ = header_.version[0] == kScriptVersionMajor && header_.version[1] > kScriptVersionMinor;
    if (sectionLength >= 0 && sectionLength < kScriptHeaderSize) return kScriptBadLength;
    // LONG_MAX marks an unknown end; the tests of end_ look for it before doing sums with it.
    end_ = sectionLength < 0 ? LONG_MAX : start + sectionLength;
    next_ = filled_ = start + kScriptHeaderSize;

    // A plain read replaces the drawing and keeps its steps out of the undo record. A merge leaves
    // the existing objects and undo alone.
    if (!opt_.merge) {
      db_.Clear();
      db_.SuspendUndo(true);
      // Every entity takes some 40 bytes of script or more; the room is only a help.
      try {
        // 4,000,000 bytes of script reserve room for 100,000 entities, and no length reserves more
        // than 4,194,304. A failed reservation is ignored, as the store calls can still succeed
        // without it.
        if (sectionLength > 0) db_.Reserve(std::min<size_t>(static_cast<size_t>(sectionLength) / 40, 1u << 22));
      } catch (const std::bad_alloc&) {
      }
    }
    // UseColour changes the active colour of the database for each object, so the value from
    // before the loop is kept for restoring.
    savedActive_ = db_.ActiveColorIndex();
    savedWork_ = db_.WorkListHead();
    target_ = db_.WorkListHead();
    // Notes which pattern ids are in use, so that PatternCommand can move an incoming pattern to a
    // free one.
    if (opt_.merge) {
      db_.ForEachInChain(kHeadPatterns, [&](int32_t e) {
        if (db_.Pattern(e)) takenIds_[db_.Entry(e).pattern] = true;
        return true;
      });
    }
    int error = kScriptOK;
    db_.SetMark(5);
    try {
      Loop();
    } catch (const Fail& fail) {
      error = fail.error;
    } catch (const std::bad_alloc&) {
      error = kScriptNoMemory;
    }
    // The stream stands after the last command taken, as if read command by command.
    if (filled_ != next_) IOSeek(f_, next_, SEEK_SET);
    // A merge gives back the colour that was active before. A plain read takes the one the script
    // named, or the first colour when it named none or one that is out of range.
    if (opt_.merge) {
      db_.SetActiveColorIndex(savedActive_);
    } else if (activeAfter_ >= 0 && activeAfter_ < db_.ColorCount()) {
      db_.SetActiveColorIndex(activeAfter_);
    } else if (db_.ColorCount() > 0) {
      db_.SetActiveColorIndex(0);
    }
    db_.SetWorkListHead(savedWork_);
    if (!opt_.merge) db_.SetWorkListHead(db_.DrawingLayerHead());
    db_.SetMark(6);
    if (!opt_.merge) db_.SuspendUndo(false);
    return error;
  }

 private:
  // What is known about one object between its begin and finish commands. Paths and groups are in
  // the database already and are reached through entity; a text exists only here until its finish.
  struct Frame {
    int16_t kind = 0;
    int32_t entity = 0;
    int32_t path = 0;
    bool pathFresh = false;   // the compound's first subpath is not yet taken
    bool pathHasMove = false;
    // Where objects went before this one was opened; kCmdFinish puts it back.
    int32_t savedTarget = 0;
    TextData text;
    bool inOutline = false;
    bool coordPlaced = false;
    int coordStrokes = 0;
  };
  // The values of the last kCmdAttributes, applied to each following object. The defaults serve
  // scripts that store objects before the first such command.
  struct Attr {
    uint8_t fill = kFillSolid, flags = 0, flags2 = 0, pattern = 0;
    uint16_t pen = 0;
  };

  // The first command must be kCmdStart, and only the first: a later one counts as an unknown
  // command. Reading ends at kCmdEnd, and bytes of the section after it are not touched.
  void Loop() {
    bool started = false;
    for (;;) {
      ReadCommand();
      if (!started) {
        if (code_ != kCmdStart) Throw(kScriptBadNesting);
        started = true;
        Data d(data_);
        d.I16();
        if (d.Size() != 2) Throw(kScriptBadLength);
        continue;
      }
      if (code_ == kCmdEnd) {
        // The end may not come inside an open object or list.
        if (!frames_.empty() || inList_) Throw(kScriptBadNesting);
        if (!data_.empty()) Throw(kScriptBadLength);
        return;
      }
      Command();
    }
  }

  // Records where the failing command starts, so that the caller can report the place. Not
  // returning lets the callers go on without an else.
  [[noreturn]] void Throw(int error) {
    res_.offset = cmdOffset_;
    throw Fail{error};
  }

  // Commands come from a buffer filled in large reads, never past the section: one stream call
  // per field costs too much on a large drawing. Offsets are counted, not asked of the stream.
  size_t Take(unsigned char* to, size_t n) {
    // Copies n bytes to the caller, refilling the buffer whenever it is used up. Returns fewer
    // only when the section or the file has ended or a read has failed.
    size_t got = 0;
    while (got < n) {
      if (inPos_ == in_.size()) {
        if (inEof_) break;
        // With 100,000 bytes of commands left, the first read asks for 65,536 and the second for
        // 34,464, so bytes behind the section are not consumed.
        long room = end_ == LONG_MAX ? kInputChunk : std::min<long>(kInputChunk, end_ - filled_);
        if (room <= 0) {
          inEof_ = true;
          break;
        }
        in_.resize(static_cast<size_t>(room));
        size_t read = std::fread(in_.data(), 1, in_.size(), f_);
        // Shrunk to what really arrived, since the test for an empty buffer compares inPos_ with
        // the size.
        in_.resize(read);
        inPos_ = 0;
        filled_ += static_cast<long>(read);
        if (read == 0) {
          inEof_ = true;
          // Tells a file that ended from a read error; ReadCommand reports the two differently.
          hitEof_ = std::feof(f_) != 0;
          break;
        }
      }
      size_t k = std::min(n - got, in_.size() - inPos_);
      std::memcpy(to + got, in_.data() + inPos_, k);
      inPos_ += k;
      got += k;
    }
    return got;
  }

  // Loads the next command into code_ and data_ and moves next_ behind it. Both members are
  // overwritten each time, so nothing may point into data_ across calls.
  void ReadCommand() {
    cmdOffset_ = next_;
    // When the section is used up exactly, its end command is missing; with one to five bytes
    // left, a command was cut off.
    if (end_ != LONG_MAX && end_ - cmdOffset_ < 6) Throw(cmdOffset_ >= end_ ? kScriptNoEnd : kScriptTruncated);
    unsigned char head[6];
    size_t got = Take(head, sizeof head);
    if (got < 2) Throw(hitEof_ ? kScriptNoEnd : kScriptTruncated);
    if (got < sizeof head) Throw(kScriptTruncated);
    int16_t code = static_cast<int16_t>(head[0] | head[1] << 8);
    int32_t length = static_cast<int32_t>(static_cast<uint32_t>(head[2]) | static_cast<uint32_t>(head[3]) << 8 |
                                          static_cast<uint32_t>(head[4]) << 16 | static_cast<uint32_t>(head[5]) << 24);
    // The length is checked before the buffer is sized, so a damaged value cannot ask for
    // gigabytes.
    if (length < 0 || length > kMaxCommandData || (end_ != LONG_MAX && length > end_ - cmdOffset_ - 6))
      Throw(kScriptBadLength);
    data_.resize(static_cast<size_t>(length));
    if (length && Take(data_.data(), static_cast<size_t>(length)) < static_cast<size_t>(length)) Throw(kScriptTruncated);
    code_ = static_cast<uint16_t>(code);
    next_ = cmdOffset_ + 6 + length;
  }

  // The data must be exactly n bytes.
  void Need(size_t n) {
    if (data_.size() != n) Throw(kScriptBadLength);
  }
  // Moves a position by the merge offset, testing it both before and after, so that a valid point
  // cannot be shifted out of the allowed range. Sizes, angles and lengths go through the functions
  // below, which do not shift.
  double X(double v) {
    if (!GoodCoord(v) || !GoodCoord(v + opt_.dx)) Throw(kScriptBadValue);
    return v + opt_.dx;
  }
  double Y(double v) {
    if (!GoodCoord(v) || !GoodCoord(v + opt_.dy)) Throw(kScriptBadValue);
    return v + opt_.dy;
  }
  double Size(double v) {
    if (!GoodSize(v)) Throw(kScriptBadValue);
    return v;
  }
  double Angle(double v) {
    if (!GoodCoord(v)) Throw(kScriptBadValue);
    return v;
  }
  // A length that may be negative (the radius of arc text under its circle).
  double Length(double v) { return Angle(v); }
  // Reads a two-byte length and the whole fixed field, whatever the length says, so that the next
  // value is found at its place. With a field of 32 and length 5 the other 27 bytes are ignored. A
  // zero byte inside the name is refused, as it would cut the name short when used as a C string.
  std::string Name(Data& d, size_t field, size_t max) {
    int16_t n = d.I16();
    std::string raw = d.Bytes(field);
    if (!d.Ok()) Throw(kScriptBadLength);
    if (n < 0 || static_cast<size_t>(n) > max || static_cast<size_t>(n) > field) Throw(kScriptBadValue);
    std::string s = raw.substr(0, static_cast<size_t>(n));
    if (s.find('\0') != std::string::npos) Throw(kScriptBadValue);
    return s;
  }

  // The pointer leads into frames_ and is invalid after a push or pop.
  Frame* Top() { return frames_.empty() ? nullptr : &frames_.back(); }
  bool InPath() { return Top() && Top()->kind == kKindPath; }
  bool InText() { return Top() && Top()->kind == kKindText; }

  // Where the next object goes: the open group's members, else the current list.
  int32_t Target() { return target_; }

  // Makes the script's current colour the active one of the database. It must run just before a
  // store call, because those take no colour argument.
  void UseColour() {
    if (colour_ < 0 || colour_ >= static_cast<int>(layers_.size())) Throw(kScriptBadIndex);
    if (db_.SetActiveColorIndex(db_.ColorIndexOfLayer(layers_[colour_]))) Throw(kScriptBadIndex);
  }

  // Applies the attributes that the store calls have no argument for, and counts the object.
  // Groups take only the two flag bytes.
  void Finish(int32_t e) {
    if (db_.SetFlags(e, attr_.flags) || db_.SetFlags2(e, attr_.flags2)) Throw(kScriptStoreFailed);
    if (db_.Entry(e).type != kEntGroup) {
      // A merged pattern may have been given another id; objects naming the old one are redirected
      // here. Zero in idMap_ means the id was kept.
      const uint8_t pattern = idMap_[attr_.pattern] ? idMap_[attr_.pattern] : attr_.pattern;
      if (db_.SetPenWidth(e, attr_.pen) || db_.SetPattern(e, pattern)) Throw(kScriptStoreFailed);
    }
    ++res_.objects;
  }

  // Objects may stand in a list or inside a group, but not inside a path or a text.
  void ObjectAllowed() {
    if (Top() && Top()->kind != kKindGroup) Throw(kScriptBadNesting);
  }

  // Stores a compound with one open sub-path starting at (x0, y0). rest adds the single segment
  // that follows and returns non-zero on failure. The || chain keeps the order: the sub-path must
  // exist before its start point, and that before the segment.
  void StoreOpenPath(double x0, double y0, const std::function<int(int32_t)>& rest) {
    ObjectAllowed();
    UseColour();
    int32_t c = 0, p = 0;
    if (db_.StoreCompound(Target(), attr_.fill, &c, &p) || db_.StoreMoveTo(p, x0, y0, false, nullptr) || rest(p))
      Throw(kScriptStoreFailed);
    Finish(c);
  }

  void Command() {
    Data d(data_);
    switch (code_) {
      // The page is only reported in the result. It is not shifted by the merge offset and not
      // stored in the database.
      case kCmdPage: {
        Need(32);
        double v[4];
        for (double& x : v) x = d.F8();
        if (!GoodCoord(v[0]) || !GoodCoord(v[1]) || !GoodSize(v[2]) || !GoodSize(v[3])) Throw(kScriptBadValue);
        res_.page.x = v[0], res_.page.y = v[1], res_.page.width = v[2], res_.page.height = v[3];
        res_.hasPage = true;
        return;
      }
      case kCmdSubstrate: {
        if (Top()) Throw(kScriptBadNesting);
        Need(6);
        res_.page.substrate.red = d.U16();
        res_.page.substrate.green = d.U16();
        res_.page.substrate.blue = d.U16();
        res_.page.hasSubstrate = true;
        return;
      }
      case kCmdColorLayer: {
        if (Top()) Throw(kScriptBadNesting);
        // Three sizes are accepted. 42 bytes are a length, a 32-byte name, three colour words and
        // the status; 76 have a 64-byte name and two more bytes at the end. 68 bytes are read like
        // 42, and the rest is ignored.
        size_t field = d.Size() >= 76 ? 64 : 32;
        if (d.Size() != 42 && d.Size() != 68 && d.Size() != 76) Throw(kScriptBadLength);
        std::string name = Name(d, field, kMaxLayerName);
        // Colour words are kept whole (drawings converted from the older format may use the high
        // bytes); what is shown takes the low byte of each.
        RGBColor c{};
        c.red = d.U16(), c.green = d.U16(), c.blue = d.U16();
        int16_t status = d.I16();
        uint8_t flags2 = field == 64 ? d.U8() : 0;
        if (status < 0 || status > 7) Throw(kScriptBadValue);
        if (layers_.size() >= 0xFFF0) Throw(kScriptBadValue);
        int32_t layer = 0;
        // When merging, a layer with the same name and colour is reused instead of stored twice.
        // Its own status and flags are kept, not those of the script.
        if (opt_.merge) {
          for (int32_t l : db_.ChainMembers(kHeadColorLayers)) {
            const auto* ld = std::get_if<LayerData>(db_.Data(l));
            if (ld && ld->name == name && ld->colour == c) {
              layer = l;
              break;
            }
          }
        }
        if (!layer) {
          layer = db_.StoreColorLayer(c, name.c_str(), static_cast<uint8_t>(status));
          if (!layer || db_.SetFlags2(layer, flags2)) Throw(kScriptStoreFailed);
        }
        // Added even when an existing layer is reused, so that positions still count as the script
        // does. The first layer also becomes the current colour, for scripts that store objects
        // without choosing one.
        layers_.push_back(layer);
        if (colour_ < 0) colour_ = 0;
        return;
      }
      // Only remembered here. Setting it now would be useless, as UseColour changes the active
      // colour with each object; Run applies it at the end.
      case kCmdActiveColor: {
        Need(2);
        int16_t k = d.I16();
        if (k < 0 || k >= static_cast<int>(layers_.size())) Throw(kScriptBadIndex);
        activeAfter_ = db_.ColorIndexOfLayer(layers_[k]);
        return;
      }
      case kCmdColor: {
        Need(2);
        int16_t k = d.I16();
        if (k < 0 || k >= static_cast<int>(layers_.size())) Throw(kScriptBadIndex);
        colour_ = k;
        return;
      }
      // The search covers the layers this script has named, not those of the whole drawing, and
      // the first match wins.
      case kCmdColorByName: {
        Need(34);
        std::string name = Name(d, 32, 32);
        for (size_t k = 0; k < layers_.size(); ++k) {
          const auto* ld = std::get_if<LayerData>(db_.Data(layers_[k]));
          if (ld && ld->name == name) {
            colour_ = static_cast<int>(k);
            return;
          }
        }
        Throw(kScriptBadIndex);
      }
      case kCmdAttributes: {
        Need(6);
        attr_.fill = d.U8();
        attr_.flags = d.U8();
        attr_.flags2 = d.U8();
        attr_.pattern = d.U8();
        attr_.pen = static_cast<uint16_t>(d.I16());
        // A bit outside the persistent ones cannot come from the Writer, which masks them out.
        if (attr_.flags & ~kFlagsPersistent) Throw(kScriptBadValue);
        return;
      }
      // Changes the pattern alone and leaves the other attributes; the value must fit the single
      // byte it is kept in.
      case kCmdPattern: {
        Need(2);
        int16_t p = d.I16();
        if (p < 0 || p > 255) Throw(kScriptBadValue);
        attr_.pattern = static_cast<uint8_t>(p);
        return;
      }
      // Lists do not nest and cannot stand inside an object. Two of the openers imply their list
      // head by the code itself, while kCmdListBegin names it in its data.
      case kCmdListBegin:
      case kCmdCommonBegin:
      case kCmd19Begin: {
        if (Top() || inList_) Throw(kScriptBadNesting);
        int32_t head = code_ == kCmdCommonBegin ? int32_t(kHeadCommon) : code_ == kCmd19Begin ? int32_t(kHeadExtra19) : 0;
        if (code_ == kCmdListBegin) {
          Need(4);
          head = d.I32();
        } else {
          Need(0);
        }
        listCode_ = code_;
        listHead_ = head;
        OpenList(head);
        return;
      }
      case kCmdListEnd:
      case kCmdCommonEnd:
      case kCmd19End: {
        Need(0);
        // A list must be closed by the counterpart of the command that opened it.
        uint16_t opener = code_ == kCmdListEnd ? kCmdListBegin : code_ == kCmdCommonEnd ? kCmdCommonBegin : kCmd19Begin;
        if (Top() || !inList_ || listCode_ != opener) Throw(kScriptBadNesting);
        inList_ = false;
        listHead_ = 0;
        // Objects outside any list go to the work list.
        target_ = db_.WorkListHead();
        return;
      }
      case kCmdOval: {
        Need(40);
        // Separate initialisers are evaluated from left to right, so the values are taken in file
        // order. Passing d.F8() calls directly as function arguments would leave that order open.
        double cx = X(d.F8()), cy = Y(d.F8()), rx = Size(d.F8()), ry = Size(d.F8()), a = Angle(d.F8());
        ObjectAllowed();
        UseColour();
        int32_t e = 0;
        if (db_.StoreOval(cx, cy, rx, ry, a, attr_.fill, Target(), &e)) Throw(kScriptStoreFailed);
        Finish(e);
        return;
      }
      case kCmdBox:
      case kCmdBoxCorners: {
        // Both forms happen to have the same size: eight doubles and two shorts.
        Need(68);
        BoxData b;
        if (code_ == kCmdBox) {
          b.cx = X(d.F8()), b.cy = Y(d.F8()), b.hw = Size(d.F8()), b.hh = Size(d.F8());
          b.hc = Size(d.F8()), b.vc = Size(d.F8()), b.angle = Angle(d.F8());
          b.style = d.I16(), b.option = d.I16();
          b.optionDistance = Size(d.F8());
        } else {
          // Two opposite corners are turned into centre and half sizes: (1, 1) and (5, 3) give
          // centre (3, 2), half width 2 and half height 1. The remaining fields come in another
          // order than in kCmdBox, with vc before hc.
          double x1 = X(d.F8()), y1 = Y(d.F8()), x2 = X(d.F8()), y2 = Y(d.F8());
          b.cx = (x1 + x2) / 2, b.cy = (y1 + y2) / 2, b.hw = std::fabs(x2 - x1) / 2, b.hh = std::fabs(y2 - y1) / 2;
          b.style = d.I16(), b.option = d.I16();
          b.optionDistance = Size(d.F8());
          b.angle = Angle(d.F8());
          b.vc = Size(d.F8());
          b.hc = Size(d.F8());
        }
        if (b.style < 0 || b.style > 3) Throw(kScriptBadValue);
        ObjectAllowed();
        UseColour();
        int32_t e = 0;
        if (db_.StoreBox(b, attr_.fill, Target(), &e)) Throw(kScriptStoreFailed);
        Finish(e);
        return;
      }
      case kCmdPolygon: {
        int32_t n = d.I32();
        // The count is compared by division first, because n * 16 could overflow a 32-bit size.
        // Three points need exactly 4 + 48 = 52 bytes.
        if (!d.Ok() || n < 2 || static_cast<size_t>(n) > (d.Size() - 4) / 16 ||
            d.Size() != 4 + static_cast<size_t>(n) * 16)
          Throw(kScriptBadLength);
        std::vector<NVPoint> pts(static_cast<size_t>(n));
        for (NVPoint& p : pts) p.x = X(d.F8()), p.y = Y(d.F8());
        ObjectAllowed();
        UseColour();
        int32_t e = 0;
        if (db_.StorePolygon(pts, attr_.fill, Target(), &e)) Throw(kScriptStoreFailed);
        Finish(e);
        return;
      }
      case kCmdImage: {
        // Six doubles, a long and a short make 54 bytes; the file name follows and must fill the
        // rest exactly.
        if (d.Size() < 54) Throw(kScriptBadLength);
        ImageData im;
        im.cx = X(d.F8()), im.cy = Y(d.F8()), im.hw = Size(d.F8()), im.hh = Size(d.F8());
        im.angle = Angle(d.F8()), im.unitsPerInch = Size(d.F8());
        im.imageId = d.I32();
        int16_t n = d.I16();
        if (n < 0 || static_cast<size_t>(n) > kMaxImageName) Throw(kScriptBadValue);
        if (d.Size() != 54 + static_cast<size_t>(n)) Throw(kScriptBadLength);
        im.fileName = d.Bytes(static_cast<size_t>(n));
        if (im.fileName.find('\0') != std::string::npos) Throw(kScriptBadValue);
        ObjectAllowed();
        UseColour();
        int32_t e = 0;
        if (db_.StoreImage(im, Target(), &e)) Throw(kScriptStoreFailed);
        Finish(e);
        return;
      }
      case kCmdLine: {
        Need(32);
        double x1 = X(d.F8()), y1 = Y(d.F8()), x2 = X(d.F8()), y2 = Y(d.F8());
        StoreOpenPath(x1, y1, [&](int32_t p) { return db_.StoreLineTo(p, x2, y2, nullptr); });
        return;
      }
      case kCmdArc: {
        Need(40);
        double cx = X(d.F8()), cy = Y(d.F8()), r = Size(d.F8()), a0 = Angle(d.F8()), a1 = Angle(d.F8());
        // Angles are in degrees, with the second one being the end, while StoreArcTo takes a
        // sweep. Centre (0, 0), radius 2 and angles 0 and 90 give the start point (2, 0) and a
        // sweep of 90.
        double rad = a0 * NV_PI / 180.0;
        double sx = cx + r * std::cos(rad), sy = cy + r * std::sin(rad);
        StoreOpenPath(sx, sy, [&](int32_t p) { return db_.StoreArcTo(p, cx, cy, r, a0, a1 - a0, nullptr); });
        return;
      }
      // Opens an object. Paths and groups are stored at once so that their parts have a place to
      // go, whereas a text is collected in the frame first.
      case kCmdBegin: {
        Need(2);
        int16_t kind = d.I16();
        ObjectAllowed();
        if (frames_.size() >= static_cast<size_t>(kMaxScriptNesting)) Throw(kScriptBadNesting);
        Frame fr;
        fr.kind = kind;
        fr.savedTarget = target_;
        if (kind == kKindPath || kind == kKindCoords) {
          UseColour();
          if (db_.StoreCompound(Target(), attr_.fill, &fr.entity, &fr.path)) Throw(kScriptStoreFailed);
          // The compound comes with one sub-path, which the first move or empty path takes over
          // instead of making another.
          fr.pathFresh = true;
          Finish(fr.entity);
        } else if (kind == kKindGroup) {
          if (db_.StoreGroup(Target(), &fr.entity)) Throw(kScriptStoreFailed);
          Finish(fr.entity);
          // From here on objects become members of the group, until its finish restores the saved
          // target.
          target_ = db_.Entry(fr.entity).ownChain;
        } else if (kind == kKindText) {
          UseColour();
          // Scripts that do not give a justification get this one.
          fr.text.justification = 1;
        } else {
          Throw(kScriptBadValue);
        }
        frames_.push_back(std::move(fr));
        // Attribute commands between begin and finish can change attr_, so a text, which is stored
        // only at its finish, keeps those from its begin.
        attrText_ = attr_;
        return;
      }
      case kCmdFinish: {
        Need(0);
        Frame* fr = Top();
        if (!fr || fr->inOutline) Throw(kScriptBadNesting);
        // The frame is moved out before the pop, since fr points at the element being removed.
        Frame f = std::move(*fr);
        frames_.pop_back();
        target_ = f.savedTarget;
        if (f.kind == kKindPath || f.kind == kKindCoords) {
          // A path that never took its first sub-path would keep an empty one that the script did
          // not ask for; kCmdEmptyPath prevents this by clearing pathFresh.
          if (f.pathFresh && db_.Delete(f.path)) Throw(kScriptStoreFailed);
        } else if (f.kind == kKindText) {
          UseColour();
          if (!NVValidText(f.text)) Throw(kScriptBadValue);
          int32_t e = 0;
          if (db_.StoreText(f.text, attrText_.fill, Target(), &e)) Throw(kScriptStoreFailed);
          // Finish works on attr_, so the values from the beginning of the text are swapped in for
          // the call and the current ones put back.
          Attr keep = attr_;
          attr_ = attrText_;
          Finish(e);
          attr_ = keep;
        } else if (f.kind == kKindGroup) {
          // The extent is brought up to date once, when the group is complete, after all its
          // members have been added.
          db_.UpdateExtent(f.entity);
        }
        return;
      }
      case kCmdPatternSettings:
        PatternCommand(d);
        return;
      case kCmdMoveTo:
      case kCmdLineTo:
      case kCmdCurveTo:
      case kCmdArcTo:
      case kCmdClose:
      case kCmdEmptyPath:
        PathCommand(d);
        return;
      case kCmdCoordPlacement:
      case kCmdCoordStroke:
        CoordCommand(d);
        return;
      case kCmdOutlineBegin:
      case kCmdOutlineEnd: {
        Need(0);
        // A begin needs the outline closed and an end needs it open; this one comparison covers
        // both.
        if (!InText() || Top()->inOutline != (code_ == kCmdOutlineEnd)) Throw(kScriptBadNesting);
        Top()->inOutline = code_ == kCmdOutlineBegin;
        return;
      }
      case kCmdTextPos:
      case kCmdTextAngle:
      case kCmdJustify:
      case kCmdVertical:
      case kCmdLineSpacing:
      case kCmdFont:
      case kCmdStyle:
      case kCmdSize:
      case kCmdText:
      case kCmdLineAngle:
      case kCmdLine200C:
      case kCmdLine200D:
      case kCmdText2010:
      case kCmdText2011:
      case kCmdTextChars:
      case kCmdTextFont:
      case kCmdTextArc:
        TextCommand(d);
        return;
      default:
        if (newer_) return;  // a later version's command: skipped whole
        Throw(kScriptUnknownCommand);
    }
  }

  // Makes the group just begun in the pattern list a pattern, before any of its members.
  void PatternCommand(Data& d) {
    Need(kPatternSettingsSize);
    Frame* fr = Top();
    // Accepted only for an outermost group of the pattern list that has no members and no settings
    // yet.
    if (!fr || fr->kind != kKindGroup || frames_.size() != 1 || listHead_ != kHeadPatterns ||
        db_.FirstMember(fr->entity) || db_.Pattern(fr->entity))
      Throw(kScriptBadNesting);
    PatternData p;
    p.name = Name(d, 32, kMaxPatternName);
    for (double* v : {&p.tileWidth, &p.tileHeight, &p.rowShift, &p.columnShift, &p.length1, &p.length2,
                      &p.hSpacing, &p.vSpacing})
      *v = d.F8();
    p.shiftPercent = d.I16();
    p.number2 = d.I16();
    p.carried = d.U8();
    p.keepProportions = d.U8();
    p.shiftMode = d.U8();
    p.switchByte = d.U8();
    p.changed = d.U8() != 0;
    uint8_t id = d.U8();
    p.libraryName = Name(d, 32, kMaxPatternName);
    if (!NVValidPatternData(p)) Throw(kScriptBadValue);
    // Merged, a pattern whose id the drawing uses already takes a free one, and so do the objects
    // read after it that name the old one.
    if (opt_.merge && takenIds_[id]) {
      // If the drawing uses ids 1 and 2 and the script brings a pattern with id 1, it becomes 3
      // and idMap_[1] is set to 3. The search starts at 1 because zero in idMap_ stands for no
      // change.
      for (int free = 1; free < 256; ++free) {
        if (takenIds_[free]) continue;
        idMap_[id] = static_cast<uint8_t>(free);
        id = static_cast<uint8_t>(free);
        break;
      }
    }
    takenIds_[id] = true;
    // Finish has already given the group the pattern of its attributes when it was begun; the
    // final id replaces that.
    if (db_.MakePattern(fr->entity, p) || db_.SetPattern(fr->entity, id)) Throw(kScriptStoreFailed);
  }

  // Turns a list head from the script into the chain its objects are added to.
  void OpenList(int32_t head) {
    if (head == kHeadDrawing || head == kHeadPanels) {
      // Merged objects all go into the current work list or the panel layer, so the layers of the
      // script are not kept apart.
      if (opt_.merge) {
        target_ = head == kHeadDrawing ? db_.WorkListHead() : db_.PanelLayerHead();
      } else {
        bool& used = head == kHeadDrawing ? usedDrawing_ : usedPanels_;
        // The first list of each kind fills the layer that is there after clearing; each later one
        // gets a new layer. Three drawing lists therefore end as three layers.
        target_ = used ? db_.AddDrawingLayer(head) : head == kHeadDrawing ? db_.DrawingLayerHead() : db_.PanelLayerHead();
        used = true;
      }
    } else if (head == kHeadCommon || head == kHeadExtra19 || head == kHeadAutoLayout || head == kHeadPatterns ||
               head == kHeadGradients) {
      target_ = head;
    } else {
      Throw(kScriptBadIndex);
    }
    if (!target_) Throw(kScriptStoreFailed);
    inList_ = true;
  }

  void PathCommand(Data& d) {
    Frame* fr = Top();
    // The same commands describe the outline of a text; those are gathered in the frame instead of
    // being stored as segments.
    if (fr && fr->kind == kKindText && fr->inOutline) {
      OutlineCommand(d, fr->text.outline);
      return;
    }
    if (!InPath()) Throw(kScriptBadNesting);
    switch (code_) {
      case kCmdEmptyPath:
      case kCmdMoveTo: {
        double x = 0, y = 0;
        if (code_ == kCmdMoveTo) {
          Need(16);
          x = X(d.F8()), y = Y(d.F8());
        } else {
          Need(0);
        }
        // The first sub-path uses the one that came with the compound; each further one is created
        // here and becomes the target of the segments that follow.
        if (!fr->pathFresh && db_.StoreSubPath(fr->entity, &fr->path)) Throw(kScriptStoreFailed);
        fr->pathFresh = false;
        fr->pathHasMove = code_ == kCmdMoveTo;
        if (fr->pathHasMove && db_.StoreMoveTo(fr->path, x, y, false, nullptr)) Throw(kScriptStoreFailed);
        return;
      }
      case kCmdClose:
        Need(0);
        // An empty sub-path may be closed, as the Writer can produce that; only closing before any
        // sub-path is refused.
        if (fr->pathFresh || db_.SetPathClosed(fr->path, true)) Throw(kScriptBadNesting);
        return;
      default:
        break;
    }
    // Lines, curves and arcs continue from a start point, so they are refused after kCmdEmptyPath.
    if (!fr->pathHasMove) Throw(kScriptBadNesting);
    int r = 1;
    if (code_ == kCmdLineTo) {
      Need(16);
      double x = X(d.F8()), y = Y(d.F8());
      r = db_.StoreLineTo(fr->path, x, y, nullptr);
    } else if (code_ == kCmdCurveTo) {
      Need(48);
      // Two control points followed by the end point.
      double a = X(d.F8()), b = Y(d.F8()), c = X(d.F8()), e = Y(d.F8()), x = X(d.F8()), y = Y(d.F8());
      r = db_.StoreCurveTo(fr->path, a, b, c, e, x, y, nullptr);
    } else {
      Need(40);
      double cx = X(d.F8()), cy = Y(d.F8()), rad = Size(d.F8()), s = Angle(d.F8()), w = Angle(d.F8());
      r = db_.StoreArcTo(fr->path, cx, cy, rad, s, w, nullptr);
    }
    if (r) Throw(kScriptStoreFailed);
  }

  // The coordinate shape of older drawings: its placement record, then strokes of x, y pairs.
  void CoordCommand(Data& d) {
    Frame* fr = Top();
    if (!fr || fr->kind != kKindCoords) Throw(kScriptBadNesting);
    if (code_ == kCmdCoordPlacement) {
      // Four doubles, five shorts and ten doubles make 122 bytes. The values are checked for range
      // and then dropped. The record may come once, before the first stroke.
      Need(122);
      if (fr->coordPlaced || fr->coordStrokes) Throw(kScriptBadNesting);
      fr->coordPlaced = true;
      for (int i = 0; i < 4; ++i) Angle(d.F8());
      for (int i = 0; i < 5; ++i) d.I16();
      for (int i = 0; i < 10; ++i) Angle(d.F8());
      return;
    }
    if (d.Size() < 26) Throw(kScriptBadLength);
    Angle(d.F8());
    d.Bytes(16);
    int16_t n = d.I16();
    // n counts single coordinates, not points: n = 6 means 26 + 48 = 74 bytes and three points.
    // With an odd count the last value is not used.
    if (n < 0 || d.Size() != 26 + static_cast<size_t>(n) * 8) Throw(kScriptBadLength);
    ++fr->coordStrokes;
    std::vector<NVPoint> pts(static_cast<size_t>(n / 2));
    for (NVPoint& p : pts) p.x = X(d.F8()), p.y = Y(d.F8());
    if (pts.size() < 2) return;  // a single point draws nothing
    // Each stroke becomes one open sub-path of the compound, the first using the one already
    // there.
    if (!fr->pathFresh && db_.StoreSubPath(fr->entity, &fr->path)) Throw(kScriptStoreFailed);
    fr->pathFresh = false;
    if (db_.StoreMoveTo(fr->path, pts[0].x, pts[0].y, false, nullptr)) Throw(kScriptStoreFailed);
    for (size_t i = 1; i < pts.size(); ++i)
      if (db_.StoreLineTo(fr->path, pts[i].x, pts[i].y, nullptr)) Throw(kScriptStoreFailed);
  }

  // Gathers the outline of a text in memory; it reaches the database with the text itself.
  // Limiting the number of paths bounds the memory a script can make it take.
  void OutlineCommand(Data& d, NVOutline& outline) {
    if (outline.size() > 1000000) Throw(kScriptBadValue);
    switch (code_) {
      case kCmdMoveTo: {
        Need(16);
        NVOutlinePath p;
        p.start.x = X(d.F8()), p.start.y = Y(d.F8());
        outline.push_back(std::move(p));
        return;
      }
      case kCmdLineTo:
      case kCmdCurveTo: {
        // A segment belongs to the path begun last, so one must exist.
        if (outline.empty()) Throw(kScriptBadNesting);
        NVOutlineSeg s;
        if (code_ == kCmdCurveTo) {
          Need(48);
          s.cubic = true;
          s.c1.x = X(d.F8()), s.c1.y = Y(d.F8()), s.c2.x = X(d.F8()), s.c2.y = Y(d.F8());
        } else {
          Need(16);
        }
        s.p.x = X(d.F8()), s.p.y = Y(d.F8());
        outline.back().segs.push_back(s);
        return;
      }
      case kCmdClose:
        Need(0);
        if (outline.empty()) Throw(kScriptBadNesting);
        outline.back().closed = true;
        return;
      default:
        Throw(kScriptBadNesting);
    }
  }

  // Fills in the text held by the open frame. The commands may come in any order, but not between
  // the outline's begin and end.
  void TextCommand(Data& d) {
    if (!InText() || Top()->inOutline) Throw(kScriptBadNesting);
    TextData& t = Top()->text;
    switch (code_) {
      case kCmdTextPos:
        Need(16);
        t.x = X(d.F8()), t.y = Y(d.F8());
        return;
      case kCmdTextAngle:
        Need(8);
        t.angle = Angle(d.F8());
        return;
      case kCmdJustify: {
        Need(2);
        int16_t j = d.I16();
        if (j != 0 && j != 3 && j != 6 && j != 9) Throw(kScriptBadValue);
        // Reverses the coding of the Writer; 0 is accepted as well and gives the same as 3.
        t.justification = j == 6 ? 0 : j == 9 ? -1 : 1;
        return;
      }
      case kCmdVertical:
        Need(1);
        t.vertical = d.U8();
        if (t.vertical > 1) Throw(kScriptBadValue);
        return;
      case kCmdLineSpacing:
        Need(8);
        t.lineSpacing = Size(d.F8());
        return;
      case kCmdFont:
        Need(34);
        t.font = Name(d, 32, kMaxFontName);
        return;
      case kCmdStyle:
        Need(34);
        t.style = Name(d, 32, kMaxFontName);
        return;
      case kCmdSize:
        Need(8);
        t.size = Size(d.F8());
        return;
      case kCmdText: {
        int16_t n = d.I16();
        if (!d.Ok() || n < 0 || static_cast<size_t>(n) > kMaxTextLength) Throw(kScriptBadValue);
        if (d.Size() != 2 + static_cast<size_t>(n)) Throw(kScriptBadLength);
        std::string s = d.Bytes(static_cast<size_t>(n));
        // AB followed by CD gives five bytes, A, B, a carriage return, C and D. The return counts
        // towards the length limit, so the test comes after it is added.
        if (!t.text.empty()) t.text += '\r';  // a further line of the text
        if (t.text.size() + s.size() > kMaxTextLength) Throw(kScriptBadValue);
        t.text += s;
        return;
      }
      case kCmdTextArc:
        Need(16);
        t.arcRadius = Length(d.F8());
        t.arcStart = Angle(d.F8());
        return;
      case kCmdTextFont: {
        Need(2 + 34 + 34);
        int16_t index = d.I16();
        // Fonts come numbered in order, each once.
        if (index != static_cast<int16_t>(t.fonts.size() + 1) || t.fonts.size() >= kMaxTextFonts) Throw(kScriptBadValue);
        TextFontName name;
        name.family = Name(d, 32, kMaxFontName);
        name.style = Name(d, 32, kMaxFontName);
        if (name.family.empty()) Throw(kScriptBadValue);
        t.fonts.push_back(std::move(name));
        return;
      }
      case kCmdTextChars: {
        int32_t n = d.I32();
        // The attributes may be given once per text and must be a whole number of 27-byte entries.
        if (!d.Ok() || n < 0 || static_cast<size_t>(n) > kMaxTextLength || !t.chars.empty()) Throw(kScriptBadValue);
        if (d.Size() != 4 + static_cast<size_t>(n) * kTextCharBytes) Throw(kScriptBadLength);
        t.chars.resize(static_cast<size_t>(n));
        for (TextCharAttr& c : t.chars) {
          c.doubleByte = d.U8();
          int16_t font = d.I16();
          double kern = d.F8(), size = d.F8(), angle = d.F8();
          // The values are tested as doubles, before kerning and size offset are narrowed to
          // float.
          if (c.doubleByte > 1 || font < 0 || !GoodCoord(kern) || !GoodCoord(size) || !GoodCoord(angle))
            Throw(kScriptBadValue);
          c.font = static_cast<uint16_t>(font);
          c.kerning = static_cast<float>(kern);
          c.sizeOffset = static_cast<float>(size);
          c.angleOffset = angle;
        }
        return;
      }
      default:
        // Values of a line that this engine does not keep (per-line angle and spacings).
        Need(8);
        if (!std::isfinite(d.F8())) Throw(kScriptBadValue);
        return;
    }
  }

  FILE* f_;
  DrawingDatabase& db_;
  // Held by reference, like the database and the result, so all three must outlive the Reader.
  const NVScriptReadOptions& opt_;
  NVScriptResult& res_;
  tagGENERIC_HEADERINFO header_{};
  bool newer_ = false;
  long end_ = LONG_MAX;
  long next_ = 0;  // offset of the next command
  static constexpr long kInputChunk = 1 << 16;
  std::vector<unsigned char> in_;
  // Next unread byte of in_; the buffer is used up when this equals its size.
  size_t inPos_ = 0;
  long filled_ = 0;      // offset of the stream: what the buffer has taken so far
  bool inEof_ = false;   // nothing more to take
  bool hitEof_ = false;  // the file ended (rather than the section or a read error)
  long cmdOffset_ = -1;
  uint16_t code_ = 0;
  std::vector<unsigned char> data_;
  std::vector<int32_t> layers_;  // script position -> colour layer entity
  // Position in layers_ of the current colour, or -1 before the first layer arrives, when storing
  // an object fails.
  int colour_ = -1;
  // An index into the database's colours, not a script position.
  int activeAfter_ = -1;
  int savedActive_ = -1;
  int32_t savedWork_ = 0;
  int32_t target_ = 0;
  bool inList_ = false;
  // The command that opened the current list, needed to match its end.
  uint16_t listCode_ = 0;
  int32_t listHead_ = 0;
  // Merging: the pattern ids the drawing and the patterns read so far use, and the new ids of merged
  // patterns that had to leave theirs.
  bool takenIds_[256] = {};
  uint8_t idMap_[256] = {};
  // Whether the layer present at the start has already taken a list; used only when not merging.
  bool usedDrawing_ = false, usedPanels_ = false;
  Attr attr_, attrText_;
  std::vector<Frame> frames_;
};

}  // namespace

// Reads a section from the current position of the stream and returns 1 or 0, with the reason in
// the result. On failure the database can hold the part that was read.
int ReadScriptDrawing(FILE* file, long sectionLength, DrawingDatabase& db, const NVScriptReadOptions& options,
                      NVScriptResult* result) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  res = NVScriptResult{};
  if (!file) {
    res.error = kScriptTruncated;
    return 0;
  }
  // Run handles lack of memory while it reads commands; this outer handler covers its preparations
  // and closing steps.
  try {
    Reader r(file, db, options, res);
    res.error = r.Run(sectionLength);
  } catch (const std::bad_alloc&) {
    res.error = kScriptNoMemory;
  }
  return res.error == kScriptOK ? 1 : 0;
}

// Writes a whole file: header, one drawing section, then the table. The stream should stand at the
// start of an empty file, because the table's offset is patched into a fixed place of the file
// header.
int WriteScriptDrawingFile(FILE* file, const DrawingDatabase& db, const NVScriptPage& page, NVScriptResult* result) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  tagGENERIC_HEADERINFO h;
  InitScriptHeader(&h, file, 1, 0);
  if (!file || !WriteNorvaSCRIPTHeader(file, &h)) {
    res = NVScriptResult{};
    res.error = kScriptWriteFailed;
    return 0;
  }
  // The positions around the section give its offset and length for the table, which is why the
  // table can only be written afterwards.
  long start = IOTell(file);
  if (!WriteScriptDrawing(file, db, page, &res)) return 0;
  long end = IOTell(file);
  NVSectionTable t;
  t.count = 1;
  t.entries[0] = NVSectionEntry{kScriptSectionDrawing, static_cast<int32_t>(start), static_cast<int32_t>(end - start)};
  if (start < kScriptHeaderSize || end <= start || !WriteLookUpTable(file, &t)) {
    res.error = kScriptWriteFailed;
    return 0;
  }
  return 1;
}

// Reads the first non-empty drawing section listed in the table of a file. The database is not
// touched when the header or the table is refused.
int ReadScriptDrawingFile(FILE* file, DrawingDatabase& db, const NVScriptReadOptions& options, NVScriptResult* result) {
  NVScriptResult local;
  NVScriptResult& res = result ? *result : local;
  res = NVScriptResult{};
  tagGENERIC_HEADERINFO h;
  // Kept on the heap because the table has room for kMaxSections entries; it is deleted on both
  // ways out.
  NVSectionTable* t = new NVSectionTable;
  // The order matters: the table is located through the header and read in its byte order.
  int ok = loadFileHeader(file, &h) && h.id1 == 1 && LoadLookUpTable(&h, t);
  const NVSectionEntry* found = nullptr;
  for (uint16_t i = 0; ok && i < t->count && !found; ++i)
    if (t->entries[i].type == kScriptSectionDrawing && t->entries[i].length > 0) found = &t->entries[i];
  if (!ok || !found) {
    delete t;
    res.error = kScriptBadTable;
    return 0;
  }
  // Copied before the delete, since found points into the table.
  long offset = found->offset, length = found->length;
  delete t;
  if (!IOSeek(file, offset, SEEK_SET)) {
    res.error = kScriptTruncated;
    return 0;
  }
  return ReadScriptDrawing(file, length, db, options, &res);
}
