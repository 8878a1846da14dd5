// The engine's floating windows: the floating frame (a small popup with a border, an optional
// header strip to move it by and a close box), the command information box that shows the running
// command's prompt, and the coordinate readout.
#pragma once
#include <windows.h>
#include <string>
#include "framework/frame.h"
#include "framework/stacking.h"

// Frame style bits.
enum : short {
    FF_HEADER = 0x0001,       // a 12-pixel header to move the frame by
    FF_CLOSE_BOX = 0x0002,    // a close box at the header's start
    FF_SIDE_HEADER = 0x0004,  // the header runs down the left side instead of along the top
};

class NV_FloatFrame : public TFrameWindow {
public:
    // frameStyle: FF_... bits; sizingType: how the content may be resized (0 not, 1 in cells down,
    // 2 in cells across); borderWidth: the frame's own border in pixels.
    NV_FloatFrame(TWindow* parent, const char* title, HWND ownerHandle, int id, int x, int y, int frameStyle,
                  int sizingType, int visible, int borderWidth, TModule* module = nullptr);
    const char* GetClassName() const override { return "NV_FloatFrame"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    // Written directly while the frame is docked into a document window.
    short headerStyle;
    int borderWidth;

    bool hasHeader() const { return (headerStyle & FF_HEADER) != 0; }
    bool sideHeader() const { return (headerStyle & FF_SIDE_HEADER) != 0; }
    int GetId() const { return Id; }
    int GetSizingType() const { return SizingType; }
    HWND GetOwnerHandle() const { return OwnerHandle; }

    // remember: the frame's visible flag follows the command. SW_SHOW shows without activating.
    void show(int command, int remember);
    bool isShown() const { return Visible != 0; }
    void getPaletteSize(int& x, int& y, int& width, int& height) const;
    void setPaletteSize(int x, int y, int width, int height);
    void assignHeaderArea();
    const RECT& getHeaderArea() const { return HeaderArea; }
    const RECT& getCloseBox() const { return CloseBox; }
    // Top left corner of the content inside the border and header.
    void getClientBeginPosition(int& x, int& y) const;
    // Copies bitmap id of the resource library over r, stretched to it.
    void copyBmpToScreen(HDC dc, int bitmapId, const RECT& r);

    virtual void processApplyButton() {}
    virtual void processCancelButton() {}
    // Hides the frame; with a close command set, also tells the owner (WM_COMMAND 0xFFFB).
    virtual void processCloseBox();
    virtual void processResizeBox() {}

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;
    virtual void EvLButtonDown(UINT modKeys, POINT point);
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    int Id;
    HWND OwnerHandle;
    int SizingType;
    int Visible;
    int CloseCommand = 0;  // the command the close box asks the owner for; 0: none
    RECT HeaderArea{};
    RECT CloseBox{};
};

class NV_SizeableCmdInfo : public NV_FloatFrame {
public:
    NV_SizeableCmdInfo(TWindow* parent, const char* title, HWND ownerHandle, int id, int x, int y, int width,
                       int height, int frameStyle, int visible, int v1, int v2, TModule* module = nullptr);
    const char* GetClassName() const override { return "NV_SizeableCmdInfo"; }

    // The read-only text field that shows the prompt.
    HWND GetTextWindow() const { return Text; }
    void SetText(const char* text);
    std::string GetText() const;
    // Keeps clicks in the text field from holding the keyboard: the owner gets the focus back.
    void subClassMe();
    // The box's rectangle in its parent's client coordinates; false without a window.
    bool getInfoBoxArea(RECT& r) const;

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void PlaceText();
    static LRESULT CALLBACK TextProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND Text = nullptr;
    WNDPROC TextPrevProc = nullptr;
};

// Readout kinds: what the two values mean.
enum : int {
    READOUT_POSITION = 1,  // x, y
    READOUT_SIZE = 2,      // width, height
    READOUT_DISTANCE = 3,  // distance, angle
    READOUT_SCALE = 4,     // horizontal and vertical percent
    READOUT_ENTRY = 5,     // a value the user may type (the record's first double)
};

class TNVReadout : public NV_FloatFrame {
public:
    // status: 0 one row, fields side by side; v1: close box (non-zero) or not; v2: border width.
    TNVReadout(TWindow* frame, int id, int x, int y, int status, int v1, int v2, TModule* module = nullptr);
    const char* GetClassName() const override { return "TNVReadout"; }

    // Makes the readout's window (hidden until shown).
    bool CreateReadouts();
    void SetReadout(int kind, double a, double b);
    // The entry kind: shows the record's value (a double at its start).
    void SetReadout(int kind, void* record);
    int GetKind() const { return Kind; }
    double GetValue(int i) const { return i == 0 ? A : B; }
    std::string GetReadoutText() const;
    void getReadoutDimension(int& x, int& y, int& status, int& width, int& height) const;
    void setReadoutDimension(int x, int y, int status, int width, int height);

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;

private:
    int Status;
    int Kind = READOUT_POSITION;
    double A = 0, B = 0;
};
