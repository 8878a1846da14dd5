// Every image a palette button can show, and the header boxes, are in the resource library.
#include "palettes/palettetables.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <set>

namespace {

// A missing image comes back as 0 x 0, so a bad id shows up below as a failed size check that
// names the id.
SIZE BitmapSize(int id) {
    SIZE s{0, 0};
    HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(id));
    if (!bmp) return s;
    BITMAP info{};
    ::GetObjectA(bmp, sizeof info, &info);
    ::DeleteObject(bmp);
    return {info.bmWidth, info.bmHeight};
}

TEST(PaletteBitmaps, EveryButtonOfEveryTableHasBothImages) {
    // With a null module LoadBitmap looks among the system's predefined bitmaps, so the ids below
    // would be looked up in the wrong place.
    ASSERT_TRUE(GetResHInstance());
    std::set<int> images;
    int palettes = 0;
    for (int id : kTopPaletteIds) {
        const PaletteDef* d = FindPaletteDef(id);
        ASSERT_TRUE(d) << id;
        ++palettes;
        for (int i = 0; i < d->count; ++i) {
            const PaletteButtonDef& b = d->buttons[i];
            // A button with a tear-off is skipped itself: the tools of its tear-off are collected
            // in its place, and the tear-off counts as one more palette.
            if (!b.tearOff) {
                images.insert(b.normalImage);
                images.insert(b.pressedImage);
                continue;
            }
            ++palettes;
            for (int j = 0; j < b.tearOff->count; ++j) {
                images.insert(b.tearOff->buttons[j].normalImage);
                images.insert(b.tearOff->buttons[j].pressedImage);
            }
        }
    }
    EXPECT_EQ(palettes, 10);
    // The set merges repeated ids, so a tool found in two palettes counts once, while two tools
    // sharing an image would bring the total below 126.
    EXPECT_EQ(images.size(), 2u * 63) << "63 different tools, two images each";
    for (int id : images) {
        SIZE s = BitmapSize(id);
        EXPECT_EQ(s.cx, 30) << id;
        EXPECT_EQ(s.cy, 30) << id;
    }
    EXPECT_GT(BitmapSize(BMP_PALETTE_SIZE_BOX).cx, 0);
    EXPECT_GT(BitmapSize(BMP_PALETTE_CLOSE_BOX).cx, 0);
}

TEST(PaletteBitmaps, NormalAndPressedImagesDiffer) {
    // One pair is numbered the other way round; both must still be two different pictures.
    auto pixel = [](int id, int x, int y) {
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(id));
        // The previous bitmap is kept so that it can be selected back first: GDI does not delete a
        // bitmap that is still selected into a device context.
        HGDIOBJ old = ::SelectObject(mem, bmp);
        COLORREF c = ::GetPixel(mem, x, y);
        ::SelectObject(mem, old);
        ::DeleteObject(bmp);
        ::DeleteDC(mem);
        ::ReleaseDC(nullptr, screen);
        return c;
    };
    for (auto [normal, pressed] : {std::pair{4000, 4001}, std::pair{5093, 5092}, std::pair{8070, 8071}}) {
        EXPECT_NE(pixel(normal, 0, 0), pixel(pressed, 0, 0)) << normal << " raised, " << pressed << " sunken";
        EXPECT_NE(pixel(normal, 1, 1), pixel(pressed, 1, 1)) << normal;
    }
}

}  // namespace
