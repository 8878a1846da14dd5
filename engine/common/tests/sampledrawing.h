// A sample drawing for the drawing file tests, and its content compared after a round trip.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/common/drawdb.h"

namespace sampletest {

// A drawing that holds every kind of entity, attribute, list and nesting the format carries.
inline void BuildEverything(DrawingDatabase& db) {
  db.Clear();
  int32_t red = db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  int32_t cut = db.StoreColorLayer(RGBColor{10, 20, 30}, std::string(64, 'C').c_str(), kLayerHidden);
  db.SetFlags2(cut, kFlag2Marked);
  db.StoreColorLayer(RGBColor{0, 0, 255}, "");
  ASSERT_NE(red, 0);

  int32_t e = 0;
  db.SetActiveColorIndex(0);
  ASSERT_EQ(db.StoreOval(1.25, -2.5, 3, 1.5, 33.3, kFillSolid, 0, &e), 0);
  db.SetPenWidth(e, 125);
  db.SetPattern(e, 7);
  BoxData box;
  box.cx = 4, box.cy = 4, box.hw = 2, box.hh = 1, box.hc = 0.3, box.vc = 0.2, box.angle = -10;
  box.style = 2, box.option = 1, box.optionDistance = 0.1;
  ASSERT_EQ(db.StoreBox(box, kFillNone, 0, &e), 0);
  ASSERT_EQ(db.StorePolygon({{0, 0}, {1, 0.1}, {0.5, 0.9}, {1e-7, 3}}, kFillStripe, 0, &e), 0);
  db.SetFlags(e, kFlagNotSelectable);

  db.SetActiveColorIndex(1);
  int32_t c = 0, p = 0, hole = 0, empty = 0;
  ASSERT_EQ(db.StoreCompound(0, kFillSolid, &c, &p), 0);
  db.StoreMoveTo(p, 0, 0, true, nullptr);
  db.StoreLineTo(p, 10, 0, nullptr);
  db.StoreCurveTo(p, 11, 3, 9, 7, 10, 10, nullptr);
  db.StoreArcTo(p, 5, 10, 5, 0, 180, nullptr);
  db.StoreSubPath(c, &hole);
  db.StoreMoveTo(hole, 2, 2, false, nullptr);
  db.StoreLineTo(hole, 3, 2, nullptr);
  db.StoreLineTo(hole, 2, 2, nullptr);
  db.StoreSubPath(c, &empty);

  TextData t;
  t.x = 1, t.y = 2, t.size = 0.75, t.angle = 12.5, t.lineSpacing = 0.9, t.justification = -1, t.vertical = 1;
  t.font = "Arial", t.style = "Bold", t.text = "SIGN\rSHOP";
  NVOutlinePath glyph;
  glyph.start = {1, 2};
  glyph.segs = {{false, {}, {}, {1.5, 2}}, {true, {1.6, 2.2}, {1.6, 2.5}, {1.5, 2.7}}};
  glyph.closed = true;
  t.outline = {glyph, NVOutlinePath{{3, 3}, {}, false}};
  ASSERT_EQ(db.StoreText(t, kFillSolid, 0, &e), 0);
  db.SetFlags2(e, kFlag2Marked);
  // Arc text with a letter of another font, kerning, size and angle offsets of its own, and a
  // double-byte character.
  TextData arc;
  arc.x = 5, arc.y = 6, arc.size = 1.25, arc.lineSpacing = 1.5, arc.font = "Arial", arc.style = "Regular";
  arc.arcRadius = -4.5, arc.arcStart = 270;
  arc.text = std::string("AV\r") + "\x82\xA0" + "W";
  arc.fonts = {{"Times New Roman", "Bold Italic"}, {"Courier New", ""}};
  arc.chars = {{0, 0, -0.125f, 0, 0}, {0, 1, 0, 0.5f, 15}, {0, 0, 0.25f, 0, 0}, {1, 2, 0, 0, 0}, {0, 0, 0, -0.25f, -7.5}};
  arc.outline = {glyph};
  ASSERT_EQ(db.StoreText(arc, kFillSolid, 0, &e), 0);

  int32_t a = 0, b = 0, inner = 0, outer = 0;
  db.SetActiveColorIndex(2);
  db.StoreOval(20, 20, 1, 1, 0, kFillSolid, 0, &a);
  db.StoreOval(22, 20, 1, 1, 0, kFillSolid, 0, &b);
  ASSERT_EQ(db.GroupEntities({a, b}, &inner), 0);
  int32_t img = 0;
  ImageData im;
  im.cx = 30, im.cy = 5, im.hw = 2, im.hh = 1.5, im.angle = 90, im.unitsPerInch = 300, im.imageId = 42;
  im.fileName = "C:\\scans\\logo.tif";
  ASSERT_EQ(db.StoreImage(im, 0, &img), 0);
  ASSERT_EQ(db.GroupEntities({inner, img}, &outer), 0);
  int32_t emptyGroup = 0;
  db.StoreGroup(0, &emptyGroup);

  // A second drawing layer, the panel layer and two plain lists.
  int32_t second = db.AddDrawingLayer(kHeadDrawing);
  db.StoreOval(0, 0, 0.5, 0.5, 0, kFillSolid, second, nullptr);
  db.StoreOval(1, 1, 0.5, 0.5, 0, kFillSolid, db.PanelLayerHead(), nullptr);
  db.StoreOval(2, 2, 0.5, 0.5, 0, kFillSolid, kHeadCommon, nullptr);
  db.StoreOval(3, 3, 0.5, 0.5, 0, kFillSolid, kHeadPatterns, nullptr);
  // A pattern with every setting, its tile in two colours, and an object filled with it.
  PatternData brick;
  brick.name = "Brick", brick.tileWidth = 1.5, brick.tileHeight = 0.5, brick.rowShift = 0.75, brick.columnShift = 0.1;
  brick.length1 = 0.2, brick.length2 = 0.3, brick.shiftPercent = 50, brick.number2 = -2, brick.carried = 4;
  brick.keepProportions = 1, brick.shiftMode = 0, brick.switchByte = 0, brick.hSpacing = 10, brick.vSpacing = 20;
  brick.changed = true, brick.libraryName = "Red brick";
  int32_t pattern = 0;
  ASSERT_EQ(db.StorePattern(kHeadPatterns, brick, &pattern), 0);
  db.SetPattern(pattern, 12);
  db.SetActiveColorIndex(0);
  db.StoreBox(BoxData{0.7, 0.25, 0.7, 0.2}, kFillSolid, db.Entry(pattern).ownChain, nullptr);
  db.SetActiveColorIndex(2);
  db.StoreOval(1.45, 0.25, 0.05, 0.25, 0, kFillNone, db.Entry(pattern).ownChain, nullptr);
  db.UpdateExtent(pattern);
  ASSERT_EQ(db.StoreOval(8, 8, 2, 1, 0, kFillPattern, 0, &e), 0);
  db.SetPattern(e, 12);
  db.SetActiveColorIndex(1);
}

// One object of a drawing in walk order, without entity numbers.
struct Item {
  int depth;
  ListEntry rec;
  EntityData data;
  bool operator==(const Item& o) const {
    return depth == o.depth && std::memcmp(&rec, &o.rec, sizeof rec) == 0 && data == o.data;
  }
};

inline void Walk(const DrawingDatabase& db, int32_t head, int depth, std::vector<Item>& out) {
  for (int32_t e : db.ChainMembers(head)) {
    Item it{depth, db.Entry(e), db.Data(e) ? *db.Data(e) : EntityData{}};
    it.rec.colorId = static_cast<uint16_t>(db.ColorIndexById(it.rec.colorId) + 1);
    it.rec.next = it.rec.ownChain = it.rec.data = 0;
    out.push_back(it);
    Walk(db, db.Entry(e).ownChain, depth + 1, out);
  }
}

// The objects of every list of a drawing, members after their owner.
inline std::vector<Item> Content(const DrawingDatabase& db) {
  std::vector<Item> out;
  for (int32_t head : {10, 20, 21, 22, 19, 3, 11, 12}) Walk(db, head, 0, out);
  return out;
}

}  // namespace sampletest
