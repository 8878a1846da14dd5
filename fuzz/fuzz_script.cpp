// A drawing section on its own (script header and commands), read into an empty drawing and merged
// with an offset into one that holds an object.
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool merge : {false, true}) {
    DrawingDatabase db;
    nvfuzz::Furnish(db);
    FILE* f = nvfuzz::Stream(data, size);
    if (!f) return 0;
    NVScriptReadOptions opt;
    opt.merge = merge;
    opt.dx = merge ? 2.5 : 0;
    opt.dy = merge ? -1 : 0;
    NVScriptResult r;
    ReadScriptDrawing(f, merge ? -1 : static_cast<long>(size), db, opt, &r);
    std::fclose(f);
    nvfuzz::CheckDrawing(db);
  }
  return 0;
}
