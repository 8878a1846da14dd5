// Dialogs from resource templates, modal (Execute) or modeless (Create).
#pragma once
#include "framework/window.h"

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, int resourceId, TModule* module = nullptr);
    TDialog(TWindow* parent, const char* resourceName, TModule* module = nullptr);
    const char* GetClassName() const override { return "TDialog"; }

    // Modal: the value given to CloseWindow (IDOK, IDCANCEL, ...), or -1 when the template is missing.
    virtual int Execute();
    // Modeless.
    bool Create() override;
    void CloseWindow(int retVal = IDCANCEL) override;
    void SetModule(TModule* m) { Module = m; }
    // The owner when the dialog has no framework parent (a window the framework did not make).
    void SetOwner(HWND owner) { OwnerHandle = owner; }

    HWND GetItemHandle(int id) const { return ::GetDlgItem(Handle, id); }
    // Where an item lies, in the dialog's client pixels; empty when there is no such item.
    RECT GetItemRect(int id) const;
    void SetItemText(int id, const char* text) const { ::SetDlgItemTextA(Handle, id, text); }
    std::string GetItemText(int id) const;
    void EnableItem(int id, bool enable) const { ::EnableWindow(GetItemHandle(id), enable); }
    bool IsModal() const { return Modal; }

    // Passes a message to the modeless dialog it belongs to; true when one took it.
    static bool IsModelessDialogMessage(MSG& msg);

protected:
    // WM_INITDIALOG.
    void SetupWindow() override {}
    virtual void CmOk();
    virtual void CmCancel();
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) override { return FALSE; }
    // Result of the dialog procedure for a message WindowProc handled (messages like WM_CTLCOLOR*
    // return a brush instead of TRUE).
    bool HandledReturnsValue = false;

    int ResourceId;
    std::string ResourceName;
    HWND OwnerHandle = nullptr;
    bool Modal = false;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    const char* TemplateName() const;
};
