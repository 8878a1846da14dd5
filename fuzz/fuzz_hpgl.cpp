// HPGL plot files into a drawing that already holds an object.
#include "engine/edit2/formats.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  db.StoreOval(1, 1, 1, 1, 0, kFillSolid, 0, nullptr);
  FILE* f = nvfuzz::Stream(data, size);
  if (!f) return 0;
  NVFormatResult r;
  NVReadHPGL(f, db, &r);
  std::fclose(f);
  nvfuzz::CheckDrawing(db);
  return 0;
}
