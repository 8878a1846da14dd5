/*
 * Binds C++ objects to window handles and turns messages into virtual calls. A window property
 * holds the object's address; NVFrameworkWndProc looks it up for each message and passes it to
 * WindowProc, which calls the Ev handlers or the default processing. The binding starts with the
 * first message of creation, or in SubclassHandle for an existing window, and lasts until
 * WM_NCDESTROY. gCreating covers the gap before the property is set.
 */
#include "framework/window.h"
#include "framework/module.h"
#include "framework/scroller.h"
#include <windowsx.h>

namespace {
const char kObjectProp[] = "NVFrameworkObject";
// The object whose CreateWindow call is under way: its first messages arrive before the call returns.
TWindow* gCreating = nullptr;
}

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : Parent(parent), Module(module ? module : (parent ? parent->Module : TModule::Current())),
      Title(title ? title : "") {}

TWindow::~TWindow() {
    delete Scroller;
    if (Handle) {
        HWND h = Handle;
        // Detached first, so messages sent during destruction no longer reach an object whose
        // derived parts are already gone.
        Detach();
        if (::IsWindow(h)) ::DestroyWindow(h);
    }
}

TWindow* TWindow::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<TWindow*>(::GetPropA(hwnd, kObjectProp)) : nullptr;
}

void TWindow::Attach(HWND hwnd) {
    Handle = hwnd;
    ::SetPropA(hwnd, kObjectProp, this);
}

void TWindow::Detach() {
    if (Handle) {
        ::RemovePropA(Handle, kObjectProp);
        // A subclassed window gets its former procedure back, so it can outlive the object.
        if (PrevProc) {
            ::SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PrevProc));
            PrevProc = nullptr;
        }
    }
    Handle = nullptr;
}

void TWindow::SubclassHandle(HWND hwnd) {
    // Bound before the procedure is switched, so the first message through the new one finds its
    // object.
    Attach(hwnd);
    PrevProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NVFrameworkWndProc)));
}

void TWindow::GetWindowClass(WNDCLASSEXA& wc) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = NVFrameworkWndProc;
    wc.hInstance = TModule::ProgramInstance();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = GetClassName();
}

bool TWindow::Create() {
    if (Handle) return true;
    HINSTANCE inst = TModule::ProgramInstance();
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A class is registered once per name; later windows of that name share its settings, and
    // their GetWindowClass is not called.
    if (!::GetClassInfoExA(inst, GetClassName(), &existing)) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        GetWindowClass(wc);
        if (!::RegisterClassExA(&wc)) return false;
    }
    HMENU menuOrId = Attr.Menu;
    // For a child window the menu argument of CreateWindowEx carries its id.
    if ((Attr.Style & WS_CHILD) && !menuOrId) menuOrId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Attr.Id));
    // Creation can nest when SetupWindow creates further windows, so the outer object is put back
    // afterwards.
    TWindow* outer = gCreating;
    gCreating = this;
    HWND h = ::CreateWindowExA(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                               Attr.H, Parent ? Parent->GetHandle() : nullptr, menuOrId, inst, this);
    gCreating = outer;
    if (!h) return false;
    // A window of a class with another procedure never passed through NVFrameworkWndProc, so it is
    // bound here.
    if (!Handle) Attach(h);
    return true;
}

void TWindow::Destroy() {
    if (Handle && ::IsWindow(Handle)) ::DestroyWindow(Handle);
}

void TWindow::SetCaption(const char* text) {
    Title = text ? text : "";
    if (Handle) ::SetWindowTextA(Handle, Title.c_str());
}

TRect TWindow::GetClientRect() const {
    TRect r;
    if (Handle) ::GetClientRect(Handle, &r);
    return r;
}

TRect TWindow::GetWindowRect() const {
    TRect r;
    if (Handle) ::GetWindowRect(Handle, &r);
    return r;
}

void TWindow::MoveWindow(const TRect& r, bool repaint) const {
    ::MoveWindow(Handle, r.left, r.top, r.Width(), r.Height(), repaint);
}

void TWindow::CloseWindow(int) {
    if (CanClose()) Destroy();
}

void TWindow::EvCommand(UINT id, HWND, UINT) {
    auto it = CommandMap.find(id);
    if (it != CommandMap.end()) it->second();
}

void TWindow::EvPaint() {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(Handle, &ps);
    Paint(dc, ps.fErase != 0, TRect(ps.rcPaint));
    ::EndPaint(Handle, &ps);
}

void TWindow::EvSize(UINT, const TSize&) {
    if (Scroller) Scroller->SetPageSize();
}

void TWindow::EvHScroll(UINT code, UINT pos, HWND ctl) {
    // A bar that is a control sends its own handle; only the window's standard bars drive the
    // scroller.
    if (!ctl && Scroller) Scroller->HScroll(code, static_cast<int>(pos));
}

void TWindow::EvVScroll(UINT code, UINT pos, HWND ctl) {
    if (!ctl && Scroller) Scroller->VScroll(code, static_cast<int>(pos));
}

LRESULT TWindow::DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) {
    if (PrevProc) return ::CallWindowProcA(PrevProc, Handle, msg, wp, lp);
    return ::DefWindowProcA(Handle, msg, wp, lp);
}

LRESULT TWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = DefaultProcessing(msg, wp, lp);
        // The handle is already bound, so set-up can create children and send messages.
        SetupWindow();
        return r;
    }
    case WM_COMMAND:
        EvCommand(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
        return 0;
    case WM_PAINT:
        EvPaint();
        return 0;
    case WM_SIZE:
        EvSize(static_cast<UINT>(wp), TSize(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
        return DefaultProcessing(msg, wp, lp);
    case WM_TIMER:
        EvTimer(wp);
        return 0;
    case WM_CLOSE:
        EvClose();
        return 0;
    case WM_HSCROLL:
        EvHScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_VSCROLL:
        EvVScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_DESTROY:
        // Clean-up runs while the handle and the binding are still valid; both go later, at
        // WM_NCDESTROY.
        CleanupWindow();
        EvDestroy();
        return DefaultProcessing(msg, wp, lp);
    default:
        return DefaultProcessing(msg, wp, lp);
    }
}

LRESULT CALLBACK NVFrameworkWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    TWindow* w = TWindow::FromHandle(hwnd);
    // Only an object without a handle is taken; once bound, it cannot claim messages of other
    // windows.
    if (!w && gCreating && !gCreating->Handle) {
        w = gCreating;
        w->Attach(hwnd);
    }
    if (!w) return ::DefWindowProcA(hwnd, msg, wp, lp);
    // This is the last message a window gets. Default processing comes first because it needs
    // Handle and PrevProc, which Detach clears. With the handle cleared, the destructor does not
    // destroy the window again, and the result is kept in a local because the object may be gone.
    if (msg == WM_NCDESTROY) {
        LRESULT r = w->DefaultProcessing(msg, wp, lp);
        w->Detach();
        if (w->DeleteOnClose) delete w;
        return r;
    }
    return w->WindowProc(msg, wp, lp);
}

bool NVNextDragMessage(MSG* m) {
    while (!::PeekMessageA(m, nullptr, 0, 0, PM_REMOVE)) ::WaitMessage();
    // WM_QUIT is posted again so that the application's main loop sees it too once the drag ends.
    if (m->message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(m->wParam));
        return false;
    }
    // The button release also ends the drag; it stays in m, not dispatched, for the caller to read
    // its position.
    return m->message != WM_LBUTTONUP && m->message != WM_NCLBUTTONUP;
}
