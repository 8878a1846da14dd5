#include "estimate/estdatabase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/common/binio.h"
#include "estimate/estengine.h"
#include "estimate/esttext.h"

TEstDataBase* pEstDB = nullptr;

void* (*gEstDbCalloc)(size_t count, size_t size) = std::calloc;

namespace {

const char kEstimateFolder[] = "ESTIMATE";

// Wipes secrets so that the compiler cannot drop the writes.
void Wipe(void* p, size_t n) {
  volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
  while (n--) *b++ = 0;
}

// Appends text to buf of size bytes; false (and buf unchanged) when it does not fit.
bool Append(char* buf, size_t size, const char* text) {
  size_t have = std::strlen(buf), add = std::strlen(text);
  if (have + add >= size) return false;
  std::memcpy(buf + have, text, add + 1);
  return true;
}

// One byte per position of the scrambling rule shared with the database editor: each character c
// (1..255) becomes 1 + (c - 1 + key) mod 255, which never makes a zero, so the text keeps its
// length. It only keeps the password from being read at a glance in the file; it protects nothing
// from someone who has this table.
const unsigned char kScrambleKey[EST_PASSWORD_SIZE] = {
    0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x48, 0xB3, 0x0D, 0x76, 0xE2, 0x39, 0xA4, 0x1F, 0x8B, 0x64, 0xD0,
    0x27, 0x9E, 0x42, 0xF5, 0x0B, 0x6C, 0xB8, 0x33, 0xDA, 0x17, 0x85, 0x4E, 0xC1, 0x29, 0x70, 0xAB};

// Outcome of one field read.
enum class Got { Ok, End, Damaged };

struct DbReader {
  FILE* file;
  int code;

  Got Count(uint16_t* value) {
    return IOReadOneSHORT2(file, IO_CODE_OURS, code, value) ? Got::Ok : Got::End;
  }
  Got Number(double* value) {
    return IOReadOneFLOAT8(file, IO_CODE_OURS, code, value) ? Got::Ok : Got::End;
  }
  // A counted string into its field: cleared first, always terminated; a length the field cannot
  // hold means the file is not what it claims to be.
  Got Text(char* field, size_t fieldSize, uint16_t* lengthOut = nullptr) {
    uint16_t length = 0;
    if (!IOReadOneSHORT2(file, IO_CODE_OURS, code, &length)) return Got::End;
    if (lengthOut) *lengthOut = length;
    if (length > fieldSize) return Got::Damaged;
    std::memset(field, 0, fieldSize);
    if (!IOReadSTRING(file, IO_CODE_OURS, code, field, length)) {
      std::memset(field, 0, fieldSize);
      return Got::End;
    }
    field[fieldSize - 1] = '\0';
    return Got::Ok;
  }
};

template <class T>
T* AllocArray(size_t count) {
  if (count == 0) return nullptr;
  return static_cast<T*>(gEstDbCalloc(count, sizeof(T)));
}

void FreeGroups(TEstDataBase& db) {
  if (db.groups) {
    for (int32_t g = 0; g < db.groupCount; ++g) {
      TEstGroupInfo& group = db.groups[g];
      if (group.types) {
        for (int32_t t = 0; t < group.typeCount; ++t) std::free(group.types[t].items);
        std::free(group.types);
      }
    }
    std::free(db.groups);
  }
  db.groups = nullptr;
  db.groupCount = 0;
}

enum ReadOutcome : int { kRead = 1, kFailed = 0, kRefused = -1, kDamaged = -2 };

// The groups, types and items. End of file anywhere ends every loop quietly: counts stay as read
// and entries not reached stay zero-filled; an entry cut in the middle is cleared whole, so that no
// name is left without its prices.
int ReadGroups(DbReader& rd, TEstDataBase& db) {
  uint16_t groupCount = 0;
  if (rd.Count(&groupCount) != Got::Ok) return kRead;
  db.groups = AllocArray<TEstGroupInfo>(groupCount);
  if (groupCount && !db.groups) return kFailed;
  db.groupCount = groupCount;

  for (int32_t g = 0; g < db.groupCount; ++g) {
    if (std::feof(rd.file)) return kRead;
    TEstGroupInfo& group = db.groups[g];
    uint16_t typeCount = 0;
    Got got = rd.Text(group.name, sizeof group.name);
    if (got == Got::Ok) got = rd.Count(&typeCount);
    if (got == Got::Damaged) return kDamaged;
    if (got == Got::End) {
      std::memset(&group, 0, sizeof group);
      return kRead;
    }
    group.types = AllocArray<TEstTypeInfo>(typeCount);
    if (typeCount && !group.types) return kFailed;
    group.typeCount = typeCount;

    for (int32_t t = 0; t < group.typeCount; ++t) {
      if (std::feof(rd.file)) return kRead;
      TEstTypeInfo& type = group.types[t];
      uint16_t itemCount = 0;
      got = rd.Text(type.name, sizeof type.name);
      if (got == Got::Ok) got = rd.Count(&itemCount);
      if (got == Got::Damaged) return kDamaged;
      if (got == Got::End) {
        std::memset(&type, 0, sizeof type);
        return kRead;
      }
      if (itemCount > INT16_MAX) return kDamaged;  // more than the item count can hold
      type.items = AllocArray<TEstItemInfo>(itemCount);
      if (itemCount && !type.items) return kFailed;
      type.itemCount = static_cast<int16_t>(itemCount);

      for (int i = 0; i < type.itemCount; ++i) {
        if (std::feof(rd.file)) return kRead;
        TEstItemInfo& item = type.items[i];
        got = rd.Text(item.name, sizeof item.name);
        if (got == Got::Ok) got = rd.Number(&item.unitCost);
        if (got == Got::Ok) got = rd.Number(&item.markup);
        if (got == Got::Ok) got = rd.Number(&item.minimum);
        if (got == Got::Ok) got = rd.Number(&item.surchargeRate);
        if (got == Got::Ok) got = rd.Text(item.unit, sizeof item.unit);
        if (got == Got::Damaged) return kDamaged;
        if (got == Got::End) {
          std::memset(&item, 0, sizeof item);
          return kRead;
        }
      }
    }
  }
  return kRead;
}

int ReadOpened(FILE* file, TEstDataBase& db) {
  char code = 0;
  // A file without a known format code and a whole head is no price database: damaged to the user.
  if (std::feof(file) || !IOReadOneCHAR(file, IO_CODE_OURS, IO_CODE_OURS, &code)) return kDamaged;
  if (code != IO_CODE_BIG_ENDIAN && code != IO_CODE_LITTLE_ENDIAN) return kDamaged;
  DbReader rd{file, code};

  char leading[EST_LEADING_TEXT_SIZE];
  Got got = rd.Text(leading, sizeof leading);
  if (got != Got::Ok) return kDamaged;

  uint16_t passwordLength = 0;
  got = rd.Text(db.password, sizeof db.password, &passwordLength);
  if (got != Got::Ok) return kDamaged;
  if (passwordLength > 1) {
    int accepted = AskEstDataBasePassword(db.password);
    // Nothing later needs it; do not keep it about for the whole session.
    Wipe(db.password, sizeof db.password);
    if (!accepted) return kRefused;
  }

  got = rd.Text(db.areaUnitEnglish, sizeof db.areaUnitEnglish);
  if (got == Got::Ok) got = rd.Text(db.areaUnitMetric, sizeof db.areaUnitMetric);
  if (got == Got::Damaged) return kDamaged;
  if (got == Got::End) return kRead;
  return ReadGroups(rd, db);
}

}  // namespace

int GetHeaderFooterDirectory(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  char program[EST_PATH_SIZE];
  if (!EstProgramPath(program, sizeof program)) return 0;
  char* cut = std::strrchr(program, kEstPathSep);
#ifdef _WIN32
  if (char* slash = std::strrchr(program, '/'); slash && (!cut || slash > cut)) cut = slash;
#endif
  const char sep[2] = {kEstPathSep, '\0'};
  if (cut) {
    cut[0] = '\0';
    if (!Append(buf, size, program) || !Append(buf, size, sep)) {
      buf[0] = '\0';
      return 0;
    }
  }
  if (!Append(buf, size, kEstimateFolder)) {
    buf[0] = '\0';
    return 0;
  }
  return 1;
}

int GetEstDataBasePath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  char name[EST_FILE_NAME_SIZE];
  EstLoadString(IDS_EST_DATABASE_FILE, name, sizeof name);
  const char sep[2] = {kEstPathSep, '\0'};
  if (!GetHeaderFooterDirectory(buf, size) || !name[0] || !Append(buf, size, sep) ||
      !Append(buf, size, name)) {
    buf[0] = '\0';
    return 0;
  }
  return 1;
}

int16_t ReadEstDataBase() {
  char path[EST_PATH_SIZE];
  if (!GetEstDataBasePath(path, sizeof path)) {
    // No usable path is the same to the user as no file: the root stays, empty.
    ClearEstDataBase();
    pEstDB = new (std::nothrow) TEstDataBase();
    if (!pEstDB) return 0;
    EstShowWarning(IDS_EST_NO_DATABASE);
    return 0;
  }
  return ReadEstDataBaseFile(path);
}

int16_t ReadEstDataBaseFile(const char* path) {
  ClearEstDataBase();  // a root left from before would be lost otherwise
  pEstDB = new (std::nothrow) TEstDataBase();
  if (!pEstDB) return 0;

  FILE* file = path ? ZRT_FOPEN(path, "rb") : nullptr;
  if (!file) {
    EstShowWarning(IDS_EST_NO_DATABASE);
    return 0;
  }
  int outcome = ReadOpened(file, *pEstDB);
  std::fclose(file);

  if (outcome == kDamaged) {
    // Nothing of a damaged file is trusted: the sheet opens with no prices, and the user is told.
    FreeGroups(*pEstDB);
    std::memset(pEstDB, 0, sizeof *pEstDB);
    EstShowWarning(IDS_EST_NO_DATABASE);
    return 0;
  }
  return static_cast<int16_t>(outcome);
}

void ClearEstDataBase() {
  if (!pEstDB) return;
  FreeGroups(*pEstDB);
  Wipe(pEstDB->password, sizeof pEstDB->password);
  delete pEstDB;
  pEstDB = nullptr;
}

int AskEstDataBasePassword(const char* stored) {
  char plain[EST_PASSWORD_SIZE + 1] = {};
  EstCopyText(plain, stored, sizeof plain);
  UnscrambleEstPassword(plain);
  plain[EST_PASSWORD_SIZE] = '\0';

  char typed[EST_PASSWORD_SIZE];
  int accepted = 0;
  for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
    Wipe(typed, sizeof typed);
    const char* caption = attempt == 0 ? "Please Enter Password" : "Try Again";
    if (!EstAskPassword(caption, typed, sizeof typed)) break;  // left without OK: no more tries
    typed[sizeof typed - 1] = '\0';
    if (typed[0] && std::strcmp(typed, plain) == 0) accepted = 1;
  }
  Wipe(typed, sizeof typed);
  Wipe(plain, sizeof plain);
  return accepted;
}

int UnscrambleEstPassword(char* text) {
  if (!text) return 0;
  int n = 0;
  for (; n < EST_PASSWORD_SIZE && text[n]; ++n) {
    int s = static_cast<unsigned char>(text[n]);
    int c = (s - 1 - kScrambleKey[n]) % 255;
    if (c < 0) c += 255;
    text[n] = static_cast<char>(c + 1);
  }
  return n;
}

int ScrambleEstPassword(char* text) {
  if (!text) return 0;
  int n = 0;
  for (; n < EST_PASSWORD_SIZE && text[n]; ++n) {
    int c = static_cast<unsigned char>(text[n]);
    text[n] = static_cast<char>((c - 1 + kScrambleKey[n]) % 255 + 1);
  }
  return n;
}

const TEstGroupInfo* EstGroupAt(int group) {
  if (!pEstDB || !pEstDB->groups || group < 0 || group >= pEstDB->groupCount) return nullptr;
  return &pEstDB->groups[group];
}

const TEstTypeInfo* EstTypeAt(const TEstGroupInfo* group, int type) {
  if (!group || !group->types || type < 0 || type >= group->typeCount) return nullptr;
  return &group->types[type];
}

const TEstItemInfo* EstItemAt(const TEstTypeInfo* type, int item) {
  if (!type || !type->items || item < 0 || item >= type->itemCount) return nullptr;
  return &type->items[item];
}

const TEstTypeInfo* EstFindType(int group, const char* typeName) {
  const TEstGroupInfo* g = EstGroupAt(group);
  if (!g || !typeName) return nullptr;
  for (int t = 0; t < g->typeCount; ++t) {
    const TEstTypeInfo* type = EstTypeAt(g, t);
    if (type && std::strcmp(type->name, typeName) == 0) return type;
  }
  return nullptr;
}

// ---- the database editor's side ---------------------------------------------------------------------

namespace {

bool PutText(FILE* f, const char* text, size_t field) {
  const size_t n = text ? strnlen(text, field - 1) : 0;
  // A counted text keeps its terminating zero; an empty one is stored with length 1.
  if (!IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_OURS, static_cast<int16_t>(n + 1))) return false;
  char buf[EST_LEADING_TEXT_SIZE + 1] = {};
  if (n) std::memcpy(buf, text, n);
  return IOWriteSTRING(f, IO_CODE_OURS, IO_CODE_OURS, buf, static_cast<long>(n + 1)) != 0;
}

bool PutCount(FILE* f, long n) {
  return n >= 0 && n <= 65535 && IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_OURS, static_cast<int16_t>(n)) != 0;
}

}  // namespace

int WriteEstDataBaseFile(FILE* f, const TEstDataBase& db, const char* leadingText) {
  if (!f) return 0;
  bool ok = IOWriteOneCHAR(f, IO_CODE_OURS, IO_CODE_OURS, IO_CODE_OURS) != 0;
  ok = ok && PutText(f, leadingText, EST_LEADING_TEXT_SIZE);
  ok = ok && PutText(f, db.password, EST_PASSWORD_SIZE);
  ok = ok && PutText(f, db.areaUnitEnglish, EST_UNIT_CODE_SIZE);
  ok = ok && PutText(f, db.areaUnitMetric, EST_UNIT_CODE_SIZE);
  ok = ok && PutCount(f, db.groupCount);
  for (int g = 0; ok && g < db.groupCount; ++g) {
    const TEstGroupInfo& group = db.groups[g];
    ok = PutText(f, group.name, EST_NAME_SIZE) && PutCount(f, group.typeCount);
    for (int t = 0; ok && t < group.typeCount; ++t) {
      const TEstTypeInfo& type = group.types[t];
      ok = PutText(f, type.name, EST_NAME_SIZE) && PutCount(f, type.itemCount);
      for (int i = 0; ok && i < type.itemCount; ++i) {
        const TEstItemInfo& item = type.items[i];
        ok = PutText(f, item.name, EST_NAME_SIZE);
        for (double v : {item.unitCost, item.markup, item.minimum, item.surchargeRate})
          ok = ok && IOWriteOneFLOAT8(f, IO_CODE_OURS, IO_CODE_OURS, v);
        ok = ok && PutText(f, item.unit, EST_UNIT_CODE_SIZE);
      }
    }
  }
  return ok ? 1 : 0;
}
