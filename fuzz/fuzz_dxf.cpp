// DXF files into a drawing that already holds an object.
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return nvfuzz::ReadForeign(NVReadDXF, data, size);
}
