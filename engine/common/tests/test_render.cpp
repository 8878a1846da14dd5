// The view's rendering: every kind of object drawn into the off-screen image in its colour, the page,
// the display switches, culling, the selection's handles on the view and partial redraws.
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const RGBColor kRed{255, 0, 0};
const RGBColor kBlue{0, 0, 255};
const RGBColor kGreen{0, 160, 0};
const RGBColor kPaper{255, 255, 224};  // substrate
constexpr COLORREF kRedRef = RGB(255, 0, 0);
constexpr COLORREF kBlueRef = RGB(0, 0, 255);
constexpr COLORREF kGreenRef = RGB(0, 160, 0);
constexpr COLORREF kPaperRef = RGB(255, 255, 224);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory bitmap standing in for the view window's device context.
struct Canvas {
    Canvas(int w, int h) {
        dc = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = ::SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

std::vector<COLORREF> Pixels(HDC dc, int w, int h) {
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(::GetPixel(dc, x, y));
    return out;
}

class Render : public ::testing::Test {
protected:
    static constexpr int W = 500, H = 400;

    void SetUp() override {
        NVSetCurrentDrawing(&db);
        red = db.StoreColorLayer(kRed, "Red");
        blue = db.StoreColorLayer(kBlue, "Blue");
        green = db.StoreColorLayer(kGreen, "Green");
        ASSERT_TRUE(red && blue && green);

        std::memset(&env, 0, sizeof env);
        env.showColors = 1;
        env.showFills = 1;
        env.templateShown = 1;
        env.substrate = &paper;
        env.viewDC = view.dc;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;

        // 50 pixels per inch; the view shows x -1 to 9 and y 7 down to -1, the page is (0, 0) to (8, 6).
        InitScreenInfo(&screen);
        InitScreenInfo(&prev);
        screen.pageX = &page[0];
        screen.pageY = &page[1];
        screen.pageWidth = &page[2];
        screen.pageHeight = &page[3];
        screen.scale = 50.0;
        screen.x1 = -1.0;
        screen.y1 = 7.0;
        RECT r{0, 0, W, H};
        screen.UpdateDrawingInfo(r);
        NVSetCurrentScreens(&screen, &prev);
        // Regen and the zooms end in the view redraw; other tests put their own in its place.
        NVSetViewRedrawHook(&NVRegenView);
    }
    void TearDown() override {
        ClearAllAttentions();
        DisposeOffScreenBitmap();
        InitAttBitmap(nullptr);
        _gLocalEnv = savedEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
    }

    int32_t Box(int colour, double x0, double y0, double x1, double y1, short fill = kFillSolid) {
        db.SetActiveColorIndex(colour);
        BoxData b;
        b.cx = (x0 + x1) / 2;
        b.cy = (y0 + y1) / 2;
        b.hw = (x1 - x0) / 2;
        b.hh = (y1 - y0) / 2;
        int32_t e = 0;
        EXPECT_EQ(db.StoreBox(b, fill, 0, &e), 0);
        return e;
    }
    // Pixel of the image (or of the view) at a drawing point.
    COLORREF Image(double x, double y) const { return At(env.offscreenDC, x, y); }
    COLORREF View(double x, double y) const { return At(view.dc, x, y); }
    COLORREF At(HDC dc, double x, double y) const {
        int px = 0, py = 0;
        screen.DrawingToScreen(x, y, &px, &py);
        return ::GetPixel(dc, px, py);
    }
    // Whether any pixel of the 3 x 3 block around the point has the colour.
    bool Near(double x, double y, COLORREF c) const {
        int px = 0, py = 0;
        screen.DrawingToScreen(x, y, &px, &py);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (::GetPixel(env.offscreenDC, px + dx, py + dy) == c) return true;
        return false;
    }

    DrawingDatabase db;
    int32_t red = 0, blue = 0, green = 0;
    RGBColor paper = kPaper;
    double page[4] = {0.0, 0.0, 8.0, 6.0};
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    ScreenInfo screen{}, prev{};
    Canvas view{W, H};
};

TEST_F(Render, PageOnTheSubstrateWithAShadowTheRestGrey) {
    Regen();
    ASSERT_NE(env.offscreenDC, nullptr);
    EXPECT_EQ(Image(4, 3), kPaperRef);
    EXPECT_EQ(Image(-0.5, 3), NV_VIEW_BACKGROUND);
    EXPECT_EQ(Image(4, 6.5), NV_VIEW_BACKGROUND);
    // The shadow shows below and right of the page's bottom-right corner.
    int px = 0, py = 0;
    screen.DrawingToScreen(8, 0, &px, &py);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px + 2, py + 2), NV_PAGE_SHADOW);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px + 2, py - 20), NV_PAGE_SHADOW);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px + NV_PAGE_SHADOW_PIXELS + 2, py + 2), NV_VIEW_BACKGROUND);
    // The view got the same picture.
    EXPECT_EQ(View(4, 3), kPaperRef);
    EXPECT_EQ(View(-0.5, 3), NV_VIEW_BACKGROUND);
}

TEST_F(Render, EveryKindOfObjectIsDrawnInItsLayersColour) {
    Box(0, 0.5, 0.5, 1.5, 1.5);
    db.SetActiveColorIndex(1);
    int32_t oval = 0;
    ASSERT_EQ(db.StoreOval(3, 1, 0.6, 0.4, 30, kFillSolid, 0, &oval), 0);
    int32_t poly = 0;
    ASSERT_EQ(db.StorePolygon({{5, 0.5}, {7, 0.5}, {6, 2}}, kFillSolid, 0, &poly), 0);
    // A closed Bézier path: a lens between (1, 3) and (3, 3).
    db.SetActiveColorIndex(2);
    int32_t lens = 0, path = 0, seg = 0;
    ASSERT_EQ(db.StoreCompound(0, kFillSolid, &lens, &path), 0);
    db.StoreMoveTo(path, 1, 3, true, &seg);
    db.StoreCurveTo(path, 1.5, 4, 2.5, 4, 3, 3, &seg);
    db.StoreCurveTo(path, 2.5, 2, 1.5, 2, 1, 3, &seg);
    // An open stroked curve from (4, 3) to (6, 3) bulging up to y 3.75 in its middle.
    db.SetActiveColorIndex(0);
    int32_t arc = 0, arcPath = 0;
    ASSERT_EQ(db.StoreCompound(0, kFillNone, &arc, &arcPath), 0);
    db.StoreMoveTo(arcPath, 4, 3, false, &seg);
    db.StoreCurveTo(arcPath, 4, 4, 6, 4, 6, 3, &seg);
    // A text with the outline the text engine gave: a square from (7, 3) to (7.8, 3.8).
    db.SetActiveColorIndex(1);
    TextData t;
    t.x = 7;
    t.y = 3;
    t.size = 0.8;
    t.text = "O";
    NVOutlinePath sq;
    sq.start = {7, 3};
    for (NVPoint p : {NVPoint{7.8, 3}, NVPoint{7.8, 3.8}, NVPoint{7, 3.8}, NVPoint{7, 3}}) {
        NVOutlineSeg s;
        s.p = p;
        sq.segs.push_back(s);
    }
    sq.closed = true;
    t.outline = {sq};
    int32_t text = 0;
    ASSERT_EQ(db.StoreText(t, kFillSolid, 0, &text), 0);
    // A group: its members keep their own colours.
    int32_t g1 = Box(2, 0.5, 4.5, 1.0, 5.0), g2 = Box(1, 1.5, 4.5, 2.0, 5.0), group = 0;
    ASSERT_EQ(db.GroupEntities({g1, g2}, &group), 0);
    // A placed image: its frame with a cross.
    db.SetActiveColorIndex(0);
    ImageData im;
    im.cx = 4;
    im.cy = 5;
    im.hw = 1;
    im.hh = 0.5;
    int32_t image = 0;
    ASSERT_EQ(db.StoreImage(im, 0, &image), 0);

    Regen();
    struct Case {
        const char* what;
        double x, y;
        COLORREF expected;
    } cases[] = {
        {"inside the box", 1, 1, kRedRef},
        {"beside the box", 1.8, 1, kPaperRef},
        {"inside the oval", 3, 1, kBlueRef},
        {"beyond the oval's long axis", 3.75, 1, kPaperRef},
        {"inside the triangle", 6, 1, kBlueRef},
        {"above the triangle's side", 5.3, 1.8, kPaperRef},
        {"inside the lens", 2, 3.5, kGreenRef},
        {"above the lens", 2, 3.9, kPaperRef},
        {"under the open curve", 5, 3.4, kPaperRef},
        {"inside the text's outline", 7.4, 3.4, kBlueRef},
        {"first group member", 0.75, 4.75, kGreenRef},
        {"second group member", 1.75, 4.75, kBlueRef},
        {"between the members", 1.25, 4.75, kPaperRef},
        {"the image's cross", 4, 5, kRedRef},
        {"inside the image off the cross", 4, 5.3, kPaperRef},
    };
    for (const Case& c : cases) EXPECT_EQ(Image(c.x, c.y), c.expected) << c.what;
    EXPECT_TRUE(Near(5, 3.75, kRedRef)) << "the open curve crosses its middle";
    EXPECT_TRUE(Near(4, 5.5, kRedRef)) << "the image's frame";
    EXPECT_TRUE(Near(5, 4.5, kRedRef)) << "the image's frame corner";
    EXPECT_EQ(NVGetLastRenderStats().drawn, 9);
}

TEST_F(Render, TheImageIsWrittenDirectlyAsGdiWouldDrawIt) {
    // Small and large shapes, filled and outlined, straight and curved, upright and turned.
    for (int i = 0; i < 6; ++i) {
        db.SetActiveColorIndex(i % 3);
        int32_t e = 0;
        db.StoreOval(0.8 + i * 1.3, 1, 0.15 + 0.1 * i, 0.4, 20.0 * i, i % 2 ? kFillNone : kFillSolid, 0, &e);
        db.StorePolygon({{0.5 + i * 1.3, 2}, {1.3 + i * 1.3, 2.2}, {0.7 + i * 1.3, 3}, {1.0 + i * 1.3, 2.3}},
                        i % 2 ? kFillSolid : kFillNone, 0, &e);
        BoxData b;
        b.cx = 1 + i * 1.3;
        b.cy = 4;
        b.hw = 0.5;
        b.hh = 0.3;
        b.angle = 15.0 * i;
        b.style = static_cast<int16_t>(i % 2);
        b.hc = b.vc = 0.15;
        db.StoreBox(b, i % 3 ? kFillSolid : kFillNone, 0, &e);
    }
    db.SetActiveColorIndex(1);
    int32_t big = 0, path = 0, seg = 0;
    db.StoreCompound(0, kFillSolid, &big, &path);  // a ring: the inner subpath is a hole
    db.StoreMoveTo(path, 1, 5, true, &seg);
    db.StoreCurveTo(path, 1, 6.5, 7, 6.5, 7, 5, &seg);
    db.StoreCurveTo(path, 7, 4.6, 1, 4.6, 1, 5, &seg);
    db.StoreSubPath(big, &path);
    db.StoreMoveTo(path, 3, 5.3, true, &seg);
    db.StoreLineTo(path, 5, 5.3, &seg);
    db.StoreLineTo(path, 4, 5.8, &seg);

    Regen();
    Canvas gdi(W, H);
    NVRenderOptions options;
    options.substrate = kPaperRef;
    NVRenderDrawing(gdi.dc, db, screen, options);
    std::vector<COLORREF> direct = Pixels(env.offscreenDC, W, H), drawn = Pixels(gdi.dc, W, H);
    // Edges may fall a pixel apart (lines stepped, curves flattened differently); nothing more.
    auto closeBy = [&](const std::vector<COLORREF>& img, int x, int y, COLORREF c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int xx = std::clamp(x + dx, 0, W - 1), yy = std::clamp(y + dy, 0, H - 1);
                if (img[yy * W + xx] == c) return true;
            }
        return false;
    };
    int ink = 0, differ = 0, apart = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            COLORREF a = direct[y * W + x], b = drawn[y * W + x];
            ink += b != kPaperRef && b != NV_VIEW_BACKGROUND && b != NV_PAGE_SHADOW;
            if (a == b) continue;
            ++differ;
            if (!closeBy(drawn, x, y, a) || !closeBy(direct, x, y, b)) ++apart;
        }
    EXPECT_GT(ink, 10000);
    EXPECT_LT(differ, ink / 20);
    EXPECT_EQ(apart, 0) << "pixels unlike anything near them in the other picture";
    EXPECT_EQ(Image(4, 5.5), kPaperRef) << "the hole";
    EXPECT_EQ(Image(4, 5.15), kBlueRef);
}

TEST_F(Render, ATextWithoutOutlineIsGdiTextAtItsPlace) {
    db.SetActiveColorIndex(1);
    TextData t;
    t.x = 1;
    t.y = 2;
    t.size = 1.0;
    t.font = "Arial";
    t.text = "HH";
    int32_t text = 0;
    ASSERT_EQ(db.StoreText(t, kFillSolid, 0, &text), 0);
    Regen();
    // Its letters lie right of and above the base point, and nothing of it left of it.
    int inside = 0, left = 0;
    for (double x = 1.02; x < 2.0; x += 0.02)
        for (double y = 2.02; y < 2.7; y += 0.02) inside += Image(x, y) == kBlueRef;
    for (double y = 2.02; y < 2.7; y += 0.02) left += Image(0.9, y) == kBlueRef;
    EXPECT_GT(inside, 50);
    EXPECT_EQ(left, 0);
}

// A pattern whose tile is red on its left half and blue on its right, one inch square, fills a box;
// the tiles stand on the drawing's origin, rows shift, gaps show what lies below, and an object whose
// pattern the drawing lacks is filled plain.
TEST_F(Render, APatternFillPaintsTheTilesOfItsPattern) {
    PatternData halves;
    halves.name = "Halves";
    int32_t pattern = 0;
    ASSERT_EQ(db.StorePattern(kHeadPatterns, halves, &pattern), 0);
    ASSERT_EQ(db.SetPattern(pattern, 9), 0);
    db.SetActiveColorIndex(0);
    db.StoreBox(BoxData{0.25, 0.5, 0.25, 0.5}, kFillSolid, db.Entry(pattern).ownChain, nullptr);
    db.SetActiveColorIndex(1);
    db.StoreBox(BoxData{0.75, 0.5, 0.25, 0.5}, kFillSolid, db.Entry(pattern).ownChain, nullptr);
    db.UpdateExtent(pattern);
    const int32_t filled = Box(2, 0, 0, 4, 2, kFillPattern), plain = Box(2, 5, 0, 7, 2, kFillPattern);
    db.SetPattern(filled, 9);
    db.SetPattern(plain, 33);

    struct Probe {
        double x, y;
        COLORREF expected;
    };
    auto check = [&](const char* what, std::initializer_list<Probe> probes) {
        // Into our own image (pixels written directly), and through GDI into any device context.
        Regen();
        NVRenderOptions options;
        options.substrate = kPaperRef;
        Canvas other(W, H);
        NVRenderDrawing(other.dc, db, screen, options);
        for (const Probe& p : probes) {
            EXPECT_EQ(Image(p.x, p.y), p.expected) << what << " at " << p.x << ", " << p.y;
            EXPECT_EQ(At(other.dc, p.x, p.y), p.expected) << what << " through GDI at " << p.x << ", " << p.y;
        }
    };
    check("tiles side by side", {{0.25, 0.5, kRedRef}, {0.75, 0.5, kBlueRef}, {2.25, 1.5, kRedRef},
                                 {3.75, 1.5, kBlueRef}, {6, 1, kGreenRef}});
    EXPECT_TRUE(Near(0, 1, kGreenRef)) << "outlined in its own colour";

    PatternData shifted = *db.Pattern(pattern);
    shifted.rowShift = 0.5;
    ASSERT_EQ(db.ReplaceData(pattern, shifted), 0);
    check("every row half a tile on", {{0.25, 0.5, kBlueRef}, {0.75, 0.5, kRedRef}, {0.25, 1.5, kRedRef}});

    shifted.rowShift = 0;
    shifted.hSpacing = 100;
    ASSERT_EQ(db.ReplaceData(pattern, shifted), 0);
    check("a gap of one tile between tiles", {{0.25, 0.5, kRedRef}, {1.5, 0.5, kPaperRef}, {2.75, 0.5, kBlueRef}});
}

TEST_F(Render, HiddenColourLayersAreLeftOut) {
    Box(0, 1, 1, 2, 2);
    Box(2, 3, 1, 4, 2);
    ASSERT_EQ(db.SetLayerStatus(green, kLayerHidden), 0);
    Regen();
    EXPECT_EQ(Image(1.5, 1.5), kRedRef);
    EXPECT_EQ(Image(3.5, 1.5), kPaperRef);
    EXPECT_EQ(NVGetLastRenderStats().drawn, 1);
}

TEST_F(Render, DisplaySwitchesTakeFillsAndColoursAway) {
    Box(0, 1, 1, 3, 3);
    struct Case {
        int colours, fills;
        COLORREF inside, edge;
    } cases[] = {
        {1, 1, kRedRef, kRedRef},
        {1, 0, kPaperRef, kRedRef},
        {0, 1, kPaperRef, kBlack},
        {0, 0, kPaperRef, kBlack},
    };
    for (const Case& c : cases) {
        env.showColors = c.colours;
        env.showFills = c.fills;
        Regen();
        EXPECT_EQ(Image(2, 2), c.inside) << c.colours << c.fills;
        EXPECT_TRUE(Near(1, 2, c.edge)) << c.colours << c.fills;
    }
}

TEST_F(Render, WidePensStrokeAtTheirWidth) {
    int32_t box = Box(0, 2, 2, 4, 4, kFillNone);
    ASSERT_EQ(db.SetPenWidth(box, 100), 0);  // 0.1 inch: 5 pixels
    Regen();
    int px = 0, py = 0;
    screen.DrawingToScreen(2, 3, &px, &py);  // the left side's middle
    EXPECT_EQ(::GetPixel(env.offscreenDC, px - 2, py), kRedRef);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px + 2, py), kRedRef);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px - 4, py), kPaperRef);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px + 4, py), kPaperRef);
    // Without colours every outline is the thinnest.
    env.showColors = 0;
    Regen();
    EXPECT_EQ(::GetPixel(env.offscreenDC, px, py), kBlack);
    EXPECT_EQ(::GetPixel(env.offscreenDC, px + 2, py), kPaperRef);
}

TEST_F(Render, HiddenTemplatesAreNotDrawn) {
    db.SetActiveColorIndex(0);
    ImageData im;
    im.cx = 4;
    im.cy = 3;
    im.hw = 1;
    im.hh = 1;
    int32_t image = 0;
    ASSERT_EQ(db.StoreImage(im, 0, &image), 0);
    env.templateShown = 0;
    Regen();
    EXPECT_EQ(Image(4, 3), kPaperRef);
}

TEST_F(Render, ObjectsOutsideTheViewAreNotLookedAt) {
    for (int i = 0; i < 50; ++i) Box(0, 20 + i, 20, 20.5 + i, 20.5);
    int32_t in = Box(1, 1, 1, 2, 2);
    int32_t far1 = Box(2, -30, 1, -29, 2), far2 = Box(2, 30, 1, 31, 2), group = 0;
    ASSERT_EQ(db.GroupEntities({far1, far2}, &group), 0);  // its extent spans the view, its members do not
    Regen();
    NVRenderStats s = NVGetLastRenderStats();
    EXPECT_EQ(s.drawn, 1);
    EXPECT_EQ(s.culled, 52);
    EXPECT_EQ(Image(1.5, 1.5), kBlueRef);
    (void)in;
}

TEST_F(Render, DeepZoomsStillFillWhatIsInView) {
    db.SetActiveColorIndex(0);
    int32_t oval = 0;
    ASSERT_EQ(db.StoreOval(4, 3, 3, 2, 0, kFillSolid, 0, &oval), 0);
    // 100000 pixels per inch around the oval's rightmost point (7, 3): millions of pixels from its
    // centre, far past what GDI coordinates hold.
    screen.scale = NV_MAX_SCALE;
    screen.x1 = 7.0 - (W / 2.0) / screen.scale;
    screen.y1 = 3.0 + (H / 2.0) / screen.scale;
    RECT r{0, 0, W, H};
    screen.UpdateDrawingInfo(r);
    Regen();
    EXPECT_EQ(::GetPixel(env.offscreenDC, W / 2 - 20, H / 2), kRedRef);
    EXPECT_EQ(::GetPixel(env.offscreenDC, 10, 10), kRedRef);
    EXPECT_EQ(::GetPixel(env.offscreenDC, W / 2 + 20, H / 2), kPaperRef);
}

TEST_F(Render, SelectionHandlesSitOnTheViewAtTheExtentsCorners) {
    int32_t box = Box(0, 2, 2, 4, 3);
    db.InsertSelection(box);
    Regen();
    EXPECT_EQ(NVAttentionCount(), 8);
    const NVPoint handles[] = {{2, 3}, {3, 3}, {4, 3}, {4, 2.5}, {4, 2}, {3, 2}, {2, 2}, {2, 2.5}};
    for (const NVPoint& p : handles) {
        EXPECT_EQ(View(p.x, p.y), kBlack) << p.x << "," << p.y;
        EXPECT_EQ(Image(p.x, p.y), kRedRef) << "the image itself holds no handles";
    }
    EXPECT_EQ(View(3, 2.5), kRedRef);
    // A scroll takes them off and puts them back afterwards.
    DoStageDrawFunc(4);
    EXPECT_EQ(NVAttentionCount(), 0);
    EXPECT_EQ(View(2, 2), kRedRef);
    DoStageDrawFunc(1);
    EXPECT_EQ(NVAttentionCount(), 8);
    EXPECT_EQ(View(2, 2), kBlack);
    // Taking the highlights off gives back the picture underneath.
    ClearAllAttentions();
    EXPECT_EQ(NVAttentionCount(), 0);
    EXPECT_EQ(Pixels(view.dc, W, H), Pixels(env.offscreenDC, W, H));

    // Without an image the pixels kept under the handles come back.
    DisposeOffScreenBitmap();
    DrawStackAttentions();
    EXPECT_EQ(View(2, 2), kBlack);
    ClearAllAttentions();
    EXPECT_EQ(View(2, 2), kRedRef);
    EXPECT_EQ(View(1.9, 1.9), kPaperRef);
}

TEST_F(Render, AnUpdateAreaRedrawTouchesOnlyItsRectangle) {
    int32_t a = Box(0, 1, 1, 2, 2), b = Box(0, 5, 1, 6, 2);
    Regen();
    std::vector<COLORREF> before = Pixels(env.offscreenDC, W, H);
    db.SetColor(a, db.Entry(blue).colorId);
    db.SetColor(b, db.Entry(blue).colorId);
    PortRegen(1, 1, 2, 2, 5);
    EXPECT_EQ(Image(1.5, 1.5), kBlueRef);
    EXPECT_EQ(Image(5.5, 1.5), kRedRef) << "outside the area nothing was drawn again";
    EXPECT_EQ(View(1.5, 1.5), kBlueRef);
    EXPECT_EQ(View(5.5, 1.5), kRedRef);
    // Every pixel that changed lies within the area and its few pixels of margin.
    std::vector<COLORREF> after = Pixels(env.offscreenDC, W, H);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    screen.DrawingToScreen(1, 2, &x0, &y0);
    screen.DrawingToScreen(2, 1, &x1, &y1);
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (after[y * W + x] == before[y * W + x]) continue;
            ++changed;
            EXPECT_TRUE(x >= x0 - 4 && x <= x1 + 4 && y >= y0 - 4 && y <= y1 + 4) << x << "," << y;
        }
    EXPECT_GT(changed, 2000);
    EXPECT_FALSE((*_gDrawScreen)->updateSet) << "the area is used up";
}

TEST_F(Render, AScrolledImageLeavesWhiteWhatItUncovers) {
    RECT all{0, 0, W, H};
    ::FillRect(view.dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    FillAreaWithWhiteColor(view.dc, 10, 20, W - 30, H - 40);  // the image moved right 10 and down 20
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    struct Case {
        int x, y;
        COLORREF expected;
    } cases[] = {
        {5, 5, kWhite},   {W / 2, 19, kWhite}, {W / 2, 20, kBlack}, {9, H / 2, kWhite}, {10, H / 2, kBlack},
        {W - 21, H / 2, kBlack}, {W - 20, H / 2, kWhite}, {W / 2, H - 21, kBlack}, {W / 2, H - 20, kWhite},
    };
    for (const Case& c : cases) EXPECT_EQ(::GetPixel(view.dc, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Render, ImageStaysCurrentUntilAskedOrTheViewMoves) {
    EXPECT_EQ(CheckScreenUpdate(1), 1) << "no image yet";
    Regen();
    EXPECT_EQ(CheckScreenUpdate(1), 0);
    CheckScreenUpdate(2);
    EXPECT_EQ(CheckScreenUpdate(1), 1);
    CheckScreenUpdate(0);
    EXPECT_EQ(CheckScreenUpdate(1), 0);
    screen.x1 += 1.0;  // a scroll
    EXPECT_EQ(CheckScreenUpdate(1), 1);
}

TEST_F(Render, ZoomsRepaintTheViewAndTheSecondTarget) {
    Canvas second(W, H);
    env.secondTargetDC = second.dc;
    Box(0, 1, 1, 2, 2);
    // Zoom onto the box: it fills the view's middle.
    screen.ZoomBy2Points(1, 1, 2, 2, 0);
    EXPECT_EQ(::GetPixel(view.dc, W / 2, H / 2), kRedRef);
    EXPECT_EQ(::GetPixel(view.dc, W / 2, 5), kRedRef);
    EXPECT_EQ(::GetPixel(second.dc, W / 2, 5), kRedRef);
    EXPECT_EQ(CheckScreenUpdate(1), 0);
}

TEST_F(Render, OneObjectDrawsInTheColourAsked) {
    int32_t box = Box(0, 1, 1, 2, 2);
    Regen();
    EXPECT_EQ(DrawOneElement(box, 1, kGreenRef, 0), 1);
    EXPECT_EQ(View(1.5, 1.5), kGreenRef);
    EXPECT_EQ(Image(1.5, 1.5), kRedRef);
    SwapOffToForeground();
    EXPECT_EQ(View(1.5, 1.5), kRedRef);

    // A segment just added to a path: the piece from the point before it, and nothing for the start.
    int32_t path = 0, compound = 0, start = 0, line = 0;
    ASSERT_EQ(db.StoreCompound(0, kFillNone, &compound, &path), 0);
    db.StoreMoveTo(path, 3, 1, false, &start);
    db.StoreLineTo(path, 5, 1, &line);
    EXPECT_EQ(DrawOneElement(start, 1, kBlueRef, 1), 0);
    EXPECT_EQ(DrawOneElement(line, 1, kBlueRef, 1), 1);
    EXPECT_EQ(View(4, 1), kBlueRef);
    EXPECT_EQ(View(2.9, 1), kPaperRef);
    EXPECT_EQ(View(5.1, 1), kPaperRef);
}

}  // namespace
