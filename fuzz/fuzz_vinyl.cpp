// The vinyl colour library reader on any bytes.
#include "fuzz/fuzzinput.h"
#include "images/vinyllib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VinylLibrary lib;
  ParseVinylLibrary(reinterpret_cast<const char*>(data), size, lib);
  // What the dialog does with a library it read.
  for (size_t v = 0; v < lib.vendors.size(); ++v) (void)lib.LinesOf(static_cast<int>(v));
  return 0;
}
