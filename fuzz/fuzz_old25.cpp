// Drawings of the older format: read, converted, and what the converter reports as written opened.
#include "documents/oldformat.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = nvfuzz::Stream(data, size);
  if (!f) return 0;
  int why = 0;
  int read = Read25File(f, &why);
  std::fclose(f);
  if (!read) return 0;
  FILE* out = std::tmpfile();
  if (!out) {
    Free25Memory();
    return 0;
  }
  int written = WriteDrawingFile25(out);
  Free25Memory();
  if (written) {
    std::rewind(out);
    DrawingDatabase db;
    NVScriptResult r;
    if (ReadScriptDrawingFile(out, db, NVScriptReadOptions{}, &r) != 1) nvfuzz::Broken("a conversion that succeeded does not open");
    nvfuzz::CheckDrawing(db);
  }
  std::fclose(out);
  return 0;
}
