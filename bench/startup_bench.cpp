// Benchmark of the program's start as a user meets it: it starts the program (a copy in a folder of
// its own, no settings file) and times the frame showing, the first drawing's page size question, OK
// to a ready drawing with its palettes shown, and, with three drawings open, File > New to its
// question. Three runs; the medians against the aims. Run it through scripts/bench.sh, on a display
// with a window manager.
#include "bench/benchclock.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr UINT kFileNew = 20480;
// Aims: start to the first question (with the start-up logo's 1.5 s of pauses), OK to a ready
// drawing, New to its question with three drawings open.
constexpr double kQuestionAimMs = 2500, kReadyAimMs = 500, kNewAimMs = 500;

struct Search {
    DWORD pid;
    const char* cls;
    const char* title;
    bool column;  // only a window taller than wide (the drawing palette)
    HWND found;
};

BOOL CALLBACK Look(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid || !::IsWindowVisible(w)) return TRUE;
    char cls[64] = "", title[128] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    ::GetWindowTextA(w, title, sizeof title);
    RECT r;
    ::GetWindowRect(w, &r);
    if (std::strcmp(cls, s->cls) || (s->title && std::strcmp(title, s->title)) ||
        (s->column && r.bottom - r.top <= r.right - r.left))
        return TRUE;
    s->found = w;
    return FALSE;
}

// Waits (polling every 5 ms) for a shown window of the process; null after the time.
HWND WaitFor(DWORD pid, const char* cls, const char* title, bool column = false, double ms = 30000) {
    for (double start = Now(); Now() - start < ms; ::Sleep(5)) {
        Search s{pid, cls, title, column, nullptr};
        ::EnumWindows(Look, reinterpret_cast<LPARAM>(&s));
        if (s.found) return s.found;
    }
    return nullptr;
}

bool WaitGone(HWND w, double ms = 30000) {
    for (double start = Now(); Now() - start < ms; ::Sleep(5))
        if (!::IsWindow(w) || !::IsWindowVisible(w)) return true;
    return false;
}

struct Run {
    double frame = 0, question = 0, ready = 0, fresh = 0;
    bool ok = false;
};

Run Once(const std::string& programFolder, const std::string& folder) {
    Run run;
    for (const char* file : {"norvane.exe", "res1.dll", "res2.dll"})
        if (!::CopyFileA((programFolder + "\\" + file).c_str(), (folder + "\\" + file).c_str(), FALSE)) return run;
    ::DeleteFileA((folder + "\\norvane.ini").c_str());
    std::string exe = folder + "\\norvane.exe";
    std::string cmd = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double t0 = Now();
    if (!::CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return run;
    const DWORD pid = pi.dwProcessId;
    HWND frame = WaitFor(pid, "Norvane-Studio", nullptr);
    run.frame = Now() - t0;
    HWND question = WaitFor(pid, "#32770", "Page Size");
    run.question = Now() - t0;
    bool ok = frame && question;
    if (ok) {
        const double ok0 = Now();
        ::PostMessageA(question, WM_COMMAND, IDOK, 0);
        ok = WaitGone(question) && WaitFor(pid, "NVToolPalette", nullptr, true);
        run.ready = Now() - ok0;
    }
    // Two drawings more, then the fourth timed.
    for (int n = 2; ok && n <= 3; ++n) {
        ::PostMessageA(frame, WM_COMMAND, kFileNew, 0);
        HWND q = WaitFor(pid, "#32770", "Page Size");
        ok = q != nullptr;
        if (ok) ::PostMessageA(q, WM_COMMAND, IDOK, 0);
        ok = ok && WaitGone(q);
        ::Sleep(300);  // the drawing settles (palettes shown, the view drawn)
    }
    if (ok) {
        const double n0 = Now();
        ::PostMessageA(frame, WM_COMMAND, kFileNew, 0);
        HWND q = WaitFor(pid, "#32770", "Page Size");
        run.fresh = Now() - n0;
        ok = q != nullptr;
        if (ok) ::PostMessageA(q, WM_COMMAND, IDCANCEL, 0);
    }
    run.ok = ok;
    // Unchanged drawings close without a question.
    if (frame) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char* Verdict(double value, double aim) { return value <= aim ? "within aim" : "OVER AIM"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: bench_startup PROGRAM-FOLDER\n");
        return 2;
    }
    const std::string programFolder = argv[1];
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "nv_bench_start_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);

    std::vector<double> frame, question, ready, fresh;
    std::printf("Start-up (ms from the start): frame shown, first page size question; OK to a ready drawing\n"
                "with its palettes; File > New to its question with three drawings open.\n");
    std::printf("%-4s %10s %10s %10s %10s\n", "run", "frame", "question", "ready", "new");
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
        Run r = Once(programFolder, folder);
        if (!r.ok) {
            std::printf("%-4d the program did not get that far\n", i + 1);
            ok = false;
            continue;
        }
        std::printf("%-4d %10.0f %10.0f %10.0f %10.0f\n", i + 1, r.frame, r.question, r.ready, r.fresh);
        frame.push_back(r.frame);
        question.push_back(r.question);
        ready.push_back(r.ready);
        fresh.push_back(r.fresh);
    }
    for (const char* file : {"norvane.exe", "res1.dll", "res2.dll", "norvane.ini"})
        ::DeleteFileA((folder + "\\" + file).c_str());
    ::RemoveDirectoryA(folder.c_str());
    if (frame.empty()) return 1;
    std::printf("%-4s %10.0f %10.0f %10.0f %10.0f\n", "med", Median(frame), Median(question), Median(ready),
                Median(fresh));
    std::printf("\nAims: first question %.0f ms (%s), ready %.0f ms (%s), new %.0f ms (%s)\n", kQuestionAimMs,
                Verdict(Median(question), kQuestionAimMs), kReadyAimMs, Verdict(Median(ready), kReadyAimMs), kNewAimMs,
                Verdict(Median(fresh), kNewAimMs));
    return ok ? 0 : 1;
}
