// The estimate price database file, loaded whole and freed.
#include <string>
#include <unistd.h>

#include "estimate/estdatabase.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader takes a path: the input goes to a file of this process's own.
  static const std::string path = "/tmp/nvfuzz-estdb-" + std::to_string(getpid()) + ".dat";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ReadEstDataBaseFile(path.c_str());
  ClearEstDataBase();
  return 0;
}
