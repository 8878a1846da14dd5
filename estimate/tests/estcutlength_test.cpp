// The cut length walks every drawing layer and measures outlines, groups through their members,
// and leaves hidden colours out.
#include "estimate/estcutlength.h"
#include "engine/common/drawdb.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace {

// GetCutLength takes no arguments and measures the current drawing, so SetUp makes db current and
// TearDown takes it away again before db is destroyed.
class CutLengthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NVSetCurrentDrawing(&db);
    shown = db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    hidden = db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue", kLayerHidden);
    ASSERT_NE(shown, 0);
    ASSERT_NE(hidden, 0);
    // Colour index 0 is Red and 1 is Blue; new shapes go to the active one.
    ASSERT_EQ(db.SetActiveColorIndex(0), 0);
  }
  void TearDown() override { NVSetCurrentDrawing(nullptr); }

  // Takes full sizes and stores half sizes; the outline adds 2 * (w + h), so Box(2, 1) gives 6.
  int32_t Box(double w, double h, int32_t list = 0) {
    BoxData b;
    b.hw = w / 2;
    b.hh = h / 2;
    int32_t e = 0;
    EXPECT_EQ(db.StoreBox(b, kFillNone, list, &e), 0);
    return e;
  }

  DrawingDatabase db;
  int32_t shown = 0, hidden = 0;
};

TEST_F(CutLengthTest, AnEmptyDrawingHasNoLength) { EXPECT_EQ(GetCutLength(), 0.0); }

TEST_F(CutLengthTest, SumsShapesPathsAndGroupMembers) {
    Box(2, 1);                                                   // 6
    int32_t e = 0;
    ASSERT_EQ(db.StoreOval(5, 5, 1, 1, 0, kFillNone, 0, &e), 0);  // 2 pi
    int32_t compound = 0, path = 0;
    ASSERT_EQ(db.StoreCompound(0, kFillNone, &compound, &path), 0);
    ASSERT_EQ(db.StoreMoveTo(path, 0, 0, false, nullptr), 0);
    ASSERT_EQ(db.StoreLineTo(path, 3, 4, nullptr), 0);           // 5, open
    int32_t group = 0;
    ASSERT_EQ(db.StoreGroup(0, &group), 0);
    int32_t member = Box(1, 1);                                  // 4, inside the group
    // Box stores the member in the drawing's own list first. Moving it to the group's chain means
    // it is reached only through the group and its 4 counts once.
    ASSERT_EQ(db.MoveToChain(member, db.Entry(group).ownChain), 0);

    EXPECT_NEAR(GetCutLength(), 6 + 2 * std::numbers::pi + 5 + 4, 1e-3);
}

TEST_F(CutLengthTest, LeavesHiddenColoursOut) {
    Box(2, 2);
    // From here boxes go to hidden Blue: the 10 by 10 box would add 40 to the 8 of the red one.
    ASSERT_EQ(db.SetActiveColorIndex(1), 0);
    Box(10, 10);
    EXPECT_NEAR(GetCutLength(), 8, 1e-9);
}

}  // namespace
