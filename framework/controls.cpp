/*
 * Creates child windows of system classes or attaches to existing dialog items, then subclasses
 * the handle so that messages reach the C++ object. Create picks the route from FromResource, and
 * both routes leave an existing Handle alone. Text is read by asking for its length, filling a
 * buffer with one spare byte for the terminator, and trimming that byte off.
 */
#include "framework/controls.h"
#include "framework/module.h"

TControl::TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TWindow(parent, text), FromResource(false) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
}

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent), FromResource(true) {
    Attr.Id = resourceId;
}

bool TControl::Create() {
    if (Handle) return true;
    if (FromResource) return BindToDialogItem();
    HWND h = ::CreateWindowExA(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                               Attr.H, Parent ? Parent->GetHandle() : nullptr,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(Attr.Id)), TModule::ProgramInstance(),
                               nullptr);
    if (!h) return false;
    SubclassHandle(h);
    return true;
}

LRESULT TControl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) return TWindow::WindowProc(msg, wp, lp);
    return DefaultProcessing(msg, wp, lp);
}

bool TControl::BindToDialogItem() {
    if (Handle) return true;
    // The item can be found only once the parent has its handle; a call before that returns false
    // and can be repeated later.
    HWND h = Parent && Parent->GetHandle() ? ::GetDlgItem(Parent->GetHandle(), Attr.Id) : nullptr;
    if (!h) return false;
    SubclassHandle(h);
    return true;
}

std::string TControl::GetText() const {
    int n = Handle ? ::GetWindowTextLengthA(Handle) : 0;
    std::string s(static_cast<size_t>(n) + 1, '\0');
    if (Handle) ::GetWindowTextA(Handle, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

std::string TListBox::GetString(int i) const {
    int n = static_cast<int>(SendMessage(LB_GETTEXTLEN, i));
    // LB_GETTEXTLEN answers LB_ERR, which is -1, for an index outside the list.
    if (n < 0) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}
