// Controls: a child window of a system class, made by the framework or bound to a dialog item.
#pragma once
#include "framework/window.h"
#include <string>

class TControl : public TWindow {
public:
    // A control made by its parent window.
    TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
    // A control that already exists as a dialog item (bound once the dialog has its handle).
    TControl(TWindow* parent, int resourceId);
    bool Create() override;
    int GetId() const { return Attr.Id; }
    std::string GetText() const;
    void SetText(const char* text) const { ::SetWindowTextA(Handle, text); }
    void Enable(bool on) const { ::EnableWindow(Handle, on); }
    // Binds a control made from a dialog template to this object.
    bool BindToDialogItem();

protected:
    // A control draws, times and notifies itself: every message but its going away is its class's own.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool FromResource;
};

class TStatic : public TControl {
public:
    using TControl::TControl;
    const char* GetClassName() const override { return "STATIC"; }
};

class TEdit : public TControl {
public:
    using TControl::TControl;
    const char* GetClassName() const override { return "EDIT"; }
    void SetSelection(int start, int end) const { SendMessage(EM_SETSEL, start, end); }
};

class TButton : public TControl {
public:
    using TControl::TControl;
    const char* GetClassName() const override { return "BUTTON"; }
};

class TCheckBox : public TButton {
public:
    using TButton::TButton;
    bool IsChecked() const { return SendMessage(BM_GETCHECK) == BST_CHECKED; }
    void SetCheck(bool on) const { SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED); }
};

class TRadioButton : public TCheckBox {
public:
    using TCheckBox::TCheckBox;
};

class TListBox : public TControl {
public:
    using TControl::TControl;
    const char* GetClassName() const override { return "LISTBOX"; }
    int AddString(const char* s) const { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s))); }
    void ClearList() const { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetSelIndex() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    void SetSelIndex(int i) const { SendMessage(LB_SETCURSEL, i); }
    std::string GetString(int i) const;
};

class TComboBox : public TControl {
public:
    using TControl::TControl;
    const char* GetClassName() const override { return "COMBOBOX"; }
    int AddString(const char* s) const { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s))); }
    void ClearList() const { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetSelIndex() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    void SetSelIndex(int i) const { SendMessage(CB_SETCURSEL, i); }
};

class TScrollBar : public TControl {
public:
    using TControl::TControl;
    const char* GetClassName() const override { return "SCROLLBAR"; }
    void SetRange(int lo, int hi) const { ::SetScrollRange(Handle, SB_CTL, lo, hi, TRUE); }
    int GetPosition() const { return ::GetScrollPos(Handle, SB_CTL); }
    void SetPosition(int pos) const { ::SetScrollPos(Handle, SB_CTL, pos, TRUE); }
};
