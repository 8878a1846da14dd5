// What the reader fuzz targets share: the input as a stream, and the checks that follow any read.
// Built natively with clang's libFuzzer and sanitizers by scripts/fuzz.sh; never part of the
// program or of CI.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/common/drawdb.h"
#include "engine/common/scriptfmt.h"
#include "engine/edit2/formats.h"

namespace nvfuzz {

// The bytes as a read-only stream that seeks like a file.
inline FILE* Stream(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer: an empty input is an empty file all the same.
  static const uint8_t kNothing = 0;
  FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : fmemopen(const_cast<uint8_t*>(&kNothing), 1, "rb");
  if (f && !size) std::fgetc(f);
  return f;
}

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// After any read, good or bad: no undo mark is left open, and what the drawing holds can be saved
// and opened again whole.
inline void CheckDrawing(const DrawingDatabase& db) {
  if (db.MarkDepth() != 0) Broken("a read left an undo mark open");
  FILE* f = std::tmpfile();
  if (!f) return;
  NVScriptResult w;
  if (WriteScriptDrawingFile(f, db, NVScriptPage{0, 0, 10, 10}, &w) != 1) {
    std::fprintf(stderr, "write: %s\n", NVScriptErrorText(w.error));
    Broken("what a reader stored cannot be saved");
  }
  std::rewind(f);
  DrawingDatabase again;
  NVScriptResult r;
  if (ReadScriptDrawingFile(f, again, NVScriptReadOptions{}, &r) != 1) {
    std::fprintf(stderr, "read: %s at %ld\n", NVScriptErrorText(r.error), r.offset);
    Broken("a saved drawing does not open again");
  }
  std::fclose(f);
}

// A drawing that holds an object already, as one being merged into does.
inline void Furnish(DrawingDatabase& db) {
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  db.StoreOval(1, 1, 1, 1, 0, kFillSolid, 0, nullptr);
}

// A foreign format's reader on the bytes, into a furnished drawing, and the checks after it.
inline int ReadForeign(bool (*reader)(FILE*, DrawingDatabase&, NVFormatResult*), const uint8_t* data, size_t size) {
  DrawingDatabase db;
  Furnish(db);
  FILE* f = Stream(data, size);
  if (!f) return 0;
  NVFormatResult r;
  reader(f, db, &r);
  std::fclose(f);
  CheckDrawing(db);
  return 0;
}

}  // namespace nvfuzz
