/*
 * Runs dialogs from resource templates and routes their messages to a C++ object. The object's
 * pointer travels as the creation parameter to DialogProc, which attaches it at WM_INITDIALOG;
 * later messages find it by window handle and go to WindowProc. The default OK and Cancel end in
 * CloseWindow, which ends a modal dialog or destroys a modeless one. Handles of modeless dialogs
 * stay in one shared list from Create until WM_DESTROY.
 */
#include "framework/dialog.h"
#include "framework/module.h"
#include "framework/stacking.h"
#include <algorithm>
#include <vector>

namespace {
std::vector<HWND> gModeless;
}

TDialog::TDialog(TWindow* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), ResourceId(resourceId) {}

TDialog::TDialog(TWindow* parent, const char* resourceName, TModule* module)
    : TWindow(parent, nullptr, module), ResourceId(0), ResourceName(resourceName ? resourceName : "") {}

const char* TDialog::TemplateName() const {
    return ResourceName.empty() ? MAKEINTRESOURCEA(ResourceId) : ResourceName.c_str();
}

static HINSTANCE TemplateInstance(TModule* m) { return m ? m->GetInstance() : TModule::ProgramInstance(); }

int TDialog::Execute() {
    // Set before the call, since CloseWindow can run inside DialogBoxParamA and chooses EndDialog
    // by this flag.
    Modal = true;
    // Owned by a top-level window, or by the dialog that waits over it, so that it stands above both.
    HWND owner = NVDialogOwner(Parent ? Parent->GetHandle() : OwnerHandle, nullptr);
    INT_PTR r = ::DialogBoxParamA(TemplateInstance(Module), TemplateName(), owner, DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    Modal = false;
    return static_cast<int>(r);
}

bool TDialog::Create() {
    if (Handle) return true;
    Modal = false;
    HWND owner = Parent ? Parent->GetHandle() : OwnerHandle;
    HWND h = ::CreateDialogParamA(TemplateInstance(Module), TemplateName(), owner, DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    if (!h) return false;
    // CreateDialogParamA delivers WM_INITDIALOG before it returns, so SetupWindow has already run
    // when the handle joins the list.
    gModeless.push_back(h);
    return true;
}

void TDialog::CloseWindow(int retVal) {
    if (!Handle) return;
    if (Modal)
        ::EndDialog(Handle, retVal);
    else
        Destroy();
}

std::string TDialog::GetItemText(int id) const {
    HWND item = GetItemHandle(id);
    int n = item ? ::GetWindowTextLengthA(item) : 0;
    std::string s(static_cast<size_t>(n) + 1, '\0');
    if (item) ::GetWindowTextA(item, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

RECT TDialog::GetItemRect(int id) const {
    RECT r{};
    // GetWindowRect answers in screen coordinates, so the two corners are mapped into the dialog's
    // client area.
    if (HWND item = GetItemHandle(id)) {
        ::GetWindowRect(item, &r);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

void TDialog::CmOk() {
    if (CanClose()) CloseWindow(IDOK);
}

void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    // A handler in the map replaces the default, even for IDOK and IDCANCEL, and it is called
    // whatever the notification code.
    auto it = CommandMap.find(id);
    if (it != CommandMap.end()) {
        it->second();
        return;
    }
    if (id == IDOK && notifyCode == BN_CLICKED) CmOk();
    else if (id == IDCANCEL) CmCancel();
}

LRESULT TDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        SetupWindow();
        return TRUE;
    case WM_COMMAND:
        EvCommand(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
        return TRUE;
    case WM_PAINT:
        EvPaint();
        return TRUE;
    case WM_TIMER:
        EvTimer(wp);
        return TRUE;
    case WM_CLOSE:
        CmCancel();
        return TRUE;
    case WM_DESTROY:
        CleanupWindow();
        EvDestroy();
        gModeless.erase(std::remove(gModeless.begin(), gModeless.end(), Handle), gModeless.end());
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK TDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    TWindow* w = TWindow::FromHandle(hwnd);
    // Messages sent ahead of WM_INITDIALOG, such as WM_SETFONT, carry no object pointer; they find
    // no window object and return FALSE below.
    if (!w && msg == WM_INITDIALOG) {
        w = reinterpret_cast<TDialog*>(lp);
        w->Attach(hwnd);
    }
    if (!w) return FALSE;
    if (msg == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the object lets go of the handle here
        // and is deleted only after that, if it asked for it.
        bool del = w->DeleteOnClose;
        w->Detach();
        if (del) delete w;
        return FALSE;
    }
    auto* d = static_cast<TDialog*>(w);
    d->HandledReturnsValue = false;
    LRESULT r = d->WindowProc(msg, wp, lp);
    if (d->HandledReturnsValue) {
        ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, r);
        return TRUE;
    }
    return static_cast<INT_PTR>(r);
}

bool TDialog::IsModelessDialogMessage(MSG& msg) {
    for (HWND h : gModeless)
        if (::IsWindow(h) && ::IsDialogMessageA(h, &msg)) return true;
    return false;
}
