// Paint mode in the running program: a black-and-white picture placed with the mouse, paint mode
// entered on it from the palette, a pencil stroke drawn with mouse messages on the drawing window,
// draw mode again, and the stroke in the stored picture and on the screen.
#include <gtest/gtest.h>

#include <string>

#include "documents/tests/docfixture.h"
#include "engine/common/common.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "shell/docwindow.h"
#include "shell/tests/programuser.h"
#include "tests/support/dialoguser.h"
#include "tests/support/imagefixture.h"
#include "tests/support/testsupport.h"

namespace {

LocalEnv& Env() { return *_gLocalEnv; }
DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }
bool Running(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }
void ChooseMenu(UINT id) { ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, id, 0); }
void ChooseTool(short id) {
    ::PostMessageA(Env().docWindow, WM_COMMAND, MAKEWPARAM(NV_DOC_PALETTE_BUTTON, static_cast<WORD>(id)), 0);
}
// Gives client pixels of the view, as the posted mouse messages take them, with no step to screen
// pixels.
POINT Px(double x, double y) {
    POINT p{};
    (*_gDrawScreen)->DrawingToScreen(x, y, &p);
    return p;
}
// Returns the first live image in the drawing, or 0 when there is none.
int32_t PlacedEntity() {
    for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
        if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) return e;
    return 0;
}
// Null while no picture is placed, so a step can wait on it.
const ImageData* Placed() {
    int32_t e = PlacedEntity();
    return e ? std::get_if<ImageData>(Db().Data(e)) : nullptr;
}
// Painting is begun and ended around the one look, so no canvas stays open between calls. False
// also comes back when painting cannot begin.
bool InkAt(tagNewImageRecord* image, int x, int y) {
    NVPaintCanvas c;
    if (!NVIMG_BeginPaint(image, &c)) return false;
    bool ink = c.Ink(x, y);
    NVIMG_EndPaint(image, &c);
    return ink;
}

TEST(PaintingInTheProgram, APencilStrokeDrawnWithTheMouseIsStoredWhenPaintModeEnds) {
    const std::string dir = nvtest::ScratchFolder("paintmode"), prefs = dir + "\\norvane.prf";
    const std::string picture = dir + "\\stencil.tif";
    // 40 by 30 pixels at 10 dpi, all clear.
    tagNewImageRecord* r = nvtest::MakeImageRecord(40, 30, 1, 10, [](int, int) { return 0xFFFFFFu; });
    ASSERT_EQ(NVIMG_WriteFile(r, picture.c_str(), NVIMG_FILE_TIFF, 0), NVIMG_SUCCESS);
    DisposeImageRecord(r);

    nvtest::DialogUser dialogs;
    dialogs.Then("Page Size", [](HWND d) {
        nvtest::SetText(d, 101, "10");
        nvtest::SetText(d, 100, "5");
        nvtest::Press(d, IDOK);
    });
    // The path is captured by value, so the handler keeps its own copy until the dialog opens.
    dialogs.Then("Open Bitmap Template", [picture](HWND d) {
        nvtest::TypeName(d, picture);
        nvtest::Press(d, IDOK);
    });
    nvtest::ProgramUser user;
    std::string stored;
    user.Until([] { return Running(CMD_SKETCH); }, "the new drawing");
    user.Do([] { ChooseMenu(CMD_APP_OPENBITMAP); });
    user.Until([] { return Running(CMD_OPENTEMPLATE); }, "the picture following the mouse");
    // At 10 pixels to the unit, the 40 by 30 picture then covers 1 to 5 across and 1 to 4 up.
    user.Do([] { nvtest::PostClick(Env().viewWindow, Px(1, 1)); });  // its lower left corner
    user.Until([] { return Placed() && Running(CMD_SKETCH); }, "the picture placed");
    // The picture is selected before the palette button is posted, because paint mode is entered
    // on the selected picture.
    user.Do([] {
        InsertSelectStack(PlacedEntity());
        ChooseTool(CMD_PAINTMODE);
    });
    // Either command may be current on entering paint mode, so both are accepted.
    user.Until([] { return Env().mode == DOC_MODE_PAINT && (Running(CMD_IMAGEMARQUEE) || Running(CMD_SKETCH)); }, "paint mode");
    user.Do([] { ChooseTool(CMD_IMAGEPENCIL); });
    user.Until([] { return Running(CMD_IMAGEPENCIL); }, "the pencil");
    // A stroke across the picture's row 10, from pixel 5 to pixel 30.
    user.Do([] { nvtest::PostDrag(Env().viewWindow, Px(1.55, 2.95), Px(4.05, 2.95)); });
    // The edited flag alone could be seen in the middle of the stroke. Waiting for ink at pixel
    // 30, the stroke's last, makes sure the posted moves have come through to the end.
    user.Until([] { return Env().currentImage && (Env().currentImage->flags & NV_IMAGE_EDITED) &&
                           !(::GetKeyState(VK_LBUTTON) & 0x8000) && HaveDocument() && Env().currentCommand != 0 &&
                           InkAt(Env().currentImage, 30, 10); },
               "the stroke painted");
    user.Do([] {
        tagNewImageRecord* image = Env().currentImage;
        // Rows count from the top. Pixel 5 has its middle at 1 + 5.5 / 10 = 1.55, pixel 30 at
        // 4.05, and row 10 at 4 - 10.5 / 10 = 2.95, which are the ends of the drag.
        for (int x = 5; x <= 30; ++x) EXPECT_TRUE(InkAt(image, x, 10)) << x;
        // The pixels just beyond both ends, and one two rows down, must stay clear, so a stroke
        // too long or too thick fails.
        EXPECT_FALSE(InkAt(image, 4, 10));
        EXPECT_FALSE(InkAt(image, 31, 10));
        EXPECT_FALSE(InkAt(image, 15, 12));
        // The screen shows it dark.
        POINT p = Px(2.55, 2.95);
        COLORREF c = ::GetPixel(Env().offscreenDC, p.x, p.y);
        // The point is the middle of pixel 15 in row 10. The three channels may add up to less
        // than 192, so dark is enough and pure black is not required.
        EXPECT_LT(GetRValue(c) + GetGValue(c) + GetBValue(c), 3 * 64) << std::hex << c;
        ChooseTool(CMD_DRAWMODE);
    });
    // The stored picture is looked at only after the mode has changed back, since the stroke is
    // stored when paint mode ends.
    user.Until([] { return Env().mode == DOC_MODE_DRAW && Running(CMD_SKETCH); }, "draw mode again");
    user.Do([&] {
        // Kept outside the lambda so that the file can be deleted once the program has ended.
        stored = Placed()->fileName;
        // The painted picture goes to a file under another name, and the one that was opened is
        // not the one named in the drawing any more.
        EXPECT_NE(stored, picture);
        EXPECT_NE(stored.find("_nv"), std::string::npos);
        tagNewImageRecord* back = CreateImageRecord();
        // Reads the file into a fresh record, so the checks see what reached the disk and not the
        // image in memory.
        ASSERT_EQ(NVIMG_ReadFile(stored.c_str(), back), NVIMG_SUCCESS);
        for (int x = 5; x <= 30; ++x) EXPECT_TRUE(InkAt(back, x, 10)) << x;
        EXPECT_FALSE(InkAt(back, 15, 12));
        DisposeImageRecord(back);
    });
    EXPECT_EQ(user.Run(prefs), 0);
    EXPECT_EQ(dialogs.Left(), 0u);
    // The name is still empty when the steps stopped before the picture was stored.
    if (!stored.empty()) ::DeleteFileA(stored.c_str());
}

}  // namespace
