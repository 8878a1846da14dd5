/*
 * Reads a drawing of the older format into memory and rewrites it as native drawing commands. Both
 * halves work on one shared State: Read25File fills it with the page size and an array of
 * fixed-size records, and WriteDrawingFile25 then walks those records, so a successful read must
 * come first. Records refer to each other by index, and index 0 ends a chain. Walks along chains
 * are bounded, converted records are marked as used, and the finished file is read back before
 * success is reported.
 */
#include "documents/oldformat.h"
#include "engine/common/geometry.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/common/binio.h"
#include "engine/common/drawdb.h"

namespace {

constexpr int kOurs = IO_CODE_OURS;

// count is the number of records the file held, while Slots() also counts the zeroed spare slots
// behind them. work is a copy of the record last given to ReadCoordinateChain, and CoordShape
// finds its next member through it.
struct State {
  std::vector<unsigned char> records;  // slots x 54 bytes
  int count = 0;
  std::vector<char> text;     // 1 KB
  std::vector<float> coords;  // 1024
  int coordCount = 0;
  double pageW = 0, pageH = 0;
  unsigned char work[kOld25RecordSize] = {};
  int lastPattern = 33;
  std::vector<unsigned char> used;  // per record: converted already
  size_t output = 0;                // bytes of commands written
  std::string error;
};
State g;
// Stands in for a record outside the array. Its link of 0 ends a chain, and its type of 0 is
// refused by Convert.
unsigned char gNull[kOld25RecordSize];

// The low byte comes first: the bytes 0x36 0x00 give 54.
uint16_t U16(const unsigned char* r, int at) { return static_cast<uint16_t>(r[at] | (r[at + 1] << 8)); }
int16_t I16(const unsigned char* r, int at) { return static_cast<int16_t>(U16(r, at)); }
// Copied byte by byte because the numbers sit at offsets such as 14, where a double is not
// aligned.
double F8(const unsigned char* r, int at) {
  double v;
  std::memcpy(&v, r + at, 8);  // little-endian host
  return v;
}
float F4(const unsigned char* r, int at) {
  float v;
  std::memcpy(&v, r + at, 4);
  return v;
}
// The word at byte 0 links to the next record of a chain.
uint16_t Next(unsigned short i) { return U16(gListPtr25(i), 0); }
// The word at byte 10 names the record that heads the member chain. The head is not a member
// itself, so the first member is Next(Head(i)).
uint16_t Head(unsigned short i) { return U16(gListPtr25(i), 10); }
int Slots() { return static_cast<int>(g.records.size() / kOld25RecordSize); }
// Every walk along a chain ends after this many steps: more means it loops.
int WalkLimit() { return Slots() > 0 ? Slots() : 1; }

bool ReadExact(FILE* f, void* buf, size_t n) { return std::fread(buf, 1, n, f) == n; }

}  // namespace

// Leaves the file standing where the drawing data begins. That is byte 0, unless the four marker
// bytes are there; then bytes 4 to 7 hold the offset, low byte first, so 1E 00 00 00 means 30, the
// smallest accepted. An offset at or past the end of the file is refused. A file shorter than
// eight bytes passes here and fails later, at the header read.
int OffsetPreviewHeaderInfo(FILE* f, long* dataOffset) {
  if (!f || !IOSeek(f, 0, SEEK_SET)) return 0;
  unsigned char head[8];
  size_t n = std::fread(head, 1, sizeof head, f);
  long at = 0;
  if (n == sizeof head && head[0] == 0xC5 && head[1] == 0xD0 && head[2] == 0xD3 && head[3] == 0xC6) {
    uint32_t off = head[4] | (head[5] << 8) | (head[6] << 16) | (static_cast<uint32_t>(head[7]) << 24);
    if (!IOSeek(f, 0, SEEK_END)) return 0;
    long size = IOTell(f);
    if (off < 30 || size < 0 || off >= static_cast<uint32_t>(size)) return 0;
    at = static_cast<long>(off);
  }
  if (!IOSeek(f, at, SEEK_SET)) return 0;
  if (dataOffset) *dataOffset = at;
  return 1;
}

void Free25Memory() {
  // Swapping with an empty vector gives the storage back, where clear() would keep it. The error
  // text is left alone, so Convert25Error still answers afterwards.
  std::vector<unsigned char>().swap(g.records);
  std::vector<char>().swap(g.text);
  std::vector<float>().swap(g.coords);
  std::vector<unsigned char>().swap(g.used);
  g.count = 0;
  g.coordCount = 0;
}

// Reads the 30-byte header, then tagged blocks until a negative tag, then the records. A failure
// empties the buffers again and puts the cause in why, which may be null.
int Read25File(FILE* f, int* why) {
  int dummy;
  int& reason = why ? *why : dummy;
  reason = kOld25NotOld;
  Free25Memory();
  try {
    g.text.assign(1024, 0);
    g.coords.assign(kOld25CoordMax, 0.0f);
  } catch (const std::bad_alloc&) {
    Free25Memory();
    reason = kOld25NoMemory;
    return 0;
  }
  auto fail = [&](int r) {
    Free25Memory();
    reason = r;
    return 0;
  };
  if (!OffsetPreviewHeaderInfo(f, nullptr)) return fail(kOld25NotOld);
  unsigned char h[30];
  if (!ReadExact(f, h, sizeof h)) return fail(kOld25NotOld);
  int16_t version = I16(h, 0);
  // The code below finds its fields at fixed offsets in 54-byte records, so a header that gives
  // another record size or version is turned away before anything is read by those offsets.
  if (U16(h, 22) != kOld25RecordSize || (version != 5 && version != 6) || U16(h, 2) != 0 || h[10] != 0x81 ||
      U16(h, 12) != 0)
    return fail(kOld25NotOld);
  // From here on the file is one of ours: damage is reported, not passed on as another format.
  if (!IOSeek(f, U16(h, 18), SEEK_CUR)) return fail(kOld25Damaged);
  uint16_t count = U16(h, 20);
  for (int blocks = 0;; ++blocks) {
    unsigned char tl[4];
    if (!ReadExact(f, tl, sizeof tl)) return fail(kOld25NotOld);
    int16_t tag = I16(tl, 0), length = I16(tl, 2);
    // A negative tag ends the blocks, and its length word is not used: the records follow
    // directly.
    if (tag < 0) {
      try {
        g.records.assign((static_cast<size_t>(count) + kOld25SpareSlots) * kOld25RecordSize, 0);
      } catch (const std::bad_alloc&) {
        return fail(kOld25NoMemory);
      }
      for (int i = 0; i < count; ++i)
        if (!ReadExact(f, &g.records[static_cast<size_t>(i) * kOld25RecordSize], kOld25RecordSize))
          return fail(kOld25ShortRecord);
      g.count = count;
      g.records[0] = g.records[1] = 0;  // the null record ends every chain
      return 1;
    }
    // Bounds the work on a file made of a very long run of tiny blocks.
    if (blocks > 100000) return fail(kOld25Damaged);
    // This block is taken as 34 bytes whatever its length word says. Width and height are at bytes
    // 16 and 24, counted from behind the tag and length.
    if (tag == 210) {
      unsigned char page[34];
      if (!ReadExact(f, page, sizeof page)) return fail(kOld25NotOld);
      double w = F8(page, 16), hgt = F8(page, 24);
      if (!std::isfinite(w) || !std::isfinite(hgt) || w < 0 || hgt < 0 || w > 1e6 || hgt > 1e6)
        return fail(kOld25Damaged);
      g.pageW = w, g.pageH = hgt;
      continue;
    }
    // A block shorter than its own tag and length would send the reader back over itself.
    if (length < 4) return fail(kOld25Damaged);
    // The length includes the four bytes already read: a block of length 20 has 16 left to skip.
    if (!IOSeek(f, length - 4, SEEK_CUR)) return fail(kOld25Damaged);
  }
}

// Never returns null, so callers can follow an index from the file without checking it first. The
// pointer is good only until the records are freed or read anew.
const unsigned char* gListPtr25(unsigned short index) {
  if (static_cast<int>(index) >= Slots()) return gNull;
  return &g.records[static_cast<size_t>(index) * kOld25RecordSize];
}

// out needs room for n characters and the closing zero, with n cut to kOld25TextMax. A record
// carries 48 characters from byte 4 on, so 100 characters come from three records as 48, 48 and 4.
// A chain that ends early gives fewer, and the return value is the number really copied.
int ReadTextChain(int n, unsigned short first, char* out) {
  if (!out) return 0;
  if (n > kOld25TextMax) n = kOld25TextMax;
  int taken = 0;
  unsigned short r = first;
  for (int steps = 0; taken < n && r != 0 && steps < WalkLimit(); ++steps) {
    const unsigned char* rec = gListPtr25(r);
    for (int k = 0; k < 48 && taken < n; ++k) out[taken++] = static_cast<char>(rec[4 + k]);
    r = U16(rec, 0);
  }
  out[taken] = 0;
  return taken;
}

// Each output may be null; name needs 33 bytes, since the 32 stored ones may have no closing zero.
// As a side effect the record's text chain replaces what Text25 returns.
void ReadLayerRecord(unsigned short index, short* status, RGBColor* colour, char* name) {
  const unsigned char* r = gListPtr25(index);
  if (name) {
    std::memcpy(name, r + 14, 32);
    name[32] = 0;
  }
  if (colour) *colour = RGBColor{U16(r, 46), U16(r, 48), U16(r, 50)};
  if (status) *status = static_cast<short>(r[4] & 7);
  if (g.text.size() >= kOld25TextMax + 1) ReadTextChain(U16(r, 52), U16(r, 10), g.text.data());
}

// The record is copied to work even when it has no coordinates to give, and CoordShape depends on
// that to go on to the next member. Twelve floats come from each chained record, so 30 values take
// three records: 12, 12 and 6. When the type or the flag rules the record out, the count stays 0.
void ReadCoordinateChain(unsigned short index) {
  std::memcpy(g.work, gListPtr25(index), kOld25RecordSize);
  g.coordCount = 0;
  if (g.work[3] & 1) return;
  switch (g.work[2]) {
    case 5: case 6: case 10: case 11: case 13: case 14: case 15: case 16: break;
    default: return;
  }
  int n = U16(g.work, 38);
  if (n > kOld25CoordMax) n = kOld25CoordMax;
  if (static_cast<int>(g.coords.size()) < n) n = static_cast<int>(g.coords.size());
  unsigned short r = U16(g.work, 10);
  for (int steps = 0; g.coordCount < n && r != 0 && steps < WalkLimit(); ++steps) {
    const unsigned char* rec = gListPtr25(r);
    for (int k = 0; k < 12 && g.coordCount < n; ++k) g.coords[g.coordCount++] = F4(rec, 4 + 4 * k);
    r = U16(rec, 0);
  }
}

int HasNoMembers(unsigned short index) { return Next(Head(index)) == 0 ? 1 : 0; }

double Page25Width() { return g.pageW; }
double Page25Height() { return g.pageH; }
int Record25Count() { return g.count; }
int Record25Slots() { return Slots(); }
const char* Text25() { return g.text.empty() ? "" : g.text.data(); }
// The next ReadCoordinateChain overwrites these values, so they must be used before it is called.
const float* Coords25(int* count) {
  if (count) *count = g.coordCount;
  return g.coords.data();
}
const unsigned char* Work25() { return g.work; }
const char* Convert25Error() { return g.error.c_str(); }

// ---- the converter ------------------------------------------------------------------------------------

namespace {

// The most a conversion writes. The largest older drawing, 65,535 records of 54 bytes, converts to
// a few megabytes: more means records are used over and over.
constexpr size_t kMaxOutput = 16u << 20;

double Deg(double rad) { return rad * 180.0 / NV_PI; }
// The tolerance decides whether a path has any extent and whether its ends meet.
bool Same(double a, double b) { return std::fabs(a - b) <= 1e-8; }

// Keeps only the first reason. A caller further out may add a general text such as "the file
// cannot be written", and the precise cause must survive that. Returning false lets a failure be
// reported and returned in one statement.
bool Fail(const std::string& why) {
  if (g.error.empty()) g.error = why;
  return false;
}

// Every command counts against the bound of what a conversion writes.
bool Counted(size_t dataBytes) {
  // Six bytes are counted for the command itself, so one with 32 bytes of data adds 38.
  g.output += 6 + dataBytes;
  return g.output <= kMaxOutput || Fail("the converted drawing would be too large: the file is damaged");
}

// A command with its data, written through the context.
class Cmd {
 public:
  // Values are put in a chain and only Write is tested: the first put that fails clears ok_, the
  // later ones then do nothing, and Write returns false. Write also empties the buffer, so one
  // object can serve for many commands in turn.
  Cmd() : b_(ZeroInitNSCRIPT_CMDINFO(1024)) {}
  ~Cmd() { FreeNSCRIPT_CMDINFO(b_); }
  // The destructor frees the buffer, so a copy would free it a second time.
  Cmd(const Cmd&) = delete;
  Cmd& operator=(const Cmd&) = delete;
  Cmd& Short(int v) {
    ok_ = ok_ && NScriptPutShort(b_, static_cast<int16_t>(v));
    return *this;
  }
  Cmd& Byte(int v) {
    ok_ = ok_ && NScriptPutByte(b_, static_cast<uint8_t>(v));
    return *this;
  }
  // Values the drawing could not hold (damage, or bytes that were never a number) fail the command.
  Cmd& Double(double v) {
    if (!std::isfinite(v) || std::fabs(v) > NV_MAX_COORDINATE) ok_ = Fail("a value is out of range: the file is damaged");
    ok_ = ok_ && NScriptPutDouble(b_, v);
    return *this;
  }
  Cmd& Bytes(const void* p, int n) {
    ok_ = ok_ && NScriptPutBytes(b_, p, n);
    return *this;
  }
  // A name field: length, then the name cut to max characters in a 32-byte field.
  Cmd& Name(const unsigned char* raw, size_t max, const char* ifEmpty = nullptr) {
    char field[32] = {};
    size_t n = 0;
    while (n < 32 && n < max && raw[n]) ++n;
    std::memcpy(field, raw, n);
    if (n == 0 && ifEmpty) {
      n = std::strlen(ifEmpty);
      std::memcpy(field, ifEmpty, n);
    }
    // The field is 32 bytes whatever the length says: a name of five characters is followed by 27
    // zeros. ifEmpty is copied without a check, so it must not be longer than 32 characters.
    return Short(static_cast<int>(n)).Bytes(field, 32);
  }
  bool Write(tagGENERIC_HEADERINFO* ctx, int code) {
    // The order matters: a command with a bad value is neither counted nor written.
    bool r = ok_ && b_ && Counted(static_cast<size_t>(b_->length)) && WriteOneNScriptCMD(ctx, code, b_, 0) == 1;
    ZeroizeNSCRIPT_CMDINFO(b_, 0);
    ok_ = b_ != nullptr;
    return r;
  }

 private:
  NSCRIPT_CMDINFO* b_;
  bool ok_ = b_ != nullptr;
};

bool Simple(tagGENERIC_HEADERINFO* ctx, int code) { return Counted(0) && WriteOneNScriptCMD(ctx, code, nullptr, 0) == 1; }

// Each record is one object's: a record reached a second time (two groups sharing one member
// chain) would be converted once for every way to it, and that doubles with every level.
bool Use(unsigned short index) {
  if (index >= g.used.size()) return true;  // outside the array: the null record, refused by its type
  if (g.used[index]) return Fail("two objects share the same records: the file is damaged");
  g.used[index] = 1;
  return true;
}

bool Convert(tagGENERIC_HEADERINFO* ctx, unsigned short index, int depth, bool inPath);

// The members of a chain from `first` on, each converted.
bool ConvertChain(tagGENERIC_HEADERINFO* ctx, unsigned short first, int depth, bool inPath = false) {
  int steps = 0;
  for (unsigned short m = first; m != 0; m = Next(m)) {
    if (++steps > WalkLimit()) return Fail("a chain of records loops");
    if (!Convert(ctx, m, depth, inPath)) return false;
  }
  return true;
}

// Writes the pattern only when it changes, so three shapes in a row with the same new pattern give
// one command. lastPattern moves on only after the command was written, and DrawingSection sets it
// back to 33 for each file.
bool PatternFirst(tagGENERIC_HEADERINFO* ctx, const unsigned char* r) {
  if (r[5] == g.lastPattern) return true;
  Cmd c;
  if (!c.Short(r[5]).Write(ctx, 0x2006)) return false;
  g.lastPattern = r[5];
  return true;
}

// The first member, with the record M it points to, holds what the whole text shares, and it is
// written once. Each later member is a run of characters with values of its own. The bracket
// opened by 0x100D is closed by 0x100E after the last run.
bool Text(tagGENERIC_HEADERINFO* ctx, unsigned short index) {
  Cmd c;
  if (!c.Short(4).Write(ctx, 0x100D)) return false;
  unsigned short li = Next(Head(index));
  if (!Use(li)) return false;
  const unsigned char* L = gListPtr25(li);
  const unsigned char* M = gListPtr25(U16(L, 10));
  int16_t j = I16(L, 46);
  if (!c.Double(F8(L, 14)).Double(F8(L, 22)).Write(ctx, 0x1012) || !c.Double(Deg(F8(L, 30))).Write(ctx, 0x200A) ||
      !c.Short(j == -1 ? 9 : j == 0 ? 6 : j == 1 ? 3 : 0).Write(ctx, 0x200E) || !c.Byte(L[4] & 1).Write(ctx, 0x200F) ||
      !c.Double(F8(M, 4)).Write(ctx, 0x2010) || !c.Double(F8(M, 12)).Write(ctx, 0x2011) ||
      !c.Double(F8(M, 36)).Write(ctx, 0x2013))
    return false;
  int steps = 0;
  for (unsigned short l = Next(li); l != 0; l = Next(l)) {
    if (++steps > WalkLimit()) return Fail("a chain of records loops");
    if (!Use(l)) return false;
    // The four parts of a run hang on one chain in a fixed order: E, F, G, then the text records,
    // which go on to the chain's end.
    unsigned short e = Head(l), f = Next(e), gg = Next(f), t = Next(gg);
    const unsigned char* E = gListPtr25(e);
    const unsigned char* F = gListPtr25(f);
    const unsigned char* G = gListPtr25(gg);
    char text[kOld25TextMax + 1];
    int n = ReadTextChain(U16(E, 30), t, text);
    // The run's values are combined with the shared ones: if E holds 12 at byte 12 and M holds 3
    // at byte 28, 0x200C gets 12 and 0x200D gets 15.
    if (!c.Name(F + 4, kMaxFontName).Write(ctx, 0x2007) || !c.Double(F8(E, 4) + F8(M, 20)).Write(ctx, 0x2008) ||
        !c.Double(Deg(F8(E, 20) + F8(L, 38))).Write(ctx, 0x200B) || !c.Double(F8(E, 12)).Write(ctx, 0x200C) ||
        !c.Double(F8(E, 12) + F8(M, 28)).Write(ctx, 0x200D) ||
        !c.Name(G + 4, kMaxFontName, "REGULAR").Write(ctx, 0x2012) ||
        // The length written is what was copied, so the reader finds exactly that many bytes.
        !c.Short(n).Bytes(text, n).Write(ctx, 0x1013))
      return false;
  }
  return Simple(ctx, 0x100E);
}

// The first member and its record B become one 0x101D command, and each later member of type 16
// becomes a 0x101E command with its coordinates. Members of other types are marked as used and
// passed over.
bool CoordShape(tagGENERIC_HEADERINFO* ctx, unsigned short index) {
  Cmd c;
  if (!c.Short(5).Write(ctx, 0x100D)) return false;
  unsigned short ai = Next(Head(index));
  if (!Use(ai)) return false;
  const unsigned char* a = gListPtr25(ai);
  const unsigned char* B = gListPtr25(U16(a, 10));
  // The two extents are written without their sign.
  c.Double(F8(a, 14)).Double(F8(a, 22)).Double(std::fabs(F8(a, 38))).Double(std::fabs(F8(a, 30)));
  c.Short(B[4] & 1).Short(0).Short(0).Short((B[4] >> 1) & 1).Short(I16(B, 6));
  c.Double(F8(a, 46)).Double(24).Double(96).Double(F4(B, 20)).Double(F4(B, 20)).Double(F4(B, 24));
  c.Double(18).Double(60).Double(F4(B, 36)).Double(F4(B, 40));
  if (!c.Write(ctx, 0x101D)) return false;
  int steps = 0;
  // Called here to load the first member into g.work, whose link starts the loop. The loop steps
  // through g.work as well, so another ReadCoordinateChain inside it would lose the place.
  ReadCoordinateChain(ai);
  for (unsigned short m = U16(g.work, 0); m != 0; m = U16(g.work, 0)) {
    if (++steps > WalkLimit()) return Fail("a chain of records loops");
    if (!Use(m)) return false;
    ReadCoordinateChain(m);
    if (g.work[2] != 16) continue;
    int n = 0;
    const float* v = Coords25(&n);
    c.Double(F8(g.work, 14));
    unsigned char zeros[16] = {};
    c.Bytes(zeros, 16).Short(n);
    for (int i = 0; i < n; ++i) c.Double(v[i]);
    if (!c.Write(ctx, 0x101E)) return false;
  }
  return Simple(ctx, 0x100E);
}

// Converts one record, and for a compound its members through ConvertChain one level deeper. The
// record is marked as used before its type is looked at, so one that is left out still cannot be
// reached again. inPath is true only for the members of a path.
bool Convert(tagGENERIC_HEADERINFO* ctx, unsigned short index, int depth, bool inPath) {
  if (depth > kMaxScriptNesting - 1) return Fail("compounds are nested too deep");
  if (!Use(index)) return false;
  const unsigned char* R = gListPtr25(index);
  // A move, line or curve draws only as part of a path.
  if ((R[2] == 8 || R[2] == 9 || R[2] == 10) && !inPath) return Fail("a path segment stands outside any path");
  const unsigned char* D = gListPtr25(U16(R, 10));
  Cmd c;
  switch (R[2]) {
    case 1:
      return c.Double(F8(R, 14)).Double(F8(R, 22)).Double(F8(R, 30)).Double(F8(R, 38)).Write(ctx, 0x1001);
    case 5:
      return c.Double(F8(D, 4)).Double(F8(D, 12)).Double(F8(D, 20)).Double(Deg(F8(D, 36))).Double(Deg(F8(D, 44)))
          .Write(ctx, 0x1002);
    case 8:
      return c.Double(F8(R, 14)).Double(F8(R, 22)).Write(ctx, 0x100F);
    case 9:
      return c.Double(F8(R, 14)).Double(F8(R, 22)).Write(ctx, 0x1010);
    case 10:
      // Three points as six numbers; the last pair, at bytes 36 and 44, is the end of the curve,
      // which the path case below reads again.
      for (int at = 4; at <= 44; at += 8) c.Double(F8(D, at));
      return c.Write(ctx, 0x1011);
    case 2:
      return PatternFirst(ctx, R) &&
             c.Double(F8(R, 14)).Double(F8(R, 22)).Double(F8(R, 30)).Double(F8(R, 38)).Double(Deg(F8(R, 46)))
                 .Write(ctx, 0x1004);
    case 6: {
      if (!PatternFirst(ctx, R)) return false;
      // The record holds a centre and half extents, the command takes corners: centre (50, 40)
      // with 20 and 10 gives (30, 30) to (70, 50).
      double x = F8(R, 14), y = F8(R, 22), w = F8(R, 30), h = F8(R, 38);
      return c.Double(x - w).Double(y - h).Double(x + w).Double(y + h).Short(D[28] & 15).Short((D[28] >> 4) & 1)
          .Double(F8(D, 20)).Double(Deg(F8(R, 46))).Double(F8(D, 12)).Double(F8(D, 4)).Write(ctx, 0x1005);
    }
    case 11:
      switch (R[4]) {
        case 1: {
          if (Same(F8(R, 14), F8(R, 30)) && Same(F8(R, 22), F8(R, 38))) return true;  // no extent: left out
          unsigned short head = U16(R, 10), m = Next(head);
          const unsigned char* M = gListPtr25(m);
          // The head record also keeps the index of the last member at byte 14, so the path's end
          // is found without walking the chain.
          const unsigned char* last = gListPtr25(U16(gListPtr25(head), 14));
          double sx = F8(M, 14), sy = F8(M, 22), ex, ey;
          if (last[2] == 9) {
            ex = F8(last, 14), ey = F8(last, 22);
          } else if (last[2] == 10) {
            const unsigned char* LD = gListPtr25(U16(last, 10));
            ex = F8(LD, 36), ey = F8(LD, 44);
          } else {
            return true;  // a path that ends in neither a line nor a curve is left out
          }
          if (M[2] != 8) return Fail("a path does not begin with a move");
          // Only a closed path, one whose ends meet, gets its pattern written first. A path from
          // (0, 0) that ends at (0, 0.001) counts as open.
          if (Same(sx, ex) && Same(sy, ey) && !PatternFirst(ctx, R)) return false;
          return c.Short(1).Write(ctx, 0x100D) && ConvertChain(ctx, m, depth + 1, true) && Simple(ctx, 0x100E);
        }
        case 3:
          return c.Short(3).Write(ctx, 0x100D) && ConvertChain(ctx, Next(U16(R, 10)), depth + 1) &&
                 Simple(ctx, 0x100E);
        case 4:
          return Text(ctx, index);
        case 5:
          return CoordShape(ctx, index);
        default:
          return Fail("a compound of a kind that cannot be converted");
      }
    default:
      return Fail("a record of a type that cannot be converted");
  }
}

// Writes the page, the layers, the groups and then the two bracketed chains. The chains start at
// fixed records: 1 for the layers, 20 and 21 for the groups, 22 and 19 for the brackets. The
// layers come first because a group refers to one of them by name.
bool DrawingSection(FILE* stream) {
  tagGENERIC_HEADERINFO ctx;
  InitScriptHeader(&ctx, stream, 1, kScriptSectionDrawing);
  QueryNScriptEngineVersion(&ctx.version[0], &ctx.version[1]);
  if (!WriteNorvaSCRIPTHeader(stream, &ctx)) return Fail("the file cannot be written");
  Cmd page, layer;
  if (!page.Short(1).Write(&ctx, 0x3001) ||
      !page.Double(0).Double(0).Double(g.pageW).Double(g.pageH).Write(&ctx, 0x3002))
    return Fail("the file cannot be written");
  g.lastPattern = 33;
  int steps = 0;
  for (unsigned short r = Next(1); r != 0; r = Next(r)) {
    if (++steps > WalkLimit()) return Fail("a chain of records loops");
    short status;
    RGBColor col;
    char name[33];
    ReadLayerRecord(r, &status, &col, name);
    // The colour words go over whole: the drawing keeps what the older file held, and only the
    // screen takes the low byte of each.
    unsigned char pad[26] = {};
    layer.Name(reinterpret_cast<const unsigned char*>(name), 32)
        .Short(col.red).Short(col.green).Short(col.blue).Short(status).Bytes(pad, sizeof pad);
    if (!layer.Write(&ctx, 0x3005)) return Fail("the file cannot be written");
  }
  // Groups name their colour layer by record: it must be one of the layers written above.
  std::vector<bool> isLayer(static_cast<size_t>(Slots()), false);
  steps = 0;
  for (unsigned short r = Next(1); r != 0 && ++steps <= WalkLimit(); r = Next(r))
    if (r < isLayer.size()) isLayer[r] = true;
  for (unsigned short chain : {20, 21}) {
    steps = 0;
    for (unsigned short grp = Next(chain); grp != 0; grp = Next(grp)) {
      if (++steps > WalkLimit()) return Fail("a chain of records loops");
      // Skipped before its layer is checked, so an empty group with a bad layer index does not
      // stop the conversion.
      if (HasNoMembers(grp)) continue;
      unsigned short li = U16(gListPtr25(grp), 46);
      if (li >= isLayer.size() || !isLayer[li]) return Fail("a group names a colour layer that the drawing does not have");
      const unsigned char* L = gListPtr25(li);
      if (!layer.Name(L + 14, 32).Write(&ctx, 0x2002)) return Fail("the file cannot be written");
      if (!ConvertChain(&ctx, Next(Head(grp)), 0)) return false;
    }
  }
  struct Bracket {
    unsigned short chain;
    int open, close;
  };
  for (Bracket b : {Bracket{22, 0x101F, 0x1020}, Bracket{19, 0x1021, 0x1022}}) {
    // An empty chain writes neither the opening nor the closing command.
    if (Next(b.chain) == 0) continue;
    if (!Simple(&ctx, b.open) || !ConvertChain(&ctx, Next(b.chain), 0) || !Simple(&ctx, b.close)) return false;
  }
  if (!Simple(&ctx, 0x3003)) return Fail("the file cannot be written");
  return true;
}

}  // namespace

// A move, line or curve given on its own is refused, as it stands outside a path. Once
// WriteDrawingFile25 has sized the list of used records, converting the same record again fails
// until the list is reset.
int ConvertRecord25(tagGENERIC_HEADERINFO* context, unsigned short index) {
  return context && Convert(context, index, 0, false) ? 1 : 0;
}

// Writes at the stream's current position, so the caller seeks first. The byte orders come from
// the header h.
int WriteSectionTable(tagGENERIC_HEADERINFO* h, const NVSectionTable* t) {
  if (!h || !h->stream || !t || t->count == 0 || t->count > kMaxSections) return 0;
  FILE* f = h->stream;
  if (!IOWriteOneSHORT2(f, kOurs, h->byteOrder1, static_cast<int16_t>(t->count))) return 0;
  for (uint16_t i = 0; i < t->count; ++i) {
    const NVSectionEntry& e = t->entries[i];
    if (!IOWriteOneLONG4(f, kOurs, h->byteOrder2, e.type) || !IOWriteOneLONG4(f, kOurs, h->byteOrder2, e.offset) ||
        !IOWriteOneLONG4(f, kOurs, h->byteOrder2, e.length))
      return 0;
  }
  return 1;
}

int WriteDrawingFile25(FILE* stream) {
  // Cleared before the first possible failure, because Fail would otherwise keep the text of an
  // earlier conversion.
  g.error.clear();
  g.output = 0;
  g.used.assign(static_cast<size_t>(Slots()), 0);
  if (!stream) return Fail("the working file is not open"), 0;
  tagGENERIC_HEADERINFO h;
  InitScriptHeader(&h, stream, 1, 0);
  if (!WriteNorvaSCRIPTHeader(stream, &h)) return Fail("the working file cannot be written"), 0;
  long start = IOTell(stream);
  if (start < kScriptHeaderSize) return Fail("the working file cannot be written"), 0;
  if (!DrawingSection(stream)) return 0;
  long end = IOTell(stream);
  if (end < start) return Fail("the working file cannot be written"), 0;
  NVSectionTable* table = new (std::nothrow) NVSectionTable;
  if (!table) return Fail("not enough memory"), 0;
  table->count = 1;
  table->entries[0] = NVSectionEntry{kScriptSectionDrawing, static_cast<int32_t>(start), static_cast<int32_t>(end - start)};
  // The table's place is known only once the section is finished, so it is patched into the header
  // at byte 124 afterwards. A section from 200 to 1000 is entered with offset 200 and length 800,
  // and 1000 goes to byte 124. The second seek returns to the end to put the table there.
  bool ok = IOSeek(stream, 124, SEEK_SET) && IOWriteOneLONG4(stream, kOurs, h.byteOrder2, static_cast<int32_t>(end)) &&
            IOSeek(stream, end, SEEK_SET) && WriteSectionTable(&h, table);
  delete table;
  if (!ok) return Fail("the working file cannot be written"), 0;
  // What the conversion reports as done must open: the drawing is read back as the loader reads it.
  DrawingDatabase check;
  NVScriptResult res;
  // The stream must be open for reading as well as writing. The flush and seek are needed between
  // the last write and the first read.
  if (std::fflush(stream) != 0 || !IOSeek(stream, 0, SEEK_SET) ||
      ReadScriptDrawingFile(stream, check, NVScriptReadOptions{}, &res) != 1)
    return Fail(std::string("the converted drawing does not read back: ") + NVScriptErrorText(res.error)), 0;
  return 1;
}
