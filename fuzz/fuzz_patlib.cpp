// Pattern libraries read from any bytes: the index and names of a library, and every pattern it
// names loaded into a drawing. What is read as whole can be saved with the drawing, and a library
// written again from the whole entries reads back with the same names and nothing damaged.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/edit2/patternrec.h"
#include "fuzz/fuzzinput.h"
#include "patterns/patternfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = nvfuzz::Stream(data, size);
  if (!f) return 0;
  NVPatternIndex index;
  if (!NVReadPatternIndex(f, &index)) {
    if (!index.entries.empty()) nvfuzz::Broken("a library that cannot be read gave entries");
    std::fclose(f);
    return 0;
  }
  if (index.names.size() != index.entries.size()) nvfuzz::Broken("names and entries differ in number");
  DrawingDatabase db;
  std::vector<NVLibraryRecord> records;
  std::vector<std::string> loaded;
  for (size_t i = 0; i < index.entries.size(); ++i) {
    if (index.names[i].size() > kMaxPatternName) nvfuzz::Broken("a name longer than a pattern holds");
    if (index.entries[i].kind != kPatternEntryKind) continue;
    int32_t pattern = 0;
    if (LoadOnePatternInfo(f, &index.header, index.entries[i], db, &pattern) != 1) continue;
    if (!db.Pattern(pattern)) nvfuzz::Broken("a loaded record is no pattern");
    NVLibraryRecord r;
    r.entry = index.entries[i];
    r.from = f;
    records.push_back(r);
    loaded.push_back(index.names[i]);
  }
  nvfuzz::CheckDrawing(db);

  // The whole patterns written into a library of their own, and read again.
  FILE* out = std::tmpfile();
  if (out && NVWritePatternLibrary(f, out, records) == 1) {
    NVPatternIndex again;
    std::rewind(out);
    if (!NVReadPatternIndex(out, &again)) nvfuzz::Broken("a written library cannot be read");
    if (again.damaged != 0 || again.names != loaded) nvfuzz::Broken("a written library reads back otherwise");
  }
  if (out) std::fclose(out);
  std::fclose(f);
  return 0;
}
