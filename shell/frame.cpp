#include "shell/frame.h"
#include "palettes/fillitems.h"
#include "patterns/fillmenu.h"
#include "shell/appwindow.h"
#include "shell/msgloop.h"
#include "shell/doclist.h"
#include "palettes/palettecreate.h"
#include "palettes/palettesettings.h"
#include "commands/handlers.h"
#include "commands/menustatus.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>

// --- Placement ---------------------------------------------------------------------------------------

NVFramePlacement NVReadFramePlacement(const char* file, int screenW, int screenH, int iconH, int captionH) {
    NVFramePlacement p;
    auto get = [&](const char* key, int def) { return static_cast<int>(::GetPrivateProfileIntA("NORVANE", key, def, file)); };
    p.x = get("x", 0);
    p.y = get("y", 0);
    p.cx = get("cx", screenW);
    p.cy = get("cy", screenH - iconH - 2 * captionH);
    p.reopen = get("Reopen", 0);
    if (p.reopen == 2) p.x = p.cx = CW_USEDEFAULT;
    return p;
}

void NVWriteFramePlacement(const char* file, HWND window) {
    if (!window) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ::GetWindowPlacement(window, &wp);
    // Maximised or iconic, the place to keep is the one the window comes back to.
    const RECT& r = wp.rcNormalPosition;
    int reopen = ::IsIconic(window) ? 2 : ::IsZoomed(window) ? 1 : 0;
    auto put = [&](const char* key, int value) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        ::WritePrivateProfileStringA("NORVANE", key, text, file);
    };
    put("x", r.left);
    put("y", r.top);
    put("cx", r.right - r.left);
    put("cy", r.bottom - r.top);
    put("Reopen", reopen);
}

// --- Owner-drawn menu items --------------------------------------------------------------------------

int NVMenuItemBitmap(UINT id, int fontKind) {
    static const int kFontKinds[] = {800, 801, 802, 804, 803};
    if (fontKind >= 1 && fontKind <= 5) return kFontKinds[fontKind - 1];
    switch (id) {
    case CMD_MERGEOBJECTS_WELD: return 1080;
    case CMD_MERGEOBJECTS_TRIM: return 1081;
    case CMD_MERGEOBJECTS_INTERSECT: return 1082;
    case CMD_MERGEOBJECTS_EXCLUDE: return 1083;
    case CMD_MERGEOBJECTS_FUSE: return 1085;
    case CMD_DROPSHADOW: return 1090;
    case CMD_BLOCKSHADOW: return 1091;
    case CMD_CASTSHADOW: return 1092;
    case CMD_PERSPECTIVESHADOW: return 1093;
    case CMD_STRIPE: return 1100;
    case CMD_RADIENTSTRIPE: return 1102;
    case CMD_CIRCULARSTRIPE: return 1101;
    case CMD_GRADIENTSTRIPE: return 1103;
    case 2585: return 1161;
    case 2586: return 1160;
    default: return 805;
    }
}

SIZE NVMenuItemSize(bool fontEntry, int tw, int th, int cw, int ch) {
    int least = fontEntry ? 20 : 24;
    SIZE s;
    s.cy = std::max(std::max(th + 1, ch), least);
    s.cx = tw + cw + (fontEntry ? 21 : 25);
    return s;
}

void NVStripAmpersands(const char* text, char* out, int size) {
    int n = 0;
    for (const char* c = text ? text : ""; *c && n < size - 1; ++c)
        if (*c != '&') out[n++] = *c;
    if (size > 0) out[n] = '\0';
}

namespace {
// The texts of the owner-drawn items; the menu keeps pointers to them as item data.
std::map<UINT, std::array<char, 32>>& ItemTexts() {
    static std::map<UINT, std::array<char, 32>> texts;
    return texts;
}

HWND MainFrame() { return gGlobalEnv ? gGlobalEnv->mainFrame : nullptr; }

// The Effects popup: one further to the right while the current document is maximised.
HMENU EffectsPopup() { return NVMenuBarPopup(NV_MENUPOS_EFFECTS); }

void MakeMenuItemOwnerDrawn(HMENU menu, UINT id) {
    char text[32] = "";
    if (!menu || !::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND)) return;
    auto& buffer = ItemTexts()[id];
    NVStripAmpersands(text, buffer.data(), static_cast<int>(buffer.size()));
    UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    ::ModifyMenuA(menu, id, MF_BYCOMMAND | MF_OWNERDRAW | state, id, buffer.data());
}

void SetupItems(int subMenu, std::initializer_list<UINT> ids) {
    HMENU effects = EffectsPopup();
    HMENU sub = effects ? ::GetSubMenu(effects, subMenu) : nullptr;
    if (!sub) return;
    for (UINT id : ids) MakeMenuItemOwnerDrawn(sub, id);
    ::DrawMenuBar(MainFrame());
}

// Draws the bitmap with its white pixels left out.
void DrawWhiteTransparent(HDC dc, HDC source, int x, int y, int w, int h) {
    HDC maskDC = ::CreateCompatibleDC(dc);
    HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
    if (!maskDC || !mask) {
        if (mask) ::DeleteObject(mask);
        if (maskDC) ::DeleteDC(maskDC);
        return;
    }
    HGDIOBJ oldMask = ::SelectObject(maskDC, mask);
    COLORREF oldBk = ::SetBkColor(source, RGB(255, 255, 255));
    ::BitBlt(maskDC, 0, 0, w, h, source, 0, 0, SRCCOPY);  // white -> 1
    ::SetBkColor(source, oldBk);
    COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldDcBk = ::SetBkColor(dc, RGB(255, 255, 255));
    ::BitBlt(dc, x, y, w, h, source, 0, 0, SRCINVERT);
    ::BitBlt(dc, x, y, w, h, maskDC, 0, 0, SRCAND);
    ::BitBlt(dc, x, y, w, h, source, 0, 0, SRCINVERT);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldDcBk);
    ::SelectObject(maskDC, oldMask);
    ::DeleteObject(mask);
    ::DeleteDC(maskDC);
}
}  // namespace

void SetupCombineMenuItems() { SetupItems(NV_EFFECTSPOS_COMBINE, {CMD_MERGEOBJECTS_WELD, CMD_MERGEOBJECTS_TRIM, CMD_MERGEOBJECTS_INTERSECT,
                                                    CMD_MERGEOBJECTS_EXCLUDE, CMD_MERGEOBJECTS_FUSE}); }
void SetupShadowMenuItems() { SetupItems(NV_EFFECTSPOS_SHADOW, {CMD_DROPSHADOW, CMD_BLOCKSHADOW, CMD_CASTSHADOW, CMD_PERSPECTIVESHADOW}); }
void SetupStripeMenuItems() { SetupItems(NV_EFFECTSPOS_STRIPE, {CMD_STRIPE, CMD_GRADIENTSTRIPE, CMD_CIRCULARSTRIPE, CMD_RADIENTSTRIPE}); }

// --- The frame ---------------------------------------------------------------------------------------

TNVMDIFrame::TNVMDIFrame(const char* title, HMENU menu, TNVAppWindow* client, TModule* module)
    : TMDIFrame(title, menu, client, module) {
    NVFramePlacement p = NVReadFramePlacement(GetInitProfileName(), ::GetSystemMetrics(SM_CXSCREEN),
                                              ::GetSystemMetrics(SM_CYSCREEN), ::GetSystemMetrics(SM_CYICON),
                                              ::GetSystemMetrics(SM_CYCAPTION));
    Attr.X = p.x;
    Attr.Y = p.y;
    Attr.W = p.cx;
    Attr.H = p.cy;
    OpenMaximised = p.reopen == 1;
    GetNVDDBInitSetting();
}

void TNVMDIFrame::GetWindowClass(WNDCLASSEXA& wc) {
    TMDIFrame::GetWindowClass(wc);
    wc.style = 0;
    wc.hIcon = ::LoadIconA(TModule::ProgramInstance(), MAKEINTRESOURCEA(100));
    if (!wc.hIcon) wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
}

void TNVMDIFrame::SetupWindow() {
    // The Window menu lists the documents; the client finds it by its place from the right.
    if (HMENU bar = ::GetMenu(Handle)) {
        int n = ::GetMenuItemCount(bar);
        if (n == NV_MENU_POPUPS) WindowMenuPosFromRight = n - NV_MENUPOS_WINDOW;
        for (int i = 0; i < n; ++i) {
            char text[32] = "";
            ::GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (std::strcmp(text, "&Window") == 0) WindowMenuPosFromRight = n - i;
        }
    }
    TMDIFrame::SetupWindow();
    freadout = CreateFloatReadout(this, Handle);
}

TNVMDIFrame::~TNVMDIFrame() {
    WriteDDBInitSetting();
    delete freadout;
    freadout = nullptr;
}

void TNVMDIFrame::SaveWinInfo() { NVWriteFramePlacement(GetInitProfileName(), Handle); }

void TNVMDIFrame::CleanUpBeforeDestroy() {
    if (freadout) WriteReadoutPaletteInitSetting();
}

void TNVMDIFrame::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    // Every menu command belongs to the application window.
    if (gAppWindow) gAppWindow->EvCommand(id, hWndCtl, notifyCode);
    else TMDIFrame::EvCommand(id, hWndCtl, notifyCode);
}

LRESULT TNVMDIFrame::WMActivateOurself() {
    if (::IsIconic(Handle)) {
        ::ShowWindow(Handle, SW_RESTORE);
        return 0;
    }
    // While a modal window of ours asks something, that window is what comes forward.
    HWND front = NVDialogOwner(Handle, Handle);
    ::SetActiveWindow(front);
    ::SetForegroundWindow(front);
    return 0;
}

void TNVMDIFrame::KeepOwnedWindowsAbove() {
    const bool mended = NVKeepOwnedAbove(Handle) > 0;
    // The checks after an activation end with the raise mended, or after a while without one.
    if (StackChecks > 0 && (mended || --StackChecks == 0)) {
        StackChecks = 0;
        ::KillTimer(Handle, kStackTimer);
    }
}

void TNVMDIFrame::EvDevModeChange(const char* device) {
    Printf("DevModeChange=%s", device ? device : "");
    SynchronizeDevModeChange(device);
}

void TNVMDIFrame::EvWinIniChange(const char* section) {
    Printf("WinIniChange, sec=%s", section ? section : "");
    if (section && ::lstrcmpiA(section, "windows") == 0) {
        Printf("winin->SynchronizePrinterDevice");
        SynchronizePrinterDevice();
    }
}

void TNVMDIFrame::EvMeasureItem(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU) return;
    const char* text = reinterpret_cast<const char*>(item.itemData);
    if (!text) text = "";
    SIZE extent{0, 0};
    if (HDC dc = ::GetDC(Handle)) {
        ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        ::ReleaseDC(Handle, dc);
    }
    LONG check = ::GetMenuCheckMarkDimensions();
    bool font = item.itemID >= 0x1000 && item.itemID <= 0x1FFF;
    SIZE s = NVMenuItemSize(font, extent.cx, extent.cy, LOWORD(check), HIWORD(check));
    item.itemWidth = static_cast<UINT>(s.cx);
    item.itemHeight = static_cast<UINT>(s.cy);
}

void TNVMDIFrame::EvDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU || !(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    const char* text = reinterpret_cast<const char*>(item.itemData);
    if (!text) text = "";
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    bool font = item.itemID >= 0x1000 && item.itemID <= 0x1FFF;
    int picture = font ? 20 : 24;
    bool selected = item.itemState & ODS_SELECTED;
    bool grey = item.itemState & (ODS_GRAYED | ODS_DISABLED);
    COLORREF textColor = ::GetTextColor(dc), backColor = ::GetBkColor(dc);
    COLORREF oldText = textColor, oldBack = backColor;
    if (selected) {
        textColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        backColor = ::GetSysColor(COLOR_HIGHLIGHT);
    } else if (grey) {
        textColor = ::GetSysColor(COLOR_GRAYTEXT);
    }
    ::SetTextColor(dc, textColor);
    ::SetBkColor(dc, backColor);
    HBRUSH brush = ::CreateSolidBrush(backColor);
    HPEN pen = ::CreatePen(PS_SOLID, 1, backColor);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush), oldPen = ::SelectObject(dc, pen);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);

    int checkW = LOWORD(::GetMenuCheckMarkDimensions());
    if (HDC mem = ::CreateCompatibleDC(dc)) {
        if (item.itemState & ODS_CHECKED) {
            if (HBITMAP check = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(32760 /* OBM_CHECK */))) {
                BITMAP bm{};
                ::GetObjectA(check, sizeof bm, &bm);
                HGDIOBJ old = ::SelectObject(mem, check);
                DrawWhiteTransparent(dc, mem, r.left, r.top, bm.bmWidth, bm.bmHeight);
                ::SelectObject(mem, old);
                ::DeleteObject(check);
            }
        }
        // A font entry's picture tells its kind of font.
        int id = NVMenuItemBitmap(item.itemID, font ? IsFontMenuString(text) : 0);
        if (HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(id))) {
            HGDIOBJ old = ::SelectObject(mem, bmp);
            int x = r.left + checkW, y = r.top + (r.bottom - r.top - picture) / 2;
            if (selected) {
                // Black pixels take the highlight text colour, white ones show the highlight.
                HBRUSH hb = ::CreateSolidBrush(textColor);
                HGDIOBJ ob = ::SelectObject(dc, hb);
                ::BitBlt(dc, x, y, picture, picture, mem, 0, 0, 0x00B8074A);
                ::SelectObject(dc, ob);
                ::DeleteObject(hb);
            } else {
                DrawWhiteTransparent(dc, mem, x, y, picture, picture);
            }
            ::SelectObject(mem, old);
            ::DeleteObject(bmp);
        }
        ::DeleteDC(mem);
    }
    RECT tr = r;
    tr.left += checkW + picture + 2;
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text, -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    ::DeleteObject(brush);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
}

LRESULT TNVMDIFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case NV_MSG_ACTIVATE_OURSELF:
        return WMActivateOurself();
    case WM_ACTIVATE:
        // Being activated can raise the frame over its own windows (see stacking.h); the raise comes
        // a moment later, so the frame looks again on a short timer.
        if (LOWORD(wp) != WA_INACTIVE) {
            StackChecks = kStackChecks;
            ::SetTimer(Handle, kStackTimer, kStackCheckPeriod, nullptr);
        }
        break;
    case WM_TIMER:
        // The 500 ms timer of the program checks too, for what raised the frame without activating it.
        if (wp == kStackTimer || wp == kProgramTimer) {
            KeepOwnedWindowsAbove();
            return 0;
        }
        break;
    case WM_ENTERIDLE:
        // A modal window of ours waits: it and the palettes stand above the frame.
        KeepOwnedWindowsAbove();
        break;
    case WM_SYSCOMMAND:
        // The close box ends the program only through the end command: documents close first.
        if ((wp & 0xFFF0) == SC_CLOSE) {
            PostMessage(WM_COMMAND, CMD_ENDPROGRAM, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        PostMessage(WM_COMMAND, CMD_ENDPROGRAM, 0);
        return 0;
    case WM_COMMAND:
        // The main loop takes the end command from the queue itself; this one came through the wait of
        // a running command, which dispatches it here.
        if (LOWORD(wp) == CMD_ENDPROGRAM && ClientWnd) {
            NVRequestExit(ClientWnd->GetHandle());
            return 0;
        }
        break;
    case WM_INITMENU:
        // The menu opens, or one of its keys is about to be translated: the items say what can be done
        // now, also after the drawing changed while a command kept running (the sides of a polygon).
        // A drawing opened while a command waits in its own loop has not met the main loop's update
        // yet: the menus greyed when the last drawing closed come back here.
        NVUpdateMenuBar(Handle);
        if (_gLocalEnv && _gLocalEnv->docWindow) NewProcessMenuStatus();
        break;
    case WM_DEVMODECHANGE:
        EvDevModeChange(reinterpret_cast<const char*>(lp));
        return 0;
    case WM_WININICHANGE:
        EvWinIniChange(reinterpret_cast<const char*>(lp));
        return 0;
    case WM_INITMENUPOPUP:
        // The Fill menu lists the current document's patterns as it opens.
        NVRefreshFillMenu(reinterpret_cast<HMENU>(wp));
        break;
    case WM_MEASUREITEM:
        if (wp == 0) {
            if (!NVMeasureFillItem(Handle, *reinterpret_cast<MEASUREITEMSTRUCT*>(lp)))
                EvMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
            return TRUE;
        }
        break;
    case WM_DRAWITEM:
        if (wp == 0) {
            if (!NVDrawFillItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)))
                EvDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        break;
    }
    return TMDIFrame::WindowProc(msg, wp, lp);
}
