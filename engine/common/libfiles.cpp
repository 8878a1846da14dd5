/*
 * Reads the index of a library file and uses it to fill a document's working list of fill names.
 * NVReadLibraryTable does the parsing and marks which entries lie inside the file;
 * NVReadLibraryIndex turns those marks into a plain yes or no, and NVFirstLibraryNames follows the
 * entries to their names. NVFillWorkingList sits on top and falls back from the user's list to the
 * library and then to an empty list. Offsets and lengths come from the file, so they are checked
 * against its size before they are used.
 */
#include "engine/common/libfiles.h"
#include "engine/common/binio.h"
#include "engine/common/filllists.h"
#include "engine/common/scriptfmt.h"
#include <cstdio>
#include <cstring>

namespace {
constexpr int kOurs = IO_CODE_OURS;
constexpr int32_t kPatternEntry = 7;
constexpr int32_t kNameAt = 71;  // the name's length, then the name

long FileSize(FILE* f) {
  if (!IOSeek(f, 0, SEEK_END)) return -1;
  return IOTell(f);
}

// The target is opened only after the source, so a missing source does not truncate it. A short
// read ends the loop like the end of the file does, hence the ferror test, and closing the output
// counts because it flushes the last bytes.
bool CopyWhole(const char* from, const char* to) {
  FILE* in = ZRT_FOPEN(from, "rb");
  FILE* out = in ? ZRT_FOPEN(to, "wb") : nullptr;
  bool ok = in && out;
  char buffer[4096];
  for (size_t n; ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) ok = std::fwrite(buffer, 1, n, out) == n;
  ok = ok && !std::ferror(in);
  if (in) std::fclose(in);
  if (out) ok = std::fclose(out) == 0 && ok;
  return ok;
}

bool Readable(const char* path) {
  FILE* f = path && *path ? ZRT_FOPEN(path, "rb") : nullptr;
  if (f) std::fclose(f);
  return f != nullptr;
}

// The entry's name; false when it does not lie in the record or cannot be a fill's name.
bool EntryName(FILE* f, const NVLibraryEntry& e, int order, std::string* name) {
  uint16_t length = 0;
  // The record must at least hold the 71 bytes before the name and its 2-byte length.
  if (e.length < kNameAt + 2 || !IOSeek(f, e.offset + kNameAt, SEEK_SET) || !IOReadOneSHORT2(f, kOurs, order, &length))
    return false;
  // A record of 80 bytes has room for a name of 80 - 71 - 2 = 7 bytes. The limit NV_FILL_NAME_MAX
  // also keeps the read below within text.
  if (length == 0 || length > NV_FILL_NAME_MAX || length > e.length - kNameAt - 2) return false;
  char text[NV_FILL_NAME_MAX];
  if (!IOReadSTRING(f, kOurs, order, text, length)) return false;
  name->assign(text, length);
  // A zero byte inside the counted length would cut the name short wherever it is used as a C
  // string.
  return name->find('\0') == std::string::npos;
}
}  // namespace

bool NVReadLibraryTable(FILE* f, NVLibraryIndex* out) {
  *out = NVLibraryIndex{};
  tagGENERIC_HEADERINFO h;
  const long size = f ? FileSize(f) : -1;
  if (size < kScriptHeaderSize || !loadFileHeader(f, &h)) return false;
  // The header outlives the open file, since callers close it while they still hold the index.
  h.stream = nullptr;
  out->header = h;
  out->size = size;
  if (h.tableOffset == 0) return true;
  // The index lies behind the header, inside the file.
  if (h.tableOffset < kScriptHeaderSize || h.tableOffset > size - 2) return false;
  uint16_t count = 0;
  if (!IOSeek(f, h.tableOffset, SEEK_SET) || !IOReadOneSHORT2(f, kOurs, h.byteOrder1, &count)) return false;
  // Each entry takes 12 bytes after the 2-byte count. With a size of 200 and the index at 150, 48
  // bytes remain, so a count above 4 is refused.
  if (static_cast<long>(count) * 12 > size - h.tableOffset - 2) return false;
  out->entries.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    NVLibraryEntry e{};
    if (!IOReadOneLONG4(f, kOurs, h.byteOrder1, &e.kind) || !IOReadOneLONG4(f, kOurs, h.byteOrder1, &e.offset) ||
        !IOReadOneLONG4(f, kOurs, h.byteOrder1, &e.length)) {
      out->entries.clear();
      out->whole.clear();
      return false;
    }
    // Comparing with size - length rather than adding offset and length avoids overflow on large
    // values from the file. A negative length is never whole. Such entries are only marked here,
    // so the table can still be examined.
    const bool whole = e.length == 0 || (e.length > 0 && e.offset >= kScriptHeaderSize && e.offset <= size - e.length);
    out->entries.push_back(e);
    out->whole.push_back(whole ? 1 : 0);
  }
  return true;
}

int CheckLibraryFormat(const char* path) {
  FILE* f = path && *path ? ZRT_FOPEN(path, "rb") : nullptr;
  if (!f) return 1;
  NVLibraryIndex table;
  const bool ok = NVReadLibraryTable(f, &table) && table.header.id1 == 1 && table.header.id2 == 1;
  std::fclose(f);
  return ok ? 0 : 1;
}

bool NVReadLibraryIndex(FILE* f, std::vector<NVLibraryEntry>& index, int* order) {
  index.clear();
  NVLibraryIndex table;
  if (!NVReadLibraryTable(f, &table)) return false;
  if (order) *order = table.header.byteOrder1;
  // A single entry outside the file makes the whole index unusable here, unlike in
  // NVReadLibraryTable.
  for (uint8_t whole : table.whole)
    if (!whole) return false;
  index = std::move(table.entries);
  return true;
}

bool NVFirstLibraryNames(const char* library, int listKind, int n, std::vector<std::string>* names) {
  names->clear();
  FILE* f = library ? ZRT_FOPEN(library, "rb") : nullptr;
  if (!f) return false;
  std::vector<NVLibraryEntry> index;
  int order = kOurs;
  bool ok = NVReadLibraryIndex(f, index, &order);
  // Skipped entries do not count towards n, while one bad name ends the search and discards the
  // names already found.
  for (size_t i = 0; ok && i < index.size() && static_cast<int>(names->size()) < n; ++i) {
    const NVLibraryEntry& e = index[i];
    // Entries of other kinds, and emptied ones, carry no name.
    if (e.length == 0 || (listKind == NV_FILL_LIST_PATTERNS && e.kind != kPatternEntry)) continue;
    std::string name;
    ok = EntryName(f, e, order, &name);
    if (ok) names->push_back(name);
  }
  std::fclose(f);
  if (!ok) names->clear();
  return ok;
}

NVListSource NVFillWorkingList(const char* preference, const char* library, const char* list, int kind, int n,
                               std::string* damaged) {
  if (damaged) damaged->clear();
  auto note = [damaged](const char* path) {
    // Only the first damaged file is reported, so the user's list takes precedence over the
    // library.
    if (damaged && damaged->empty()) *damaged = path;
  };
  std::vector<std::string> names;
  NVListSource from = NVListSource::Empty;
  if (Readable(preference)) {
    // The user's own list, whole, when it is a list of its kind.
    if (NVReadFillList(preference, kind, nullptr) && CopyWhole(preference, list)) return NVListSource::Preference;
    note(preference);
  }
  if (Readable(library)) {
    if (NVFirstLibraryNames(library, kind, n, &names)) from = NVListSource::Library;
    else note(library);
  }
  if (!NVCreateFillList(list, kind)) return NVListSource::Failed;
  // When the library gave no names this loop does nothing, and the new list simply stays empty.
  for (const std::string& name : names)
    if (!NVAppendFillToList(list, kind, name)) return NVListSource::Failed;
  return from;
}
