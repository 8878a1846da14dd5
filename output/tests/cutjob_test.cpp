// Cut jobs: the header's bytes, the jobs a send hands over, and whole cuts of the fixture drawing by
// colour and by panel through the queue program to a device path, the HPGL read back by hp2xx and its
// picture compared with the drawing's.
#include "output/tests/cutfixture.h"
#include "engine/edit2/edit2.h"
#include "tools/tests/shapefixture.h"
#include <cmath>
#include <cstdio>

namespace {
using namespace cuttest;
using queuetest::DevicePath;

TEST(JobHeader, FixedBytesFieldsAndCutTexts) {
    TPlotDialogInfo info{};
    info.stripCount = 3;
    info.originX = 1.5;
    info.jobLength = 12;
    info.layoutTotal = 30;
    PanelSetupRecord r{};
    r.optionValue3 = 7;
    r.tileMargin = 0.25;
    r.optionCheck12 = 0x10001;
    r.mediaX1 = 48;
    r.mediaY0 = 1;
    r.mediaY1 = 25;
    std::string note(200, 'n'), date(40, 'd');
    JobHeader h;
    BuildJobHeader(&h, info, r, NV_CUTTO_FILE, note.c_str(), date.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&h);
    const unsigned char head[] = {4, 8, 5, 3, 1, 0, 0x40, 3, 7, 0, 3, 0};
    EXPECT_EQ(std::memcmp(b, head, sizeof head), 0);
    EXPECT_EQ(h.originX, 1.5);
    EXPECT_EQ(h.layoutLength, 30);
    EXPECT_EQ(h.tileMargin, 0.25);
    EXPECT_EQ(h.stepValue, 0.001);  // no document: the step a document starts with
    EXPECT_EQ(h.optionSwitch12, 1);  // its low 16 bits
    EXPECT_EQ(h.cutToMode, 2);
    EXPECT_EQ(h.one92, 1);
    EXPECT_EQ(h.three94, 3);
    EXPECT_STREQ(h.none, "None");
    EXPECT_EQ(std::strlen(h.note), 147u);
    EXPECT_EQ(std::strlen(h.dateTime), 31u);
    EXPECT_EQ(h.mediaLength, 48.0f);
    EXPECT_EQ(h.mediaWidth, 24.0f);
    EXPECT_STREQ(h.computer, GetMyComputerName());
    // Everything between the fields stays zero.
    for (size_t at : {76u, 84u, 89u, 128u, 724u, 755u, 760u, 794u, 807u}) EXPECT_EQ(b[at], 0) << at;
}

TEST(VinylText, FirstFourFieldsTheLastKeepingTheRest) {
    struct Case { const char* text; const char* f[4]; } cases[] = {
        {"Maker\tLine\tRed 12", {"Maker", "Line", "Red 12", ""}},
        {"", {"", "", "", ""}},
        {"a\tb\tc\td\te", {"a", "b", "c", "d\te"}},
    };
    for (const Case& c : cases) {
        std::string f[4];
        SplitVinylFields(c.text, f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], c.f[i]) << c.text << " " << i;
    }
}

// ---- whole cuts ---------------------------------------------------------------------------------

// Ink of a one-bit picture: rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> ink;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && ink[size_t(y) * w + x]; }
    bool Near(int x, int y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (At(x + dx, y + dy)) return true;
        return false;
    }
    int Count() const {
        int n = 0;
        for (unsigned char c : ink) n += c != 0;
        return n;
    }
};

std::string UnixPath(const std::string& windowsPath) {
    using Fn = char* (*)(const WCHAR*);
    auto fn = reinterpret_cast<Fn>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name"));
    if (!fn) return {};
    std::wstring w(windowsPath.begin(), windowsPath.end());
    char* p = fn(w.c_str());
    std::string out = p ? p : "";
    if (p) ::HeapFree(::GetProcessHeap(), 0, p);
    return out;
}

// hp2xx draws the HPGL at true size at `dpi` over the range (0, 0) to (length, width) inches.
bool RenderHpgl(const std::string& job, double length, double width, int dpi, Picture* out) {
    // hp2xx overflows a buffer of its own on long file names (a Wine prefix deep in the home folder has
    // them): it works on copies under a short name in the host's /tmp.
    std::string plt = "Z:\\tmp\\nvhp" + std::to_string(::GetCurrentProcessId()) + ".plt";
    if (!::CopyFileA(job.c_str(), plt.c_str(), FALSE)) return false;
    std::string pbm = plt + ".pbm";
    ::DeleteFileA(pbm.c_str());
    char command[2048];
    std::snprintf(command, sizeof command, "/usr/bin/hp2xx -q -m pbm -t -d %d -p 1 -x 0 -X %ld -y 0 -Y %ld -f %s %s", dpi,
                  std::lround(length * kPlotterUnitsPerInch), std::lround(width * kPlotterUnitsPerInch),
                  UnixPath(pbm).c_str(), UnixPath(plt).c_str());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA("Z:\\usr\\bin\\hp2xx", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // A program of the host runs beside Wine's processes: its picture is there once it is whole.
    nvtest::ByteVec b;
    int w = 0, h = 0, n = 0;
    size_t at = 0, row = 0;
    for (int i = 0; i < 500; ++i, ::Sleep(20)) {
        b = nvtest::ReadFileBytes(pbm);
        // "P4\n<w> <h>\n" then rows of bits.
        if (b.size() < 8 || std::sscanf(reinterpret_cast<const char*>(b.data()), "P4 %d %d%n", &w, &h, &n) != 2) continue;
        at = static_cast<size_t>(n) + 1, row = (static_cast<size_t>(w) + 7) / 8;
        if (b.size() >= at + row * h) break;
    }
    ::DeleteFileA(plt.c_str());
    ::DeleteFileA(pbm.c_str());
    if (b.size() < at + row * h || w <= 0) return false;
    out->w = w;
    out->h = h;
    out->ink.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out->ink[size_t(y) * w + x] = (b[at + y * row + x / 8] >> (7 - x % 8)) & 1;
    return true;
}

// The drawing's objects of a colour as thin lines, each source rectangle of the drawing moved to its
// place on the media, in the same picture frame as hp2xx's (one pixel in from the left and the top).
struct Piece {
    double x1, y1, x2, y2, mx, my;
};
Picture Expected(const DrawingDatabase& db, const std::vector<int32_t>& objects, const std::vector<Piece>& pieces,
                 double width, int dpi, int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bm = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bm);
    std::memset(bits, 0xFF, size_t(w) * h * 4);
    for (const Piece& p : pieces) {
        ScreenInfo s;
        InitScreenInfo(&s);
        s.left = s.top = 0;
        s.right = static_cast<int16_t>(w);
        s.bottom = static_cast<int16_t>(h);
        s.scale = dpi;
        // Drawing x at media 0 sits at pixel 1; media width at pixel 1 from the top.
        s.x1 = p.x1 - p.mx - 1.0 / dpi;
        s.y1 = p.y1 - p.my + width + 1.0 / dpi;
        s.x2 = s.x1 + double(w) / dpi;
        s.y2 = s.y1 - double(h) / dpi;
        RECT clip{static_cast<LONG>(std::lround((p.mx + 1.0 / dpi) * dpi)), static_cast<LONG>(std::lround((width - p.my - (p.y2 - p.y1)) * dpi)),
                  static_cast<LONG>(std::lround((p.mx + (p.x2 - p.x1)) * dpi + 2)), static_cast<LONG>(std::lround((width - p.my) * dpi + 2))};
        HRGN r = ::CreateRectRgnIndirect(&clip);
        ::SelectClipRgn(dc, r);
        for (int32_t e : objects) NVRenderEntity(dc, db, s, e, RGB(0, 0, 0), false);
        ::SelectClipRgn(dc, nullptr);
        ::DeleteObject(r);
    }
    Picture out;
    out.w = w, out.h = h;
    out.ink.resize(size_t(w) * h);
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < out.ink.size(); ++i) out.ink[i] = (px[i] & 0xFFFFFF) != 0xFFFFFF;
    ::SelectObject(dc, old);
    ::DeleteObject(bm);
    ::DeleteDC(dc);
    return out;
}

// Every ink pixel of either picture lies within two pixels of ink of the other.
void ExpectSameDrawing(const Picture& cut, const Picture& drawing) {
    ASSERT_GT(cut.Count(), 100);
    ASSERT_GT(drawing.Count(), 100);
    int strayCut = 0, missed = 0;
    for (int y = 0; y < cut.h; ++y)
        for (int x = 0; x < cut.w; ++x) {
            if (cut.At(x, y) && !drawing.Near(x, y, 2)) ++strayCut;
            if (drawing.At(x, y) && !cut.Near(x, y, 2)) ++missed;
        }
    if (strayCut || missed) {
        // Both pictures beside each other, for a look at what differs.
        static int n = 0;
        std::string path = "Z:\\tmp\\cut26-differs" + std::to_string(++n) + ".pbm";
        std::string t = "P1\n" + std::to_string(cut.w * 2 + 4) + " " + std::to_string(cut.h) + "\n";
        for (int y = 0; y < cut.h; ++y) {
            for (int x = 0; x < cut.w * 2 + 4; ++x)
                t += x < cut.w ? (cut.At(x, y) ? '1' : '0') : (x < cut.w + 4 ? '1' : (drawing.At(x - cut.w - 4, y) ? '1' : '0'));
            t += '\n';
        }
        nvtest::WriteFileText(path, t);
        std::printf("pictures: %s\n", UnixPath(path).c_str());
    }
    EXPECT_EQ(strayCut, 0) << "cut lines where the drawing has none";
    EXPECT_EQ(missed, 0) << "drawing lines the cut left out";
}

class WholeCut : public CutDocument {
protected:
    // Builds the dialog data and sends the current colour's unit to the set-up's device path.
    void Send(TPlotDialogInfo* info, int16_t route = NV_CUTTO_DEVICE) {
        NVMessageRecorder m;
        ASSERT_EQ(CheckAndConnectRW(doc, 1), 1) << (m.Seen.empty() ? "" : m.Seen[0].text);
        ::DeleteFileA(DevicePath().c_str());
        ASSERT_TRUE(BuildPlotDialogInfo(info, 0, &Record()));
        SendCutPlotJobs(doc, info, &Record(), route, Record().setupName, "", "");
        ASSERT_EQ(queuetest::WaitForJobs(), "Sent");
    }
};

TEST_F(WholeCut, OneColourFitsTheMediaInOneTile) {
    Data d;
    ASSERT_NO_FATAL_FAILURE(Send(&d.info));
    // Red's extent starts at (2, 2): the cut starts at the media's corner.
    Picture cut, drawing;
    ASSERT_TRUE(RenderHpgl(DevicePath(), 20, 14, 50, &cut));
    drawing = Expected(db, {box, oval}, {{2, 2, 18, 14, 0, 0}}, 14, 50, cut.w, cut.h);
    ExpectSameDrawing(cut, drawing);
    // The strips that went out are left out of the next job.
    EXPECT_FALSE(IsCurrentUnitSelected(&d.info));
}

TEST_F(WholeCut, NarrowMediaCutsStripsAndTilesWhereThePreviewShowsThem) {
    NVCopyField(Record().setupName, sizeof Record().setupName, "Narrow Cutter");
    Record().mediaX1 = 15;
    Record().mediaY1 = 8;
    Data d;
    ASSERT_NO_FATAL_FAILURE(Send(&d.info));
    Picture cut;
    ASSERT_TRUE(RenderHpgl(DevicePath(), 34, 9, 40, &cut));
    // The bottom strip (y 2 to 6) first along the media, then the top strip (6 to 14) after it.
    Picture drawing = Expected(db, {box, oval}, {{2, 2, 18, 6, 0, 0}, {2, 6, 18, 14, 16, 0}}, 9, 40, cut.w, cut.h);
    ExpectSameDrawing(cut, drawing);
}

TEST_F(WholeCut, AllColoursGoInOneJobWithAPenEach) {
    Data d;
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    ::DeleteFileA(DevicePath().c_str());
    Record().cutAllColors = 1;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    EXPECT_EQ(d->allColors, 1);
    SendCutPlotJobs(doc, &d.info, &Record(), NV_CUTTO_DEVICE, Record().setupName, "", "");
    ASSERT_EQ(queuetest::WaitForJobs(), "Sent");
    nvtest::ByteVec b = nvtest::ReadFileBytes(DevicePath());
    std::string hpgl(b.begin(), b.end());
    EXPECT_NE(hpgl.find("SP1;"), std::string::npos);
    EXPECT_NE(hpgl.find("SP2;"), std::string::npos);
    Picture cut;
    ASSERT_TRUE(RenderHpgl(DevicePath(), 36, 14, 40, &cut));
    ExpectSameDrawing(cut, Expected(db, {box, oval, triangle}, {{2, 2, 35, 14, 0, 0}}, 14, 40, cut.w, cut.h));
}

TEST_F(WholeCut, ByPanelObjectCutsEachSelectedPanelOfTheColour) {
    env.mode = DOC_MODE_PLOT;
    PanelSettingsData settings{};
    settings.bytes[16] = 1;  // one copy
    int32_t left = 0, right = 0, other = 0;
    ASSERT_EQ(db.StorePanelObject(2, 2, 10, 14, settings, &left), 0);
    db.SetActiveColorIndex(1);
    ASSERT_EQ(db.StorePanelObject(24, 1, 36, 13, settings, &other), 0);
    db.SetActiveColorIndex(0);
    ASSERT_EQ(db.StorePanelObject(10, 2, 18, 14, settings, &right), 0);
    for (int32_t p : {left, other, right}) InsertSelectStack(p);
    int32_t byColor = 0, locked = 0;
    ASSERT_EQ(NothingToCut(0, &byColor, &locked), 0);
    Data d;
    d->byColor = byColor;
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    ASSERT_EQ(d->byColor, 0);
    EXPECT_EQ(d->slotCount, 4);
    // The red panels are slots 0 and 2; the blue one between them is not sent with red.
    NVMessageRecorder messages;
    Record().cutPlotCheck400 = 0;
    SendCutPlotJobs(doc, &d.info, &Record(), NV_CUTTO_DEVICE, Record().setupName, "", "");
    EXPECT_EQ(Record().cutPlotCheck400, 0);
    for (const NVMessage& m : messages.Seen) ADD_FAILURE() << m.text;
    EXPECT_EQ(queuetest::WaitForJobs(), "Sent");
    EXPECT_FALSE(IsAnyTileSelected(d->panels[0]));
    EXPECT_TRUE(IsAnyTileSelected(d->panels[1]));
    EXPECT_FALSE(IsAnyTileSelected(d->panels[2]));
    // The right panel's job is the last on the device: the box's right part, placed at the origin.
    Picture cut;
    ASSERT_TRUE(RenderHpgl(DevicePath(), 10, 14, 50, &cut));
    ExpectSameDrawing(cut, Expected(db, {box, oval}, {{10, 2, 18, 14, 0, 0}}, 14, 50, cut.w, cut.h));
}

TEST_F(WholeCut, TheFileRouteWritesTheChosenFile) {
    std::string target = queuetest::gFolder + "\\job.plt";
    ::DeleteFileA(target.c_str());
    Data d;
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    NVCopyField(Record().setupName, sizeof Record().setupName, "File Cutter");
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    shapetest::DialogDriver dialogs;
    dialogs.Then([&](HWND d) {
        // The save dialog: type the file's full path and save.
        HWND edit = ::FindWindowExA(d, nullptr, "Edit", nullptr);
        if (!edit) edit = ::GetDlgItem(d, 0x47C);
        ::SetWindowTextA(::GetDlgItem(d, 0x47C) ? ::GetDlgItem(d, 0x47C) : edit, target.c_str());
        ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    NVMessageRecorder messages;  // the device cannot show the job: said, and sent all the same
    SendCutPlotJobs(doc, &d.info, &Record(), NV_CUTTO_FILE, Record().setupName, "", "");
    ASSERT_EQ(queuetest::WaitForJobs(), "Sent");
    EXPECT_TRUE(nvtest::FileExists(target));
    ASSERT_EQ(messages.Seen.size(), 1u);
}

}  // namespace
