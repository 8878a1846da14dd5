// Top-level frame windows and the MDI trio: frame, client and child.
#pragma once
#include "framework/window.h"

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, const char* title, TWindow* client = nullptr, TModule* module = nullptr);
    ~TFrameWindow() override;
    const char* GetClassName() const override { return "TFrameWindow"; }
    TWindow* GetClientWindow() const { return ClientWnd; }
    bool AssignMenu(HMENU menu);

protected:
    void SetupWindow() override;
    void EvSize(UINT sizeType, const TSize& size) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    TWindow* ClientWnd;   // owned
};

class TMDIClient;

class TMDIFrame : public TFrameWindow {
public:
    TMDIFrame(const char* title, HMENU menu, TMDIClient* client, TModule* module = nullptr);
    const char* GetClassName() const override { return "TMDIFrame"; }
    TMDIClient* GetMDIClient() const;
    // The menu popup that lists the MDI children (the Window menu), by position from the right.
    int WindowMenuPosFromRight = 1;

protected:
    void SetupWindow() override;
    LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) override;
    void EvSize(UINT, const TSize&) override {}
};

class TMDIClient : public TWindow {
public:
    explicit TMDIClient(TModule* module = nullptr);
    const char* GetClassName() const override { return "MDICLIENT"; }
    bool Create() override;
    HWND GetActiveChild() const;
    void CascadeChildren() const { ::SendMessageA(Handle, WM_MDICASCADE, 0, 0); }
    void TileChildren(bool vertical = true) const { ::SendMessageA(Handle, WM_MDITILE, vertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0); }
    void ArrangeIcons() const { ::SendMessageA(Handle, WM_MDIICONARRANGE, 0, 0); }
    unsigned FirstChildId = 32001;
};

class TMDIChild : public TFrameWindow {
public:
    TMDIChild(TMDIClient& parent, const char* title = nullptr, TWindow* client = nullptr, TModule* module = nullptr);
    const char* GetClassName() const override { return "TMDIChild"; }
    bool Create() override;
    void CloseWindow(int retVal = 0) override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) override;
    void EvSize(UINT sizeType, const TSize& size) override;
    // The frame's caption names the active child while it is maximised ("Frame - [child]"). The
    // system builds that when the frame's own title is set; it is set again whenever this child is
    // activated or maximised, since the system's own update can leave the child of before named.
    void UpdateFrameCaption() const;
};
