// The raster library: files of each kind written and read back with their pixels, damaged and
// oversized files refused before anything is allocated, and images drawn scaled, turned and faded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tiffimgs/imgsample.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "tests/support/imagefixture.h"
#include "tests/support/testsupport.h"

namespace {

// Fixes the resolution at 150 dpi, the figure the round-trip test expects back and divides pixel
// widths by to get inches.
template <class F>
tagNewImageRecord* MakeImage(int w, int h, int bits, F colour) {
    return nvtest::MakeImageRecord(w, h, bits, 150, colour);
}

// Returns a pixel as 0xRRGGBB at each of the three depths, with y counted from the top. Nothing
// checks the range, so x and y must lie inside the image. The colour is copied out before the
// handle is unlocked.
uint32_t Pixel(tagNewImageRecord* r, int x, int y) {
    auto* base = static_cast<uint8_t*>(::GlobalLock(r->dib));
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(base);
    // A biClrUsed of 0 stands for a full table, 2 entries at 1 bit and 256 at 8 bits. The count
    // matters because the pixels start right after the table.
    const int bits = bih->biBitCount, colours = bits <= 8 ? (bih->biClrUsed ? bih->biClrUsed : 1 << bits) : 0;
    auto* pal = reinterpret_cast<uint32_t*>(base + bih->biSize);
    const size_t stride = static_cast<size_t>(NVImgDibStride(bih->biWidth, bits));
    // Rows are stored bottom-up: in an image 13 rows high, y = 0 is the thirteenth row in memory.
    const uint8_t* row = base + bih->biSize + colours * 4 + stride * (bih->biHeight - 1 - y);
    // 24-bit pixels are stored blue first, so the first byte goes in the low bits. In one-bit rows
    // the leftmost pixel is the high bit: x = 10 is bit 5 of byte 1. The mask drops the palette
    // entry's unused fourth byte.
    uint32_t c = bits == 24 ? row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16)
                 : bits == 8 ? pal[row[x]] & 0xFFFFFF
                             : pal[(row[x >> 3] >> (7 - (x & 7))) & 1] & 0xFFFFFF;
    ::GlobalUnlock(r->dib);
    return c;
}

// A file that cannot be opened comes back as an empty vector, not as an error.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns.
void Write(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Smooth enough for JPEG to keep within a few levels.
uint32_t Colourful(int x, int y) { return (static_cast<uint32_t>(x * 8) << 16) | (static_cast<uint32_t>(y * 9) << 8) | 0x30; }

struct Kind {
    const char* name;
    int format;
    const char* ext;
    // When false, colours are compared within 12 levels a channel and the one-bit image is
    // skipped.
    bool exact;
};
const Kind kKinds[] = {{"TIFF", NVIMG_FILE_TIFF, ".tif", true},
                       {"BMP", NVIMG_FILE_BMP, ".bmp", true},
                       {"PNG", NVIMG_FILE_PNG, ".png", true},
                       {"JPEG", NVIMG_FILE_JPEG, ".jpg", false}};

class RasterFiles : public ::testing::Test {
protected:
    void SetUp() override { Dir = nvtest::ScratchFolder("raster"); }
    std::string Path(const std::string& name) { return Dir + "\\" + name; }
    std::string Dir;
};

TEST_F(RasterFiles, EveryKindKeepsItsPixelsDepthAndResolution) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        tagNewImageRecord* colour = MakeImage(16, 13, 24, Colourful);
        tagNewImageRecord* grey = MakeImage(7, 3, 8, [](int x, int y) { return uint32_t((x * 30 + y * 5) << 16); });
        // Every third diagonal is black. A width of 19 ends partway through a byte, so a slip in
        // bit order or row padding would show up.
        tagNewImageRecord* bw = MakeImage(19, 4, 1, [](int x, int y) { return (x + y) % 3 ? 0xFFFFFFu : 0u; });
        struct { tagNewImageRecord* image; const char* tag; int bits; } cases[] = {{colour, "c", 24}, {grey, "g", 8}, {bw, "b", 1}};
        for (auto& c : cases) {
            if (!k.exact && c.bits == 1) continue;  // JPEG keeps no two-colour images
            std::string path = Path(std::string("px_") + c.tag + k.ext);
            ASSERT_EQ(NVIMG_WriteFile(c.image, path.c_str(), k.format, 100), NVIMG_SUCCESS) << c.tag;
            tagNewImageRecord* back = CreateImageRecord();
            ASSERT_EQ(NVIMG_ReadFile(path.c_str(), back), NVIMG_SUCCESS) << c.tag;
            // The system's BMP writer may keep grey as colour: the pixels are what count.
            if (k.format == NVIMG_FILE_BMP && c.bits == 8) EXPECT_TRUE(back->bitsPerPixel == 8 || back->bitsPerPixel == 24);
            else EXPECT_EQ(back->bitsPerPixel, c.bits) << c.tag;
            EXPECT_EQ(back->rect.right, c.image->rect.right);
            EXPECT_EQ(back->rect.bottom, c.image->rect.bottom);
            // The tolerance allows for formats that store whole pixels per metre: in PNG, 150 dpi
            // becomes 5906, which reads back as about 150.01.
            EXPECT_NEAR(back->xResolution, 150, 1) << c.tag;
            EXPECT_NEAR(back->width, c.image->rect.right / 150.0, 0.01);
            EXPECT_STREQ(back->fileName, path.c_str());
            for (int y = 0; y < c.image->rect.bottom; ++y)
                for (int x = 0; x < c.image->rect.right; ++x) {
                    // The reference is what the source record really holds, not the colour
                    // function, so only the trip through the file is judged.
                    uint32_t a = Pixel(c.image, x, y), b = Pixel(back, x, y);
                    if (k.exact) {
                        ASSERT_EQ(a, b) << c.tag << " at " << x << "," << y;
                    } else {
                        for (int s = 0; s < 24; s += 8)
                            ASSERT_NEAR(int((a >> s) & 0xFF), int((b >> s) & 0xFF), 12) << c.tag << " at " << x << "," << y;
                    }
                }
            DisposeImageRecord(back);
        }
        DisposeImageRecord(colour);
        DisposeImageRecord(grey);
        DisposeImageRecord(bw);
    }
}

TEST_F(RasterFiles, DamagedCutShortAndForeignFilesAreRefusedWithTheirOwnStatus) {
    tagNewImageRecord* image = MakeImage(40, 30, 24, Colourful);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::string good = Path(std::string("whole") + k.ext);
        ASSERT_EQ(NVIMG_WriteFile(image, good.c_str(), k.format, 80), NVIMG_SUCCESS);
        std::vector<uint8_t> b = Bytes(good);
        // Even 20 bytes keep each format's signature, so the answer has to be damaged and not an
        // unknown format.
        for (size_t keep : {b.size() * 3 / 4, b.size() / 2, size_t{20}}) {
            std::vector<uint8_t> cut(b.begin(), b.begin() + keep);
            tagNewImageRecord* r = CreateImageRecord();
            EXPECT_EQ(NVIMG_ReadMemory(cut.data(), cut.size(), r), NVIMG_ERR_DAMAGED) << keep << " of " << b.size();
            EXPECT_EQ(r->dib, nullptr);
            DisposeImageRecord(r);
        }
    }
    // The library has a format code for GIF but does not read it. One record serves both calls
    // because a failed read leaves it empty.
    const uint8_t text[] = "GIF89a is not one of ours, nor is this";
    tagNewImageRecord* r = CreateImageRecord();
    EXPECT_EQ(NVIMG_ReadMemory(text, sizeof text, r), NVIMG_ERR_FORMAT);
    EXPECT_EQ(NVIMG_ReadFile(Path("nowhere.png").c_str(), r), NVIMG_ERR_OPEN);
    DisposeImageRecord(r);
    DisposeImageRecord(image);
}

TEST_F(RasterFiles, SizesBeyondMemoryAreRefusedFromTheHeaders) {
    tagNewImageRecord* image = MakeImage(4, 4, 24, Colourful);
    std::string png = Path("big.png"), bmp = Path("big.bmp");
    ASSERT_EQ(NVIMG_WriteFile(image, png.c_str(), NVIMG_FILE_PNG, 0), NVIMG_SUCCESS);
    ASSERT_EQ(NVIMG_WriteFile(image, bmp.c_str(), NVIMG_FILE_BMP, 0), NVIMG_SUCCESS);
    // The headers say 60000 by 60000: refused before a decoder would make room for 10 GB.
    std::vector<uint8_t> p = Bytes(png);
    // 0x0000EA60 is 60000, high byte first as PNG stores its numbers.
    const uint8_t side[4] = {0, 0, 0xEA, 0x60};
    // The width follows the 8-byte signature and the header chunk's 4-byte length and 4-byte type,
    // hence offset 16; the height is at 20. The chunk's checksum is not redone, and the size is
    // still the reason expected.
    std::memcpy(p.data() + 16, side, 4);
    std::memcpy(p.data() + 20, side, 4);
    tagNewImageRecord* r = CreateImageRecord();
    EXPECT_EQ(NVIMG_ReadMemory(p.data(), p.size(), r), NVIMG_ERR_TOO_LARGE);
    std::vector<uint8_t> m = Bytes(bmp);
    const int32_t w = 30000, h = 20000;  // 1.8 GB of pixels the file does not hold either
    // BMP sizes are little-endian, as in memory here: 14 bytes of file header and the 4-byte
    // header size put the width at 18 and the height at 22.
    std::memcpy(m.data() + 18, &w, 4);
    std::memcpy(m.data() + 22, &h, 4);
    EXPECT_EQ(NVIMG_ReadMemory(m.data(), m.size(), r), NVIMG_ERR_TOO_LARGE);
    EXPECT_FALSE(NVImgFitsMemory(20000, 20000, 24, NVIMG_MemoryForPixels()));
    // 4000 x 3000 x 3 is exactly 36,000,000 bytes, with no row padding. The limit itself still
    // fits; one byte less does not.
    EXPECT_TRUE(NVImgFitsMemory(4000, 3000, 24, 36000000));
    EXPECT_FALSE(NVImgFitsMemory(4000, 3000, 24, 35999999));
    DisposeImageRecord(r);
    DisposeImageRecord(image);
}

TEST_F(RasterFiles, AFailedWriteLeavesTheFileThatWasThere) {
    tagNewImageRecord* image = MakeImage(4, 4, 24, Colourful);
    std::string path = Path("kept.tif");
    Write(path, {'o', 'l', 'd'});
    // PCX has a format code but no writer. This failure and the empty record's below must both
    // leave the three old bytes in place.
    EXPECT_EQ(NVIMG_WriteFile(image, path.c_str(), NVIMG_FILE_PCX, 0), NVIMG_ERR_NO_WRITER);
    tagNewImageRecord empty;
    EXPECT_NE(NVIMG_WriteFile(&empty, path.c_str(), NVIMG_FILE_TIFF, 0), NVIMG_SUCCESS);
    EXPECT_EQ(Bytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(NVIMG_WriteFile(image, path.c_str(), NVIMG_FILE_TIFF, 0), NVIMG_SUCCESS);
    // A TIFF header alone takes 8 bytes, so the new file must hold more than that.
    EXPECT_GT(Bytes(path).size(), 8u);
    DisposeImageRecord(image);
}

// --- drawing ---

struct Canvas {
    std::vector<uint32_t> px;
    NVRaster r;
    // The background is a colour none of the test images contain, so untouched pixels can be told
    // apart. r.bits points into px, which therefore must not be resized.
    Canvas(int w, int h) : px(static_cast<size_t>(w) * h, 0x123456) {
        r.bits = px.data(), r.width = w, r.height = h, r.clipX1 = w, r.clipY1 = h;
    }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * r.width + x]; }
};

// The view only points at the pixels, top row first, so the vector must outlive it.
NVImageView ViewOf(const std::vector<uint32_t>& pixels, int w, int h) {
    return NVImageView{reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, w, h, 32, nullptr};
}

TEST(ImageDrawing, ScaledTurnedAndFadedPlacementsTakeThePixelUnderEachCentre) {
    // A 2 x 2 image: red, green / blue, white.
    std::vector<uint32_t> src = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    NVImageView v = ViewOf(src, 2, 2);
    {  // upright, twice as large at (2, 1): corners bottom-left, bottom-right, top-right, top-left
        Canvas c(8, 8);
        // Right and bottom edges are exclusive. Pixel (5, 2) has its centre at (5.5, 2.5), which
        // is 3.5/4 across and 1.5/4 down: source column 1, row 0, green.
        NVImageCorners k{{2, 6, 6, 2}, {5, 5, 1, 1}};
        NVDrawImagePixels(c.r, v, k, false, nullptr);
        EXPECT_EQ(c.At(2, 1), 0xFF0000u);
        EXPECT_EQ(c.At(5, 2), 0x00FF00u);
        EXPECT_EQ(c.At(3, 4), 0x0000FFu);
        EXPECT_EQ(c.At(5, 4), 0xFFFFFFu);
        EXPECT_EQ(c.At(1, 1), 0x123456u);  // outside: untouched
        EXPECT_EQ(c.At(6, 4), 0x123456u);
    }
    {  // mirrored left to right
        Canvas c(4, 4);
        // The left corners lie at x = 2 and the right ones at 0, so pixel 0 is three quarters of
        // the way across the source and takes column 1.
        NVImageCorners k{{2, 0, 0, 2}, {2, 2, 0, 0}};
        NVDrawImagePixels(c.r, v, k, false, nullptr);
        EXPECT_EQ(c.At(0, 0), 0x00FF00u);
        EXPECT_EQ(c.At(1, 0), 0xFF0000u);
    }
    {  // a quarter turn: the top edge runs down the right side
        Canvas c(4, 4);
        // Source columns now run down the canvas and source rows run from right to left, so pixel
        // (0, 0) takes column 0 of the bottom row, blue.
        NVImageCorners k{{0, 0, 2, 2}, {0, 2, 2, 0}};
        NVDrawImagePixels(c.r, v, k, false, nullptr);
        EXPECT_EQ(c.At(1, 0), 0xFF0000u);
        EXPECT_EQ(c.At(1, 1), 0x00FF00u);
        EXPECT_EQ(c.At(0, 0), 0x0000FFu);
    }
    {  // faded, and clipped
        Canvas c(4, 4);
        c.r.clipX1 = 1;
        NVImageCorners k{{0, 2, 2, 0}, {2, 2, 0, 0}};
        NVDrawImagePixels(c.r, v, k, true, nullptr);
        // Fading moves each channel two thirds of the way to white: 0 becomes 170 (0xAA) and 255
        // stays.
        EXPECT_EQ(c.At(0, 0), 0xFFAAAAu);
        EXPECT_EQ(c.At(0, 1), 0xAAAAFFu);
        EXPECT_EQ(c.At(1, 0), 0x123456u);
    }
}

TEST(ImageDrawing, AMuchReducedImageIsDrawnFromItsMeanPixels) {
    // Fine black and white stripes, drawn at a quarter: grey, not stripes.
    std::vector<uint32_t> src(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) src[y * 64 + x] = x % 2 ? 0xFFFFFF : 0;
    NVImagePyramid pyramid;
    Canvas c(16, 16);
    NVImageCorners k{{0, 16, 16, 0}, {16, 16, 0, 0}};
    // Each canvas pixel covers 4 x 4 source pixels. Sampling at its centre would land on column 4x
    // + 2, always black; the mean of 0 and 255 is 127.5, expected as 0x80.
    NVDrawImagePixels(c.r, ViewOf(src, 64, 64), k, false, &pyramid);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(c.At(x, 7), 0x808080u) << x;
}

TEST(ImageDrawing, PlacedTemplatesAreDrawnIntoAnyDeviceContext) {
    tagNewImageRecord* image = MakeImage(2, 2, 24, [](int x, int y) { return x ? 0xFF0000u : y ? 0x0000FFu : 0x00FF00u; });
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and
    // one compatible with it would lose the colours.
    HBITMAP bm = ::CreateCompatibleBitmap(screen, 10, 10);
    ::ReleaseDC(nullptr, screen);
    // The old bitmap is kept so it can be selected back before bm is deleted; a bitmap still
    // selected into a context cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, bm);
    RECT all{0, 0, 10, 10};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // The rectangle covers pixels 2 to 5 both ways, so (1, 1) and (6, 6) must stay white.
    ASSERT_EQ(NVIMG_L_PrintBitmapExt(dc, image, 2, 2, 4, 4, 0), 1);
    EXPECT_EQ(::GetPixel(dc, 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(::GetPixel(dc, 5, 2), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc, 2, 5), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(dc, 6, 6), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(dc, 1, 1), RGB(255, 255, 255));
    ::SelectObject(dc, old);
    ::DeleteObject(bm);
    ::DeleteDC(dc);
    DisposeImageRecord(image);
}

}  // namespace
