// Benchmark of finding drawings and showing their previews: find file over 2,000 drawings in 50
// folders (aim: 2 s), by no criterion and by a job-information criterion, one message handled per
// file as the dialog does it and every result put into a list box; and the preview of a drawing as
// the file dialogs draw it when the selection moves (aim: 100 ms), for a small drawing and for one of
// 10,000 objects. Run it through scripts/bench.sh.
#include "bench/benchclock.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "documents/filepreview.h"
#include "documents/findcore.h"
#include "documents/findsearch.h"
#include "documents/jobinfofile.h"
#include "engine/common/common.h"
#include "engine/edit2/formats.h"

namespace {

// 50 folders of 40 drawings make the 2,000 files.
constexpr int kFolders = 50, kPerFolder = 40, kRuns = 5;
constexpr double kFindAimMs = 2000.0, kPreviewAimMs = 100.0;

const char* const kCustomers[] = {"Main Street Bakery", "First Bank", "Corner Cafe", "City Museum", "Harbour Marina",
                                  "Green Garage", "Northside Dental", "Lakeview Hotel"};

// A drawing of `objects` shapes in four colours, with job information.
bool WriteDrawing(const std::string& path, int objects, int serial) {
    DrawingDatabase db;
    const RGBColor colours[4] = {{200, 0, 0}, {0, 0, 200}, {0, 150, 0}, {20, 20, 20}};
    for (const RGBColor& c : colours) db.StoreColorLayer(c, "Colour");
    for (int i = 0; i < objects; ++i) {
        db.SetActiveColorIndex(i % 4);
        // Rows of 100 shapes, 0.5 apart. For 10,000 objects the last is at 49.5, 49.5 and reaches
        // 49.9 at most, inside the 50 by 50 page written below.
        const double x = (i % 100) * 0.5, y = (i / 100) * 0.5;
        if (i % 2) {
            db.StoreOval(x + 0.2, y + 0.2, 0.2, 0.15, 0, kFillSolid, 0, nullptr);
        } else {
            BoxData b;
            b.cx = x + 0.2, b.cy = y + 0.2, b.hw = 0.2, b.hh = 0.1;
            // Boxes have even numbers, so those left unfilled are 0, 6, 12 and so on.
            db.StoreBox(b, i % 3 ? kFillSolid : kFillNone, 0, nullptr);
        }
    }
    // A zeroed block, with the job number in the 32 bytes from offset 2 and the customer in the 64
    // from offset 34. snprintf cuts a longer text and always ends it with a zero.
    unsigned char job[kJobInfoBlockBytes] = {};
    job[0] = 5;
    std::snprintf(reinterpret_cast<char*>(job + 2), 32, "J-%d", serial);
    // Customers repeat every 8 serials, so each one has 250 of the 2,000 drawings, the bakery
    // among them.
    std::snprintf(reinterpret_cast<char*>(job + 34), 64, "%s", kCustomers[serial % 8]);
    FILE* f = std::fopen(path.c_str(), "wb+");
    if (!f) return false;
    int ok = NVWriteNativeFile(f, db, NVScriptPage{0, 0, 50, 50}, job, 0, nullptr);
    // fclose stands first so that the file is closed even when the writing failed; a failure to
    // flush the last bytes also makes the result false.
    return std::fclose(f) == 0 && ok == 1;
}

// A folder already there from an earlier run is used again, and its drawings are written over.
std::string MakeFolder(const char* name) {
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + name;
    ::CreateDirectoryA(root.c_str(), nullptr);
    return root;
}

// Deletes depth first, since a folder can be removed only once it is empty.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA e;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &e);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Passes over "." and "..": following them would recurse without end or climb out of
            // the folder.
            if (e.cFileName[0] == '.') continue;
            std::string p = folder + "\\" + e.cFileName;
            if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(p);
            else ::DeleteFileA(p.c_str());
        } while (::FindNextFileA(h, &e));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(folder.c_str());
}

// Sorts its own copy, so the caller can still take the best time from its list. The list must not
// be empty; five samples give the third smallest, seven the fourth.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One search as the dialog runs it: a message handled after each file, each result placed in its
// order and inserted into the result list.
double TimeSearch(const std::string& root, const NVFindCriteria& criteria, HWND list, size_t* found) {
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // New for each search, to match the list box emptied just above.
    NVFindResults results(kFindByName);
    NVFindSearch s;
    s.criteria = &criteria;
    s.subFolders = true;
    // The place Insert returns is used for the list box too, so both keep the same order. The
    // callback holds references to locals of this function and is good only while the search runs.
    s.found = [&](const NVFindResult& r) {
        size_t at = results.Insert(r);
        const std::string line = r.Line();
        ::SendMessageA(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, at, static_cast<LPARAM>(r.Stamp()));
    };
    // Called during the search to handle waiting messages; its answer decides whether the search
    // goes on.
    s.keepGoing = [] { return CheckStatus(nullptr); };
    const double t0 = Now();
    NVSearchFolder(root, s);
    const double t = Now() - t0;
    *found = results.Size();
    return t;
}

}  // namespace

int main() {
    std::printf("Find file and previews\n");
    const std::string root = MakeFolder("nvbench_find");
    double made = Now();
    for (int folder = 0; folder < kFolders; ++folder) {
        std::string sub = root + "\\jobs" + std::to_string(folder);
        ::CreateDirectoryA(sub.c_str(), nullptr);
        for (int i = 0; i < kPerFolder; ++i) {
            // Numbers the drawings through all the folders: folder 3, file 5 is 125. It sets the
            // job number, the customer and the count of shapes, 20 + 125 % 60 = 25.
            int serial = folder * kPerFolder + i;
            if (!WriteDrawing(sub + "\\sign" + std::to_string(i) + ".nv", 20 + serial % 60, serial)) {
                std::printf("could not write the drawings\n");
                return 1;
            }
        }
        // Beside the drawings, files that are none.
        FILE* f = std::fopen((sub + "\\notes.txt").c_str(), "wb");
        if (f) {
            std::fputs("not a drawing", f);
            std::fclose(f);
        }
    }
    std::printf("  %d drawings in %d folders written in %.0f ms\n", kFolders * kPerFolder, kFolders, Now() - made);

    // Never shown, so the inserts are timed without the painting of a visible list.
    HWND list = ::CreateWindowExA(0, "LISTBOX", "", WS_OVERLAPPEDWINDOW | LBS_HASSTRINGS, 0, 0, 300, 300, nullptr,
                                  nullptr, nullptr, nullptr);
    NVFindCriteria none, customer;
    NVFindCriterion c;
    NVFindMakeCriterion(3, kFindContains, "Customer", "contains", "bakery", &c);
    customer.Insert(c);
    for (const auto& [name, criteria] : {std::pair<const char*, const NVFindCriteria*>{"every drawing", &none},
                                         {"customer contains \"bakery\"", &customer}}) {
        std::vector<double> times;
        size_t found = 0;
        // Each run fills found afresh, so the count printed is the last run's.
        for (int run = 0; run < kRuns; ++run) times.push_back(TimeSearch(root, *criteria, list, &found));
        const double m = Median(times);
        std::printf("  find, %s: %zu found, median %.0f ms, best %.0f ms (aim %.0f ms) %s\n", name, found, m,
                    *std::min_element(times.begin(), times.end()), kFindAimMs, m <= kFindAimMs ? "ok" : "SLOW");
    }
    ::DestroyWindow(list);

    // Previews into a window the size of the file dialogs' preview frame.
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 120, nullptr, nullptr,
                                    nullptr, nullptr);
    // jobs0\sign0.nv has serial 0 and so exactly 20 shapes. The large drawing is written only now,
    // after the searches, so that it is not among the files they go through.
    const std::string small = root + "\\jobs0\\sign0.nv", large = root + "\\large.nv";
    WriteDrawing(large, 10000, 1);
    // Leaves one pixel free on each side of the 120-pixel window.
    const RECT area{1, 1, 119, 119};
    for (const auto& [name, path] : {std::pair<const char*, std::string>{"small drawing (20 objects)", small},
                                     {"large drawing (10,000 objects)", large}}) {
        std::vector<double> times;
        bool drawn = true;
        for (int run = 0; run < 7; ++run) {
            const double t0 = Now();
            // The call stands before "&& drawn", so a failed run does not make the later ones skip
            // the drawing; one failure is enough to mark the line NOT DRAWN.
            drawn = NVPreviewDrawingFile(window, path.c_str(), area) && drawn;
            ::GdiFlush();
            times.push_back(Now() - t0);
        }
        const double m = Median(times);
        std::printf("  preview, %s: median %.1f ms, best %.1f ms (aim %.0f ms) %s%s\n", name, m,
                    *std::min_element(times.begin(), times.end()), kPreviewAimMs, m <= kPreviewAimMs ? "ok" : "SLOW",
                    drawn ? "" : " (NOT DRAWN)");
    }
    ::DestroyWindow(window);
    // Takes away the whole folder, the large drawing included. The exit code is 0 even for a
    // search or preview over its aim; only the printed line says SLOW.
    RemoveTree(root);
    return 0;
}
