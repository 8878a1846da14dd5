/*
 * Gives print tests a document to draw in and turns the job they printed back into pixels and
 * text. A test draws through the fixture, prints, and passes JobName to ReadPrintedJob. That
 * writes a shell script, which waits for the PDF and converts it into a scratch folder, and then
 * loads the results. Job names and folders carry the process id and a counter, which keeps runs
 * and tests apart. The fixture resets the print set-up before and after each test, because it
 * outlives them.
 */
#include "output/tests/printfixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "output/printerdevice.h"

namespace printtest {
namespace {

int gJobs = 0;

// Wine shows the Unix root as drive Z:, so "/tmp/a" becomes "Z:\tmp\a".
std::string WindowsPath(const std::string& unix) {
    std::string p = "Z:" + unix;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string ReadFile(const std::string& unix) {
    // Binary mode keeps pixel bytes from being changed as line ends. A file that is not there
    // reads as an empty string, which RunScript takes as "not finished yet".
    std::ifstream f(WindowsPath(unix), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs a shell script as a Unix program and waits (up to two minutes) for it to end; its exit status.
// The process Wine starts for it does not last as long as the script, so the script tells its end
// in a file of its own.
int RunScript(const std::string& folder, const std::string& script) {
    // A status left from an earlier run would be taken for this script's, so it is deleted first.
    const std::string done = folder + "/status";
    ::DeleteFileA(WindowsPath(done).c_str());
    {
        std::ofstream f(WindowsPath(folder + "/run.sh"), std::ios::binary);
        // The script is wrapped in a function so that its "return 3" still reaches the line that
        // writes the status. The status goes to a .part file and is then renamed, so the polling
        // below cannot read it half written.
        f << "run() {\n" << script << "}\nrun\necho $? > " << done << ".part && mv " << done << ".part " << done << "\n";
    }
    std::string command = "Z:\\bin\\sh " + folder + "/run.sh";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // Up to 1200 sleeps of 100 ms. The script's own wait of 120 times half a second ends well
    // before that.
    for (int waited = 0; waited < 120000; waited += 100) {
        const std::string status = ReadFile(done);
        if (!status.empty()) return std::atoi(status.c_str());
        ::Sleep(100);
    }
    return -2;
}

bool ReadPpm(const std::string& bytes, int dpi, PrintedPage* page) {
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    in >> magic >> page->width >> page->height >> max;
    if (magic != "P6" || max != 255 || page->width <= 0 || page->height <= 0) return false;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more would swallow
    // pixels whose values look like whitespace and shift the rest.
    in.get();
    page->dpi = dpi;
    page->rgb.resize(static_cast<size_t>(page->width) * page->height * 3);
    in.read(reinterpret_cast<char*>(page->rgb.data()), static_cast<std::streamsize>(page->rgb.size()));
    return static_cast<size_t>(in.gcount()) == page->rgb.size();
}

// One dark channel is enough: red (220, 0, 0) is ink, while a pale (210, 210, 210) counts as
// paper.
bool IsInk(const unsigned char* p) { return p[0] < 200 || p[1] < 200 || p[2] < 200; }

}  // namespace

// The right and bottom edges are left out: at 50 dpi, 1.0 to 1.5 in covers columns 50 to 74.
// Pixels off the page are not counted, and a rectangle wholly outside gives 0.
double PrintedPage::Ink(double x0, double y0, double x1, double y1) const {
    int inked = 0, all = 0;
    for (int y = static_cast<int>(y0 * dpi); y < static_cast<int>(y1 * dpi); ++y)
        for (int x = static_cast<int>(x0 * dpi); x < static_cast<int>(x1 * dpi); ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            ++all;
            if (IsInk(&rgb[(static_cast<size_t>(y) * width + x) * 3])) ++inked;
        }
    return all ? static_cast<double>(inked) / all : 0.0;
}

bool PrintedPage::InkSpanAcross(double yInch, double* first, double* last) const {
    const int y = static_cast<int>(yInch * dpi);
    if (y < 0 || y >= height) return false;
    int a = -1, b = -1;
    for (int x = 0; x < width; ++x)
        if (IsInk(&rgb[(static_cast<size_t>(y) * width + x) * 3])) {
            if (a < 0) a = x;
            b = x;
        }
    // A row without ink leaves both results untouched. Otherwise the span ends at the far edge of
    // the last inked pixel: columns 50 to 99 at 50 dpi give 1.0 and 2.0.
    if (a < 0) return false;
    *first = static_cast<double>(a) / dpi;
    *last = static_cast<double>(b + 1) / dpi;
    return true;
}

Ink Kind(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r > 200 && g > 200 && b > 200) return Ink::White;
    if (r < 80 && g < 80 && b < 80) return Ink::Black;
    if (r > 180 && g < 90 && b < 90) return Ink::Red;
    if (b > 150 && r < 90 && g < 90) return Ink::Blue;
    return Ink::Other;
}

Printed ReadPrintedJob(const std::string& job, int dpi) {
    Printed out;
    const std::string folder = "/tmp/nvprint-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++gJobs);
    ::CreateDirectoryA(WindowsPath("/tmp").c_str(), nullptr);
    ::CreateDirectoryA(WindowsPath(folder).c_str(), nullptr);
    // "[!0-9]" after the job name keeps p3d1x12 from matching p3d1x123. A PDF still being written
    // fails pdfinfo and is tried again. The results 3, 4 and 5 tell whether the file, the pixels
    // or the text failed.
    const std::string script =
        "out=" + folder + "\n"
        "f=\"\"\n"
        "for i in $(seq 1 120); do\n"
        "  f=$(ls -t \"$HOME\"/PDF/" + job + "[!0-9]*.pdf 2>/dev/null | head -n 1)\n"
        "  if [ -n \"$f\" ] && pdfinfo \"$f\" >/dev/null 2>&1; then break; fi\n"
        "  f=\"\"; sleep 0.5\n"
        "done\n"
        "[ -n \"$f\" ] || return 3\n"
        "printf '%s' \"$f\" > \"$out/name\"\n"
        "pdftoppm -r " + std::to_string(dpi) + " \"$f\" \"$out/page\" || return 4\n"
        "pdftotext -layout \"$f\" \"$out/text.txt\" || return 5\n"
        "ls \"$out\"/page*.ppm > \"$out/list\"\n"
        "[ -n \"$NORVANE_KEEP_PDF\" ] || rm -f \"$f\"\n"
        "return 0\n";
    const int status = RunScript(folder, script);
    EXPECT_EQ(status, 0) << "no PDF of the job " << job << " came from the printer (the test run sets up the PDF printer)";
    // The empty result has no pages, so the caller's check of the page count stops the test.
    if (status != 0) return out;
    out.pdf = ReadFile(folder + "/name");
    out.text = ReadFile(folder + "/text.txt");
    std::istringstream list(ReadFile(folder + "/list"));
    // ls sorts by name and pdftoppm pads its page numbers, so the pages arrive in printed order.
    for (std::string line; std::getline(list, line);) {
        if (line.empty()) continue;
        PrintedPage page;
        EXPECT_TRUE(ReadPpm(ReadFile(line), dpi, &page)) << line;
        out.pages.push_back(std::move(page));
        ::DeleteFileA(WindowsPath(line).c_str());
    }
    for (const char* name : {"/name", "/text.txt", "/list", "/run.sh", "/status"}) ::DeleteFileA(WindowsPath(folder + name).c_str());
    ::RemoveDirectoryA(WindowsPath(folder).c_str());
    return out;
}

// ---- the document ----

void PrintDocument::SetUp() {
    viewtest::ViewDocument::SetUp();
    NVResetPrintSetup();
    env.templateShown = 1;
    static int documents = 0;
    SetPath("p3d" + std::to_string(++documents) + "x" + std::to_string(::GetCurrentProcessId()));
    // The view tests' drawing starts with black.
    db->Clear();
}

void PrintDocument::TearDown() {
    NVResetPrintSetup();
    viewtest::ViewDocument::TearDown();
}

void PrintDocument::Colour(const char* name, RGBColor rgb, bool hidden) {
    db->StoreColorLayer(rgb, name, hidden ? kLayerHidden : kLayerShown);
}

int32_t PrintDocument::Box(const char* colour, double x0, double y0, double x1, double y1) {
    // Shapes take the active colour, so the name must have been stored with Colour first.
    db->SetActiveColorIndex(db->ColorIndexOfLayer(db->ColorLayerByName(colour)));
    BoxData b;
    // Corners become a centre and half sizes: (1, 1) to (5, 4) gives centre (3, 2.5) and halves 2
    // and 1.5.
    b.cx = (x0 + x1) / 2;
    b.cy = (y0 + y1) / 2;
    b.hw = (x1 - x0) / 2;
    b.hh = (y1 - y0) / 2;
    int32_t e = 0;
    EXPECT_EQ(db->StoreBox(b, kFillSolid, 0, &e), 0);
    return e;
}

int32_t PrintDocument::Oval(const char* colour, double cx, double cy, double r) {
    db->SetActiveColorIndex(db->ColorIndexOfLayer(db->ColorLayerByName(colour)));
    int32_t e = 0;
    EXPECT_EQ(db->StoreOval(cx, cy, r, r, 0, kFillSolid, 0, &e), 0);
    return e;
}

void PrintDocument::SetPath(const std::string& name) {
    std::snprintf(env.path, sizeof env.path, "C:\\SIGNS\\%s.NV", name.c_str());
}

std::string PrintDocument::JobName() const {
    // The PDF printer names its files after the job, cut short: a short name of this run's own.
    const char* slash = std::strrchr(env.path, '\\');
    std::string name = slash ? slash + 1 : env.path;
    // Cuts at the first dot: "p3d1x812.NV" gives "p3d1x812", and a name without a dot stays whole.
    return name.substr(0, name.find('.'));
}

PrintingRecord PrintDocument::Record(int16_t mode, int16_t layout) {
    // Fields not set below start at zero, so options such as the job-information block are off
    // until a test turns them on.
    PrintingRecord r{};
    r.printMode = mode;
    r.layoutFormat = layout;
    r.scale = 1.0;
    r.topMargin = r.bottomMargin = r.leftMargin = r.rightMargin = 0.25;
    r.tileOverlap = 0.5;
    r.printMarks = 1;
    return r;
}

}  // namespace printtest
