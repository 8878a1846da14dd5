// The engine's editing commands reached through the command dispatcher: the kinds the dispatcher writes
// into their records are the ones the commands read.
#include "commands/dispatch.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

class EditDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        env.paramBlock = block.data();
        env.docWindow = reinterpret_cast<HWND>(1);
        env.defaultCommand = CMD_SKETCH;
        saved = _gLocalEnv;
        _gLocalEnv = &env;
        NVSetCurrentDrawing(&db);
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        for (double x : {1.0, 3.0, 7.0}) {
            int32_t e = 0;
            db.StoreOval(x, x, 0.5 * x, 0.5, 0, 1, 0, &e);
            objects.push_back(e);
            db.InsertSelection(e);
        }
        db.FreeUndoMemory();
    }
    void TearDown() override {
        NVSetCurrentDrawing(nullptr);
        _gLocalEnv = saved;
    }
    short Dispatch(short id) {
        FuncStatus fs{FS_CANCELLED, 0, 0, 0};
        DispatchHFFunction(id, &fs);
        return fs.status;
    }

    std::vector<unsigned char> block = std::vector<unsigned char>(NV_PARAM_BLOCK_SIZE, 0);
    LocalEnv env{};
    LocalEnv* saved = nullptr;
    DrawingDatabase db;
    std::vector<int32_t> objects;
};

TEST_F(EditDispatch, AlignSpacingAndRotateByAngleTakeTheirKindsFromTheDispatcher) {
    EXPECT_EQ(Dispatch(CMD_ALIGN_RIGHT), FS_DONE);  // right edges
    for (int32_t e : objects) EXPECT_DOUBLE_EQ(db.EntityExtent(e).xmax, 10.5);

    EXPECT_EQ(Dispatch(CMD_SPACING_VERT), FS_DONE);  // vertical spacing: gaps of 2 between the three
    EXPECT_DOUBLE_EQ(db.EntityExtent(objects[1]).ymin, 3.5);

    NVWriteRotate(GetCurrentHDHPara(CMD_ROTATE_ANGLE), {std::acos(-1.0), false});
    EXPECT_EQ(Dispatch(CMD_ROTATE_ANGLE), FS_DONE);  // half a turn about the selection's centre
    EXPECT_DOUBLE_EQ(db.EntityExtent(objects[0]).ymax, 7.5);
    EXPECT_EQ(db.UndoSteps(), 3u);
}

}  // namespace
