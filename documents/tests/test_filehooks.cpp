// The program's own file dialogs with their hooks: previews of drawings and EPS pictures, the
// preview box following the type, names checked and given their extension, Find File.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "documents/dialognames.h"
#include "documents/epsheader.h"
#include "documents/filedialogs.h"
#include "documents/filehooks.h"
#include "documents/filepreview.h"
#include "documents/tests/findfixture.h"
#include "engine/common/common.h"
#include "engine/edit2/formats.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "shell/app.h"
#include "tests/support/dialoguser.h"
#include "tests/support/filebytes.h"
#include "tests/support/pump.h"
#include "tests/support/testsupport.h"

namespace {

using nvtest::ByteVec;

// Checks the file dialogs from the bottom up: first the plain functions for names and EPS headers,
// then the running dialogs with their previews. A dialog call blocks until its dialog closes, so
// each test first queues handlers by dialog title with DialogUser. The handlers run inside the
// call, note what they see in local variables, and the expectations follow once it has returned.
// Previews are judged by counting colours on the screen, which is why the sample pictures are
// plain red or green. The FileHooks fixture points the dialogs at a scratch folder holding the
// samples.
TEST(DialogNames, TypedNamesPathsAndExtensions) {
    struct P { const char* folder; const char* name; const char* path; };
    // A name with its own drive or server stands alone, while one that begins with a single
    // backslash borrows just the drive: "\work\shop.nv" in c:\signs becomes c:\work\shop.nv. The
    // root "c:\" ends in a backslash already and must not get a second one.
    for (const P& p : {P{"c:\\signs", "shop.nv", "c:\\signs\\shop.nv"}, P{"c:\\", "shop.nv", "c:\\shop.nv"},
                       P{"c:\\signs", "old\\shop.nv", "c:\\signs\\old\\shop.nv"},
                       P{"c:\\signs", "d:\\work\\shop.nv", "d:\\work\\shop.nv"},
                       P{"c:\\signs", "\\work\\shop.nv", "c:\\work\\shop.nv"},
                       P{"c:\\signs", "\\\\server\\share\\shop.nv", "\\\\server\\share\\shop.nv"}})
        EXPECT_EQ(NVDialogPath(p.folder, p.name), p.path) << p.name;
    EXPECT_EQ(NVNameForPattern("sign.nv", "*.dxf"), "sign.dxf");
    // The name is cut at its first dot, not its last, so "sign.v2.nv" loses ".v2.nv" as a whole.
    // Of several patterns the first one gives the new extension.
    EXPECT_EQ(NVNameForPattern("sign.v2.nv", "*.ai;*.eps"), "sign.ai");
    // The dot in "my.jobs" belongs to a folder. A search for the extension must start after the
    // last backslash, or the path would be cut to c:\my.
    EXPECT_EQ(NVNameForPattern("c:\\my.jobs\\sign", "*.dxf"), "c:\\my.jobs\\sign.dxf");
    EXPECT_EQ(NVNameWithExtension("sign", ".NV"), "sign.NV");
    // An extension that was typed is kept even if it is not the one asked for; the default is
    // added just where the name has none.
    EXPECT_EQ(NVNameWithExtension("sign.plt", ".NV"), "sign.plt");
    EXPECT_EQ(NVNameWithExtension("c:\\my.jobs\\sign", ".NV"), "c:\\my.jobs\\sign.NV");
    const std::string longName(70, 'n');
    EXPECT_EQ(NVNameWithExtension(longName, ".dxf"), longName + ".dxf") << "long names are not cut";
    for (short code = 0; code <= 13; ++code) {
        // The two rules differ in code 12 alone: it has no preview when opening but has one when
        // saving.
        EXPECT_EQ(NVOpenHasNoPreview(code), code == 4 || (code >= 6 && code <= 12)) << code;
        EXPECT_EQ(NVSaveHasNoPreview(code), code == 4 || (code >= 6 && code <= 11)) << code;
    }
}

// An EPS file with a DOS binary header: PostScript, then a metafile and a TIFF picture as given.
ByteVec Eps(uint32_t wmfAt, uint32_t wmfLength, uint32_t tiffAt, uint32_t tiffLength, const ByteVec& tail = {}) {
    nvtest::LE h;
    // The header is 30 bytes long: the four mark bytes, six 32-bit numbers and a 16-bit checksum,
    // where 0xFFFF says that there is none. The PostScript part is therefore given as offset 30,
    // length 4.
    h.raw("\xC5\xD0\xD3\xC6", 4).i32(30).i32(4).i32(static_cast<int32_t>(wmfAt)).i32(static_cast<int32_t>(wmfLength));
    h.i32(static_cast<int32_t>(tiffAt)).i32(static_cast<int32_t>(tiffLength)).i16(0xFFFF);
    h.raw("%!PS", 4);
    // The tail begins at offset 34, after the header and the four PostScript bytes. Offsets passed
    // to this function have to count from there.
    h.raw(tail.data(), tail.size());
    return h.v;
}

TEST(EpsHeader, ThePictureAnEpsFileCarries) {
    struct C { const char* what; ByteVec bytes; NVEpsPicture::Kind kind; uint64_t at, length; };
    // With 100 bytes of tail each built file is 134 bytes long. That is the limit the offsets
    // below are measured against: a TIFF at 40 without a usable length gets 134 - 40 = 94 bytes.
    const ByteVec body(100, 0);
    // The order of choice is the metafile if it lies within the file, then the TIFF, then nothing.
    // A metafile at 100 with 5000 bytes passes the end at 134, so the TIFF beside it is taken. An
    // offset of 4 points into the header itself and counts as no picture.
    for (const C& c : {C{"metafile", Eps(34, 50, 0, 0, body), NVEpsPicture::Metafile, 34, 50},
                       C{"both: the metafile", Eps(34, 20, 60, 30, body), NVEpsPicture::Metafile, 34, 20},
                       C{"tiff", Eps(0, 0, 40, 20, body), NVEpsPicture::Tiff, 40, 20},
                       C{"tiff of no sound length: to the end", Eps(0, 0, 40, 0, body), NVEpsPicture::Tiff, 40, 94},
                       C{"neither", Eps(0, 0, 0, 0, body), NVEpsPicture::None, 0, 0},
                       C{"metafile beyond the end, tiff sound", Eps(100, 5000, 40, 10, body), NVEpsPicture::Tiff, 40, 10},
                       C{"everything beyond the end", Eps(5000, 10, 7000, 10, body), NVEpsPicture::None, 0, 0},
                       C{"offset into the header", Eps(4, 10, 0, 0, body), NVEpsPicture::None, 0, 0},
                       C{"cut short", ByteVec{0xC5, 0xD0, 0xD3}, NVEpsPicture::None, 0, 0},
                       C{"no EPS", ByteVec(40, 'x'), NVEpsPicture::None, 0, 0}}) {
        NVEpsPicture p = NVEpsPictureOf(c.bytes.data(), c.bytes.size(), c.bytes.size());
        EXPECT_EQ(p.kind, c.kind) << c.what;
        EXPECT_EQ(p.offset, c.at) << c.what;
        EXPECT_EQ(p.length, c.length) << c.what;
    }
    // A placed template fills the area's smaller side and is centred.
    RECT r = NVFitImageInto(RECT{10, 10, 110, 60}, 400, 200);
    // The area is 100 by 50, so the image's longer side shrinks to 50 and 400 by 200 becomes 50 by
    // 25. Centred, that leaves 25 at the left (10 + 25 = 35) and 12 at the top (10 + 12 = 22), the
    // half pixel being dropped.
    EXPECT_EQ(r.left, 35);
    EXPECT_EQ(r.right, 85);
    EXPECT_EQ(r.top, 22);
    EXPECT_EQ(r.bottom, 47);
}

// A placeable metafile of a filled green square.
ByteVec GreenMetafile() {
    HDC mf = ::CreateMetaFileA(nullptr);
    HBRUSH green = ::CreateSolidBrush(RGB(0, 160, 0));
    ::SelectObject(mf, green);
    ::SelectObject(mf, ::GetStockObject(NULL_PEN));
    ::Rectangle(mf, 0, 0, 1000, 1000);
    // Closing ends the recording device context, so the brush is no longer selected into anything
    // when it is deleted next.
    HMETAFILE h = ::CloseMetaFile(mf);
    ::DeleteObject(green);
    // Asked with a null buffer, the function returns the size needed; the second call copies the
    // bits.
    UINT n = ::GetMetaFileBitsEx(h, 0, nullptr);
    ByteVec bits(n);
    ::GetMetaFileBitsEx(h, n, bits.data());
    ::DeleteMetaFile(h);
    nvtest::LE p;
    // The placeable header gives a frame of 1000 by 1000 units at 1000 units to the inch, the same
    // square that the rectangle above fills. The whole picture is thus green.
    p.i32(static_cast<int32_t>(0x9AC6CDD7u)).i16(0).i16(0).i16(0).i16(1000).i16(1000).i16(1000).i32(0);
    uint16_t sum = 0;
    // The checksum is the exclusive or of the ten 16-bit words written so far. It is appended
    // after the loop, as it must not count itself.
    for (size_t i = 0; i + 1 < p.v.size(); i += 2) sum ^= static_cast<uint16_t>(p.v[i] | p.v[i + 1] << 8);
    p.i16(sum);
    p.raw(bits.data(), bits.size());
    return p.v;
}

// The colours found in the preview area, counted.
struct AreaColours {
    // The total counts each sampled pixel, whatever its colour. Tests compare shares of it and so
    // do not depend on the size of the preview area on a given screen.
    int red = 0, green = 0, blue = 0, dark = 0, total = 0;
};
AreaColours Look(HWND dialog) {
    ::UpdateWindow(dialog);
    // Sampling starts two pixels inside the area and takes every second pixel both ways, which
    // keeps the frame around the preview out of the counts.
    RECT r = NVPreviewAreaOf(dialog, NV_FD_PREVIEW);
    AreaColours c;
    HDC dc = ::GetDC(dialog);
    for (int y = r.top + 2; y < r.bottom - 2; y += 2)
        for (int x = r.left + 2; x < r.right - 2; x += 2) {
            // A pixel that is covered or clipped reads as CLR_INVALID, whose components are all
            // 255. It adds to the total and to no colour, so a hidden dialog makes the tests fail
            // rather than pass.
            COLORREF p = ::GetPixel(dc, x, y);
            ++c.total;
            if (p == RGB(200, 0, 0)) ++c.red;
            else if (p == RGB(0, 160, 0)) ++c.green;
            else if (p == RGB(0, 0, 200)) ++c.blue;
            else if (GetRValue(p) < 64 && GetGValue(p) < 64 && GetBValue(p) < 64) ++c.dark;
        }
    ::ReleaseDC(dialog, dc);
    return c;
}

// A placed template of 40 by 20 pixels, all red (24 bits).
tagNewImageRecord* RedImage() {
    // The caller owns the record and has to release it with DisposeImageRecord.
    tagNewImageRecord* image = CreateImageRecord();
    // Rows of a bitmap are padded to a multiple of four bytes. Here 40 * 3 = 120 needs no padding,
    // but the formula keeps the size right for another width.
    const int w = 40, h = 20, row = (w * 3 + 3) / 4 * 4;
    // The zeroed memory matters: header fields not set below stay 0, which means uncompressed, and
    // the blue and green bytes of each pixel stay 0 too.
    image->dib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + row * h);
    auto* info = static_cast<BITMAPINFOHEADER*>(::GlobalLock(image->dib));
    info->biSize = sizeof *info;
    info->biWidth = w;
    info->biHeight = h;
    info->biPlanes = 1;
    info->biBitCount = 24;
    auto* px = reinterpret_cast<unsigned char*>(info + 1);
    // Pixels are stored blue, green, red, so offset 2 is the red byte. The value 200 has to match
    // the exact red that Look counts.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * row + x * 3 + 2] = 200;
    ::GlobalUnlock(image->dib);
    image->bitsPerPixel = 24;
    image->bytesPerRow = row;
    image->rect = RECT{0, 0, w, h};
    image->xResolution = image->yResolution = 72;
    image->flags = NV_IMAGE_HAS_DIB;
    return image;
}

// That picture as a raster file in the raster library's format.
bool WriteRedPicture(const std::string& path, int format) {
    tagNewImageRecord* image = RedImage();
    // The result is taken before the record goes, so the record is released whether or not the
    // file could be written.
    bool ok = NVIMG_WriteFile(image, path.c_str(), format, 90) == NVIMG_SUCCESS;
    DisposeImageRecord(image);
    return ok;
}

class FileHooks : public ::testing::Test {
protected:
    // The flag is shared by the whole process, so its old value is kept for TearDown. The folder
    // is set before a dialog opens, which lets the tests use bare file names.
    void SetUp() override {
        savedFlag = Win95DialogsFlag;
        Win95DialogsFlag = 0;
        folder = nvtest::ScratchFolder("filehooks");
        NVSetRememberedFolder(folder.c_str());
    }
    void TearDown() override { Win95DialogsFlag = savedFlag; }
    std::string Path(const char* name) const { return folder + "\\" + name; }
    // Shows the name in the dialog and previews it as the preview box does when it is checked.
    static AreaColours PreviewOf(HWND d, const std::string& name) {
        ::SetDlgItemTextA(d, NV_FD_NAME, name.c_str());
        ::CheckDlgButton(d, NV_FD_PREVIEW_BOX, BST_CHECKED);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(NV_FD_PREVIEW_BOX, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(d, NV_FD_PREVIEW_BOX)));
        return Look(d);
    }
    // Selecting by message sends the dialog no notification, so the two that a user's choice
    // causes are sent by hand. Pump then lets anything they posted be handled before the caller
    // looks.
    static void ChooseType(HWND d, int index) {
        HWND types = ::GetDlgItem(d, NV_FD_TYPES);
        ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(NV_FD_TYPES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(NV_FD_TYPES, CBN_CLOSEUP), reinterpret_cast<LPARAM>(types));
        nvtest::Pump();
    }
    std::string folder;
    int savedFlag = 0;
};

TEST_F(FileHooks, TheOpenDialogPreviewsDrawingsAndEpsPicturesAndCrossesTheRest) {
    ASSERT_TRUE(nvtest::WriteFoundDrawing(Path("red.nv"), {}));
    const ByteVec wmf = GreenMetafile();
    const uint32_t at = 34;
    ByteVec garbageTiff(64, 0x55);
    ByteVec both = wmf;
    // The bytes that follow the metafile are no TIFF. If the preview chose them, no green would
    // appear.
    both.insert(both.end(), garbageTiff.begin(), garbageTiff.end());
    ASSERT_TRUE(nvtest::WriteFileBytes(Path("green.eps"), Eps(at, static_cast<uint32_t>(wmf.size()), 0, 0, wmf)));
    ASSERT_TRUE(nvtest::WriteFileBytes(
        Path("both.eps"), Eps(at, static_cast<uint32_t>(wmf.size()), at + static_cast<uint32_t>(wmf.size()), 64, both)));
    ASSERT_TRUE(nvtest::WriteFileBytes(Path("beyond.eps"), Eps(at, 100000, 0, 0, wmf)));
    ByteVec badWmf = wmf;
    // The 22 bytes of the placeable header and 18 of the metafile header come before the first
    // record, whose length is damaged here. The checksum covers neither, and the length in the EPS
    // header is right, so the fault shows only when the records themselves are examined.
    badWmf[22 + 18] = 0xFF;  // the first record says it is far longer than the file
    badWmf[22 + 19] = 0x7F;
    ASSERT_TRUE(nvtest::WriteFileBytes(Path("badwmf.eps"), Eps(at, static_cast<uint32_t>(badWmf.size()), 0, 0, badWmf)));
    ASSERT_TRUE(nvtest::WriteFileText(Path("plain.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n"));
    ASSERT_TRUE(WriteRedPicture(Path("red.tif"), NVIMG_FILE_TIFF));
    const ByteVec tiff = nvtest::ReadFileBytes(Path("red.tif"));
    ASSERT_TRUE(nvtest::WriteFileBytes(Path("tiff.eps"), Eps(0, 0, at, static_cast<uint32_t>(tiff.size()), tiff)));
    ASSERT_TRUE(nvtest::WriteFileText(Path("broken.nv"), std::string(200, '\x01')));

    std::map<std::string, AreaColours> seen;
    bool listed = false, cleared = false, repainted = false;
    nvtest::DialogUser user;
    user.Then("Open Drawing", [&](HWND d) {
        for (const char* name : {"red.nv", "green.eps", "both.eps", "tiff.eps", "beyond.eps", "badwmf.eps", "plain.eps",
                                 "broken.nv", "none.nv"})
            seen[name] = PreviewOf(d, name);
        // Choosing a file in the list previews it at once.
        ::SetDlgItemTextA(d, NV_FD_NAME, "");
        ::CheckDlgButton(d, NV_FD_PREVIEW_BOX, BST_CHECKED);
        // The area is emptied first, so that red found afterwards can only come from the choice in
        // the list.
        NVPreviewClear(d, NVPreviewAreaOf(d, NV_FD_PREVIEW));
        HWND files = ::GetDlgItem(d, NV_FD_FILES);
        LRESULT red = ::SendMessageA(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("red.nv"));
        ::SendMessageA(files, LB_SETCURSEL, static_cast<WPARAM>(red), 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(NV_FD_FILES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(files));
        // The list gives -1 for a name it does not hold; the area is then not looked at and the
        // test fails on the flag.
        listed = red >= 0 && Look(d).red > 0;
        // Painted over, the area shows the preview again a little later.
        RECT area = NVPreviewAreaOf(d, NV_FD_PREVIEW);
        NVPreviewClear(d, area);
        ::InvalidateRect(d, &area, FALSE);
        // Look makes the dialog paint, and still no red may show: the preview is expected back
        // later, not within this paint.
        cleared = Look(d).red == 0;
        // Waits up to three seconds. Messages must be pumped meanwhile, as the repainting happens
        // in this same thread. The unsigned difference stays right even if the tick count wraps
        // round.
        for (DWORD t0 = ::GetTickCount(); ::GetTickCount() - t0 < 3000 && !repainted;) {
            nvtest::Pump();
            ::Sleep(20);
            repainted = Look(d).red > 0;
        }
        nvtest::Press(d, IDCANCEL);
    });
    char path[MAX_PATH] = "";
    short code = 0;
    EXPECT_EQ(OpenNorvaDoc(path, &code, 0), 0);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_GT(seen["red.nv"].red, seen["red.nv"].total / 4);
    EXPECT_GT(seen["green.eps"].green, seen["green.eps"].total / 2);
    EXPECT_GT(seen["both.eps"].green, seen["both.eps"].total / 2) << "the metafile, not the TIFF";
    EXPECT_GT(seen["tiff.eps"].red, seen["tiff.eps"].total / 4) << "the TIFF picture";
    // beyond.eps and badwmf.eps do contain the green square's bytes. Any green here would mean
    // that the picture was played in spite of its bad length.
    for (const char* crossed : {"beyond.eps", "badwmf.eps", "plain.eps", "none.nv"}) {
        EXPECT_EQ(seen[crossed].green + seen[crossed].red, 0) << crossed;
        EXPECT_GT(seen[crossed].dark, 10) << crossed << ": the cross";
    }
    EXPECT_EQ(seen["broken.nv"].red, 0);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(repainted);
}

TEST_F(FileHooks, OpenRefusesMissingFilesFiltersPatternsAndTakesAFileFoundByFindFile) {
    ASSERT_TRUE(nvtest::WriteFoundDrawing(Path("found.nv"), {{nvtest::kCustomerAt, "Corner Cafe"}}));
    NVMessageRecorder rec;
    bool stayedAfterMissing = false, stayedAfterPattern = false;
    nvtest::DialogUser user;
    user.Then("Open Drawing", [&](HWND d) {
        ::SetDlgItemTextA(d, NV_FD_NAME, "missing.nv");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The command was sent, not posted, so the dialog has dealt with the missing file by the
        // time this is read.
        stayedAfterMissing = ::IsWindow(d) && ::IsWindowVisible(d);
        ::SetDlgItemTextA(d, NV_FD_NAME, "*.nv");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        nvtest::Pump();
        stayedAfterPattern = ::IsWindow(d) && ::IsWindowVisible(d);
        // Opens the second dialog on top of this one, which is why the next handler waits for
        // another title.
        nvtest::Press(d, NV_FD_FIND_FILE);
    }).Then("Find File", [&](HWND d) {
        // The search starts in the folder the open dialog shows.
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0);
        ::SendDlgItemMessageA(d, 602, LB_SETCURSEL, 0, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(602, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, 602)));
        nvtest::Press(d, IDOK);
    });
    char path[MAX_PATH] = "";
    // Goes in as 4 so that the 0 checked at the end must have been set by the call, to suit the
    // drawing that was found.
    short code = 4;
    ASSERT_EQ(OpenNorvaDoc(path, &code, 0), 1);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_TRUE(stayedAfterMissing);
    EXPECT_TRUE(stayedAfterPattern);
    // The pattern filters the list without a message; just the missing file gives one.
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_EQ(rec.Seen[0].text, "That file does not exist. Check the name and the folder.");
    EXPECT_EQ(::lstrcmpiA(path, Path("found.nv").c_str()), 0) << path;
    EXPECT_EQ(code, 0);
}

TEST_F(FileHooks, SaveAsKeepsTheNameAndThePreviewBoxInStepWithTheType) {
    ASSERT_TRUE(nvtest::WriteFileText(Path("taken.dxf"), "0\nEOF\n"));
    struct Step { std::string name; bool enabled, checked; };
    std::vector<Step> steps;
    // Records the name and the state of the preview box together, since both must change with the
    // type.
    auto look = [&](HWND d) {
        steps.push_back({nvtest::Text(d, NV_FD_NAME), ::IsWindowEnabled(::GetDlgItem(d, NV_FD_PREVIEW_BOX)) != 0,
                         ::IsDlgButtonChecked(d, NV_FD_PREVIEW_BOX) == BST_CHECKED});
    };
    NVMessageRecorder rec;
    // Answers are used in the order in which the questions come, so these lines must follow the
    // course of the handler below.
    rec.Answer(IDNO);   // do not replace taken.dxf
    rec.Answer(IDOK);   // the other format's warning
    nvtest::DialogUser user;
    user.Then("Save Drawing As", [&](HWND d) {
        look(d);
        ChooseType(d, 4);  // DXF
        look(d);
        ChooseType(d, 0);  // the program's own
        look(d);
        ChooseType(d, 4);
        ::SetDlgItemTextA(d, NV_FD_NAME, "taken");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        look(d);  // asked, answered no: the dialog stays
        const std::string longName(70, 'n');
        ::SetDlgItemTextA(d, NV_FD_NAME, longName.c_str());
        nvtest::Press(d, IDOK);
    });
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s", Path("sign.nv").c_str());
    short code = 0;
    int preview = 2, asTemplate = 0;
    ASSERT_EQ(SaveAsNorvaDoc(path, &code, &preview, &asTemplate), 1);
    EXPECT_EQ(user.Left(), 0u);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].name, "sign.NV");
    EXPECT_TRUE(steps[0].enabled && steps[0].checked);
    EXPECT_EQ(steps[1].name, "sign.dxf");
    EXPECT_FALSE(steps[1].enabled || steps[1].checked) << "no preview in a DXF file";
    // Going back to the program's own type restores the check mark that the DXF type had taken
    // away, so the user's wish survives the detour.
    EXPECT_EQ(steps[2].name, "sign.NV");
    EXPECT_TRUE(steps[2].enabled && steps[2].checked);
    // The extension was added to "taken" before the file was looked for; otherwise the existing
    // taken.dxf would have gone unnoticed.
    EXPECT_EQ(steps[3].name, "taken.dxf");
    EXPECT_EQ(code, kVecDXF);
    EXPECT_EQ(preview, 0);
    EXPECT_EQ(::lstrcmpiA(path, Path((std::string(70, 'n') + ".dxf").c_str()).c_str()), 0) << path;
    ASSERT_GE(rec.Seen.size(), 1u);
    EXPECT_NE(rec.Seen[0].text.find("taken.dxf exists already"), std::string::npos) << rec.Seen[0].text;
}

TEST_F(FileHooks, TheTemplateOpenDialogShowsThePictureAndTheSizeOfTheChosenFile) {
    // 5130 bytes, a little over 5 * 1024, must be shown as 5KB. The zeros also make it a file
    // without a picture.
    ASSERT_TRUE(nvtest::WriteFileBytes(Path("logo.bmp"), ByteVec(5 * 1024 + 10, 0)));
    ASSERT_TRUE(WriteRedPicture(Path("red.bmp"), NVIMG_FILE_BMP));
    std::string size, title;
    AreaColours picture, damaged;
    nvtest::DialogUser user;
    user.Then("Open Bitmap Template", [&](HWND d) {
        picture = PreviewOf(d, "red.bmp");
        damaged = PreviewOf(d, "logo.bmp");  // no picture in its bytes
        ::SetDlgItemTextA(d, NV_FD_NAME, "logo.bmp");
        ::SendMessageA(d, NVListSelChangedMessage(), NV_FD_FILES, 0);
        size = nvtest::Text(d, NV_FD_FILE_SIZE);
        nvtest::Press(d, IDOK);
    });
    char path[MAX_PATH] = "";
    short code = 0;
    ASSERT_EQ(OpenNorvaTemplate(path, &code), 1);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(size, "5KB");
    EXPECT_GT(picture.red, picture.total / 5);
    EXPECT_EQ(damaged.red, 0);
    EXPECT_GT(damaged.dark, 10) << "the cross";
    EXPECT_EQ(::lstrcmpiA(path, Path("logo.bmp").c_str()), 0) << path;
}


TEST_F(FileHooks, TheTemplateSaveDialogShowsTheTemplateAndOffersNoMore) {
    tagNewImageRecord* image = RedImage();
    AreaColours shown;
    nvtest::DialogUser user;
    user.Then("Save Bitmap Template", [&](HWND d) {
        ::CheckDlgButton(d, NV_FD_PREVIEW_BOX, BST_CHECKED);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(NV_FD_PREVIEW_BOX, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(d, NV_FD_PREVIEW_BOX)));
        shown = Look(d);
        nvtest::Press(d, NV_FD_NO_MORE);
    });
    char path[MAX_PATH] = "";
    short code = 0;
    int stop = 0;
    EXPECT_EQ(SaveAsTemplate(path, image, &code, &stop), 1);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(stop, 1);
    // Fitted by the area's smaller side: a band across the middle, a fifth of the area or more.
    EXPECT_GT(shown.red, shown.total / 5);
    // The picture is twice as wide as high. Scaled to the smaller side s it covers s by s/2, at
    // most half of the area, so three quarters would mean that it was stretched.
    EXPECT_LT(shown.red, shown.total * 3 / 4);
    // The dialog merely shows the record; it still belongs to the test afterwards.
    DisposeImageRecord(image);
}

}  // namespace
