// Paint mode's pixel work on small fixture images drawn as text: '#' ink, '.' clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tiffimgs/paintbits.h"

namespace {

// A canvas over one-bit rows built from the picture, bottom-up as in a bitmap file, with the ink
// bit either way round.
struct Picture {
    Picture(const std::vector<std::string>& rows, bool inkIsOne = true, bool bottomUp = true) {
        h = static_cast<int>(rows.size());
        w = static_cast<int>(rows[0].size());
        stride = (w + 31) / 32 * 4;
        bytes.assign(static_cast<size_t>(stride) * h, inkIsOne ? 0x00 : 0xFF);
        c.width = w, c.height = h, c.inkIsOne = inkIsOne;
        c.row0 = bottomUp ? bytes.data() + stride * (h - 1) : bytes.data();
        c.stride = bottomUp ? -stride : stride;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.Set(x, y, rows[y][x] == '#');
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> out(h, std::string(w, '.'));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out[y][x] = c.Ink(x, y) ? '#' : '.';
        return out;
    }
    int w = 0, h = 0, stride = 0;
    std::vector<uint8_t> bytes;
    NVPaintCanvas c;
};

const std::vector<std::string> kBlank5 = {".....", ".....", ".....", ".....", "....."};

TEST(PaintPixels, TheInkBitAndTheRowOrderOfTheBitmapAreRespected) {
    for (bool inkIsOne : {true, false})
        for (bool bottomUp : {true, false}) {
            Picture p({"#..", "..#"}, inkIsOne, bottomUp);
            EXPECT_EQ(p.Rows(), (std::vector<std::string>{"#..", "..#"}));
            // The first byte in memory is the top row only for top-down rows.
            const uint8_t top = bottomUp ? p.bytes[p.stride] : p.bytes[0];
            EXPECT_EQ((top & 0x80) != 0, inkIsOne);
        }
    Picture p(kBlank5);
    p.c.Set(-1, 0, true), p.c.Set(5, 5, true);  // outside: passed over
    EXPECT_EQ(p.Rows(), kBlank5);
}

TEST(PaintPixels, LinesLeaveOutTheirEndUnlessAskedAndWidePensCoverIt) {
    struct Case {
        int x0, y0, x1, y1, width;
        bool withEnd;
        std::vector<std::string> want;
    } cases[] = {
        {0, 0, 4, 0, 1, false, {"####.", ".....", ".....", ".....", "....."}},
        {0, 0, 4, 0, 1, true, {"#####", ".....", ".....", ".....", "....."}},
        {0, 0, 4, 4, 1, true, {"#....", ".#...", "..#..", "...#.", "....#"}},
        // Steep: one pixel per row, no gaps.
        {1, 0, 2, 4, 1, true, {".#...", ".#...", "..#..", "..#..", "..#.."}},
        {0, 2, 4, 2, 3, false, {".....", "#####", "#####", "#####", "....."}},
        {2, 2, 2, 2, 2, false, {".....", ".....", "..##.", "..##.", "....."}},
    };
    for (const Case& k : cases) {
        Picture p(kBlank5);
        NVPaintLine(p.c, k.x0, k.y0, k.x1, k.y1, k.width, true, k.withEnd);
        EXPECT_EQ(p.Rows(), k.want) << k.x0 << "," << k.y0 << " to " << k.x1 << "," << k.y1 << " width " << k.width;
    }
}

TEST(PaintPixels, TheBucketFillsTheClearAreaAroundThePressUpToTheInk) {
    const std::vector<std::string> ring = {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"};
    struct Case {
        int x, y;
        std::vector<std::string> want;
        NVPaintRect changed;
    } cases[] = {
        // Inside the closed outline: only the inside.
        {2, 2, {"......", ".####.", ".####.", ".####.", ".####.", "......"}, {2, 2, 4, 4}},
        // Outside: everything clear that is joined to it, the inside left.
        {0, 0, {"######", "######", "##..##", "##..##", "######", "######"}, {0, 0, 6, 6}},
        // On ink: nothing.
        {1, 1, ring, {}},
    };
    for (const Case& k : cases) {
        Picture p(ring);
        NVPaintRect r = NVPaintFlood(p.c, k.x, k.y);
        EXPECT_EQ(p.Rows(), k.want) << k.x << "," << k.y;
        EXPECT_EQ(r.Empty(), k.changed.Empty());
        if (!r.Empty()) EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                                  (std::vector<int>{k.changed.left, k.changed.top, k.changed.right, k.changed.bottom}));
    }
    // A gap in the outline lets the fill through (side by side only: a diagonal gap holds).
    Picture open({"......", ".####.", ".#..#.", ".#....", ".####.", "......"});
    NVPaintFlood(open.c, 2, 2);
    EXPECT_EQ(open.Rows(), (std::vector<std::string>(6, "######")));
    Picture diagonal({"##.", "#.#", ".##"});
    NVPaintFlood(diagonal.c, 1, 1);
    EXPECT_EQ(diagonal.Rows(), (std::vector<std::string>{"##.", "###", ".##"}));
}

TEST(PaintPixels, InvertedAndDottedFramesComeOutWhenDrawnTwice) {
    Picture p({"#####", "#...#", "#.#.#", "#...#", "#####"});
    const auto before = p.Rows();
    NVPaintInvert(p.c, {1, 1, 4, 4});
    EXPECT_EQ(p.Rows(), (std::vector<std::string>{"#####", "#####", "##.##", "#####", "#####"}));
    NVPaintInvert(p.c, {1, 1, 4, 4});
    NVPaintDottedFrame(p.c, {0, 0, 5, 5});
    EXPECT_NE(p.Rows(), before);
    EXPECT_EQ(p.Rows()[0], ".#.#.");  // every other pixel of the edge
    NVPaintDottedFrame(p.c, {0, 0, 5, 5});
    EXPECT_EQ(p.Rows(), before);
}

TEST(PaintPixels, BlocksCopyOutAndBackWithAMaskAndClipAtTheEdges) {
    Picture p({"##...", "##...", ".....", ".....", "....."});
    NVPaintBlock b;
    ASSERT_TRUE(b.Make(2, 2));
    NVPaintCopyOut(p.c, 0, 0, b);
    NVPaintCopyIn(p.c, 4, 4, b);  // three of the four pixels hang over the edge and are lost
    EXPECT_EQ(p.Rows()[4], "....#");
    NVPaintBlock mask;
    ASSERT_TRUE(mask.Make(2, 2));
    mask.Put(0, 0, true);
    NVPaintCopyIn(p.c, 2, 2, b, &mask);
    EXPECT_EQ(p.Rows()[2], "..#..");
    EXPECT_EQ(p.Rows()[3], ".....");
    NVPaintCopyOut(p.c, -1, -1, b);  // outside the image reads as clear
    EXPECT_FALSE(b.At(0, 0));
    EXPECT_TRUE(b.At(1, 1));
}

TEST(PaintPixels, AnOutlineOfFewerThanFourPointsHasNoInside) {
    NVPaintBlock mask;
    NVPaintRect bounds;
    EXPECT_FALSE(NVPaintPolygonMask({{0, 0}, {4, 0}, {4, 4}}, &mask, &bounds));
    EXPECT_FALSE(NVPaintPolygonMask({{0, 0}, {4, 0}, {4, 0}, {0, 0}}, &mask, &bounds));  // no area
    ASSERT_TRUE(NVPaintPolygonMask({{1, 1}, {5, 1}, {5, 5}, {1, 5}}, &mask, &bounds));
    EXPECT_EQ((std::vector<int>{bounds.left, bounds.top, bounds.right, bounds.bottom}), (std::vector<int>{1, 1, 6, 6}));
    EXPECT_TRUE(mask.At(2, 2));
    EXPECT_TRUE(mask.At(0, 0));   // a corner on the outline
    EXPECT_FALSE(mask.At(4, 4));  // the far edges belong to the outside
    // A triangle: its pixels narrow towards the apex.
    ASSERT_TRUE(NVPaintPolygonMask({{0, 0}, {8, 0}, {8, 8}, {0, 0}}, &mask, &bounds));
    EXPECT_TRUE(mask.At(7, 1));
    EXPECT_FALSE(mask.At(1, 7));
}

}  // namespace
