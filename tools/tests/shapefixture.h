// A document to draw in for the shape tool tests: a view of 400 x 300 pixels at 100 pixels per inch
// showing (0, 0) to (4, 3), a drawing with one colour layer, the parameter records as locals, and
// drivers for the point input and for the modal dialogs the tools open.
#pragma once
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace shapetest {

inline void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

// Runs one step on each new modal dialog of this thread, in order. A step runs as soon as the dialog
// is set up, before it is shown (closing a shown window costs seconds on a display without a window
// manager); a step added with ThenShown waits until the dialog is on the screen. A dialog that opens
// when no step is left is cancelled and counted as unexpected, so a test never hangs on it.
class DialogDriver {
public:
    using Step = std::function<void(HWND)>;
    DialogDriver() {
        Current = this;
        Hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, Created, nullptr, ::GetCurrentThreadId());
        Timer = ::SetTimer(nullptr, 0, 15, Tick);
    }
    ~DialogDriver() {
        ::KillTimer(nullptr, Timer);
        ::UnhookWindowsHookEx(Hook);
        Current = nullptr;
    }
    DialogDriver& Then(Step step) {
        Steps.push_back({std::move(step), false});
        return *this;
    }
    DialogDriver& ThenShown(Step step) {
        Steps.push_back({std::move(step), true});
        return *this;
    }
    int Opened() const { return Count; }
    int Unexpected = 0;

private:
    struct Entry {
        Step step;
        bool shown;
    };
    enum : UINT { RUN_STEP = WM_APP + 0x3A1 };
    static bool IsDialog(HWND h) {
        char cls[32] = {};
        ::GetClassNameA(h, cls, sizeof cls);
        return std::strcmp(cls, "#32770") == 0;
    }
    static LRESULT CALLBACK Created(int code, WPARAM wp, LPARAM lp) {
        auto* c = reinterpret_cast<CWPRETSTRUCT*>(lp);
        DialogDriver* d = Current;
        if (code == HC_ACTION && d && c->message == WM_INITDIALOG && IsDialog(c->hwnd)) d->Opening(c->hwnd);
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    void Opening(HWND h) {
        ++Count;
        if (Next >= Steps.size()) {
            ++Unexpected;
            ::PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        if (Steps[Next].shown) {
            Waiting = h;
            return;
        }
        // The posted message comes before the dialog loop shows the window.
        ::SetPropA(h, "nvtest.proc", reinterpret_cast<HANDLE>(::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)StepProc)));
        ::PostMessageA(h, RUN_STEP, 0, 0);
    }
    void RunNext(HWND h) { Steps[Next++].step(h); }
    static LRESULT CALLBACK StepProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto old = reinterpret_cast<WNDPROC>(::GetPropA(h, "nvtest.proc"));
        if (m == RUN_STEP && Current) {
            ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            ::RemovePropA(h, "nvtest.proc");
            Current->RunNext(h);
            return 0;
        }
        return ::CallWindowProcA(old, h, m, w, l);
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* d = Current;
        if (!d || !d->Waiting || !::IsWindowVisible(d->Waiting)) return;
        HWND h = d->Waiting;
        d->Waiting = nullptr;
        d->RunNext(h);
    }
    static inline DialogDriver* Current = nullptr;
    HHOOK Hook = nullptr;
    UINT_PTR Timer = 0;
    std::vector<Entry> Steps;
    size_t Next = 0;
    int Count = 0;
    HWND Waiting = nullptr;
};

// Dialog helpers for the steps.
inline std::string Text(HWND dlg, int id) {
    char buf[256] = {};
    ::GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}
inline double Number(HWND dlg, int id) { return std::atof(Text(dlg, id).c_str()); }
inline void Type(HWND dlg, int id, const char* text) { ::SetDlgItemTextA(dlg, id, text); }
// Clicks a radio button or check box as the user would: its check changes, then the dialog hears of it.
inline void Press(HWND dlg, int id) {
    HWND b = ::GetDlgItem(dlg, id);
    LONG type = ::GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTORADIOBUTTON) {
        HWND first = b;
        while (!(::GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
            HWND prev = ::GetWindow(first, GW_HWNDPREV);
            if (!prev || (::GetWindowLongA(prev, GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON) break;
            first = prev;
        }
        for (HWND r = first; r && (::GetWindowLongA(r, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
             r = ::GetWindow(r, GW_HWNDNEXT)) {
            ::SendMessageA(r, BM_SETCHECK, r == b ? BST_CHECKED : BST_UNCHECKED, 0);
            HWND next = ::GetWindow(r, GW_HWNDNEXT);
            if (next && (::GetWindowLongA(next, GWL_STYLE) & WS_GROUP)) break;
        }
    } else if (type == BS_AUTOCHECKBOX) {
        ::SendMessageA(b, BM_SETCHECK, ::SendMessageA(b, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b));
}
inline void Ok(HWND dlg) { ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, IDOK)); }
inline void Cancel(HWND dlg) { ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
inline bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
inline bool Checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// A 32-bit image of our own to draw previews into, black to start with.
class TestImage {
public:
    TestImage(int width, int height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        Bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = ::CreateCompatibleDC(nullptr);
        Old = ::SelectObject(dc, Bitmap);
        ::PatBlt(dc, 0, 0, width, height, BLACKNESS);
    }
    ~TestImage() {
        ::SelectObject(dc, Old);
        ::DeleteDC(dc);
        ::DeleteObject(Bitmap);
    }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;
    HDC dc = nullptr;

private:
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
};

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

class ShapeDocument : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NVShapeTestView";
        ::RegisterClassA(&wc);
        doc = ::CreateWindowExA(0, "NVShapeTestView", "doc", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr, nullptr,
                                nullptr);
        view = ::CreateWindowExA(0, "NVShapeTestView", "view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, doc, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(view, nullptr);
        Pump();
        std::memset(&env, 0, sizeof env);
        env.docWindow = doc;
        env.viewWindow = view;
        env.viewDC = ::GetDC(view);
        env.fillMode = 1;
        _gLocalEnv = &env;

        InitScreenInfo(&draw);
        InitScreenInfo(&prev);
        draw.scale = 100.0;
        draw.x1 = 0.0;
        draw.y1 = 3.0;
        RECT r{0, 0, 400, 300};
        draw.UpdateDrawingInfo(r);
        NVSetCurrentScreens(&draw, &prev);
        SetGridSnapTempFlag(0, 0);

        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        db.FreeUndoMemory();
        NVSetCurrentDrawing(&db);
        std::memset(gGInfo, 0, sizeof *gGInfo);
        NVInstallInputScript(&input);
    }
    void TearDown() override {
        NVInstallInputScript(nullptr);
        NVSetCurrentDrawing(nullptr);
        ::ReleaseDC(view, env.viewDC);
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        ::DestroyWindow(doc);
        Pump();
    }

    // The objects of the current work list, in drawing order.
    std::vector<int32_t> Objects() const { return db.ChainMembers(db.WorkListHead()); }
    // The one oval or box stored; fails the test when there is not exactly one.
    template <typename T>
    T Only() const {
        std::vector<int32_t> objs = Objects();
        EXPECT_EQ(objs.size(), 1u);
        if (objs.size() != 1) return T{};
        const EntityData* d = db.Data(objs[0]);
        const T* t = d ? std::get_if<T>(d) : nullptr;
        EXPECT_NE(t, nullptr);
        return t ? *t : T{};
    }
    template <typename T>
    std::vector<T> All() const {
        std::vector<T> out;
        for (int32_t e : Objects())
            if (const EntityData* d = db.Data(e))
                if (const T* t = std::get_if<T>(d)) out.push_back(*t);
        return out;
    }

    HWND doc = nullptr, view = nullptr;
    LocalEnv env{};
    ScreenInfo draw{}, prev{};
    DrawingDatabase db;
    NVInputScript input;
    FuncStatus fs{};
};

// One pixel of the test view in inches.
constexpr double kPixel = 0.01;

}  // namespace shapetest
