// A current document for the estimate's window tests: a framework document window, a parameter
// block with the page the drawing screen points at, and an empty drawing.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "framework/window.h"

namespace esttest {

// Makes the engine's current document, screens and drawing point into this fixture's own members.
// TearDown clears or restores those globals before the members are destroyed, so a test must not
// keep their addresses.
class EstDocument : public ::testing::Test {
 protected:
  enum : int { kPageWidth = 126, kPageHeight = 134, kSubstrate = 4360 };

  void SetUp() override {
    StuffHDHOffset();
    doc = std::make_unique<TWindow>(nullptr, "estimate test document");
    doc->Attr.Style = WS_POPUP | WS_VISIBLE;
    doc->Attr.X = doc->Attr.Y = 0;
    doc->Attr.W = 400;
    doc->Attr.H = 300;
    ASSERT_TRUE(doc->Create());
    // The block gets its full size before addresses are taken from it. Growing it later would move
    // its storage and leave the substrate and page pointers dangling.
    block.assign(NV_PARAM_BLOCK_SIZE, 0);
    savedEnv = _gLocalEnv;
    env = LocalEnv{};
    env.docWindow = doc->GetHandle();
    env.paramBlock = block.data();
    env.substrate = reinterpret_cast<RGBColor*>(block.data() + kSubstrate);
    *env.substrate = RGBColor{255, 255, 255};
    env.jobInfo.version = 5;
    _gLocalEnv = &env;
    InitScreenInfo(&draw);
    draw.pageWidth = reinterpret_cast<double*>(block.data() + kPageWidth);
    draw.pageHeight = reinterpret_cast<double*>(block.data() + kPageHeight);
    *draw.pageWidth = 24.0;
    *draw.pageHeight = 12.0;
    // Copied after the page pointers are set, so both screens read the same 24 by 12 page in the
    // block.
    prev = draw;
    NVSetCurrentScreens(&draw, &prev);
    db = std::make_unique<DrawingDatabase>();
    NVSetCurrentDrawing(db.get());
  }

  void TearDown() override {
    NVSetCurrentDrawing(nullptr);
    NVSetCurrentScreens(nullptr, nullptr);
    // A sheet handle left in env by the code under test is freed here, while env can still be
    // reached.
    if (env.estimateSheetHandle) ::GlobalFree(env.estimateSheetHandle);
    _gLocalEnv = savedEnv;
  }

  std::unique_ptr<TWindow> doc;
  std::vector<unsigned char> block;
  LocalEnv env{};
  LocalEnv* savedEnv = nullptr;
  ScreenInfo draw{}, prev{};
  std::unique_ptr<DrawingDatabase> db;
  FuncStatus fs{-3, 0, 0, 0};
};

}  // namespace esttest
