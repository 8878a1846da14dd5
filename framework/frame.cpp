/*
 * Builds frame windows that own one client window and, on top of them, the MDI frame, client and
 * child. A frame creates its client in SetupWindow and hands the focus on to it. Plain frames and
 * MDI children also fit the client to their client area, while the MDI frame leaves that to
 * DefFrameProc. The MDI client takes its Window menu from the parent's menu bar as it stands at
 * creation, so the bar should be in place by then.
 */
#include "framework/frame.h"
#include "framework/module.h"

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* client, TModule* module)
    : TWindow(parent, title, module), ClientWnd(client) {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (ClientWnd) ClientWnd->SetParent(this);
}

TFrameWindow::~TFrameWindow() {
    // The client's handle is a child of ours; destroy ours first so the client sees its own destruction.
    if (Handle) {
        // The handle is kept in a local because Detach comes first, so the window is destroyed
        // without this half-destroyed object attached to it.
        HWND h = Handle;
        Detach();
        if (::IsWindow(h)) ::DestroyWindow(h);
    }
    delete ClientWnd;
}

bool TFrameWindow::AssignMenu(HMENU menu) {
    Attr.Menu = menu;
    // Before the window exists the menu is only stored, and the call counts as a success.
    if (!Handle) return true;
    HMENU old = ::GetMenu(Handle);
    bool ok = ::SetMenu(Handle, menu) != 0;
    // A menu that has been replaced belongs to no window, so nothing else would destroy it.
    // Setting the same menu again must not destroy it, as it is still in use.
    if (ok && old && old != menu) ::DestroyMenu(old);
    ::DrawMenuBar(Handle);
    return ok;
}

void TFrameWindow::SetupWindow() {
    if (ClientWnd && !ClientWnd->GetHandle()) ClientWnd->Create();
}

void TFrameWindow::EvSize(UINT sizeType, const TSize& size) {
    TWindow::EvSize(sizeType, size);
    // A minimised frame has no useful client area, so the client keeps the size it had.
    if (ClientWnd && ClientWnd->GetHandle() && sizeType != SIZE_MINIMIZED)
        ClientWnd->MoveWindow(GetClientRect());
}

LRESULT TFrameWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS && ClientWnd && ClientWnd->GetHandle()) {
        ::SetFocus(ClientWnd->GetHandle());
        return 0;
    }
    return TWindow::WindowProc(msg, wp, lp);
}

// --- MDI frame -------------------------------------------------------------------------------------

TMDIFrame::TMDIFrame(const char* title, HMENU menu, TMDIClient* client, TModule* module)
    : TFrameWindow(nullptr, title, client, module) {
    Attr.Menu = menu;
}

TMDIClient* TMDIFrame::GetMDIClient() const { return static_cast<TMDIClient*>(ClientWnd); }

void TMDIFrame::SetupWindow() {
    TFrameWindow::SetupWindow();
}

LRESULT TMDIFrame::DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) {
    HWND client = ClientWnd ? ClientWnd->GetHandle() : nullptr;
    return ::DefFrameProcA(Handle, client, msg, wp, lp);
}

// --- MDI client ------------------------------------------------------------------------------------

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    Attr.ExStyle = WS_EX_CLIENTEDGE;
}

bool TMDIClient::Create() {
    if (Handle) return true;
    if (!Parent) return false;
    CLIENTCREATESTRUCT ccs{};
    HMENU bar = ::GetMenu(Parent->GetHandle());
    int count = bar ? ::GetMenuItemCount(bar) : 0;
    auto* frame = dynamic_cast<TMDIFrame*>(Parent);
    // Positions count from 0 at the left: with 5 entries and WindowMenuPosFromRight at 1, the
    // Window menu is at 4. A parent that is not a TMDIFrame also uses 1. A position below 0 leaves
    // the client without a Window menu.
    int pos = count - (frame ? frame->WindowMenuPosFromRight : 1);
    ccs.hWindowMenu = (bar && pos >= 0) ? ::GetSubMenu(bar, pos) : nullptr;
    ccs.idFirstChild = FirstChildId;
    RECT r;
    ::GetClientRect(Parent->GetHandle(), &r);
    HWND h = ::CreateWindowExA(Attr.ExStyle, "MDICLIENT", nullptr, Attr.Style, 0, 0, r.right, r.bottom,
                               Parent->GetHandle(), nullptr, TModule::ProgramInstance(), &ccs);
    if (!h) return false;
    SubclassHandle(h);
    SetupWindow();
    return true;
}

HWND TMDIClient::GetActiveChild() const {
    return Handle ? reinterpret_cast<HWND>(::SendMessageA(Handle, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

// --- MDI child -------------------------------------------------------------------------------------

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TWindow* client, TModule* module)
    : TFrameWindow(&parent, title, client, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Attr.ExStyle = WS_EX_MDICHILD;
}

bool TMDIChild::Create() {
    if (Handle) return true;
    HINSTANCE inst = TModule::ProgramInstance();
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // The first child with this class name registers the class; later ones find it and go straight
    // to creation.
    if (!::GetClassInfoExA(inst, GetClassName(), &existing)) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        GetWindowClass(wc);
        if (!::RegisterClassExA(&wc)) return false;
    }
    return TWindow::Create();
}

void TMDIChild::CloseWindow(int) {
    // An MDI child is closed through WM_MDIDESTROY rather than DestroyWindow, so that the client
    // can activate another child and update the Window menu.
    if (CanClose() && Parent && Parent->GetHandle())
        ::SendMessageA(Parent->GetHandle(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(Handle), 0);
}

LRESULT TMDIChild::DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) {
    return ::DefMDIChildProcA(Handle, msg, wp, lp);
}

void TMDIChild::EvSize(UINT sizeType, const TSize& size) {
    TFrameWindow::EvSize(sizeType, size);
}

LRESULT TMDIChild::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The normal handling runs first, so that the caption is set after the system's own update.
    LRESULT r = TFrameWindow::WindowProc(msg, wp, lp);
    // Both the child losing activation and the one gaining it get WM_MDIACTIVATE. The lParam names
    // the one gaining it, so only that child sets the caption.
    if ((msg == WM_MDIACTIVATE && reinterpret_cast<HWND>(lp) == Handle) || (msg == WM_SIZE && wp == SIZE_MAXIMIZED))
        UpdateFrameCaption();
    return r;
}

void TMDIChild::UpdateFrameCaption() const {
    HWND frame = Handle ? ::GetAncestor(Handle, GA_ROOT) : nullptr;
    TWindow* f = TWindow::FromHandle(frame);
    if (f && f != this) ::SetWindowTextA(frame, f->GetTitle().c_str());
}
