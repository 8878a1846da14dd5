// Writes a first corpus for each fuzz target into the folder given: a drawing holding every kind
// of object, written by the program's own writers, hand-made DXF and HPGL texts, an older-format
// drawing, a price database, dictionaries and a pattern library.
#include <cstring>
#include <string>
#include <vector>

#include "engine/edit2/formats.h"
#include "engine/edit2/patternrec.h"
#include "engine/speller/dictfile.h"
#include "patterns/patternfile.h"

namespace {

std::string gFolder;

void Put(const std::string& target, const std::string& name, const std::string& bytes) {
  std::string path = gFolder + "/" + target + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

template <class Write>
std::string Written(Write write) {
  FILE* f = std::tmpfile();
  std::string bytes;
  if (!f) return bytes;
  write(f);
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

void Drawing(DrawingDatabase& db) {
  db.StoreColorLayer(RGBColor{200, 0, 0}, "Red");
  db.StoreColorLayer(RGBColor{0, 0, 200}, "Blue");
  db.SetActiveColorIndex(0);
  int32_t a = 0, b = 0, g = 0, c = 0, p = 0, q = 0;
  db.StoreOval(1, 1, 1, 0.5, 30, kFillSolid, 0, &a);
  BoxData box;
  box.cx = 4, box.cy = 1, box.hw = 1, box.hh = 0.5, box.hc = 0.2, box.vc = 0.2;
  db.StoreBox(box, kFillNone, 0, &b);
  db.GroupEntities({a, b}, &g);
  db.SetActiveColorIndex(1);
  db.StorePolygon({{0, 3}, {2, 3}, {1, 5}}, kFillSolid, 0, nullptr);
  db.StoreCompound(0, kFillSolid, &c, &p);
  db.StoreMoveTo(p, 5, 5, false, nullptr);
  db.StoreLineTo(p, 7, 5, nullptr);
  db.StoreCurveTo(p, 8, 6, 8, 7, 7, 8, nullptr);
  db.StoreArcTo(p, 6, 7, 1, 90, 90, nullptr);
  db.SetPathClosed(p, true);
  db.StoreSubPath(c, &q);
  db.StoreMoveTo(q, 5.5, 5.5, true, nullptr);
  db.StoreLineTo(q, 6, 5.5, nullptr);
  db.StoreLineTo(q, 6, 6, nullptr);
  TextData t;
  t.text = "Sign\rshop";
  t.font = "Arial";
  t.style = "Bold";
  t.size = 0.5;
  t.x = 1, t.y = 8;
  db.StoreText(t, kFillSolid, 0, nullptr);
  ImageData im;
  im.cx = 9, im.cy = 9, im.hw = 1, im.hh = 1, im.unitsPerInch = 300;
  im.fileName = "scan.tif";
  db.StoreImage(im, 0, nullptr);
}

// An older-format drawing: header, page block, and records of a layer, a group of chain 20 with a
// line, an oval and a closed path.
std::string Old25() {
  std::vector<std::vector<unsigned char>> recs(23, std::vector<unsigned char>(54, 0));
  auto add = [&](std::vector<unsigned char> r) {
    recs.push_back(std::move(r));
    return static_cast<uint16_t>(recs.size() - 1);
  };
  auto u16 = [](std::vector<unsigned char>& r, int at, int v) { r[at] = v & 255, r[at + 1] = (v >> 8) & 255; };
  auto f8 = [](std::vector<unsigned char>& r, int at, double v) { std::memcpy(&r[at], &v, 8); };
  std::vector<unsigned char> layer(54, 0);
  layer[2] = 14, layer[4] = 2;
  std::memcpy(&layer[14], "Black", 5);
  uint16_t li = add(layer);
  u16(recs[1], 0, li);
  std::vector<unsigned char> grp(54, 0), head(54, 0), line(54, 0), oval(54, 0), path(54, 0), phead(54, 0);
  grp[2] = 11, grp[4] = 3;
  u16(grp, 46, li);
  uint16_t gi = add(grp);
  u16(recs[20], 0, gi);
  head[2] = 12;
  uint16_t hi = add(head);
  u16(recs[gi], 10, hi);
  line[2] = 1;
  f8(line, 14, 0), f8(line, 22, 0), f8(line, 30, 2), f8(line, 38, 1);
  uint16_t lni = add(line);
  oval[2] = 2, oval[5] = 7;
  f8(oval, 14, 3), f8(oval, 22, 3), f8(oval, 30, 1), f8(oval, 38, 0.5), f8(oval, 46, 0.3);
  uint16_t ovi = add(oval);
  path[2] = 11, path[4] = 1, path[5] = 33;
  f8(path, 14, 0), f8(path, 22, 0), f8(path, 30, 1), f8(path, 38, 1);
  uint16_t pi = add(path);
  phead[2] = 12;
  uint16_t phi = add(phead);
  u16(recs[pi], 10, phi);
  uint16_t prev = phi;
  const double pts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    std::vector<unsigned char> s(54, 0);
    s[2] = i == 0 ? 8 : 9;
    f8(s, 14, pts[i][0]), f8(s, 22, pts[i][1]);
    uint16_t si = add(s);
    u16(recs[prev], 0, si);
    prev = si;
  }
  u16(recs[phi], 14, prev);
  u16(recs[hi], 0, lni);
  u16(recs[lni], 0, ovi);
  u16(recs[ovi], 0, pi);
  std::string out(30, '\0');
  out[0] = 5, out[10] = static_cast<char>(0x81);
  out[20] = static_cast<char>(recs.size() & 255), out[21] = static_cast<char>(recs.size() >> 8);
  out[22] = 54;
  std::string page(38, '\0');
  page[0] = static_cast<char>(210), page[2] = 38;
  double w = 24, h = 18;
  std::memcpy(&page[20], &w, 8);
  std::memcpy(&page[28], &h, 8);
  out += page;
  out += std::string("\xFF\xFF\x04\x00", 4);
  for (const auto& r : recs) out.append(reinterpret_cast<const char*>(r.data()), r.size());
  return out;
}

std::string EstDb() {
  std::string s(1, 2);  // little-endian
  auto text = [&](const std::string& t) {
    s += static_cast<char>(t.size() & 255);
    s += static_cast<char>(t.size() >> 8);
    s += t;
  };
  auto count = [&](int n) {
    s += static_cast<char>(n & 255);
    s += static_cast<char>(n >> 8);
  };
  auto number = [&](double v) { s.append(reinterpret_cast<const char*>(&v), 8); };
  text("Price list");
  text("");
  text("SQ_FT");
  text("SQ_M");
  count(1);
  text("Vinyl");
  count(1);
  text("Cast");
  count(2);
  for (const char* name : {"Red", "Blue"}) {
    text(name);
    number(2.5), number(40), number(10), number(0);
    text("SQ_FT");
  }
  return s;
}

// A library of two patterns, one of them empty, as the library routines write it.
std::string PatternLibrary() {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{200, 0, 0}, "Red");
  PatternData brick;
  brick.name = "Brick", brick.tileWidth = 1, brick.tileHeight = 0.5, brick.rowShift = 0.5;
  PatternData empty;
  empty.name = "Empty 2", empty.hSpacing = 10, empty.libraryName = "Empty";
  int32_t a = 0, b = 0;
  db.StorePattern(kHeadPatterns, brick, &a);
  db.StoreBox(BoxData{0.5, 0.25, 0.45, 0.2}, kFillSolid, db.Entry(a).ownChain, nullptr);
  db.UpdateExtent(a);
  db.StorePattern(kHeadPatterns, empty, &b);
  FILE* header = std::tmpfile();
  if (!header || !NVWriteEmptyPatternLibrary(header)) return {};
  std::string bytes = Written([&](FILE* f) {
    std::vector<NVLibraryRecord> records(2);
    for (int i = 0; i < 2; ++i) {
      records[i].entry.kind = kPatternEntryKind;
      records[i].make = [&, i](FILE* to) {
        tagGENERIC_HEADERINFO context;
        loadFileHeader(header, &context);
        context.stream = to;
        return WriteOnePatternOut(&context, db, i ? b : a) == 1;
      };
    }
    NVWritePatternLibrary(header, f, records);
  });
  std::fclose(header);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER (with subfolders native script dxf hpgl old25 estdb dict patlib scansel vinyl)\n");
    return 2;
  }
  gFolder = argv[1];
  DrawingDatabase db;
  Drawing(db);
  NVScriptPage page{0, 0, 12, 10};
  Put("native", "drawing.nv", Written([&](FILE* f) { NVWriteNativeFile(f, db, page, nullptr, 0, nullptr); }));
  Put("script", "section.nvs", Written([&](FILE* f) { WriteScriptDrawing(f, db, page, nullptr); }));
  Put("dxf", "written.dxf", Written([&](FILE* f) { NVWriteDXF(f, db, nullptr); }));
  Put("hpgl", "written.plt", Written([&](FILE* f) { NVWriteHPGL(f, db, nullptr); }));
  Put("dxf", "blocks.dxf",
      "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n"
      "2\nCUT\n62\n1\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSQ\n10\n0\n20\n0\n0\nLWPOLYLINE\n8\n0\n"
      "90\n4\n70\n1\n10\n0\n20\n0\n42\n0.5\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n"
      "2\nENTITIES\n0\nINSERT\n8\nCUT\n2\nSQ\n10\n5\n20\n5\n41\n2\n42\n-1\n50\n30\n70\n2\n71\n2\n44\n3\n45\n3\n0\nSPLINE\n"
      "8\nCUT\n71\n3\n72\n8\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n73\n4\n10\n0\n20\n0\n10\n1\n20\n2\n"
      "10\n2\n20\n-1\n10\n3\n20\n0\n0\nELLIPSE\n8\nCUT\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n3.14\n0\nMTEXT\n"
      "8\n0\n10\n1\n20\n1\n40\n0.2\n71\n5\n1\n{\\fArial;Two\\Plines}\n0\nTEXT\n8\nCUT\n10\n0\n20\n9\n40\n0.5\n72\n1\n11\n"
      "3\n21\n9\n1\nAB %%d\n0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n1\n0\nVERTEX\n10\n2\n20\n0\n0\nSEQEND\n"
      "0\nSOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n270\n"
      "0\nCIRCLE\n10\n3\n20\n3\n40\n1\n230\n-1\n0\nENDSEC\n0\nEOF\n");
  Put("hpgl", "plotter.plt",
      "\x1B.(;\x1B.I81;;17:IN;DF;SC0,100,0,100;SP1;PU0,0;PD100,0,100,100,0,100,0,0;PU;SP2;PA50,50;CI25;PR10,0;"
      "PD;AA50,50,90;AR0,-10,45;PM0;PD0,0,10,0,10,10;PM1;PU20,20;PD30,20;PM2;FP;EP;RA80,80;ER5,5;EA90,90;WG5,0,90;"
      "PW0.5;PC1,255,0,0;NP4;PE<=AB?;LT;SP0;");
  Put("old25", "drawing.old", Old25());
  Put("estdb", "prices.dat", EstDb());
  Put("scansel", "NVSTUD55.SML", std::string("\x09\x00\x00\x03", 4));
  std::vector<std::string> words = {"sign", "Shop", "NASA", "don't", "signs", "open"};
  NVSortWords(&words);
  for (NVDictKind kind : {NVDictKind::Main, NVDictKind::User}) {
    std::vector<unsigned char> d = NVSerializeDictionary(words, kind);
    Put("dict", kind == NVDictKind::Main ? "main.spl" : "USER.DCT", std::string(d.begin(), d.end()));
  }
  Put("vinyl", "colours.lib",
      "%V%\tSignfilm\r\n%T% Gloss\r\nRed\tR100\t65535\t0\t0\tbright red\r\n-- a note\r\n"
      "Blue\tB2\t0\t0\t65535\r\n%T%\tMatte\nBlack\tK\t0\t0\t0\t\n%V% Other\n%T% Cast\nWhite\tW\t65535\t65535\t65535\n");
  Put("patlib", "pattern.pat", PatternLibrary());
  return 0;
}
