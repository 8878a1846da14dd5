// Whole native files: framing, section table, job information, layout and drawing.
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = nvfuzz::Stream(data, size);
  if (!f) return 0;
  unsigned char job[kJobInfoBytes];
  long offset = 0;
  NVReadJobInfoSection(f, job, &offset);
  NVNativeLayout layout;
  NVReadNativeLayout(f, &layout, nullptr);
  DrawingDatabase db;
  NVNativeInfo info;
  NVScriptResult r;
  NVReadNativeFile(f, db, NVScriptReadOptions{}, &info, &r);
  std::fclose(f);
  nvfuzz::CheckDrawing(db);
  return 0;
}
