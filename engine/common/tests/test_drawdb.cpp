/*
 * Exercises the drawing database both through its own methods and through free functions that work
 * on whichever drawing was last passed to NVSetCurrentDrawing. Entities are numbered entries
 * linked into chains by next and ownChain, with 0 as the end or "none". Object stores return 0 for
 * success and hand back the number through a pointer, while colour layer stores return the number
 * itself and 0 for failure. Most tests share a fixture with a current drawing of two colour layers
 * and an empty history. Undo is checked by comparing step counts, chain order and whole snapshots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/drawdb.h"
#include "engine/common/outline.h"
#include "tests/support/drawsnapshot.h"

namespace {

const RGBColor kRed{255, 0, 0};
const RGBColor kBlue{0, 0, 255};

// Gives each test a fresh drawing in which red has colour index 0 and blue index 1. Red is the
// active colour until a test changes it.
class DrawDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must come first, because StoreLayer works on the current drawing.
    NVSetCurrentDrawing(&db);
    red = StoreLayer(kLayerShown, kRed, 0, 0, 0, 1, 1, "Red");
    blue = StoreLayer(kLayerShown, kBlue, 0, 0, 0, 1, 1, "Blue");
    ASSERT_NE(red, 0);
    ASSERT_NE(blue, 0);
    // Storing the two layers made undo steps of its own. Dropping them lets the tests count steps
    // from zero and keeps Undo from removing the layers.
    db.FreeUndoMemory();
  }
  // The drawing is a member of the fixture and is about to be destroyed, so the free functions
  // must not keep pointing at it.
  void TearDown() override { NVSetCurrentDrawing(nullptr); }

  DrawingDatabase db;
  int32_t red = 0, blue = 0;
};

using Snapshot = nvtest::DrawingSnapshot;
Snapshot Take(const DrawingDatabase& db) { return nvtest::TakeSnapshot(db); }

TEST_F(DrawDbTest, ListShapeAsTheWalkersSeeIt) {
  // Colour layers hang from head 10 in order; the drawing from head 20 -> layer -> own chain.
  EXPECT_EQ(_gListPtr[kHeadColorLayers].next, red);
  EXPECT_EQ(_gListPtr[red].next, blue);
  EXPECT_EQ(_gListPtr[red].type, kEntColorLayer);
  // The layer status sits in the low three bits of subtype, so the rest is masked off.
  EXPECT_EQ(_gListPtr[red].subtype & 7, kLayerShown);

  int32_t oval = 0, text = 0;
  ASSERT_EQ(StoreOval(1, 1, 0.5, 0.5, 0, 0, 1, 0, &oval), 0);
  TextData t;
  t.text = "AB";
  t.size = 1;
  ASSERT_EQ(db.StoreText(t, 1, 0, &text), 0);

  // The objects lie two hops away: head 20 leads to the layer, whose ownChain is the head of the
  // object chain. That head is an entry itself and no object; the first object is its next.
  int32_t layer = _gListPtr[kHeadDrawing].next;
  int32_t head = _gListPtr[layer].ownChain;
  EXPECT_EQ(head, db.WorkListHead());
  EXPECT_EQ(GetActiveHead(), head);
  EXPECT_EQ(_gListPtr[head].next, oval);
  EXPECT_EQ(_gListPtr[oval].next, text);
  EXPECT_EQ(_gListPtr[text].next, 0);
  EXPECT_EQ(_gListPtr[text].type, kEntCompound);
  // For a compound the low four bits of subtype tell what it stands for, here text.
  EXPECT_EQ(_gListPtr[text].subtype & 15, kSubText);
  EXPECT_TRUE(IsText(text));
  EXPECT_EQ(_gListPtr[oval].colorId, _gListPtr[red].colorId);  // the active layer's colour

  int32_t owner = 0;
  EXPECT_EQ(GetEntityLayerHead(oval, &owner), 0);
  EXPECT_EQ(owner, head);
  // Out of range reads give the null entry, never garbage.
  EXPECT_EQ(_gListPtr[-5].type, 0);
  EXPECT_EQ(_gListPtr[1 << 30].next, 0);
}

TEST_F(DrawDbTest, StoresFailCleanly) {
  int32_t e = 0;
  // A nonzero answer means the store was refused: here for a negative radius, a coordinate that is
  // no number, an owner that is no chain, and a polygon of a single point.
  EXPECT_NE(db.StoreOval(0, 0, -1, 1, 0, 1, 0, &e), 0);
  EXPECT_NE(db.StoreOval(NAN, 0, 1, 1, 0, 1, 0, &e), 0);
  EXPECT_NE(db.StoreOval(0, 0, 1, 1, 0, 1, 99999, &e), 0);  // not a chain
  EXPECT_NE(db.StorePolygon({{0, 0}}, 1, 0, &e), 0);
  int32_t path = 0, compound = 0;
  // A new compound comes with its first subpath. Segments go into the subpath, and storing them in
  // the compound itself is refused.
  ASSERT_EQ(db.StoreCompound(0, 1, &compound, &path), 0);
  EXPECT_NE(db.StoreLineTo(path, 1, 1, nullptr), 0);  // no start point yet
  EXPECT_NE(db.StoreMoveTo(compound, 0, 0, false, nullptr), 0);  // not a subpath

  DrawingDatabase empty;  // no colour layer: nothing can take a colour
  EXPECT_NE(empty.StoreOval(0, 0, 1, 1, 0, 1, 0, &e), 0);
  // Without a current drawing the free function reports failure instead of reaching for a
  // database.
  NVSetCurrentDrawing(nullptr);
  EXPECT_NE(StoreOval(0, 0, 1, 1, 0, 0, 1, 0, &e), 0);
}

// store builds the shape in the drawing it is given and returns its number, or 0 when that failed.
// hit must lie on the shape within the tolerance and miss clearly off it, often still inside its
// extent.
struct ShapeCase {
  const char* name;
  std::function<int32_t(DrawingDatabase&)> store;
  NVExtent extent;
  NVPoint hit, miss;
};

// Makes a compound with one subpath and lets build add the segments. It returns 0 when the
// compound cannot be stored, which the caller's ASSERT catches; results of the stores inside build
// are not looked at.
int32_t Path(DrawingDatabase& db, short fill, const std::function<void(int32_t compound, int32_t path)>& build) {
  int32_t c = 0, p = 0;
  if (db.StoreCompound(0, fill, &c, &p)) return 0;
  build(c, p);
  return c;
}

std::vector<ShapeCase> ShapeCases() {
  std::vector<ShapeCase> cases;
  cases.push_back({"filled oval", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     db.StoreOval(2, 1, 2, 1, 0, kFillSolid, 0, &e);
                     return e;
                   },
                   {0, 0, 4, 2}, {2, 1}, {0.2, 0.2}});
  // Without a fill only the line itself can be hit. The point at 1.005 is 0.005 outside the radius
  // of 1, well within the tolerance of 0.05.
  cases.push_back({"outline circle: centre misses", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     db.StoreOval(0, 0, 1, 1, 0, kFillNone, 0, &e);
                     return e;
                   },
                   {-1, -1, 1, 1}, {0, 1.005}, {0, 0}});
  // Turning by 90 degrees swaps the half axes 2 and 1. Ignoring the angle would miss (0, 1.9) and
  // hit (1.5, 0), so the two points catch that.
  cases.push_back({"rotated oval", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     db.StoreOval(0, 0, 2, 1, 90, kFillSolid, 0, &e);
                     return e;
                   },
                   {-1, -2, 1, 2}, {0, 1.9}, {1.5, 0}});
  cases.push_back({"box", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     StoreBox(1, 1, 1, 0.5, 0, 0, kFillSolid, 0, &e);
                     return e;
                   },
                   {0, 0.5, 2, 1.5}, {0.01, 0.51}, {2.2, 1}});
  // With square corners (1.98, 0.98) would lie inside the box. The extent is still that of the
  // full box.
  cases.push_back({"rounded box: the cut corner misses", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     StoreRoundBox(0, 0, 2, 1, 0.5, 0.5, 1, 0, 0, 0, 0, kFillSolid, 0, &e);
                     return e;
                   },
                   {-2, -1, 2, 1}, {1.8, 0}, {1.98, 0.98}});
  // (3, 3) is inside the extent but beyond the slanted side, where x + y = 4. The hit test
  // therefore has to follow the shape and not its box.
  cases.push_back({"triangle", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     db.StorePolygon({{0, 0}, {4, 0}, {0, 4}}, kFillSolid, 0, &e);
                     return e;
                   },
                   {0, 0, 4, 4}, {1, 1}, {3, 3}});
  // Both squares run round in the same direction, so the inner one must count as a hole without
  // being drawn the opposite way.
  cases.push_back({"path with a hole: the hole misses", [](DrawingDatabase& db) {
                     return Path(db, kFillSolid, [&](int32_t c, int32_t p) {
                       db.StoreMoveTo(p, 0, 0, true, nullptr);
                       db.StoreLineTo(p, 4, 0, nullptr);
                       db.StoreLineTo(p, 4, 4, nullptr);
                       db.StoreLineTo(p, 0, 4, nullptr);
                       int32_t hole = 0;
                       db.StoreSubPath(c, &hole);
                       db.StoreMoveTo(hole, 1, 1, true, nullptr);
                       db.StoreLineTo(hole, 3, 1, nullptr);
                       db.StoreLineTo(hole, 3, 3, nullptr);
                       db.StoreLineTo(hole, 1, 3, nullptr);
                     });
                   },
                   {0, 0, 4, 4}, {0.5, 2}, {2, 2}});
  // The control points are at height 4, but the curve only reaches 3: halfway along, y is 3/8 * 4
  // + 3/8 * 4 = 3 and x is 2. An extent taken from the end points would have no height, and one
  // taken from the control points would be too tall.
  cases.push_back({"open curve: its bulge counts in the extent", [](DrawingDatabase& db) {
                     return Path(db, kFillNone, [&](int32_t, int32_t p) {
                       db.StoreMoveTo(p, 0, 0, false, nullptr);
                       db.StoreCurveTo(p, 0, 4, 4, 4, 4, 0, nullptr);
                     });
                   },
                   {0, 0, 4, 3}, {2, 3}, {2, 1.5}});
  // The pen stands at (1, 0), and the arc about the origin starts at 0 degrees and sweeps 180. It
  // passes (0, 1) and ends at (-1, 0), leaving the lower half of the circle empty.
  cases.push_back({"arc segment", [](DrawingDatabase& db) {
                     return Path(db, kFillNone, [&](int32_t, int32_t p) {
                       db.StoreMoveTo(p, 1, 0, false, nullptr);
                       db.StoreArcTo(p, 0, 0, 1, 0, 180, nullptr);
                     });
                   },
                   {-1, 0, 1, 1}, {0, 1}, {0, -1}});
  // Without an outline the extent is an estimate: five letters of size 1 give a width of 3, or 0.6
  // a letter, and a height from -0.2 to 0.8.
  cases.push_back({"text without outline: its box", [](DrawingDatabase& db) {
                     TextData t;
                     t.text = "ABCDE";
                     t.size = 1;
                     int32_t e = 0;
                     db.StoreText(t, kFillSolid, 0, &e);
                     return e;
                   },
                   {0, -0.2, 3, 0.8}, {1.5, 0.3}, {3.5, 0.3}});
  // A stored outline takes the place of the estimated box. The estimate for one letter would be
  // 0.6 wide and would wrongly contain (0.5, 0.5).
  cases.push_back({"text with outline", [](DrawingDatabase& db) {
                     TextData t;
                     t.text = "I";
                     t.size = 1;
                     NVOutlinePath p;
                     p.start = {0, 0};
                     p.segs = {{false, {}, {}, {0.2, 0}}, {false, {}, {}, {0.2, 1}}, {false, {}, {}, {0, 1}}};
                     p.closed = true;
                     t.outline = {p};
                     int32_t e = 0;
                     db.StoreText(t, kFillSolid, 0, &e);
                     return e;
                   },
                   {0, 0, 0.2, 1}, {0.1, 0.5}, {0.5, 0.5}});
  cases.push_back({"placed image", [](DrawingDatabase& db) {
                     int32_t e = 0;
                     StoreImage(5, 5, 1, 2, 300, 7, 0, &e, "scan.tif");
                     return e;
                   },
                   {4, 3, 6, 7}, {5, 5}, {6.5, 5}});
  // (2.5, 0) lies inside the group's extent but between its members, so a group is hit only
  // through a member.
  cases.push_back({"group of two ovals", [](DrawingDatabase& db) {
                     int32_t a = 0, b = 0, g = 0;
                     db.StoreOval(0, 0, 1, 1, 0, kFillSolid, 0, &a);
                     db.StoreOval(5, 0, 1, 1, 0, kFillSolid, 0, &b);
                     db.GroupEntities({a, b}, &g);
                     return g;
                   },
                   {-1, -1, 6, 1}, {5, 0}, {2.5, 0}});
  return cases;
}

TEST_F(DrawDbTest, EveryShapeStoresMeasuresHitsMovesAndDeletes) {
  const double tol = 0.05;
  for (const ShapeCase& c : ShapeCases()) {
    SCOPED_TRACE(c.name);
    // Each shape starts in an emptied drawing. Clear removes the colour layers as well, and no
    // object can be stored without one.
    db.Clear();
    NVSetCurrentDrawing(&db);
    db.StoreColorLayer(kRed, "Red");
    int32_t e = c.store(db);
    ASSERT_NE(e, 0);
    ASSERT_EQ(db.OwnerHead(e), db.WorkListHead());

    double x1, y1, x2, y2;
    // This function answers 1 when it found an extent, unlike the stores, where 0 is success.
    ASSERT_EQ(FindEntityExtent(&x1, &y1, &x2, &y2, e, 0), 1);
    EXPECT_NEAR(x1, c.extent.xmin, 1e-6);
    EXPECT_NEAR(y1, c.extent.ymin, 1e-6);
    EXPECT_NEAR(x2, c.extent.xmax, 1e-6);
    EXPECT_NEAR(y2, c.extent.ymax, 1e-6);
    EXPECT_TRUE(db.HitPoint(e, c.hit.x, c.hit.y, tol));
    EXPECT_FALSE(db.HitPoint(e, c.miss.x, c.miss.y, tol));
    EXPECT_EQ(db.PickEntity(c.hit.x, c.hit.y, tol), e);

    NVOutline outline;
    EXPECT_TRUE(db.Outline(e, outline));
    EXPECT_FALSE(outline.empty());

    // Box tests: one wholly around it, one through its middle, one beside it.
    NVExtent around{c.extent.xmin - 1, c.extent.ymin - 1, c.extent.xmax + 1, c.extent.ymax + 1};
    EXPECT_TRUE(db.HitBox(e, around, true));
    // The box around the hit point is only 0.1 wide and cannot hold the shape, so false must mean
    // that touching is enough, while true asks for the whole shape inside.
    EXPECT_TRUE(db.HitBox(e, NVExtent{c.hit.x - tol, c.hit.y - tol, c.hit.x + tol, c.hit.y + tol}, false));
    EXPECT_FALSE(db.HitBox(e, NVExtent{c.extent.xmax + 1, c.extent.ymax + 1, c.extent.xmax + 2, c.extent.ymax + 2},
                           false));

    // Extent and hit test must both follow the move. For shapes with members this means that the
    // members moved too.
    ASSERT_EQ(db.Translate(e, 10, -3), 0);
    NVExtent moved = db.EntityExtent(e);
    EXPECT_NEAR(moved.xmin, c.extent.xmin + 10, 1e-6);
    EXPECT_NEAR(moved.ymax, c.extent.ymax - 3, 1e-6);
    EXPECT_TRUE(db.HitPoint(e, c.hit.x + 10, c.hit.y - 3, tol));

    // Counting starts at kFirstFreeEntity to leave out the fixed list heads. This first count is
    // only printed when the check at the end fails.
    int32_t live = 0;
    for (int32_t i = kFirstFreeEntity; i < db.EntryCount(); ++i) live += db.IsLive(i);
    ASSERT_EQ(DeleteElement(e, 0, 1), 0);
    EXPECT_EQ(db.Entry(db.WorkListHead()).next, 0);
    EXPECT_FALSE(db.IsLive(e));
    int32_t after = 0;
    for (int32_t i = kFirstFreeEntity; i < db.EntryCount(); ++i) after += db.IsLive(i);
    // Only the colour layer, the two layers and their heads remain: members went with it.
    EXPECT_EQ(after, 5) << "live before delete: " << live;
  }
}

TEST_F(DrawDbTest, ExtentsStartEmptyAndGrow) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // An empty extent has its minimum at +400000000 and its maximum at -400000000, so the first
  // object added replaces all four values.
  EXPECT_EQ(FindEntireDrawingExtents(&x1, &y1, &x2, &y2, 1, 1), 0);
  EXPECT_EQ(x1, 400000000.0);
  EXPECT_EQ(y2, -400000000.0);

  int32_t a = 0, b = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &a);
  db.StoreOval(10, 10, 1, 1, 0, 1, 0, &b);
  double box[4] = {400000000.0, 400000000.0, -400000000.0, -400000000.0};
  // FindExtent widens the box it is given instead of starting over. After b the left edge is 9;
  // adding a moves it to -1 while the top edge keeps b's 11.
  EXPECT_EQ(FindExtent(&box[0], &box[1], &box[2], &box[3], b, 0, 1), 1);
  EXPECT_DOUBLE_EQ(box[0], 9);
  EXPECT_EQ(FindExtent(&box[0], &box[1], &box[2], &box[3], a, 0, 1), 1);
  EXPECT_DOUBLE_EQ(box[0], -1);
  EXPECT_DOUBLE_EQ(box[3], 11);

  EXPECT_EQ(FindStackExtent(&x1, &y1, &x2, &y2, 0, 1), 0);  // nothing selected
  InsertSelectStack(b);
  EXPECT_EQ(FindStackExtent(&x1, &y1, &x2, &y2, 0, 1), 1);
  EXPECT_DOUBLE_EQ(x1, 9);
  EXPECT_EQ(FindEntireDrawingExtents(&x1, &y1, &x2, &y2, 1, 1), 1);
  EXPECT_DOUBLE_EQ(x1, -1);
  EXPECT_DOUBLE_EQ(x2, 11);

  // Hidden layers drop out of the visible extent only.
  db.SetLayerStatus(red, kLayerHidden);
  // Hiding a layer changes only what counts as visible. The objects still exist and are part of
  // the extent that is asked for with false.
  EXPECT_TRUE(db.DrawingExtent(true).IsEmpty());
  EXPECT_FALSE(db.DrawingExtent(false).IsEmpty());
  EXPECT_EQ(GetColorLayerStatus(a), kLayerHidden);
  EXPECT_EQ(db.PickEntity(0, 0, 0.1), 0);
}

// Boxes grow with each stored segment, in the compound and in the group it lies in, and match what
// the outline spans: lines, a curve that bulges past its end points, an arc away from the pen.
TEST_F(DrawDbTest, BoxesFollowEachSegmentUpThroughCompoundAndGroup) {
  int32_t other = 0, c = 0, p = 0, g = 0;
  db.StoreOval(0, 0, 1, 1, 0, kFillNone, 0, &other);
  ASSERT_EQ(db.StoreCompound(0, kFillNone, &c, &p), 0);
  ASSERT_EQ(db.StoreMoveTo(p, 2, 0, false, nullptr), 0);
  // The group is made before any segment is stored, so each later segment has to widen the
  // subpath, the compound and the group above them.
  ASSERT_EQ(db.GroupEntities({other, c}, &g), 0);
  auto expectBox = [&](int32_t e, NVExtent want) {
    NVExtent got = db.EntityExtent(e);
    EXPECT_NEAR(got.xmin, want.xmin, 1e-9);
    EXPECT_NEAR(got.ymin, want.ymin, 1e-9);
    EXPECT_NEAR(got.xmax, want.xmax, 1e-9);
    EXPECT_NEAR(got.ymax, want.ymax, 1e-9);
  };
  // The steps run in order on the same path, each starting where the pen was left. The line ends
  // at (5, 0), the curve goes on to (8, 0), and the arc turns about (0, -6).
  struct Step {
    const char* what;
    std::function<int()> store;
  };
  const Step steps[] = {
      {"line", [&] { return db.StoreLineTo(p, 5, 0, nullptr); }},
      {"curve bulging up", [&] { return db.StoreCurveTo(p, 5, 4, 8, 4, 8, 0, nullptr); }},
      {"arc elsewhere", [&] { return db.StoreArcTo(p, 0, -6, 1, 180, 90, nullptr); }},
      {"closing", [&] { return db.SetPathClosed(p, true); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(s.store(), 0);
    // The expected box is worked out afresh from the outline, so a stored box that was not updated
    // after a step shows up at once.
    NVOutline o;
    ASSERT_TRUE(db.Outline(c, o));
    NVExtent path = OutlineExtent(o);
    expectBox(p, path);
    expectBox(c, path);
    // The group also holds the oval of radius 1 about the origin, so its box is the path's box
    // joined with -1 to 1 both ways.
    NVExtent all = path;
    all.Add(NVExtent{-1, -1, 1, 1});
    expectBox(g, all);
  }
  expectBox(c, NVExtent{-1, -7, 8, 3});  // the arc's quarter reaches x -1 and y -7
  // A second subpath widens the compound and the group, not the first path.
  int32_t q = 0;
  ASSERT_EQ(db.StoreSubPath(c, &q), 0);
  ASSERT_EQ(db.StoreMoveTo(q, 20, 20, false, nullptr), 0);
  EXPECT_DOUBLE_EQ(db.EntityExtent(p).xmax, 8);
  EXPECT_DOUBLE_EQ(db.EntityExtent(c).xmax, 20);
  EXPECT_DOUBLE_EQ(db.EntityExtent(g).ymax, 20);
}

TEST_F(DrawDbTest, NestedMarksMakeOneStepAndUndoRestoresExactly) {
  int32_t keep = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &keep);
  // Without this, storing keep would be an undo step of its own and disturb the counts below.
  db.FreeUndoMemory();
  const Snapshot before = Take(db);

  // 5 opens a mark and 6 closes one. Marks nest, and only the close that brings the depth back to
  // 0 records a step.
  SetMark(5);
  int32_t c = 0, p = 0;
  ASSERT_EQ(StoreCompound(0, &c, &p, 1, 1, 0, 1, 1), 0);
  ASSERT_EQ(StoreMoveTo(p, nullptr, 0, 0, 0, 0, 0, 0, 1, 1), 0);
  SetMark(5);  // only deepens
  ASSERT_EQ(StoreLineTo(p, nullptr, 3, 0, 0, 1), 0);
  SetMark(6);
  EXPECT_EQ(db.UndoSteps(), 0u);
  EXPECT_EQ(db.MarkDepth(), 1);
  // In the middle of a mark the changes made so far are not yet a step, so there is no consistent
  // state to go back to.
  EXPECT_NE(Undo(), 0);  // refused while the mark is open
  // One step has to cover very different changes: an attribute, the order in a chain, a new colour
  // layer and the active colour. The snapshot comparison below fails if one of them is not
  // restored.
  db.SetColor(keep, _gListPtr[blue].colorId);      // modify
  db.SendToBack(c);                                // reorder
  db.StoreColorLayer(RGBColor{0, 255, 0}, "Green"); // colour layers too
  db.SetActiveColorIndex(2);
  SetMark(6);
  EXPECT_EQ(db.UndoSteps(), 1u);
  const Snapshot after = Take(db);

  InsertSelectStack(keep);
  ASSERT_EQ(Undo(), 0);
  EXPECT_TRUE(Take(db) == before);
  EXPECT_EQ(GetSelectCount(), 0u);  // the selection does not survive undo
  EXPECT_EQ(db.ColorCount(), 2);
  ASSERT_EQ(Redo(), 0);
  EXPECT_TRUE(Take(db) == after);
  ASSERT_EQ(Undo(), 0);

  // Deleting, with undo, brings back the very records.
  ASSERT_EQ(DeleteEntity(keep), 0);
  EXPECT_FALSE(db.IsLive(keep));
  ASSERT_EQ(Undo(), 0);
  EXPECT_TRUE(Take(db) == before);
}

TEST_F(DrawDbTest, StepsOutsideMarksEmptyPairsAndRedoLoss) {
  SetMark(5);
  SetMark(6);
  EXPECT_EQ(db.UndoSteps(), 0u);  // an empty pair is no step
  SetMark(6);                      // an extra close does nothing
  EXPECT_EQ(db.MarkDepth(), 0);

  int32_t a = 0, b = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &a);
  db.StoreOval(2, 0, 1, 1, 0, 1, 0, &b);
  EXPECT_EQ(db.UndoSteps(), 2u);  // each store outside a mark is its own step
  SetMark(5);
  EXPECT_NE(db.StoreOval(0, 0, -1, 1, 0, 1, 0, nullptr), 0);  // a failed store changes nothing
  SetMark(6);
  EXPECT_EQ(db.UndoSteps(), 2u);

  ASSERT_EQ(Undo(), 0);
  EXPECT_FALSE(db.IsLive(b));
  EXPECT_TRUE(db.CanRedo());
  int32_t c = 0;
  db.StoreOval(4, 0, 1, 1, 0, 1, 0, &c);  // a new change drops what could be redone
  EXPECT_FALSE(db.CanRedo());
  EXPECT_NE(Redo(), 0);
  // The history now holds the stores of a and c, because b was dropped for good by the new change.
  // Two undos therefore empty the drawing and a third is refused.
  ASSERT_EQ(Undo(), 0);
  ASSERT_EQ(Undo(), 0);
  EXPECT_EQ(db.Entry(db.WorkListHead()).next, 0);
  EXPECT_NE(Undo(), 0);
  ASSERT_EQ(Redo(), 0);
  EXPECT_EQ(db.Entry(db.WorkListHead()).next, a);
}

// A mark closed while an exception unwinds records nothing: its changes stay, and the history,
// which no longer leads back from them, goes.
TEST_F(DrawDbTest, AnAbandonedMarkDropsItsStepAndTheHistory) {
  int32_t a = 0, b = 0;
  db.StoreOval(0, 0, 1, 1, 0, kFillNone, 0, &a);
  ASSERT_EQ(db.UndoSteps(), 1u);
  // Two levels are opened, so it takes two calls of AbandonMark to end the recording.
  db.SetMark(5);
  db.SetMark(5);
  db.StoreOval(5, 5, 1, 1, 0, kFillNone, 0, &b);
  db.AbandonMark();  // the inner level only
  EXPECT_EQ(db.MarkDepth(), 1);
  db.AbandonMark();
  EXPECT_EQ(db.MarkDepth(), 0);
  // Even the earlier step for a is gone. It described the drawing without b, and undoing it now
  // would not lead back to a state that existed.
  EXPECT_EQ(db.UndoSteps(), 0u);
  EXPECT_TRUE(db.IsLive(a));
  EXPECT_TRUE(db.IsLive(b));
  db.AbandonMark();  // without an open mark nothing happens
  EXPECT_EQ(db.MarkDepth(), 0);
  // Recording goes on as before.
  db.Translate(b, 1, 0);
  EXPECT_EQ(db.UndoSteps(), 1u);
  ASSERT_EQ(db.Undo(), 0);
  // The oval about x = 5 with radius 1 starts at 4. The move by 1 made that 5, and the undo
  // brought it back.
  EXPECT_DOUBLE_EQ(db.EntityExtent(b).xmin, 4);
}

TEST_F(DrawDbTest, UndoMemoryIsBounded) {
  // The first limit is the number of steps, the second the memory in bytes. Here the byte limit is
  // too large to matter.
  db.SetUndoLimits(NVUndoLimits{3, 1u << 30});
  for (int i = 0; i < 6; ++i) db.StoreOval(i, 0, 1, 1, 0, 1, 0, nullptr);
  EXPECT_EQ(db.UndoSteps(), 3u);  // oldest dropped
  // Six stores with room for three steps: three can be undone and a fourth undo is refused, which
  // leaves the first three ovals for good.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(db.Undo(), 0);
  EXPECT_NE(db.Undo(), 0);
  EXPECT_EQ(db.ChainMembers(db.WorkListHead()).size(), 3u);

  db.SetUndoLimits(NVUndoLimits{1000, 1});  // a byte bound keeps at least the latest step
  db.StoreOval(9, 9, 1, 1, 0, 1, 0, nullptr);
  db.StoreOval(9, 9, 1, 1, 0, 1, 0, nullptr);
  EXPECT_EQ(db.UndoSteps(), 1u);
}

TEST_F(DrawDbTest, CopyGroupUngroupAndMoveKeepChainsSound) {
  int32_t a = 0, b = 0, c = 0, g = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &a);
  db.StoreOval(3, 0, 1, 1, 0, 1, 0, &b);
  db.StoreOval(6, 0, 1, 1, 0, 1, 0, &c);
  ASSERT_EQ(db.GroupEntities({c, a}, &g), 0);
  // The members are given as c, a but the group keeps them in drawing order, and it stands where
  // the first of them stood, before b.
  EXPECT_EQ(db.ChainMembers(db.WorkListHead()), (std::vector<int32_t>{g, b}));  // in a's place
  EXPECT_EQ(db.ChainMembers(db.Entry(g).ownChain), (std::vector<int32_t>{a, c}));
  EXPECT_TRUE(IsGroup(g));

  int32_t copy = CopyEntity(g, 0, 1);
  ASSERT_NE(copy, 0);
  std::vector<int32_t> copied = db.ChainMembers(db.Entry(copy).ownChain);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_NE(copied[0], a);
  // copied[0] is the copy of a. Moving it by 100 puts its right edge at 101 and the original must
  // stay where it was.
  db.Translate(copied[0], 100, 0);  // the copy is independent
  EXPECT_DOUBLE_EQ(db.EntityExtent(a).xmin, -1);
  EXPECT_DOUBLE_EQ(db.EntityExtent(copy).xmax, 101);  // the group follows its member

  // A group cannot be moved into its own members.
  int32_t inner = 0;
  db.StoreGroup(db.Entry(g).ownChain, &inner);
  // This would hang the group below itself and make a loop that no walk along the chains could
  // leave, so it has to be refused.
  EXPECT_NE(db.MoveToChain(g, db.Entry(inner).ownChain), 0);
  EXPECT_EQ(db.MoveToChain(b, db.Entry(inner).ownChain), 0);
  // The group now also holds b through inner, but c still reaches furthest, to 6 + 1 = 7.
  EXPECT_DOUBLE_EQ(db.EntityExtent(g).xmax, 7);

  ASSERT_EQ(db.Ungroup(g), 0);
  // The members take the group's place in their order. b is not listed because it now lies inside
  // inner.
  EXPECT_EQ(db.ChainMembers(db.WorkListHead()), (std::vector<int32_t>{a, c, inner, copy}));

  // Moving within a chain: after a member, or first after the head; other chains are refused.
  const int32_t work = db.WorkListHead();
  EXPECT_EQ(db.MoveAfter(a, inner), 0);
  EXPECT_EQ(db.MoveAfter(copy, work), 0);
  EXPECT_EQ(db.ChainMembers(work), (std::vector<int32_t>{copy, c, inner, a}));
  EXPECT_NE(db.MoveAfter(a, a), 0);
  // copied[0] belongs to the copied group's chain, and MoveAfter works only within one chain.
  EXPECT_NE(db.MoveAfter(a, copied[0]), 0);
  // Undo takes back only the last successful move. The refused ones left no steps, so copy returns
  // to the end while a stays behind inner.
  ASSERT_EQ(db.Undo(), 0);
  EXPECT_EQ(db.ChainMembers(work), (std::vector<int32_t>{c, inner, a, copy}));
  EXPECT_EQ(CleanWorkHead(db.WorkListHead()), 0);
  EXPECT_EQ(db.Entry(db.WorkListHead()).next, 0);
}

TEST_F(DrawDbTest, NewObjectsGoAtTheChainEndWhateverHappenedToTheLastOne) {
  int32_t head = db.WorkListHead(), a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
  // The first time the result is wanted a failed ASSERT only leaves this lambda, so the chain
  // comparisons below also serve to catch a store that did not happen.
  auto oval = [&](int32_t* out) { ASSERT_EQ(db.StoreOval(0, 0, 1, 1, 0, 1, 0, out), 0); };
  oval(&a);
  oval(&b);
  ASSERT_EQ(db.Undo(), 0);  // the last one goes
  oval(&c);
  EXPECT_EQ(db.ChainMembers(head), (std::vector<int32_t>{a, c}));
  oval(&d);
  int32_t group = 0;
  db.StoreGroup(0, &group);
  // The chain is now a, c, d, group. Moving d into the group leaves a, c, group, and sending the
  // group to the back gives group, a, c. The next oval must follow c, although neither d nor the
  // group was removed from the drawing.
  ASSERT_EQ(db.MoveToChain(d, db.Entry(group).ownChain), 0);  // the last one moves away ...
  ASSERT_EQ(db.SendToBack(group), 0);                        // ... and the new last goes first
  oval(&e);
  EXPECT_EQ(db.ChainMembers(head), (std::vector<int32_t>{group, a, c, e}));
  // Here the end changes by delete, undo and redo. After the redo f is last again, so g must be
  // linked behind f and not behind c.
  ASSERT_EQ(db.Delete(e), 0);
  oval(&f);
  ASSERT_EQ(db.Undo(), 0);
  ASSERT_EQ(db.Redo(), 0);
  oval(&g);
  EXPECT_EQ(db.ChainMembers(head), (std::vector<int32_t>{group, a, c, f, g}));
  EXPECT_EQ(db.ChainMembers(db.Entry(group).ownChain), (std::vector<int32_t>{d}));
}

TEST_F(DrawDbTest, ColourLayersAndSelection) {
  EXPECT_EQ(GetColorCount(), 2);
  RGBColor got;
  int index = -1;
  EXPECT_EQ(GetColorInfoByColorName("Blue", &got, &index), 1);
  EXPECT_EQ(got, kBlue);
  EXPECT_EQ(index, 1);
  // StoreLayer returns the entity number, so 0 is the refusal here and not success.
  EXPECT_EQ(StoreLayer(2, kRed, 0, 0, 0, 1, 1, std::string(65, 'x').c_str()), 0);  // name too long

  ASSERT_EQ(SetActiveColorIndex(1), 0);
  int32_t e = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &e);
  EXPECT_EQ(GetColorInfoByEntityPtr(e, &got, &index), 1);
  EXPECT_EQ(got, kBlue);
  short status = 0;
  char name[kMaxLayerName + 1];
  EXPECT_EQ(GetLayerInfoByLayerIndex(1, &status, &got, name), 1);
  EXPECT_EQ(status, 1);  // the active layer
  EXPECT_STREQ(name, "Blue");
  EXPECT_NE(db.DeleteColorLayer(blue), 0);  // in use
  ASSERT_EQ(db.MoveColorLayer(1, 0), 0);
  EXPECT_EQ(db.ActiveColorIndex(), 0);  // the active layer moved with its place
  // Objects refer to their colour by id. The id stays the same when the layers change places, and
  // only the index found for it changes.
  EXPECT_EQ(GetColorIndexByColorID(db.Entry(e).colorId), 0);
  // Red can go because no object uses it, while blue was refused above for holding the oval.
  EXPECT_EQ(db.DeleteColorLayer(red), 0);
  EXPECT_EQ(GetColorCount(), 1);

  EXPECT_EQ(InsertSelectStack(e), 0);
  EXPECT_NE(InsertSelectStack(e), 0);  // once only
  EXPECT_NE(InsertSelectStack(blue), 0);  // layers are not objects
  EXPECT_EQ(GetSelectCount(), 1u);
  DeleteEntity(e);
  EXPECT_EQ(GetSelectCount(), 0u);  // a deleted object leaves the selection

  int32_t x = 0, y = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &x);
  db.StoreOval(0.5, 0, 1, 1, 0, 1, 0, &y);
  // Both ovals cover the point, and y was stored later, so it lies on top.
  EXPECT_EQ(db.PickEntity(0.2, 0, 0.01), y);  // topmost first
  db.SetFlags(y, kFlagNotSelectable);
  EXPECT_EQ(db.PickEntity(0.2, 0, 0.01), x);
  // Both ovals lie wholly inside the box, but y is flagged as not selectable and is left out of
  // the count.
  EXPECT_EQ(db.SelectInBox(NVExtent{-5, -5, 5, 5}, true), 1);
}

TEST_F(DrawDbTest, TheColourListAsTheColourBarsUseIt) {
  const RGBColor kGreen{0, 128, 0}, kWhite{255, 255, 255};
  int32_t green = StoreLayer(kLayerShown, kGreen, 0, 0, 0, 1, 1, "Green");
  int32_t white = StoreLayer(kLayerShown, kWhite, 0, 0, 0, 1, 1, "White");
  auto order = [&] {
    std::vector<int32_t> seen;
    // The limit of 10 ends the walk if a bad move has linked the chain into a loop, so the test
    // fails instead of hanging.
    for (int32_t c = GetFirstColorFromColorHead(); c && seen.size() < 10; GetNextColorFromColorHead(&c))
      seen.push_back(c);
    return seen;
  };
  EXPECT_EQ(order(), (std::vector<int32_t>{red, blue, green, white}));
  // "After" names the colour the moved one follows, counted before the move.
  struct Case {
    int from, after;
    std::vector<int32_t> want;
  } cases[] = {
      {0, 2, {blue, green, red, white}},  // down
      {3, 0, {blue, white, green, red}},  // up
      {2, -1, {green, blue, white, red}}, // to the front
      {0, 9, {blue, white, red, green}},  // past the end: to the end
  };
  // Each case starts from the order the one before it left. In the second, for example, white is
  // at index 3 of blue, green, red, white and goes behind blue at index 0.
  for (const Case& c : cases) {
    EXPECT_EQ(ChangeColorLayerPosition(c.from, c.after), 0);
    EXPECT_EQ(order(), c.want) << c.from << " after " << c.after;
  }
  // A colour cannot follow itself, and index 7 does not exist; neither call may change the order.
  EXPECT_NE(ChangeColorLayerPosition(1, 1), 0);
  EXPECT_NE(ChangeColorLayerPosition(7, 0), 0);
  // Each move is an undo step.
  ASSERT_EQ(db.Undo(), 0);
  // Only the last move is undone, so green is back at the front and white is at index 2 for the
  // checks that follow.
  EXPECT_EQ(order(), (std::vector<int32_t>{green, blue, white, red}));

  // The active colour; and "used" answers 0, as the colour lists expect.
  ASSERT_EQ(SetActiveColorIndex(2), 0);
  char name[kMaxLayerName + 1] = "";
  RGBColor got{};
  int index = -1;
  ASSERT_EQ(GetActiveColorInfo(name, &got, &index), 1);
  EXPECT_STREQ(name, "White");
  EXPECT_EQ(got, kWhite);
  EXPECT_EQ(index, 2);
  int32_t e = 0;
  db.StoreOval(0, 0, 1, 1, 0, 1, 0, &e);
  EXPECT_EQ(IsColorUsedByColorIndex(2), 0);
  EXPECT_EQ(IsColorUsedByColorIndex(0), 1);
  // An index without a colour answers 1, the same as a colour that is not used.
  EXPECT_EQ(IsColorUsedByColorIndex(9), 1);
  EXPECT_EQ(GetColorCutOnlyFlagByColorPtr(1), 0);
  ASSERT_EQ(SetColorCutOnlyFlag(1, 1), 0);
  EXPECT_NE(GetColorCutOnlyFlagByColorPtr(1), 0);
  EXPECT_EQ(GetColorCutOnlyFlagByColorPtr(0), 0);
  NVSetCurrentDrawing(nullptr);
  EXPECT_EQ(GetFirstColorFromColorHead(), 0);
  EXPECT_EQ(GetActiveColorInfo(name, &got, &index), 0);
}

TEST_F(DrawDbTest, ScratchRecordRewritesAttributesOnly) {
  int32_t c = 0, p = 0, s = 0;
  StoreCompound(0, &c, &p, 1, 1, 0, 1, 1);
  StoreMoveTo(p, &s, 0, 0, 0, 0, 0, 0, 0, 1);
  // Copies the record into the scratch entry. Changes made there have no effect on the drawing
  // until ReplaceRecord writes them back.
  ASSERT_EQ(LoadEntity(c), 0);
  ListEntry& scratch = db.Scratch();
  scratch.flags2 = kFlag2Marked;
  scratch.next = 12345;  // structural fields are not written back
  ASSERT_EQ(ReplaceRecord(c, p), 0);
  EXPECT_EQ(db.Entry(c).flags2, kFlag2Marked);
  // The compound was last in its chain, so its next must still be 0 and not the 12345 put into the
  // scratch record. The subpath's first member must be in place as well.
  EXPECT_EQ(db.Entry(c).next, 0);
  EXPECT_EQ(db.FirstMember(p), s);
}

TEST(DrawDbDocuments, EachDocumentHasItsOwnDatabase) {
  DrawingDatabase one, two;
  EXPECT_FALSE(one.CanUndo());  // an empty drawing has nothing to undo
  EXPECT_NE(one.Undo(), 0);
  EXPECT_NE(one.DrawingLayerHead(), 0);
  one.StoreColorLayer(kRed, "Red");
  two.StoreColorLayer(kBlue, "Blue");
  NVSetCurrentDrawing(&one);
  StoreOval(0, 0, 1, 1, 0, 0, 1, 0, nullptr);
  NVSetCurrentDrawing(&two);
  // The oval went into the first drawing, so the second one's chain must still be empty after the
  // switch.
  EXPECT_EQ(_gListPtr[two.WorkListHead()].next, 0);
  StoreOval(0, 0, 1, 1, 0, 0, 1, 0, nullptr);
  StoreOval(0, 0, 1, 1, 0, 0, 1, 0, nullptr);
  EXPECT_EQ(two.ChainMembers(two.WorkListHead()).size(), 2u);
  EXPECT_EQ(one.ChainMembers(one.WorkListHead()).size(), 1u);
  NVSetCurrentDrawing(nullptr);
  // With no current drawing even a fixed head such as 20 reads as an empty entry.
  EXPECT_EQ(_gListPtr[20].next, 0);
}

}  // namespace

namespace {

TEST(NewDrawing, StartsWithOneActiveBlackColourOrEmptyForAFile) {
  DrawingDatabase db;
  NVSetCurrentDrawing(&db);
  int32_t index = 0;
  ASSERT_NE(db.StoreColorLayer(kRed, "Red"), 0);
  ASSERT_NE(db.StoreColorLayer(kBlue, "Blue"), 0);
  ASSERT_EQ(StoreOval(1, 1, 1, 1, 0, 0, 1, 0, &index), 0);
  ASSERT_EQ(NewSignDrawing(0), 1);
  EXPECT_TRUE(db.ChainMembers(db.WorkListHead()).empty()) << "the old drawing is gone";
  ASSERT_EQ(GetColorCount(), 1);
  EXPECT_EQ(db.ActiveColorIndex(), 0);
  RGBColor c{};
  short status = 0;
  char name[64] = "";
  ASSERT_NE(GetLayerInfoByLayerIndex(0, &status, &c, name), 0);
  // The components cannot be negative, so their sum is 0 only when all three are 0.
  EXPECT_EQ(c.red + c.green + c.blue, 0);
  EXPECT_FALSE(db.CanUndo()) << "a new drawing has nothing to undo";
  EXPECT_EQ(StoreOval(1, 1, 1, 1, 0, 0, 1, 0, &index), 0) << "the first shape has a colour to go in";

  ASSERT_EQ(NewSignDrawing(1), 1);
  EXPECT_EQ(GetColorCount(), 0) << "a file brings its own colours";
  NVSetCurrentDrawing(nullptr);
  // There is no current drawing to start anew, which is reported as 0, where 1 means success.
  EXPECT_EQ(NewSignDrawing(0), 0);
}

TEST(ChangeHook, EachStepUndoAndRedoButNotAnEmptyMarkOrASuspendedRead) {
  DrawingDatabase db;
  int calls = 0;
  // The hook is a plain function pointer, so the lambda cannot capture the counter. It receives
  // its address as the second argument of SetChangeHook.
  db.SetChangeHook([](void* n) { ++*static_cast<int*>(n); }, &calls);
  int32_t layer = db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  ASSERT_NE(layer, 0);
  EXPECT_EQ(calls, 1);
  db.SetMark(5);
  db.SetMark(6);
  EXPECT_EQ(calls, 1) << "nothing changed";
  int32_t oval = 0;
  // Two stores within one mark must lead to a single call, made when the mark closes.
  db.SetMark(5);
  ASSERT_EQ(db.StoreOval(1, 1, 1, 1, 0, 1, 0, &oval), 0);
  ASSERT_EQ(db.StoreOval(3, 1, 1, 1, 0, 1, 0, &oval), 0);
  EXPECT_EQ(calls, 1) << "not before the mark closes";
  db.SetMark(6);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(db.Undo(), 0);
  ASSERT_EQ(db.Redo(), 0);
  // Undo and redo change the drawing too and account for one call each, from 2 to 4.
  EXPECT_EQ(calls, 4);
  // While undo is suspended a store still succeeds but records no step, so the hook stays silent,
  // also when recording is switched on again.
  db.SuspendUndo(true);
  ASSERT_EQ(db.StoreOval(5, 1, 1, 1, 0, 1, 0, &oval), 0);
  db.SuspendUndo(false);
  EXPECT_EQ(calls, 4);
}

}  // namespace
