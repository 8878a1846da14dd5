// What the foreign format reader tests share: reading a text through a reader, and the objects it
// stored in the drawing's work list with their colour layers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/edit2/formats.h"
#include "tests/support/filebytes.h"

namespace fmttest {

typedef bool (*TextReader)(FILE*, DrawingDatabase&, NVFormatResult*);

// The text is written to path first: the readers take a stream.
inline bool ReadTextWith(TextReader reader, const std::string& path, const std::string& text, DrawingDatabase& db,
                         NVFormatResult* r) {
  nvtest::WriteFileText(path, text);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = reader(f, db, r);
  std::fclose(f);
  return ok;
}

// One object of the work list, in order, by its colour layer.
struct Obj {
  std::string layer;
  RGBColor colour;
  uint8_t type;
  NVExtent box;
  bool closed;
  uint8_t fill;
};

inline std::vector<Obj> Objects(const DrawingDatabase& db) {
  std::vector<Obj> out;
  for (int32_t e : db.ChainMembers(db.WorkListHead())) {
    const auto* ld = std::get_if<LayerData>(db.Data(db.LayerOfEntity(e)));
    NVOutline o;
    db.Outline(e, o);
    bool closed = !o.empty();
    for (const NVOutlinePath& p : o) closed = closed && p.closed;
    out.push_back(Obj{ld ? ld->name : "", ld ? ld->colour : RGBColor{}, db.Entry(e).type, db.EntityExtent(e), closed,
                      db.Entry(e).fill});
  }
  return out;
}

inline void ExpectBox(const NVExtent& b, double x0, double y0, double x1, double y1, double tol = 1e-6) {
  EXPECT_NEAR(b.xmin, x0, tol);
  EXPECT_NEAR(b.ymin, y0, tol);
  EXPECT_NEAR(b.xmax, x1, tol);
  EXPECT_NEAR(b.ymax, y1, tol);
}

}  // namespace fmttest
