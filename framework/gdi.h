// Device contexts and GDI objects that release themselves.
#pragma once
#include "framework/geometry.h"

// Wraps a device context without releasing it: a handle passed to the constructor stays the
// caller's to release. The derived classes obtain their own handle and give it back in the
// matching way. Copying is off, since two copies of such a class would release one handle twice.
class TDC {
public:
    TDC() = default;
    explicit TDC(HDC dc) : Handle(dc) {}
    virtual ~TDC() = default;
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;
    HDC GetHDC() const { return Handle; }
    operator HDC() const { return Handle; }
    // Returns the object that was replaced; select it back before deleting the new one.
    HGDIOBJ SelectObject(HGDIOBJ obj) const { return ::SelectObject(Handle, obj); }
    void MoveTo(int x, int y) const { ::MoveToEx(Handle, x, y, nullptr); }
    void LineTo(int x, int y) const { ::LineTo(Handle, x, y); }
    void Rectangle(const TRect& r) const { ::Rectangle(Handle, r.left, r.top, r.right, r.bottom); }
    void Ellipse(const TRect& r) const { ::Ellipse(Handle, r.left, r.top, r.right, r.bottom); }
    void FillRect(const TRect& r, HBRUSH b) const { ::FillRect(Handle, &r, b); }
    void TextOut(int x, int y, const char* s) const;
    int SetROP2(int mode) const { return ::SetROP2(Handle, mode); }
    int SetBkMode(int mode) const { return ::SetBkMode(Handle, mode); }
    COLORREF SetTextColor(COLORREF c) const { return ::SetTextColor(Handle, c); }
    // Copies without stretching: dst gives the size for both sides, and srcOrg only the upper left
    // corner of the source.
    bool BitBlt(const TRect& dst, HDC src, const TPoint& srcOrg, DWORD rop = SRCCOPY) const {
        return ::BitBlt(Handle, dst.left, dst.top, dst.Width(), dst.Height(), src, srcOrg.x, srcOrg.y, rop) != 0;
    }

protected:
    HDC Handle = nullptr;
};

class TClientDC : public TDC {
public:
    explicit TClientDC(HWND wnd) : Wnd(wnd) { Handle = ::GetDC(wnd); }
    ~TClientDC() override { if (Handle) ::ReleaseDC(Wnd, Handle); }
private:
    HWND Wnd;
};

// Covers the whole window, title bar and borders included, with the origin at the window's corner.
class TWindowDC : public TDC {
public:
    explicit TWindowDC(HWND wnd) : Wnd(wnd) { Handle = ::GetWindowDC(wnd); }
    ~TWindowDC() override { if (Handle) ::ReleaseDC(Wnd, Handle); }
private:
    HWND Wnd;
};

// Meant for handling WM_PAINT: BeginPaint validates the update region, and each BeginPaint needs
// its EndPaint, which the destructor supplies.
class TPaintDC : public TDC {
public:
    explicit TPaintDC(HWND wnd) : Wnd(wnd) { Handle = ::BeginPaint(wnd, &Ps); }
    ~TPaintDC() override { ::EndPaint(Wnd, &Ps); }
    PAINTSTRUCT Ps{};
private:
    HWND Wnd;
};

// A memory context compatible with another; restores its first selected bitmap before it goes.
class TMemoryDC : public TDC {
public:
    // A null argument gives a context compatible with the screen. It starts with a 1 by 1
    // monochrome bitmap, so select a real one before drawing.
    explicit TMemoryDC(HDC compatible = nullptr) { Handle = ::CreateCompatibleDC(compatible); }
    ~TMemoryDC() override;
    void SelectBitmap(HBITMAP bmp);
private:
    // Null until the first SelectBitmap.
    HGDIOBJ OriginalBitmap = nullptr;
};

// A GDI object owned by this holder: deleted with it.
template <class H>
class TGdiObject {
public:
    TGdiObject() = default;
    explicit TGdiObject(H h) : Handle(h) {}
    ~TGdiObject() { Reset(); }
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    // The source is emptied, so that only one holder deletes the object.
    TGdiObject(TGdiObject&& o) noexcept : Handle(o.Handle) { o.Handle = nullptr; }
    // The test for self-assignment matters: without it Reset would delete the very object that is
    // to be kept.
    TGdiObject& operator=(TGdiObject&& o) noexcept { if (this != &o) { Reset(); Handle = o.Handle; o.Handle = nullptr; } return *this; }
    // Deletes the object held and takes ownership of the new one; without an argument the holder
    // ends up empty.
    void Reset(H h = nullptr) { if (Handle) ::DeleteObject(Handle); Handle = h; }
    // Gives up ownership without deleting, so the caller must delete the object.
    H Release() { H h = Handle; Handle = nullptr; return h; }
    H Get() const { return Handle; }
    operator H() const { return Handle; }
    explicit operator bool() const { return Handle != nullptr; }
private:
    H Handle = nullptr;
};

using TPen = TGdiObject<HPEN>;
using TBrush = TGdiObject<HBRUSH>;
using TFont = TGdiObject<HFONT>;
using TBitmap = TGdiObject<HBITMAP>;
using TRegion = TGdiObject<HRGN>;

// Selects an object into a context for a scope and puts the previous one back.
class TSelect {
public:
    // Declare this after the pen, brush or context it uses: locals go in reverse order, so the old
    // object is back in place before the new one is deleted.
    TSelect(HDC dc, HGDIOBJ obj) : Dc(dc), Old(::SelectObject(dc, obj)) {}
    ~TSelect() { ::SelectObject(Dc, Old); }
    TSelect(const TSelect&) = delete;
    TSelect& operator=(const TSelect&) = delete;
private:
    HDC Dc;
    HGDIOBJ Old;
};
