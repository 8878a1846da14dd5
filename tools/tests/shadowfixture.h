// A drawing for the shadow tests: the text tests' document with three colours (black, red, blue), a
// parameter block for the commands' records, and helpers that select, run a command through the
// dispatcher and measure what an object fills.
#pragma once
#include "commands/dispatch.h"
#include "commands/hdhoffset.h"
#include "engine/editing/editing.h"
#include "tools/tests/textfixture.h"
#include <vector>

namespace shadowtest {

class ShadowDocument : public texttest::TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
        db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
        db.SetActiveColorIndex(0);
        db.FreeUndoMemory();
        env.paramBlock = block.data();
    }
    void Select(std::initializer_list<int32_t> entities) {
        ResetSelectStack();
        for (int32_t e : entities) InsertSelectStack(e);
        env.selectionCount = GetSelectCount();
    }
    template <class Record>
    Record& RecordOf(short id) {
        return *static_cast<Record*>(GetCurrentHDHPara(id));
    }
    short Run(short id) {
        fs = FuncStatus{FS_CANCELLED, 0, 0, 0};
        DispatchHFFunction(id, &fs);
        return fs.status;
    }
    // A square of the given side with its lower left corner at (x, y), filled, in black.
    int32_t Square(double x, double y, double side) {
        int32_t e = 0;
        db.StorePolygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, 1, 0, &e);
        db.FreeUndoMemory();
        return e;
    }
    // What an object fills.
    NVRegion Filled(int32_t e) const {
        NVOutline o;
        db.Outline(e, o);
        return NVOutlineRegion(o, 0.001);
    }
    uint16_t ColourId(int index) const { return db.Entry(db.ColorLayerByIndex(index)).colorId; }

    std::vector<unsigned char> block = std::vector<unsigned char>(NV_PARAM_BLOCK_SIZE, 0);
};

}  // namespace shadowtest
