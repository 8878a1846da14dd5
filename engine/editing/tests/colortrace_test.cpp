// Colour reduction, the pixel tools and colour tracing on small fixture images.
#include "engine/editing/editing.h"
#include "engine/editing/editinglinks.h"
#include "engine/common/drawdb.h"
#include "engine/common/records.h"
#include "engine/common/envcells.h"
#include "tests/support/imagefixture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <variant>

namespace {

// Packed as red, green, blue from the high byte down, the same order in which Reduced::Find packs
// a palette entry.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGreen = 0x00FF00;

// Pixel maps: one letter per pixel, rows top first.
uint32_t Colour(char c) { return c == 'r' ? kRed : c == 'b' ? kBlue : c == 'g' ? kGreen : kWhite; }
// The first row sets the width, so the others must be at least as long. The caller disposes of the
// record.
tagNewImageRecord* Picture(const std::vector<std::string>& rows, int bits = 24) {
    return nvtest::MakeImageRecord(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), bits, 100,
                                   [&](int x, int y) { return Colour(rows[y][x]); });
}

// palette and flags go by rank, while index turns a rank into the value the pixels of image hold;
// the tests must not mix the two. The image belongs to this struct and goes with it, so a test
// that stops at a failed ASSERT does not leak it.
struct Reduced {
    tagNewImageRecord* image = nullptr;
    short count = 0;
    RGBQUAD palette[256]{};
    short flags[256]{}, index[256]{};
    ~Reduced() { DisposeImageRecord(image); }
    int Find(uint32_t rgb) const {
        for (int i = 0; i < count; ++i)
            if ((palette[i].rgbRed << 16 | palette[i].rgbGreen << 8 | palette[i].rgbBlue) == rgb) return i;
        return -1;
    }
};
// The count works both ways: the number wanted goes in, the number of colours found comes out.
bool Reduce(tagNewImageRecord* source, short method, short wanted, Reduced& out) {
    out.count = wanted;
    RECT all = source->rect;
    return CT_PosterizePreview(method, source, &all, &out.count, out.palette, out.flags, out.index, &out.image) == 1;
}
short At(const tagNewImageRecord* image, int x, int y) {
    // The tests expect -1 for a position outside the picture, so the value starts there.
    short i = -1;
    CT_GetPixelColorIndex(image, x, y, &i);
    return i;
}

// The 24 pixels divide into 10, 8 and 6, with no ties, so the order by use is fixed.
const std::vector<std::string> kThree = {
    "rrrrbb",
    "rrrrbb",
    "wwwwbb",
    "wwwwww",
};

TEST(ColourReduction, KeepsTheColoursThereAreUpToTheCountAskedForMostUsedFirst) {
    tagNewImageRecord* src = Picture(kThree);
    // Asking for more colours than the picture has yields its three, asking for fewer yields just
    // that many. The 300 goes beyond the 256 entries of the palette array and must still come back
    // as 3.
    struct Case {
        short method, wanted, count;
    } cases[] = {
        {CT_POPULARITY, 8, 3}, {CT_MEDIAN_CUT, 8, 3}, {CT_OCTREE, 8, 3}, {CT_MEDIAN_CUT, 2, 2},
        {CT_POPULARITY, 1, 1}, {CT_MEDIAN_CUT, 300, 3},
    };
    for (const Case& c : cases) {
        // A fresh result for each case, so that its image is freed before the next reduction.
        Reduced r;
        ASSERT_TRUE(Reduce(src, c.method, c.wanted, r)) << c.method << "/" << c.wanted;
        EXPECT_EQ(r.count, c.count) << c.method << "/" << c.wanted;
        EXPECT_EQ(r.image->bitsPerPixel, 8);
        EXPECT_EQ(r.image->rect.right, 6);
        for (int i = 0; i < r.count; ++i) EXPECT_EQ(r.flags[i], CT_SHOWN);
    }
    Reduced r;
    ASSERT_TRUE(Reduce(src, CT_POPULARITY, 3, r));
    // White covers 10 pixels, red 8, blue 6.
    EXPECT_EQ(r.Find(kWhite), 0);
    EXPECT_EQ(r.Find(kRed), 1);
    EXPECT_EQ(r.Find(kBlue), 2);
    // A pixel is compared with index[1], not with the rank 1 itself.
    EXPECT_EQ(At(r.image, 0, 0), r.index[1]);
    EXPECT_EQ(At(r.image, 5, 3), r.index[0]);
    // Column 6 is the first one past the right edge.
    EXPECT_EQ(At(r.image, 6, 0), -1);
    DisposeImageRecord(src);
}

TEST(ColourReduction, WorksInsideTheRectangleAndRefusesWhatItCannotRead) {
    tagNewImageRecord* src = Picture(kThree);
    Reduced r;
    r.count = 8;
    RECT part{4, 0, 6, 2};  // the blue corner only
    ASSERT_EQ(CT_PosterizePreview(CT_MEDIAN_CUT, src, &part, &r.count, r.palette, r.flags, r.index, &r.image), 1);
    EXPECT_EQ(r.count, 1);
    // The result has the size of the rectangle, not of the source: columns 4 and 5 make it 2 wide.
    EXPECT_EQ(r.image->rect.right, 2);
    // One column too wide for the 6 by 4 picture: the call refuses rather than clips, and leaves
    // the image pointer alone.
    RECT outside{0, 0, 7, 4};
    tagNewImageRecord* none = nullptr;
    EXPECT_EQ(CT_PosterizePreview(CT_MEDIAN_CUT, src, &outside, &r.count, r.palette, r.flags, r.index, &none), 0);
    EXPECT_EQ(none, nullptr);
    DisposeImageRecord(src);
}

TEST(ColourReduction, GreyAndBlackAndWhiteSources) {
    for (int bits : {1, 8}) {
        tagNewImageRecord* src = Picture(kThree, bits);
        Reduced r;
        ASSERT_TRUE(Reduce(src, CT_MEDIAN_CUT, 8, r));
        // These fixtures take the red part: red and white alike, blue dark.
        EXPECT_EQ(r.count, 2) << bits;
        DisposeImageRecord(src);
    }
}

TEST(ColourEdits, VisibilityMergeAndDelete) {
    tagNewImageRecord* src = Picture(kThree);
    Reduced r;
    ASSERT_TRUE(Reduce(src, CT_POPULARITY, 3, r));
    // Hiding red shows it white; recovering brings it back.
    r.flags[1] = 0;
    CT_UpdateVisibility(r.image, r.palette, r.flags, r.index, r.count);
    RGBQUAD shown{};
    // Writes back the value the pixel already has, so the picture does not change; the call serves
    // to read the colour now shown for that value. Blue tells the two states apart, being 255 in
    // white and 0 in red.
    CT_SetPixelColorIndex(r.image, 0, 0, r.index[1], &shown);
    EXPECT_EQ(shown.rgbBlue, 255);
    CT_RecoverVisibility(r.image, r.palette, r.index, r.count);
    CT_SetPixelColorIndex(r.image, 0, 0, r.index[1], &shown);
    EXPECT_EQ(shown.rgbBlue, 0);
    EXPECT_EQ(shown.rgbRed, 255);

    // Red and blue merge into green: two colours left, both regions green.
    r.flags[1] = CT_SHOWN | CT_SELECTED;
    r.flags[2] = CT_SHOWN | CT_SELECTED;
    // An RGBQUAD lists blue, green, red, so this is pure green.
    ASSERT_EQ(CT_MergeColor(r.image, &r.count, r.palette, r.flags, r.index, RGBQUAD{0, 255, 0, 0}), 1);
    EXPECT_EQ(r.count, 2);
    // Green takes over red's rank. It covers 14 pixels now against white's 10, yet stays second:
    // merging does not sort the palette again.
    EXPECT_EQ(r.Find(kGreen), 1);
    EXPECT_EQ(r.flags[1], CT_SHOWN);
    // Former red and former blue pixels now hold the same value.
    EXPECT_EQ(At(r.image, 0, 0), At(r.image, 5, 0));

    // Deleting green maps its pixels to white, in a new image; the old one stays.
    r.flags[1] = CT_SHOWN | CT_SELECTED;
    tagNewImageRecord* after = nullptr;
    ASSERT_EQ(CT_DeleteColor(0, r.image, &r.count, r.palette, r.flags, r.index, &after), 1);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(At(after, 0, 0), r.index[0]);
    // r still owns the old image, and the test disposes of after itself.
    EXPECT_NE(At(r.image, 0, 0), r.index[0]);
    // Nothing selected, or everything: nothing to delete.
    tagNewImageRecord* none = nullptr;
    EXPECT_EQ(CT_DeleteColor(0, after, &r.count, r.palette, r.flags, r.index, &none), 0);
    // White is the only colour left, so selecting it selects everything.
    r.flags[0] = CT_SELECTED;
    EXPECT_EQ(CT_DeleteColor(0, after, &r.count, r.palette, r.flags, r.index, &none), 0);
    EXPECT_EQ(none, nullptr);
    DisposeImageRecord(after);
    DisposeImageRecord(src);
}

TEST(PixelTools, BucketFillAndTheMagicWandTakeOneFourConnectedRegion) {
    // Two red regions that touch only at a corner.
    tagNewImageRecord* src = Picture({"rrw", "rrw", "wwr"});
    Reduced r;
    ASSERT_TRUE(Reduce(src, CT_POPULARITY, 2, r));
    // The fill calls take pixel values, so the ranks Find gives are translated first.
    const short red = r.index[r.Find(kRed)], white = r.index[r.Find(kWhite)];
    int32_t* rows = nullptr;
    short index = -1, first = 0, last = 0;
    RECT bounds{};
    ASSERT_EQ(MO_GetMagicWandRLRegion(r.image, 0, 0, &index, &bounds, &rows, &first, &last), 1);
    EXPECT_EQ(index, red);
    // The ends differ in kind: bounds.right and bounds.bottom lie one past the region, while last
    // and a run's end are the last row and column in it. The 2 by 2 block thus has bounds of 2 but
    // ends at 1.
    EXPECT_EQ(bounds.right, 2);
    EXPECT_EQ(bounds.bottom, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    const NVRunRecord* run = MO_RunIdxToPtr(rows[1]);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start, 0);
    EXPECT_EQ(run->end, 1);
    EXPECT_EQ(run->row, 1);
    // Zero marks a row without a run; the red pixel in row 2 touches the block only at a corner.
    EXPECT_EQ(rows[2], 0);
    // The result is the number of pixels filled.
    EXPECT_EQ(MO_FillMagicWandRLRegion(r.image, rows, first, last, white), 4);
    MO_FreeMagicWandRLRegion(&rows, first, last);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(At(r.image, 2, 2), red);

    RECT changed{};
    // The wand's fill joined the 4 pixels of the block to the 4 that were white before, which
    // makes one region of 8.
    EXPECT_EQ(CT_BucketFill(r.image, 0, 0, red, &changed), 8);  // all the white, around the corner pixel
    EXPECT_EQ(changed.right, 3);
    // The region has the fill colour already, so no pixel changes; the next call starts outside
    // the picture and changes none either.
    EXPECT_EQ(CT_BucketFill(r.image, 0, 0, red, &changed), 0);
    EXPECT_EQ(CT_BucketFill(r.image, 5, 0, white, &changed), 0);
    DisposeImageRecord(src);
}

TEST(PixelTrace, RegionsWithTheirHolesAndAreas) {
    // With pixels of size 1 the area equals the pixel count, so one number checks both: the ring
    // has 16 - 4 = 12. In the last case the inner white pixel meets the outer one at a corner, and
    // the outline runs in through that corner instead of leaving a hole.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int regions;  // of colour 1
        int holes;    // of the first region
        double area;  // of the first region's outline, less its holes
    } cases[] = {
        {"one pixel", {"r"}, 1, 0, 1},
        {"a ring", {"rrrr", "rwwr", "rwwr", "rrrr"}, 1, 1, 12},
        {"an L", {"rw", "rw", "rr"}, 1, 0, 4},
        {"corner neighbours stay apart", {"rw", "wr"}, 2, 0, 1},
        {"two holes", {"rrrrr", "rwrwr", "rrrrr"}, 1, 2, 13},
        {"a hole touching the outline at a corner", {"rrr", "rwr", "rrw"}, 1, 0, 7},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        std::vector<uint8_t> idx;
        for (const std::string& row : c.rows)
            for (char ch : row) idx.push_back(ch == 'r' ? 1 : 0);
        std::vector<NVTracedRegion> regions = NVTraceIndexedRegions(idx.data(), w, h, {1}, 0);
        ASSERT_EQ(static_cast<int>(regions.size()), c.regions) << c.name;
        const NVTracedRegion& r = regions[0];
        // The first ring is the outline, the others are holes.
        EXPECT_EQ(static_cast<int>(r.rings.size()) - 1, c.holes) << c.name;
        double area = 0;
        // Ring areas are signed, the outline's positive and a hole's negative, so the plain sum
        // already leaves the holes out.
        for (const auto& ring : r.rings) area += NVRingArea(ring);
        EXPECT_DOUBLE_EQ(area, c.area) << c.name;
        EXPECT_EQ(r.pixels, static_cast<long>(c.area)) << c.name;
        EXPECT_GT(NVRingArea(r.rings[0]), 0) << c.name;
        // Straight runs are single edges: a ring's corners only.
        if (std::string(c.name) == "a ring") EXPECT_EQ(r.rings[0].size(), 4u);
    }
    // Smoothing with a tolerance keeps a staircase's outline close and shorter.
    std::vector<uint8_t> stairs(16 * 16, 0);
    // Row y has y + 1 pixels set, 136 in all, with a step of one pixel in each row along the
    // slanted side.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= y; ++x) stairs[y * 16 + x] = 1;
    auto exact = NVTraceIndexedRegions(stairs.data(), 16, 16, {1}, 0);
    auto smooth = NVTraceIndexedRegions(stairs.data(), 16, 16, {1}, 1.0);
    ASSERT_EQ(smooth.size(), 1u);
    EXPECT_LT(smooth[0].rings[0].size(), exact[0].rings[0].size());
    // Smoothing may shift the area of 136 by at most 12.
    EXPECT_NEAR(NVRingArea(smooth[0].rings[0]), NVRingArea(exact[0].rings[0]), 12);
}

TEST(TracingTolerance, TheSliderAndTheToleranceAreAMatchedPair) {
    // Each slider position must survive the way to a tolerance and back. Tolerances beyond either
    // end land on 0 or 100, and one that is not a number on 0.
    for (short v : {0, 1, 37, 100}) EXPECT_EQ(ToleranceToValue(ValueToTolerance(v)), v);
    EXPECT_EQ(ToleranceToValue(-1), 0);
    EXPECT_EQ(ToleranceToValue(1e9), 100);
    EXPECT_EQ(ToleranceToValue(std::nan("")), 0);
}

// The tracing callback of these tests: reduces to three colours and hides white.
int gAsked = 0;
int FakeDialog(HWND, ColorTracingRecord*, tagNewImageRecord* source, RECT* bound, tagNewImageRecord** slot,
               short* count, short* flags) {
    ++gAsked;
    *count = 3;
    RGBQUAD pal[256];
    short f[256], idx[256];
    if (!CT_PosterizePreview(CT_POPULARITY, source, bound, count, pal, f, idx, slot)) return 0;
    // pal comes by rank, but the caller's flags are looked up by pixel value, hence flags[idx[i]].
    // Writing flags[i] would hide the wrong colour whenever the two orders differ.
    for (int i = 0; i < *count; ++i) {
        const bool white = pal[i].rgbRed == 255 && pal[i].rgbGreen == 255 && pal[i].rgbBlue == 255;
        flags[idx[i]] = static_cast<short>(white ? 0 : CT_SHOWN);
    }
    return 1;
}
// Cancelling means returning 0 with no image in the slot.
int CancelDialog(HWND, ColorTracingRecord*, tagNewImageRecord*, RECT*, tagNewImageRecord** slot, short*, short*) {
    *slot = nullptr;
    return 0;
}

class ColourTracing : public ::testing::Test {
protected:
    void SetUp() override {
        NVSetCurrentDrawing(&db);
        // Black is colour 0 and the active one, so each test starts from a colour count of 1.
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        db.SetActiveColorIndex(0);
        // The dialog link outlives the fixture, so it is saved here and put back in TearDown;
        // otherwise a fake would stay linked for later tests.
        before = NVGetDoColorVecParam();
    }
    void TearDown() override {
        NVLinkDoColorVecParam(before);
        // db is a member and is destroyed after TearDown, so the global pointer to it must be
        // cleared first.
        NVSetCurrentDrawing(nullptr);
    }
    std::vector<int32_t> Paths() const {
        std::vector<int32_t> out;
        // Only compound entries count as traced paths; other members of the chain are passed over.
        for (int32_t e : db.ChainMembers(db.DrawingLayerHead()))
            if (db.Entry(e).type == kEntCompound) out.push_back(e);
        return out;
    }
    DrawingDatabase db;
    NVDoColorVecParamFn before = nullptr;
};

TEST_F(ColourTracing, ShownColoursBecomeFilledPathsInLayersOfTheirColourAsOneUndoStep) {
    NVLinkDoColorVecParam(FakeDialog);
    tagNewImageRecord* src = Picture({"rrrrbb", "rwwrbb", "rrrrbb", "wwwwww"});
    ColorTracingRecord settings{};
    FuncStatus status{};
    // The counter is shared by all tests in the file, so it starts again here.
    gAsked = 0;
    // The image covers 6 by 4 inches with its top left corner at (0, 4).
    EXPECT_EQ(HF_ColorTracing(&status, &settings, src, 0, 0, 0, 6, 4), 1);
    EXPECT_EQ(gAsked, 1);
    EXPECT_EQ(status.status, FS_DONE);
    std::vector<int32_t> paths = Paths();
    ASSERT_EQ(paths.size(), 2u);  // the red ring and the blue bar; white was hidden
    std::set<std::string> layers;
    for (int32_t e : paths) {
        const int32_t layer = db.LayerOfEntity(e);
        const auto* l = std::get_if<LayerData>(db.Data(layer));
        ASSERT_NE(l, nullptr);
        layers.insert(l->name);
        NVOutline o;
        ASSERT_TRUE(db.Outline(e, o));
        // Layer colours have 16 bits a part, so full red is 0xFFFF. The blue bar's layer has no
        // red, which is enough to tell the two apart.
        if (l->colour.red == 0xFFFF) {
            EXPECT_EQ(o.size(), 2u);  // outline and hole
        } else {
            EXPECT_EQ(l->colour.blue, 0xFFFF);
            EXPECT_EQ(o.size(), 1u);
        }
        for (const NVOutlinePath& p : o)
            for (const NVOutlineSeg& s : p.segs) {
                EXPECT_GE(s.p.x, 0);
                EXPECT_LE(s.p.x, 6);
                // One pixel is one unit and y runs upwards, so the bottom row of the picture lies
                // between 0 and 1.
                EXPECT_GE(s.p.y, 1);  // the bottom row is white
                EXPECT_LE(s.p.y, 4);
            }
    }
    EXPECT_EQ(layers.size(), 2u);
    // Black from SetUp, plus the new red and blue.
    EXPECT_EQ(db.ColorCount(), 3);
    // One undo takes the paths and the new layers away.
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(db.ColorCount(), 1);
    // Filled whole, the ring keeps its outline only.
    settings.optionA = 1;
    // The undo has put the drawing back to its start, so Paths finds only what this second trace
    // makes.
    EXPECT_EQ(HF_ColorTracing(&status, &settings, src, 0, 0, 0, 6, 4), 1);
    for (int32_t e : Paths()) {
        NVOutline o;
        ASSERT_TRUE(db.Outline(e, o));
        EXPECT_EQ(o.size(), 1u);
    }
    DisposeImageRecord(src);
}

TEST_F(ColourTracing, ACancelledDialogOrAColourAlreadyThereChangeNothingElse) {
    tagNewImageRecord* src = Picture({"rr", "rr"});
    ColorTracingRecord settings{};
    FuncStatus status{};
    NVLinkDoColorVecParam(CancelDialog);
    // The cancelled trace must leave neither a path nor a colour layer behind.
    EXPECT_EQ(HF_ColorTracing(&status, &settings, src, 0, 0, 0, 2, 2), 0);
    EXPECT_EQ(status.status, FS_CANCELLED);
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(db.ColorCount(), 1);
    // Red is a layer already: the trace uses it.
    db.StoreColorLayer(RGBColor{0xFFFF, 0, 0}, "Red");
    NVLinkDoColorVecParam(FakeDialog);
    EXPECT_EQ(HF_ColorTracing(&status, &settings, src, 0, 0, 0, 2, 2), 1);
    ASSERT_EQ(Paths().size(), 1u);
    // Still black and red: a second red layer would make it 3.
    EXPECT_EQ(db.ColorCount(), 2);
    // Red was stored after black, so its index is 1.
    EXPECT_EQ(db.ColorIndexOfLayer(db.LayerOfEntity(Paths()[0])), 1);
    DisposeImageRecord(src);
}

TEST_F(ColourTracing, OneBitImagesAreTracedBlackOnWhiteInTheActiveColour) {
    LocalEnv env{};
    // DoVectorize takes its image from this global, which is pointed at a local here and restored
    // at the end.
    LocalEnv* saved = _gLocalEnv;
    _gLocalEnv = &env;
    // A black ring and a black dot on white, 1 bit.
    env.currentImage = Picture({"bbbbw", "bwwbw", "bbbbw", "wwwwb"}, 1);
    // The box has the picture's own proportions, 5 by 4.
    const double box[4] = {0, 0, 5, 4};
    EXPECT_EQ(DoVectorize(box, 2, nullptr), 1);
    std::vector<int32_t> paths = Paths();
    // The dot meets the ring only at a corner, so it becomes a path of its own.
    ASSERT_EQ(paths.size(), 2u);
    // A multiset, because the order of the paths does not matter: the ring has an outline and a
    // hole, the dot an outline only.
    std::multiset<size_t> subpaths;
    for (int32_t e : paths) {
        NVOutline o;
        ASSERT_TRUE(db.Outline(e, o));
        subpaths.insert(o.size());
        EXPECT_EQ(db.ColorIndexOfLayer(db.LayerOfEntity(e)), 0);  // the active colour, black
    }
    EXPECT_EQ(subpaths, (std::multiset<size_t>{1, 2}));
    EXPECT_EQ(db.ColorCount(), 1);
    // Mode 0 fills the ring whole; without an image nothing happens.
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_EQ(DoVectorize(box, 0, nullptr), 1);
    for (int32_t e : Paths()) {
        NVOutline o;
        ASSERT_TRUE(db.Outline(e, o));
        EXPECT_EQ(o.size(), 1u);
    }
    DisposeImageRecord(env.currentImage);
    // Cleared after disposal, so that the last call finds no image instead of a dangling pointer.
    env.currentImage = nullptr;
    EXPECT_EQ(DoVectorize(box, 2, nullptr), 0);
    _gLocalEnv = saved;
}

}  // namespace
