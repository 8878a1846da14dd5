// Benchmark of the readers with long paths: an HPGL pen-down run, one DXF text of the longest length
// a text may have, and a native script holding one path, each read into a new drawing. Storing a
// path must cost in proportion to its length: the aim is 100 ms for every 100,000 segments stored.
// Last, the largest read the readers take (blocks of lines making some two million list entries),
// with the memory it holds. Run it through scripts/bench.sh.
#include "bench/benchclock.h"
#include "bench/benchmemory.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/scriptfmt.h"
#include "engine/edit2/formats.h"

namespace {

constexpr int kRuns = 5;
constexpr double kAimMsPer100k = 100.0;

// A temporary stream holding the bytes, at its start.
FILE* StreamOf(const std::string& bytes) {
  FILE* f = std::tmpfile();
  if (!f) return nullptr;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

// Stored segments of a drawing: every list entry that is a path segment.
int Segments(const DrawingDatabase& db) {
  int n = 0;
  for (int32_t i = 0; i < db.EntryCount(); ++i) {
    uint8_t t = db.Entry(i).type;
    n += t == kEntMoveTo || t == kEntLineTo || t == kEntCurveTo || t == kEntArcSeg;
  }
  return n;
}

struct Case {
  const char* name;
  std::string bytes;
  std::function<bool(FILE*, DrawingDatabase&)> read;
};

std::string HpglRun(int points) {
  std::string s = "IN;SP1;PU0,0;PD";
  s.reserve(static_cast<size_t>(points) * 12);
  for (int i = 1; i <= points; ++i) {
    s += std::to_string(i % 2000 * 4) + "," + std::to_string(i / 2000 * 40 + i % 7);
    s += i == points ? ";" : ",";
  }
  return s + "PU;";
}

std::string DxfText(int letters) {
  std::string text(static_cast<size_t>(letters), 'M');
  return "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n0.25\n1\n" + text +
         "\n0\nENDSEC\n0\nEOF\n";
}

// A block of 100 lines placed cols x rows times.
std::string DxfBlocks(int cols, int rows) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL\n10\n0\n20\n0\n";
  for (int i = 0; i < 100; ++i)
    s += "0\nLINE\n8\n0\n10\n0\n20\n" + std::to_string(i) + "\n11\n1\n21\n" + std::to_string(i) + "\n";
  s += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nL\n10\n0\n20\n0\n70\n" +
       std::to_string(cols) + "\n71\n" + std::to_string(rows) + "\n44\n2\n45\n101\n0\nENDSEC\n0\nEOF\n";
  return s;
}

std::string ScriptPath(int segments) {
  DrawingDatabase db;
  int32_t compound = 0, path = 0;
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  db.SetActiveColorIndex(0);
  db.StoreCompound(0, kFillNone, &compound, &path);
  db.StoreMoveTo(path, 0, 0, false, nullptr);
  for (int i = 1; i <= segments; ++i) db.StoreLineTo(path, i % 1000 * 0.01, i / 1000 * 0.1 + (i % 3) * 0.001, nullptr);
  FILE* f = std::tmpfile();
  std::string bytes;
  NVScriptResult result;
  if (f && WriteScriptDrawingFile(f, db, NVScriptPage{0, 0, 96, 48}, &result) == 1) {
    std::rewind(f);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  }
  if (f) std::fclose(f);
  return bytes;
}

}  // namespace

int main() {
  std::vector<Case> cases = {
      {"HPGL pen-down run of 100,000 points", HpglRun(100000),
       [](FILE* f, DrawingDatabase& db) { return NVReadHPGL(f, db, nullptr); }},
      {"DXF text of 32,000 letters", DxfText(kMaxTextLength),
       [](FILE* f, DrawingDatabase& db) { return NVReadDXF(f, db, nullptr); }},
      {"script path of 100,000 segments", ScriptPath(100000),
       [](FILE* f, DrawingDatabase& db) {
         NVScriptResult r;
         return ReadScriptDrawingFile(f, db, NVScriptReadOptions{}, &r) == 1;
       }},
  };
  std::printf("%-40s %9s %10s %10s %10s %14s\n", "read", "file KB", "segments", "min ms", "median ms",
              "ms per 100k");
  bool allOk = true, allWithin = true;
  for (const Case& c : cases) {
    std::vector<double> times;
    int segments = 0;
    bool ok = true;
    for (int run = 0; run < kRuns; ++run) {
      auto db = std::make_unique<DrawingDatabase>();
      FILE* f = StreamOf(c.bytes);
      double t0 = Now();
      ok = ok && f && c.read(f, *db);
      times.push_back(Now() - t0);
      if (f) std::fclose(f);
      segments = Segments(*db);
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    double per100k = segments ? median * 100000.0 / segments : 0;
    std::printf("%-40s %9.0f %10d %10.1f %10.1f %14.1f%s\n", c.name, c.bytes.size() / 1024.0, segments,
                times.front(), median, per100k, ok ? "" : "   (the read failed)");
    allOk = allOk && ok;
    allWithin = allWithin && per100k <= kAimMsPer100k;
  }
  std::printf("\nAim: %.0f ms per 100,000 segments stored (%s)\n", kAimMsPer100k, allWithin ? "met" : "MISSED");

  // The largest read: 330,000 lines of 6 list entries each, just inside the bound of 2 million.
  {
    std::string bytes = DxfBlocks(55, 60);
    double before = ProcessMemory().privateBytes;
    auto db = std::make_unique<DrawingDatabase>();
    FILE* f = StreamOf(bytes);
    NVFormatResult r;
    double t0 = Now();
    bool ok = f && NVReadDXF(f, *db, &r);
    double ms = Now() - t0;
    if (f) std::fclose(f);
    double held = ProcessMemory().privateBytes - before;
    std::printf("\nLargest read: %s, %d list entries from %.0f KB of DXF in %.0f ms, %.0f MB held%s%s\n",
                ok ? "read" : "refused", db->EntryCount(), bytes.size() / 1024.0, ms, held, ok ? "" : ": ",
                ok ? "" : r.error.c_str());
    allOk = allOk && ok;
  }
  return allOk ? 0 : 1;
}
