// The scanner selection file: whatever its bytes, a selection read from it names a model of the table.
#include <cstdint>
#include <cstdlib>

#include "images/scanselfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int16_t index = -7, port = -7;
  if (NVParseScanSelection(data, size, &index, &port)) {
    if (index < 0 || index >= kScannerModelCount) std::abort();
    if (size < 4 && port != 0) std::abort();
  } else if (index != -7 || port != -7) {
    std::abort();  // a refused file leaves the selection as it was
  }
  const int decimal = NVPortToDecimal(port);
  if (decimal >= 1 && decimal <= kMostPortDecimal && NVPortToDecimal(NVPortFromDecimal(decimal)) != decimal) std::abort();
  return 0;
}
