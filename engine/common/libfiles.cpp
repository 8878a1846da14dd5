#include "engine/common/libfiles.h"
#include "engine/common/binio.h"
#include "engine/common/scriptfmt.h"
#include <cstdio>
#include <cstring>

namespace {
constexpr int kOurs = IO_CODE_OURS;
constexpr long kIndexOffsetAt = 124;

long FileSize(FILE* f) {
  if (!IOSeek(f, 0, SEEK_END)) return -1;
  return IOTell(f);
}

bool CopyBytes(FILE* from, FILE* to, long offset, long length) {
  if (!IOSeek(from, offset, SEEK_SET)) return false;
  char buffer[4096];
  while (length > 0) {
    const size_t n = static_cast<size_t>(length < static_cast<long>(sizeof buffer) ? length : static_cast<long>(sizeof buffer));
    if (std::fread(buffer, 1, n, from) != n || std::fwrite(buffer, 1, n, to) != n) return false;
    length -= static_cast<long>(n);
  }
  return true;
}
}  // namespace

bool NVReadLibraryIndex(FILE* f, std::vector<NVLibraryEntry>& index, int* order) {
  index.clear();
  tagGENERIC_HEADERINFO h;
  const long size = f ? FileSize(f) : -1;
  if (size < kScriptHeaderSize || !loadFileHeader(f, &h)) return false;
  if (order) *order = h.byteOrder1;
  if (h.tableOffset == 0) return true;
  // The index lies behind the header, inside the file.
  if (h.tableOffset < kScriptHeaderSize || h.tableOffset > size - 2) return false;
  uint16_t count = 0;
  if (!IOSeek(f, h.tableOffset, SEEK_SET) || !IOReadOneSHORT2(f, kOurs, h.byteOrder1, &count)) return false;
  if (static_cast<long>(count) * 12 > size - h.tableOffset - 2) return false;
  for (uint16_t i = 0; i < count; ++i) {
    NVLibraryEntry e{};
    if (!IOReadOneLONG4(f, kOurs, h.byteOrder1, &e.kind) || !IOReadOneLONG4(f, kOurs, h.byteOrder1, &e.offset) ||
        !IOReadOneLONG4(f, kOurs, h.byteOrder1, &e.length))
      return false;
    if (e.length < 0 || (e.length > 0 && (e.offset < kScriptHeaderSize || e.offset > size - e.length))) {
      index.clear();
      return false;
    }
    index.push_back(e);
  }
  return true;
}

int CreateEmptyFileWithHeader(const char* path, int kind) {
  FILE* f = path ? ZRT_FOPEN(path, "wb") : nullptr;
  if (!f) return 0;
  tagGENERIC_HEADERINFO h;
  // The identifying words of a library header are 1 and 1, whatever the kind of its entries.
  (void)kind;
  InitScriptHeader(&h, f, 1, 1);
  h.tableOffset = 0;
  const bool ok = WriteNorvaSCRIPTHeader(f, &h) != 0;
  return std::fclose(f) == 0 && ok ? 1 : 0;
}

int NVCopyFirstLibraryEntries(const char* source, const char* destination, int n) {
  FILE* in = source ? ZRT_FOPEN(source, "rb") : nullptr;
  if (!in) return -1;
  std::vector<NVLibraryEntry> index;
  int order = kOurs;
  if (!NVReadLibraryIndex(in, index, &order)) {
    std::fclose(in);
    return -1;
  }
  if (n < 0) n = 0;
  if (n > static_cast<int>(index.size())) n = static_cast<int>(index.size());
  FILE* out = destination ? ZRT_FOPEN(destination, "wb") : nullptr;
  if (!out) {
    std::fclose(in);
    return -1;
  }
  // The header as it stands, then the records one after the other, then their index.
  bool ok = CopyBytes(in, out, 0, kScriptHeaderSize);
  for (int i = 0; ok && i < n; ++i) {
    const long at = IOTell(out);
    ok = at >= 0 && CopyBytes(in, out, index[i].offset, index[i].length);
    index[i].offset = static_cast<int32_t>(at);
  }
  const long indexAt = IOTell(out);
  if (ok && n > 0) {
    ok = IOWriteOneSHORT2(out, kOurs, order, static_cast<int16_t>(n));
    for (int i = 0; ok && i < n; ++i)
      ok = IOWriteOneLONG4(out, kOurs, order, index[i].kind) && IOWriteOneLONG4(out, kOurs, order, index[i].offset) &&
           IOWriteOneLONG4(out, kOurs, order, index[i].length);
  }
  ok = ok && IOSeek(out, kIndexOffsetAt, SEEK_SET) &&
       IOWriteOneLONG4(out, kOurs, order, static_cast<int32_t>(n > 0 ? indexAt : 0));
  std::fclose(in);
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::remove(destination);
    return -1;
  }
  return n;
}

int CopyFirstNGradientFromLibrary(int, const char* source, const char* destination, int n) {
  return NVCopyFirstLibraryEntries(source, destination, n);
}

namespace {
bool Readable(const char* path) {
  FILE* f = path && *path ? ZRT_FOPEN(path, "rb") : nullptr;
  if (f) std::fclose(f);
  return f != nullptr;
}
}  // namespace

NVListSource NVFillWorkingList(const char* preference, const char* library, const char* list, int kind, int n,
                               std::string* damaged) {
  if (damaged) damaged->clear();
  auto note = [damaged](const char* path) {
    if (damaged && damaged->empty()) *damaged = path;
  };
  if (Readable(preference)) {
    // The user's own list, whole, when its framing holds.
    if (NVCopyFirstLibraryEntries(preference, list, 65535) >= 0) return NVListSource::Preference;
    note(preference);
  }
  if (Readable(library)) {
    if (NVCopyFirstLibraryEntries(library, list, n) >= 0) return NVListSource::Library;
    note(library);
  }
  return CreateEmptyFileWithHeader(list, kind) ? NVListSource::Empty : NVListSource::Failed;
}
