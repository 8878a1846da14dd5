// Starts the installed program as a user would: each test runs a copy of it in a folder of its own,
// so that its settings and preference files start empty and nothing of the build folder changes.
#include "engine/common/drawdb.h"
#include "engine/edit2/formats.h"
#include "engine/resources/cmdids.h"
#include "tests/support/pointer.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

HWND WaitForWindow(const char* cls, DWORD pid, int ms) {
    for (int waited = 0; waited < ms; waited += 100) {
        HWND w = nullptr;
        while ((w = ::FindWindowExA(nullptr, w, cls, nullptr)) != nullptr) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(w, &owner);
            if (owner == pid) return w;
        }
        ::Sleep(100);
    }
    return nullptr;
}

std::vector<HWND> Drawings(HWND client) {
    std::vector<HWND> found;
    for (HWND w = ::GetWindow(client, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::GetWindow(w, GW_OWNER) == nullptr) found.push_back(w);
    return found;
}

bool WaitFor(int ms, const std::function<bool()>& done, int period = 50) {
    for (int waited = 0; waited <= ms; waited += period) {
        if (done()) return true;
        ::Sleep(static_cast<DWORD>(period));
    }
    return false;
}

// What a user sees at a point of the screen: the top-level window there.
HWND TopAt(POINT p) {
    HWND w = ::WindowFromPoint(p);
    return w ? ::GetAncestor(w, GA_ROOT) : nullptr;
}

POINT Centre(HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The window is the one a user finds at its own centre: nothing of the program stands over it.
::testing::AssertionResult SeenAtItsCentre(HWND w) {
    if (!w || !::IsWindowVisible(w)) return ::testing::AssertionFailure() << "not shown";
    HWND top = TopAt(Centre(w));
    if (top == w) return ::testing::AssertionSuccess();
    char cls[64] = "", text[64] = "";
    ::GetClassNameA(top, cls, sizeof cls);
    ::GetWindowTextA(top, text, sizeof text);
    return ::testing::AssertionFailure() << "covered by " << cls << " \"" << text << "\"";
}

// Real mouse input, as a user's hand gives it (the window under the pointer gets it, activation and
// all), in screen coordinates. Every event carries its own position: a button event taken at "where
// the pointer is" could find it still at an earlier place.
void Mouse(POINT p, DWORD button) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    in.mi.dx = static_cast<LONG>(p.x * 65535.0 / (::GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
    in.mi.dy = static_cast<LONG>(p.y * 65535.0 / (::GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
    ::SendInput(1, &in, sizeof in);
    ::Sleep(50);
}
// The pointer is put in place and seen to stay there before the button goes down: a motion event of
// the display read late can move it back, and the press would land elsewhere.
void Click(POINT p) {
    Mouse(p, 0);
    nvtest::PointerTo(p);
    Mouse(p, MOUSEEVENTF_LEFTDOWN);
    Mouse(p, MOUSEEVENTF_LEFTUP);
}
void Drag(POINT from, POINT to) {
    Mouse(from, 0);
    nvtest::PointerTo(from);
    Mouse(from, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 4; ++i) Mouse(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}, 0);
    Mouse(to, MOUSEEVENTF_LEFTUP);
}

// A shown top-level window of the process by its class; with `column`, only one taller than wide.
struct WindowSearch {
    DWORD pid;
    const char* cls;
    bool column;
    HWND found;
};
BOOL CALLBACK LookForWindow(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<WindowSearch*>(lp);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    char cls[32] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    RECT r;
    ::GetWindowRect(w, &r);
    if (owner == s->pid && ::IsWindowVisible(w) && !std::strcmp(cls, s->cls) &&
        (!s->column || r.bottom - r.top > r.right - r.left)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}
HWND ShownWindow(DWORD pid, const char* cls, bool column = false) {
    WindowSearch s{pid, cls, column, nullptr};
    ::EnumWindows(LookForWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}
// The drawing palette: a column of tools.
HWND DrawingPalette(DWORD pid) { return ShownWindow(pid, "NVToolPalette", true); }

// The prompt of the running command, as the command information box shows it.
std::string Prompt(DWORD pid) {
    HWND box = ShownWindow(pid, "NV_SizeableCmdInfo");
    HWND text = box ? ::FindWindowExA(box, nullptr, "Edit", nullptr) : nullptr;
    char buf[256] = "";
    DWORD_PTR got = 0;
    if (text) ::SendMessageTimeoutA(text, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 1000, &got);
    return buf;
}

// The shown top-level windows of the process, top first, for the messages of failed checks.
std::string ShownWindows(DWORD pid) {
    std::string list;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner != pid || !::IsWindowVisible(w)) continue;
        char cls[32] = "", text[64] = "";
        ::GetClassNameA(w, cls, sizeof cls);
        ::GetWindowTextA(w, text, sizeof text);
        list += std::string(list.empty() ? "" : ", ") + cls + " \"" + text + "\"";
    }
    return list;
}

// The centre of a tool of the drawing palette, by its place from the top (its tools stand in one
// column under the 12-pixel header, 30 pixels each, inside a margin of 3).
POINT PaletteTool(HWND palette, int index) {
    POINT p{3 + 15, 3 + 12 + index * 30 + 15};
    ::ClientToScreen(palette, &p);
    return p;
}

// Keys as a user presses them.
void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof in);
    ::Sleep(50);
}
// Chooses an item of the frame's menus by their underlined letters: Alt with the first, then the rest.
void ChooseFromMenu(HWND frame, const char* letters) {
    ::SetForegroundWindow(frame);
    ::Sleep(200);
    Key(VK_MENU, false);
    Key(static_cast<WORD>(letters[0]), false);
    Key(static_cast<WORD>(letters[0]), true);
    Key(VK_MENU, true);
    for (const char* c = letters + 1; *c; ++c) {
        ::Sleep(200);
        Key(static_cast<WORD>(*c), false);
        Key(static_cast<WORD>(*c), true);
    }
}

// The drawing window's client area as the screen shows it (whatever stands over it included): black or not, pixel by pixel.
struct Shown {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    bool Black(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && (pixels[y * w + x] & 0xFFFFFF) == 0; }
    // The box of the solid black areas: black pixels with at least `least` black ones in line with them
    // both across and down (thin lines and small marks of palettes and frames do not count).
    RECT BlackBox(int least = 40) const {
        std::vector<int> across(pixels.size()), down(pixels.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0, start = 0; x <= w; ++x)
                if (x == w || !Black(x, y)) {
                    for (int i = start; i < x; ++i) across[y * w + i] = x - start;
                    start = x + 1;
                }
        for (int x = 0; x < w; ++x)
            for (int y = 0, start = 0; y <= h; ++y)
                if (y == h || !Black(x, y)) {
                    for (int i = start; i < y; ++i) down[i * w + x] = y - start;
                    start = y + 1;
                }
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (across[y * w + x] >= least && down[y * w + x] >= least) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    // The runs of black pixels down the column x from the row top to the row before bottom.
    int RunsDown(int x, int top, int bottom) const {
        int runs = 0;
        bool inside = false;
        for (int y = std::max(top, 0); y < std::min(bottom, h); ++y) {
            bool b = Black(x, y);
            if (b && !inside) ++runs;
            inside = b;
        }
        return runs;
    }
};
Shown Capture(HWND window) {
    Shown s;
    RECT c{};
    ::GetClientRect(window, &c);
    s.w = c.right, s.h = c.bottom;
    if (s.w <= 0 || s.h <= 0) return s;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = s.w;
    bi.bmiHeader.biHeight = -s.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // Read from the screen: the window belongs to another process.
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    HDC dc = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (mem && bmp && bits) {
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(mem, 0, 0, s.w, s.h, dc, origin.x, origin.y, SRCCOPY);
        ::GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        s.pixels.assign(p, p + static_cast<size_t>(s.w) * s.h);
        ::SelectObject(mem, old);
    }
    if (bmp) ::DeleteObject(bmp);
    if (mem) ::DeleteDC(mem);
    ::ReleaseDC(nullptr, dc);
    return s;
}

// A drawing saved earlier, as a native file.
void WriteDrawing(const std::string& path, const DrawingDatabase& db, const NVScriptPage& page) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    NVScriptResult result;
    EXPECT_EQ(NVWriteNativeFile(f, db, page, nullptr, 0, &result), 1);
    std::fclose(f);
}

// The program in a folder of its own.
class Program {
public:
    explicit Program(const char* name) : Folder(nvtest::ScratchFolder(name)) {
        for (const char* file : {"norvane.exe", "res1.dll", "res2.dll"})
            EXPECT_TRUE(::CopyFileA((nvtest::ProgramFolder() + "\\" + file).c_str(), (Folder + "\\" + file).c_str(), FALSE))
                << file;
    }
    ~Program() {
        if (Info.hProcess) {
            if (::WaitForSingleObject(Info.hProcess, 0) != WAIT_OBJECT_0) ::TerminateProcess(Info.hProcess, 1);
            ::CloseHandle(Info.hThread);
            ::CloseHandle(Info.hProcess);
        }
    }

    // Starts it with the command line's argument and waits for its frame to be shown.
    void Start(const std::string& argument = "") {
        if (Info.hProcess) {
            ::CloseHandle(Info.hThread);
            ::CloseHandle(Info.hProcess);
            Info = {};
        }
        std::string exe = Folder + "\\norvane.exe";
        std::string cmd = "\"" + exe + "\"" + (argument.empty() ? "" : " \"" + argument + "\"");
        STARTUPINFOA si{};
        si.cb = sizeof si;
        ASSERT_TRUE(::CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(), &si,
                                     &Info))
            << "cannot start " << exe;
        Frame = WaitForWindow("Norvane-Studio", Info.dwProcessId, 30000);
        ASSERT_NE(Frame, nullptr) << "no top-level window of class Norvane-Studio";
        // The window exists a moment before it is shown.
        WaitFor(5000, [&] { return ::IsWindowVisible(Frame) != 0; });
        Client = ::FindWindowExA(Frame, nullptr, "MDIClient", nullptr);
        ASSERT_NE(Client, nullptr);
    }
    // A new drawing asks for its page size first: OK keeps the page offered.
    void AcceptPageSize(size_t drawingsAfter) {
        HWND pageSize = nvtest::WaitForDialogOf(Info.dwProcessId, 0, "Page Size", 20000);
        ASSERT_NE(pageSize, nullptr) << "the new drawing did not ask for its page size";
        ::PostMessageA(pageSize, WM_COMMAND, IDOK, 0);
        // The drawing's window is there before it asks: the dialog going is what says it was taken.
        EXPECT_TRUE(WaitFor(10000, [&] { return !::IsWindow(pageSize); })) << "the page size was not taken";
        EXPECT_TRUE(WaitFor(10000, [&] { return Drawings(Client).size() == drawingsAfter; }))
            << Drawings(Client).size() << " drawings open, " << drawingsAfter << " expected";
    }
    // Closes it like the close box does; the exit status.
    DWORD Close() {
        ::PostMessageA(Frame, WM_CLOSE, 0, 0);
        DWORD wait = ::WaitForSingleObject(Info.hProcess, 20000);
        EXPECT_EQ(wait, WAIT_OBJECT_0) << "the program did not end after WM_CLOSE";
        DWORD code = 1;
        ::GetExitCodeProcess(Info.hProcess, &code);
        return code;
    }
    std::string Setting(const char* key) const {
        char value[MAX_PATH] = "";
        ::GetPrivateProfileStringA("NORVANE", key, "", value, sizeof value, (Folder + "\\norvane.ini").c_str());
        return value;
    }

    std::string Folder;
    PROCESS_INFORMATION Info{};
    HWND Frame = nullptr;
    HWND Client = nullptr;
};

// The caption buttons of every window draw their glyphs with the system's symbol font; without it
// they show as the letters "0 1 r".
TEST(Smoke, TheCaptionButtonsFontIsThere) {
    HDC dc = ::GetDC(nullptr);
    HFONT font = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    HGDIOBJ old = ::SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    ::GetTextFaceA(dc, sizeof face, face);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    EXPECT_STREQ(face, "Marlett");
}

TEST(Smoke, StartsShowsTheFrameAndExitsCleanlyOnClose) {
    Program program("smoke");
    program.Start();
    char caption[64] = "";
    ::GetWindowTextA(program.Frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Norvane-Studio");
    EXPECT_TRUE(::IsWindowVisible(program.Frame));
    // The program starts with a new drawing.
    program.AcceptPageSize(1);
    // Only the drawing window scrolls.
    EXPECT_EQ(::GetWindowLongA(program.Client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_EQ(program.Close(), 0u);
}

// No window of the program is ever hidden under its frame: each modal window is the one found at its
// own centre, and the drawing palette stays above the frame after a dialog, after a tool is chosen on
// it and a box drawn with the mouse, and when it is pressed while a question waits.
TEST(Smoke, ModalWindowsAndPalettesStayAboveTheFrame) {
    Program program("stacking");
    program.Start();
    HWND pageSize = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Page Size", 20000);
    ASSERT_NE(pageSize, nullptr);
    EXPECT_TRUE(WaitFor(2000, [&] { return SeenAtItsCentre(pageSize); })) << SeenAtItsCentre(pageSize).message();
    ::PostMessageA(pageSize, WM_COMMAND, IDOK, 0);
    HWND palette = nullptr;
    ASSERT_TRUE(WaitFor(10000, [&] { return (palette = DrawingPalette(program.Info.dwProcessId)) != nullptr; }));
    EXPECT_TRUE(WaitFor(3000, [&] { return SeenAtItsCentre(palette); })) << "after the page size: " << SeenAtItsCentre(palette).message();

    // The box tool (the fifth), then a box dragged out in the drawing.
    // (The prompt is read seldom: messages sent to the program one after the other can hold back the
    // mouse input that is waiting for it.)
    Click(PaletteTool(palette, 4));
    ::Sleep(500);
    EXPECT_TRUE(WaitFor(5000, [&] { return Prompt(program.Info.dwProcessId).find("box") != std::string::npos; }, 500))
        << "the box tool did not start: " << Prompt(program.Info.dwProcessId);
    HWND drawing = ::FindWindowExA(Drawings(program.Client).front(), nullptr, "TNVDrawWindow", nullptr);
    ASSERT_NE(drawing, nullptr);
    RECT d;
    ::GetWindowRect(drawing, &d);
    Drag(POINT{d.left + (d.right - d.left) / 3, d.top + (d.bottom - d.top) / 3},
         POINT{d.left + (d.right - d.left) / 2, d.top + (d.bottom - d.top) / 2});
    EXPECT_TRUE(WaitFor(3000, [&] { return SeenAtItsCentre(palette); })) << "after drawing: " << SeenAtItsCentre(palette).message();

    // Closing the changed drawing asks; a press on the palette meanwhile leaves the question on top.
    ::PostMessageA(program.Frame, WM_COMMAND, 120, 0);
    HWND question = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Close Drawing", 10000);
    ASSERT_NE(question, nullptr) << ShownWindows(program.Info.dwProcessId);
    EXPECT_TRUE(WaitFor(3000, [&] { return SeenAtItsCentre(question); })) << SeenAtItsCentre(question).message();
    Click(PaletteTool(palette, 0));
    ::Sleep(500);
    EXPECT_TRUE(SeenAtItsCentre(question)) << "after a press on the palette";
    ::PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(WaitFor(10000, [&] { return Drawings(program.Client).empty(); }));
    EXPECT_EQ(program.Close(), 0u);

    // Started again, with the settings file of the first run.
    program.Start();
    pageSize = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Page Size", 20000);
    ASSERT_NE(pageSize, nullptr);
    EXPECT_TRUE(WaitFor(2000, [&] { return SeenAtItsCentre(pageSize); })) << "on the second start";
    program.AcceptPageSize(1);
    EXPECT_EQ(program.Close(), 0u);
}

TEST(Smoke, FourDrawingsAtMostAndEveryOneClosesOnExit) {
    Program program("fourdrawings");
    program.Start();
    program.AcceptPageSize(1);
    for (size_t n = 2; n <= 4; ++n) {
        ::PostMessageA(program.Frame, WM_COMMAND, CMD_APP_NEWFILE, 0);  // File New
        program.AcceptPageSize(n);
    }
    // A fifth is refused with a message, and no page size is asked.
    ::PostMessageA(program.Frame, WM_COMMAND, CMD_APP_NEWFILE, 0);
    HWND refusal = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Norvane-Studio", 10000);
    ASSERT_NE(refusal, nullptr) << "no message for a fifth drawing";
    ::PostMessageA(refusal, WM_COMMAND, IDOK, 0);
    ::Sleep(300);
    EXPECT_EQ(nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Page Size", 200), nullptr);
    EXPECT_EQ(Drawings(program.Client).size(), 4u);
    EXPECT_EQ(program.Close(), 0u);
}

TEST(Smoke, RecentFilesAndTheFramesPlaceSurviveARestart) {
    Program program("restart");
    // A drawing saved earlier, opened from the command line as the desktop would open it.
    std::string drawing = program.Folder + "\\shop front.nv";
    ASSERT_NO_FATAL_FAILURE(WriteDrawing(drawing, DrawingDatabase(), NVScriptPage{0, 0, 36, 24}));
    program.Start(drawing);
    ASSERT_TRUE(WaitFor(10000, [&] { return Drawings(program.Client).size() == 1; })) << "the drawing did not open";
    EXPECT_EQ(nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Page Size", 200), nullptr)
        << "an opened drawing has its page";
    ::ShowWindow(program.Frame, SW_RESTORE);
    ASSERT_TRUE(::SetWindowPos(program.Frame, nullptr, 40, 30, 700, 520, SWP_NOZORDER));
    RECT placed;
    ::GetWindowRect(program.Frame, &placed);
    EXPECT_EQ(program.Close(), 0u);

    // Closing the drawing put it first among the recent files, which the settings file keeps.
    std::string first = program.Setting("RecentFile1");
    EXPECT_EQ(_stricmp(first.c_str(), drawing.c_str()), 0) << first;

    program.Start();
    RECT again;
    ::GetWindowRect(program.Frame, &again);
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.top, placed.top);
    EXPECT_EQ(again.right - again.left, placed.right - placed.left);
    EXPECT_EQ(again.bottom - again.top, placed.bottom - placed.top);
    program.AcceptPageSize(1);
    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(_stricmp(program.Setting("RecentFile1").c_str(), drawing.c_str()), 0) << "kept over a second run";
}

// Two overlapping boxes of a drawing opened from the command line, excluded and then cut into stripes,
// both chosen from the Effects menu: the overlap turns to the page's white, and a column through the
// first box alone then crosses the five stripes of the plain stripe dialog as it opens.
TEST(Smoke, ACombineAndAStripeFromTheEffectsMenuChangeTheDrawing) {
    Program program("effects");
    std::string drawing = program.Folder + "\\boxes.nv";
    {
        DrawingDatabase db;
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        int32_t e = 0;
        ASSERT_EQ(db.StorePolygon({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, kFillSolid, 0, &e), 0);
        ASSERT_EQ(db.StorePolygon({{5, 2}, {9, 2}, {9, 6}, {5, 6}}, kFillSolid, 0, &e), 0);
        ASSERT_NO_FATAL_FAILURE(WriteDrawing(drawing, db, NVScriptPage{0, 0, 12, 8}));
    }
    program.Start(drawing);
    ASSERT_TRUE(WaitFor(10000, [&] { return Drawings(program.Client).size() == 1; })) << "the drawing did not open";
    HWND view = nullptr;
    ASSERT_TRUE(WaitFor(10000, [&] {
        return (view = ::FindWindowExA(Drawings(program.Client).front(), nullptr, "TNVDrawWindow", nullptr)) != nullptr;
    }));
    RECT box{};
    ASSERT_TRUE(WaitFor(10000, [&] {
        box = Capture(view).BlackBox();
        return box.right > box.left;
    })) << "the boxes were not drawn";
    // The union spans 7 by 4 inches: the overlap is the seventh from 3/7 to 4/7 across.
    const int w = box.right - box.left;
    const int overlapX = box.left + w * 7 / 14, firstX = box.left + w / 14, midY = (box.top + box.bottom) / 2;
    ASSERT_TRUE(Capture(view).Black(overlapX, midY));
    ASSERT_EQ(Capture(view).RunsDown(firstX, box.top, box.bottom), 1);

    ::PostMessageA(program.Frame, WM_COMMAND, CMD_SELECTALL, 0);
    ::Sleep(300);
    ChooseFromMenu(program.Frame, "CCE");  // Effects, Combine, Exclude
    EXPECT_TRUE(WaitFor(10000, [&] {
        Shown s = Capture(view);
        return !s.Black(overlapX, midY) && s.Black(firstX, midY);
    })) << "the overlap was not taken out: " << ShownWindows(program.Info.dwProcessId);

    ChooseFromMenu(program.Frame, "CRS");  // Effects, Stripes, Stripes...
    HWND stripes = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Stripes", 10000);
    ASSERT_NE(stripes, nullptr) << ShownWindows(program.Info.dwProcessId);
    EXPECT_TRUE(SeenAtItsCentre(stripes)) << SeenAtItsCentre(stripes).message();
    ::PostMessageA(stripes, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor(10000, [&] { return !::IsWindow(stripes); }));
    int runs = 0;
    EXPECT_TRUE(WaitFor(10000, [&] { return (runs = Capture(view).RunsDown(firstX, box.top, box.bottom)) == 5; }))
        << runs << " black runs down the first box";

    // Changed: closing asks, and no keeps the file as it was.
    ::PostMessageA(program.Frame, WM_COMMAND, CMD_CLOSEDOC, 0);
    HWND question = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Close Drawing", 10000);
    ASSERT_NE(question, nullptr) << ShownWindows(program.Info.dwProcessId);
    ::PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(WaitFor(10000, [&] { return Drawings(program.Client).empty(); }));
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
