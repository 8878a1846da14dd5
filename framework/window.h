// Windows: a C++ object per window, created on demand, with message handlers as member functions.
//
// Framework messages reach the Ev... members (EvCommand, EvPaint, EvSize, ...). Private messages and
// anything else reach WindowProc, which derived classes override and chain to their base. Command ids
// can also be bound to members in the window's command map (BindCommand), which EvCommand consults first.
#pragma once
#include "framework/geometry.h"
#include <functional>
#include <map>
#include <string>

class TModule;
class TScroller;

class TWindow {
public:
    explicit TWindow(TWindow* parent = nullptr, const char* title = nullptr, TModule* module = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // Creation attributes, set before Create().
    struct TAttr {
        DWORD Style = WS_CHILD | WS_VISIBLE;
        DWORD ExStyle = 0;
        int X = CW_USEDEFAULT, Y = CW_USEDEFAULT, W = CW_USEDEFAULT, H = CW_USEDEFAULT;
        int Id = 0;
        HMENU Menu = nullptr;
    } Attr;

    // The window class registers under this name; derived classes give their own C++ class name.
    virtual const char* GetClassName() const { return "TWindow"; }
    virtual void GetWindowClass(WNDCLASSEXA& wc);

    virtual bool Create();
    void Destroy();
    HWND GetHandle() const { return Handle; }
    operator HWND() const { return Handle; }
    TWindow* GetParent() const { return Parent; }
    void SetParent(TWindow* parent) { Parent = parent; }
    TModule* GetModule() const { return Module; }
    const std::string& GetTitle() const { return Title; }
    void SetCaption(const char* text);

    // The object that owns a handle (null for windows not made by the framework).
    static TWindow* FromHandle(HWND hwnd);

    // Thin forwards to the Win32 functions on this window.
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(Handle, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageA(Handle, msg, wp, lp); }
    void Show(int cmd) const { ::ShowWindow(Handle, cmd); }
    void Invalidate(bool erase = true) const { ::InvalidateRect(Handle, nullptr, erase); }
    void UpdateWindow() const { ::UpdateWindow(Handle); }
    TRect GetClientRect() const;
    TRect GetWindowRect() const;
    void MoveWindow(const TRect& r, bool repaint = true) const;
    bool IsWindow() const { return Handle && ::IsWindow(Handle); }
    bool IsWindowVisible() const { return Handle && ::IsWindowVisible(Handle); }
    void SetFocus() const { ::SetFocus(Handle); }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms) const { return ::SetTimer(Handle, id, ms, nullptr); }
    void KillTimer(UINT_PTR id) const { ::KillTimer(Handle, id); }

    // Asks the window whether it may close (CanClose) and destroys it when it may.
    virtual void CloseWindow(int retVal = 0);
    virtual bool CanClose() { return true; }

    void BindCommand(UINT id, std::function<void()> handler) { CommandMap[id] = std::move(handler); }

    TScroller* Scroller = nullptr;   // owned; set by windows that scroll

protected:
    // Called once the handle exists (WM_CREATE for windows, WM_INITDIALOG for dialogs).
    virtual void SetupWindow() {}
    // Called before the handle goes.
    virtual void CleanupWindow() {}

    virtual void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode);
    virtual void EvPaint();
    virtual void Paint(HDC dc, bool erase, const TRect& rect) {}
    virtual void EvSize(UINT sizeType, const TSize& size);
    virtual void EvTimer(UINT_PTR timerId) {}
    virtual void EvClose() { CloseWindow(); }
    virtual void EvDestroy() {}
    virtual void EvHScroll(UINT code, UINT pos, HWND ctl);
    virtual void EvVScroll(UINT code, UINT pos, HWND ctl);

    // Everything that is not a framework message; the default chains to the framework handlers and
    // then to DefaultProcessing.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp);

    // For windows whose class is a system class (MDICLIENT, controls): the class's own procedure.
    WNDPROC PrevProc = nullptr;
    void SubclassHandle(HWND hwnd);

    HWND Handle = nullptr;
    TWindow* Parent;
    TModule* Module;
    std::string Title;
    std::map<UINT, std::function<void()>> CommandMap;

    friend LRESULT CALLBACK NVFrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class TDialog;
    void Attach(HWND hwnd);
    void Detach();
    // When true, the object deletes itself after WM_NCDESTROY (framework-owned children).
    bool DeleteOnClose = false;
    bool InDestroy = false;

public:
    void SetDeleteOnClose(bool on) { DeleteOnClose = on; }
};

// The window procedure of every framework-registered class.
LRESULT CALLBACK NVFrameworkWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The next message of a drag with the left button that a window follows in a loop of its own (waiting
// for one when there is none): false once the drag has ended, at the button's release over a window or
// its frame, or when the program is asked to end (the request is passed on).
bool NVNextDragMessage(MSG* m);
