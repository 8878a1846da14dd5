// Times a cut job of 10,000 paths: from the send to the last byte the output queue program wrote to
// its device (a file here), and the preview of the job (the artwork image and the tiles painted from
// it). The queue is a copy of rw.exe in a temporary folder with a settings file of its own.
#include "output/cutplot.h"
#include "output/plotpreview.h"
#include "engine/common/common.h"
#include "engine/common/queueproto.h"
#include "engine/edit2/edit2.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Milliseconds from the performance counter, meaningful only as a difference of two calls. The
// ticks are scaled by 1000 before the division and in floating point, so parts of a millisecond
// survive: 25,000 ticks at 10,000,000 a second give 2.5.
double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return 1000.0 * double(c.QuadPart) / double(f.QuadPart);
}

struct Stats {
    double min, median, max;
};
// Takes its own copy to sort, so the caller's samples keep their run order. The list must not be
// empty, since front() and back() need an element. With seven samples the median is v[3], the
// fourth smallest.
Stats Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

// State of the last job in the queue's list, which has one job to a line and the state in the
// second field. Empty when the request fails, the list is empty or the line has too few fields;
// main's wait ends on an empty state too.
std::string LastJobState() {
    std::string jobs;
    if (!gDDEPtr()->Request("Jobs", &jobs) || jobs.empty()) return {};
    // The search starts at the last character but one, to pass over the newline that ends the
    // list. For "a\nb\n" it starts at index 2, finds the newline at 1 and leaves "b\n"; with a
    // single line nothing is found and the text is taken from 0.
    size_t end = jobs.rfind('\n', jobs.size() - 2);
    std::vector<std::string> f = SplitQueueFields(jobs.substr(end == std::string::npos ? 0 : end + 1));
    return f.size() > 1 ? f[1] : std::string();
}
}  // namespace

int main() {
    char exe[MAX_PATH], tmp[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string binFolder = exe;
    // Two cuts at the last backslash, first the program's name and then its folder:
    // C:\x\bench\cut.exe becomes C:\x\bench, then C:\x, and the result is C:\x\bin.
    binFolder = binFolder.substr(0, binFolder.find_last_of('\\'));
    binFolder = binFolder.substr(0, binFolder.find_last_of('\\')) + "\\bin";
    ::GetTempPathA(MAX_PATH, tmp);
    // The temporary path already ends in a backslash, so the name is joined to it directly.
    std::string folder = std::string(tmp) + "nvbench_cut";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::string device = folder + "\\device.plt";
    // FALSE lets the copy replace one left by an earlier run.
    if (!::CopyFileA((binFolder + "\\rw.exe").c_str(), (folder + "\\rw.exe").c_str(), FALSE)) {
        std::printf("rw.exe not found in %s\n", binFolder.c_str());
        return 1;
    }
    // The port is a plain file path, which is how the output lands in device.plt. The setup's name
    // and its 24 by 1200 size are given again in the panel setup record below; keep the two in
    // step.
    std::string ini = "[Queue]\r\nSetups=1\r\nActive=Bench Cutter\r\n[Setup1]\r\nName=Bench Cutter\r\nPort=" + device +
                      "\r\nSizeAWidth=24\r\nSizeALength=1200\r\n";
    // Binary mode, because the text already has its \r\n line ends and text mode would write
    // \r\r\n.
    if (FILE* f = std::fopen((folder + "\\rw.ini").c_str(), "wb")) {
        std::fwrite(ini.data(), 1, ini.size(), f);
        std::fclose(f);
    }
    SetWorkingPath(folder.c_str());
    NVSetResourceFolder(binFolder.c_str());

    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "NVCutBench";
    ::RegisterClassA(&wc);
    // Made without WS_VISIBLE, so it never shows; it owns the jobs and lends its device context to
    // the preview's bitmaps.
    HWND doc = ::CreateWindowExA(0, "NVCutBench", "bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    if (!doc) {
        std::printf("no window: is a display running?\n");
        return 1;
    }
    // The panel setup record lies inside this zeroed block, so the block must not be resized or
    // freed while env or r is in use.
    std::vector<unsigned char> block(NV_PARAM_BLOCK_SIZE);
    static char text[1024];
    LocalEnv env{};
    env.docWindow = env.viewWindow = doc;
    env.viewDC = ::GetDC(doc);
    env.paramBlock = block.data();
    env.panelSetup = reinterpret_cast<PanelSetupRecord*>(block.data() + NV_BLOCK_PANEL_SETUP);
    env.textBlock = text;
    env.showColors = env.showFills = 1;
    env.stepValue = 0.001;
    _gLocalEnv = &env;
    ScreenInfo draw, prev;
    InitScreenInfo(&draw);
    InitScreenInfo(&prev);
    PanelSetupRecord& r = *env.panelSetup;
    // The screen gets pointers to the record's media fields, not their values, so the sizes set a
    // few lines below reach it as well.
    draw.mediaX0 = &r.mediaX0, draw.mediaY0 = &r.mediaY0, draw.mediaX1 = &r.mediaX1, draw.mediaY1 = &r.mediaY1;
    NVSetCurrentScreens(&draw, &prev);
    NVCopyField(r.setupName, sizeof r.setupName, "Bench Cutter");
    r.copies = 1;
    r.mediaX1 = 1200;
    r.mediaY1 = 24;

    // 10,000 twelve-pointed stars in one colour over a sign 100 by 20 inches.
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{200, 0, 0}, "Red");
    db.SetActiveColorIndex(0);
    const int kPaths = 10000;
    db.Reserve(kPaths + 64);
    for (int i = 0; i < kPaths; ++i) {
        // 200 columns by 50 rows. The last star, i = 9999, is centred at 0.5 + 199 * 0.5 = 100.0
        // and 0.5 + 49 * 0.4 = 20.1. Stars are at most 0.36 wide, less than either spacing, so
        // none touch and all fit the 24-inch media.
        double cx = 0.5 + (i % 200) * 0.5, cy = 0.5 + (i / 200) * 0.4;
        std::vector<NVPoint> pts;
        for (int k = 0; k < 24; ++k) {
            // Points 15 degrees apart, even ones on the outer radius 0.18 and odd ones on the
            // inner 0.08, so the 24 points make 12 tips.
            double a = k * 3.14159265358979 / 12, rr = k % 2 ? 0.08 : 0.18;
            pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        int32_t e = 0;
        db.StorePolygon(pts, 0, 0, &e);
    }
    db.FreeUndoMemory();
    NVSetCurrentDrawing(&db);
    NVMessageRecorder answered;
    // Connected before the runs, so that starting the queue program is in no sample.
    if (!CheckAndConnectRW(doc, 1)) {
        std::printf("the queue program did not start\n");
        return 1;
    }

    // One sample per run in each list. The render time is a part of the preview time; jobBuild
    // comes from a separate build of the job, outside the send's clock.
    std::vector<double> send, build, preview, jobBuild, render;
    size_t jobBytes = 0;
    size_t bytes = 0;
    for (int run = 0; run < 7; ++run) {
        TPlotDialogInfo info;
        std::memset(&info, 0, sizeof info);
        double t0 = Now();
        if (!BuildPlotDialogInfo(&info, 0, &r)) {
            std::printf("no dialog data\n");
            return 1;
        }
        build.push_back(Now() - t0);
        // The preview: the artwork image, then the tiles painted from it.
        info.previewRect = RECT{0, 0, 660, 220};
        // Fits the media's width to the preview's 220 pixels of height: for a width of 24 it is
        // about 9.17 pixels to the unit, so 660 pixels show some 72 units of length.
        info.previewScale = 220 / info.mediaWidth;
        // The extent and layout are worked out between the two clocks and count neither as dialog
        // data nor as preview.
        RefreshExtent(&info);
        MeasureLayout(&info);
        double p0 = Now();
        MakeArtworkImage(&info, env.viewDC);
        double r0 = Now();
        RenderArtworkImage(info.imageDC, &info);
        render.push_back(Now() - r0);
        HDC target = ::CreateCompatibleDC(env.viewDC);
        // Made compatible with the window's context, not with target: a new memory context holds a
        // one-pixel monochrome bitmap, and a bitmap made to match it would be monochrome too.
        HBITMAP tb = ::CreateCompatibleBitmap(env.viewDC, 660, 220);
        HGDIOBJ told = ::SelectObject(target, tb);
        DrawPanelsFromImage(target, &info);
        ::GdiFlush();
        // Read after the flush, so drawing that GDI had only batched is in the sample. Making the
        // target bitmap counts as well; deleting it does not.
        preview.push_back(Now() - p0);
        ::SelectObject(target, told);
        ::DeleteObject(tb);
        ::DeleteDC(target);
        // Freed in each run, so the next one has to make its image anew.
        FreeArtworkImage(&info);

        {
            // The job alone, as the format library builds it.
            JobHeader h{};
            QueueJob job;
            uint16_t id = db.Entry(db.ColorLayerByIndex(0)).colorId;
            double j0 = Now();
            NVBuildCutJob(&info.panels[0], &id, 1, 0, 0, r.setupName, &h, &job);
            double j1 = Now();
            // Serialised after the second clock reading: only the size is wanted here, and its
            // cost stays out of the job's build time.
            std::vector<unsigned char> wire = SerializeQueueJob(job);
            jobBuild.push_back(j1 - j0);
            jobBytes = wire.size();
        }
        ::DeleteFileA(device.c_str());
        double s0 = Now();
        SendCutPlotJobs(doc, &info, &r, NV_CUTTO_DEVICE, r.setupName, "", "");
        std::string state;
        // Polls until the job is neither waiting nor being written, or for 20,000 tries, at least
        // 40 seconds. The sample therefore includes the polling itself and can run over the true
        // end by one sleep and one request.
        for (int i = 0; i < 20000; ++i) {
            state = LastJobState();
            if (state != "Waiting" && state != "Writing") break;
            ::Sleep(2);
        }
        send.push_back(Now() - s0);
        // A job that ended otherwise is reported, but its time stays among the samples.
        if (state != "Sent") std::printf("run %d: the job ended %s\n", run, state.c_str());
        WIN32_FILE_ATTRIBUTE_DATA fa{};
        // The file was deleted before the send, so this is the size of this run's output, and the
        // last run's is the one printed. The low 32 bits do for files under 4 GB.
        if (::GetFileAttributesExA(device.c_str(), GetFileExInfoStandard, &fa)) bytes = fa.nFileSizeLow;
        FreeHandle(&info);
    }
    Stats b = Of(build), p = Of(preview), s = Of(send);
    std::printf("Cut job: %d paths, %.2f MB of HPGL written by the queue\n\n", kPaths, bytes / 1048576.0);
    std::printf("%-34s %10s %10s %10s\n", "", "min ms", "median ms", "max ms");
    std::printf("%-34s %10.1f %10.1f %10.1f\n", "dialog data (colours, layout)", b.min, b.median, b.max);
    std::printf("%-34s %10.1f %10.1f %10.1f\n", "preview (image and tiles)", p.min, p.median, p.max);
    Stats rr = Of(render);
    std::printf("%-34s %10.1f %10.1f %10.1f\n", "of which the artwork image", rr.min, rr.median, rr.max);
    Stats j = Of(jobBuild);
    std::printf("%-34s %10.1f %10.1f %10.1f   %.2f MB to the queue\n", "of which the job's cuts", j.min, j.median, j.max,
                jobBytes / 1048576.0);
    std::printf("%-34s %10.1f %10.1f %10.1f\n", "send to the last byte written", s.min, s.median, s.max);
    // Only the medians are judged, the send with its writing included. A missed aim shows in the
    // text alone: the exit code stays 0.
    std::printf("\nAims: send within 100 ms plus the writing (%s), preview within 50 ms (%s)\n",
                s.median <= 100 ? "met" : "missed", p.median <= 50 ? "met" : "missed");
    gDDEPtr()->TDDEDisconnect(1);
    // Posted, not sent, so the benchmark does not wait for the queue program to close.
    if (HWND q = ::FindWindowA(kQueueWindowClass, nullptr)) ::PostMessageA(q, WM_CLOSE, 0, 0);
    return 0;
}
