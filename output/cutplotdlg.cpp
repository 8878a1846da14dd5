// The cut and fill-plot dialog: set-up, route, media, origin, copies and colours of a job, the preview
// of its tiles on the media, the device's pen, and the send button that hands the jobs to the queue.
// The dialog stays open for further jobs until it is closed.
#include "output/cutplotdlg.h"
#include "framework/tracking.h"
#include "output/plotpreview.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "palettes/colorbars.h"
#include "engine/common/queueproto.h"
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Items of the dialog, in the order they are bound.
enum : int {
    // These are indexes into the items array of RunCutPlotDialog, so order and bindings must
    // change together. WMChildResponse counts within one control class instead: among the value
    // fields the media width is 2, origin X is 6 and copies is 8. IT_17 and IT_18 are two check
    // boxes when cutting, but the centring check and the angle in a fill plot; IT_SPACING is bound
    // only there.
    IT_SETUP, IT_ROUTE, IT_STRIP_HEIGHT, IT_STRIP_LENGTH, IT_MEDIA_WIDTH, IT_MEDIA_LENGTH, IT_STRIPS, IT_COLOUR,
    IT_ORIGIN_X, IT_ORIGIN_Y, IT_CHECK400, IT_PEN, IT_COPIES, IT_STATUS, IT_QUEUE, IT_MACRO, IT_MEDIA, IT_17, IT_18,
    IT_SPACING
};
enum : int { ID_POLL = 500, ID_SHOWME = 501, ID_OPTIONS = 502, ID_COLORBAR = 1100, ID_FRAME = 1101 };
enum : UINT { TIMER_SENDING = 1201, CMD_ALL_COLORS = 1001, CMD_SHOW_ALL = 1002 };
constexpr UINT kBoxStyle = MB_TASKMODAL | MB_ICONWARNING;

std::string Format(int id, const char* a = "", const char* b = "", const char* c = "") {
    char format[512] = "", text[1024] = "";
    GetResString(id, format, sizeof format);
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string ResString(int id) {
    char text[512] = "";
    GetResString(id, text, sizeof text);
    return text;
}

std::string MenuText(HMENU menu, int position) {
    char text[64] = "";
    if (menu) ::GetMenuStringA(menu, static_cast<UINT>(position < 0 ? 0 : position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The routes of the set-up: the file route only where a file can be written, the direct route only
// where the device can be reached. Positions of the combo box, in route order.
std::vector<int16_t> Routes(int where, int remoteCapable, int portCode) {
    // FillRoutes relies on a list that is never empty. Away from the local queue the result is 0
    // and 1 or just 1, whatever the port, so the file route 2 is not offered; on a local file port
    // it is the single choice.
    if (where != 1) return remoteCapable ? std::vector<int16_t>{0, 1} : std::vector<int16_t>{1};
    if (portCode == NV_PORT_FILE) return {2};
    return {0, 1, 2};
}

// Lets the user arrange and send jobs until the dialog is closed. Info is the working data of this
// run and Record the lasting settings; both belong to the caller. Record holds the full media,
// Info the area inside the device margin. Changes of media go through Repanel, changes of colour
// through Relayout, and both remeasure before they draw. While Sending is set, input that would
// change the job is held back, because the transfer still uses the data.
class TNVCutPlotDialog : public TNVGenericDialog {
public:
    // Bar and Scroll are just objects here; their windows are created in SetupWindow, once the
    // dialog has one to hold them. The current unit is worked out here because SetupWindow
    // measures and draws it.
    TNVCutPlotDialog(TWindow* parent, int resource, PanelSetupRecord* record, int16_t mode, TPlotDialogInfo* info,
                     ItemDataInfo* items, short count)
        : TNVGenericDialog(parent, resource, GetUnitType(), GetDecimalPoint(), items, count, GetResModule()),
          Mode(mode), Record(record), Info(info) {
        ColorMenu = ::LoadMenuA(GetResHInstance(), NV_MENU_PLOTCOLOR);
        Bar = new NV_DLGColorBar(this, ID_COLORBAR, 478, 69, 6, info->colorCount, info->colors, 6, 1, 18, 18, 30, 0,
                                 GetResModule());
        Scroll = new TNVScrollBar(this, NV_ID_SCROLLBAR);
        if (mode == 1) record->cutCheck403 = record->cutCheck402 = 0;
        uint16_t id = 0;
        GetCurrentPanel(info, &id, &info->currentColor);
        GetColorInfoByColorID(id, &info->currentRGB);
    }
    // Stores the results however the dialog was closed. A job by colour writes them to the record;
    // otherwise they go into the settings of the selected panel objects that are not locked, and
    // the record's origin, copies, mirror and turn stay as they were. Info must still be alive at
    // this point.
    ~TNVCutPlotDialog() override {
        if (Info->interactive) ReleaseInteractive(SetupName().c_str());
        Record->macroIndex = Info->macroList.macroIndex;
        if (Info->byColor) {
            Record->originX = Info->originX;
            Record->originY = Info->originY;
            Record->copies = Info->copies;
            Record->mirror = Info->mirror;
            Record->rotate = Info->rotate;
        } else if (DrawingDatabase* db = NVGetCurrentDrawing()) {
            for (int32_t e : SelectedFreePanels()) {
                const PanelSettingsData* old = db->PanelSettings(e);
                if (!old) continue;
                PanelSettingsData s = *old;
                float x = static_cast<float>(Info->originX), y = static_cast<float>(Info->originY);
                // Offsets in the packed settings: the floats at 46 and 50 are not aligned to 4
                // bytes, hence memcpy, and the origin is narrowed from double to float on the way.
                std::memcpy(s.bytes + 46, &x, 4);
                std::memcpy(s.bytes + 50, &y, 4);
                std::memcpy(s.bytes + 16, &Info->copies, 2);
                s.bytes[14] = static_cast<uint8_t>((s.bytes[14] & ~(kPanelMirror | kPanelRotate)) |
                                                   (Info->mirror ? kPanelMirror : 0) | (Info->rotate ? kPanelRotate : 0));
                db->SetPanelSettings(e, s);
            }
        }
        delete Scroll;
        delete Bar;
        ReleaseImage();
        if (ColorMenu) ::DestroyMenu(ColorMenu);
    }

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT code) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override;
    void CheckEnability() override;
    void Ok() override;
    void CmCancel() override;
    void Paint(HDC dc, bool erase, const TRect& rect) override;

private:
    // ---- shared steps ----
    std::string SetupName() const {
        HWND combo = GetItemHandle(NV_ID_COMBO);
        int sel = combo ? static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) : -1;
        char text[128] = "";
        // CB_GETLBTEXT takes no buffer size, so the length is asked first: up to 119 characters
        // fit the 128-byte buffer, and a longer name gives an empty text.
        if (sel >= 0 && ::SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0) < 120) ::SendMessageA(combo, CB_GETLBTEXT, sel, (LPARAM)text);
        return text;
    }
    void ShowValue(int item, double v) { SetItemCurrData(item, &v, sizeof v); }
    void ShowShort(int item, int16_t v) { SetItemCurrData(item, &v, sizeof v); }
    void ShowText(int item, const std::string& t) { SetItemCurrData(item, t.c_str(), static_cast<short>(t.size() + 1)); }
    double Value(int item) {
        double v = 0;
        GetItemCurrData(item, &v, sizeof v);
        return v;
    }
    void ShowStripFields() {
        ShowValue(IT_STRIP_HEIGHT, Info->stripHeight);
        ShowValue(IT_STRIP_LENGTH, Info->stripLength);
        ShowShort(IT_STRIPS, Info->stripCount);
    }
    void ReleaseImage() { FreeArtworkImage(Info); }
    // Frees the old image before making the new one. As long as imageValid is not set,
    // DrawCutPlotImage draws the panels directly; with render false the caller has to fill the
    // image itself, as SetupWindow does.
    void RebuildImage(bool render = true) {
        ReleaseImage();
        LocalEnv* env = CurrentEnv();
        if (env && MakeArtworkImage(Info, env->viewDC) && render) RenderArtworkImage(Info->imageDC, Info);
    }
    // The scroll bar over the layout: kept where it is when keep is set and it was in use.
    void ScrollStep(bool keep) {
        int width = Info->previewRect.right - Info->previewRect.left;
        if (FGT(Info->layoutPixels, width)) {
            // The range is what does not fit: a layout of 1500 pixels in a preview of 400 gives
            // 1100. The layout is capped at 32767 because scrollPos is a 16-bit number.
            int range = static_cast<int>(std::min(32767.0, Info->layoutPixels)) - width;
            bool wasOn = Scroll->GetHandle() && ::IsWindowEnabled(Scroll->GetHandle());
            Scroll->SetRange(0, range);
            if (keep && wasOn) {
                Info->scrollPos = static_cast<int16_t>(Scroll->GetPosition());
            } else {
                Scroll->SetPosition(0);
                Info->scrollPos = 0;
            }
            Scroll->Enable(true);
        } else {
            Scroll->Enable(false);
            Info->scrollPos = 0;
        }
    }
    // Acts only with centring on and a layout that does not fill the media: media 600 wide with
    // 200 drawn gives an origin of 200. It leaves originPixelY alone, so Relayout follows it with
    // SetOriginPixels.
    void Centre() {
        if (!FEQ(Info->layoutWidth, Info->mediaWidth) && Info->centerAcross) {
            Info->originY = (Info->mediaWidth - Info->drawnWidth) * 0.5;
            ShowValue(IT_ORIGIN_Y, Info->originY);
        }
    }
    // The extent, layout, image, scroll bar, centring and origin after a change of the unit.
    void Relayout(bool redraw = true) {
        // The order matters: the scroll bar and the centring read the new layout's measures, and
        // the pixel origin comes last because centring may change originY.
        RefreshExtent(Info);
        MeasureLayout(Info);
        RebuildImage();
        ScrollStep(false);
        Centre();
        SetOriginPixels(Info);
        if (redraw) Redraw();
    }
    void SendButton() { ::EnableWindow(GetItemHandle(IDOK), IsCurrentUnitSelected(Info)); }
    // A quarter turn swaps the axes. A layout 30 wide and 80 long fits media 60 wide and 100 long,
    // but turned it does not, as 80 then lies across the 60. Equal sizes fit.
    bool Fits() const {
        if (!Info->rotate) return !FGT(Info->layoutWidth, Info->mediaWidth) && !FGT(Info->layoutLength, Info->mediaLength);
        return !FGT(Info->layoutLength, Info->mediaWidth) && !FGT(Info->layoutWidth, Info->mediaLength);
    }
    void Redraw() {
        HDC dc = ::GetDC(Handle);
        DrawCutPlotIcon(dc);
        DrawCutPlotImage(dc);
        ::ReleaseDC(Handle, dc);
    }
    void SendButtonCaption() { SetItemText(IDOK, ResString(Record->cutToMode == NV_CUTTO_FILE ? 8060 : 8021).c_str()); }
    // Does nothing when the pen is not held, so it can be called before any step that needs the
    // device. The flag and the check box are cleared together.
    void ReleasePen() {
        if (!Info->interactive) return;
        ReleaseInteractive(SetupName().c_str());
        Info->interactive = 0;
        int32_t off = 0;
        SetItemCurrData(IT_PEN, &off, sizeof off);
    }
    void PenMove() {
        if (Info->interactive && !FGT(Info->originX, Info->mediaLength))
            InteractivePenMove(SetupName().c_str(), Info->originX, Info->originY);
    }
    void Warn(const std::string& text) { NVMessageBox(text.c_str(), kBoxStyle, Handle); }
    // SaveOrigin and TakeOrigin give each unit an origin of its own. When going by colour, slots
    // below colorCount are the colours and the slot at colorCount is the all-colours unit.
    void SaveOrigin(int slot) {
        Info->selections[slot].originX = Info->originX;
        Info->selections[slot].originY = Info->originY;
    }
    void TakeOrigin(int slot) {
        Info->originX = Info->selections[slot].originX;
        Info->originY = Info->selections[slot].originY;
    }
    // SavedColorName keeps the name while the field shows the all-colours text, so AllColours can
    // put it back.
    void NewCurrentColour() {
        uint16_t id = 0;
        GetCurrentPanel(Info, &id, &Info->currentColor);
        char name[64] = "";
        GetColorInfoByColorID(id, &Info->currentRGB, name);
        lstrcpynA(SavedColorName, name, sizeof SavedColorName);
    }
    void FillRoutes() {
        HWND combo = GetItemHandle(NV_ID_COMBO + 1);
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        std::vector<std::string> names = SplitItemList(ResString(8009));
        // Positions in the combo are not route numbers: with the list {2}, position 0 is route 2.
        // CheckCutTo translates through RouteList, which must therefore match the combo's entries.
        RouteList = Routes(gDDEPtr()->IsLocalJX(), Info->remoteCapable, Info->portCode);
        int shown = 0;
        for (size_t i = 0; i < RouteList.size(); ++i) {
            ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)(RouteList[i] < int16_t(names.size()) ? names[RouteList[i]].c_str() : ""));
            if (RouteList[i] == Record->cutToMode) shown = static_cast<int>(i);
        }
        // A route the set-up cannot take gives way to the one before it.
        if (RouteList[shown] != Record->cutToMode) shown = static_cast<int>(RouteList.size()) - 1;
        // Stored at once, since the button caption and the job take the route from the record. A
        // stored 2 with the list {0, 1} becomes 1.
        Record->cutToMode = RouteList[shown];
        ::SendMessageA(combo, CB_SETCURSEL, shown, 0);
    }
    void FillSetups() {
        HWND combo = GetItemHandle(NV_ID_COMBO);
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        for (const std::string& n : SplitItemList(Info->setupNames ? Info->setupNames : "")) ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)n.c_str());
        // The extra last entry is no set-up but the way to another connection; CheckSetup knows it
        // by its position, so nothing may be added after it.
        if (IsNetworked()) ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)Format(8061, "Runwell").c_str());
        ::SendMessageA(combo, CB_SETCURSEL, Info->setupIndex, 0);
    }

    // ---- handlers ----
    void DrawCutPlotIcon(HDC dc) {
        HINSTANCE res = GetResHInstance();
        DisplayDialogBitMap(res, dc, Info->mirror ? IDB_MIRROR_ON : IDB_MIRROR_OFF, &Icons[0], 1);
        DisplayDialogBitMap(res, dc, Info->rotate ? IDB_TURN_ON : IDB_TURN_OFF, &Icons[1], 1);
        // AnimFrame runs from 0 to 5, so six bitmaps with consecutive numbers are needed from
        // IDB_QUEUE_SENDING on.
        DisplayDialogBitMap(res, dc, Sending ? IDB_QUEUE_SENDING + AnimFrame : IDB_QUEUE_IDLE, &Icons[2], 1);
    }
    void DrawCutPlotImage(HDC dc) {
        AnimateWaitCursor(0);
        int16_t before = Info->originPixelY;
        if (Info->imageValid) DrawPanelsFromImage(dc, Info);
        else DrawPanelsDirect(dc, Info, false);
        if (Info->originPixelY != before) {
            // The drawing may have moved the pixel origin, and the length follows it. At pixel 0
            // the origin is exactly 0; otherwise the artwork lies against the far edge: media 600
            // wide and artwork 150 high give 450.
            Info->originY = Info->originPixelY == 0 ? 0 : Info->mediaWidth - Info->extentY2 + Info->extentY1;
            ShowValue(IT_ORIGIN_Y, Info->originY);
        }
        AnimateWaitCursor(2);
    }
    void Repanel();
    void CheckColorBar();
    void CheckSetup();
    void CheckCutTo();
    void CheckSize();
    void OptionBtn();
    void AllColours();
    void ShowAllColours();
    void PollSize();
    void ShowMeBtn();
    void LButtonDown(POINT p);
    void DragOrigin(POINT start);
    void StartQueueProgram();

    int16_t Mode;
    PanelSetupRecord* Record;
    TPlotDialogInfo* Info;
    HMENU ColorMenu = nullptr, ColorSubMenu = nullptr;
    int Sending = 0;
    int FirstImage = 1;
    TNVScrollBar* Scroll;
    NV_DLGColorBar* Bar;
    RECT Icons[6]{};  // mirror, quarter turn, queue, macro anchor, colour-menu button, macro icon
    int16_t AnimFrame = 0;
    char SavedColorName[64] = "";
    UINT_PTR Timer = 0;
    std::vector<int16_t> RouteList;
};

// The base class goes first, since the rectangles and combos of its controls are used here. The
// real preview frame replaces the estimate made by BuildPlotDialogInfo, so scale, pixel origin,
// layout and image are all worked out again from it.
void TNVCutPlotDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    Scroll->Create();
    Bar->Create();
    Info->previewRect = GetItemRect(ID_FRAME);
    ::InflateRect(&Info->previewRect, -1, -1);
    // Pixels per unit of length, so that the usable media width fills the preview's height: 200
    // pixels for 500 give 0.4. It must be renewed whenever the media width or the frame changes.
    Info->previewScale = (Info->previewRect.bottom - Info->previewRect.top) / Info->mediaWidth;
    SetOriginPixels(Info);
    RefreshExtent(Info);
    MeasureLayout(Info);
    RebuildImage(false);
    if (FirstImage && Info->imageValid) RenderArtworkImage(Info->imageDC, Info);
    FirstImage = 0;
    Icons[0] = GetItemRect(1102);
    Icons[1] = GetItemRect(1103);
    Icons[2] = GetItemRect(1109);
    Icons[3] = GetItemRect(1108);
    RECT anchor = GetItemRect(1105);
    Icons[4] = RECT{anchor.left, anchor.bottom - 18, anchor.left + 18, anchor.bottom};
    Icons[5] = GetItemRect(1107);
    RECT place = GetItemRect(1106);
    Bar->movePalette(place.left, place.top);
    ScrollStep(false);
    ColorSubMenu = ColorMenu ? ::GetSubMenu(ColorMenu, 0) : nullptr;
    // Read before the all-colours text can overwrite the field, because AllColours needs the name
    // when it switches back.
    GetItemCurrData(IT_COLOUR, SavedColorName, sizeof SavedColorName);
    bool all = Info->allColors != 0;
    if (all) ShowText(IT_COLOUR, ResString(8065));
    if (ColorSubMenu) ::CheckMenuItem(ColorSubMenu, 0, MF_BYPOSITION | (all ? MF_CHECKED : MF_UNCHECKED));
    ::EnableWindow(Bar->GetHandle(), !all);
    ShowText(IT_MACRO, MenuText(Info->macroMenu, Info->macroList.macroIndex));
    ShowShort(IT_COPIES, Info->copies);
    ShowStripFields();
    ::ShowWindow(Bar->GetHandle(), SW_SHOW);
    Timer = 0;
    FillSetups();
    // The port is looked up by the name the combo shows, so FillSetups must have run; FillRoutes
    // in turn needs the port code to decide on the file route.
    Info->portCode = GetSetupNameandPort(SetupName().c_str(), nullptr);
    FillRoutes();
    SendButtonCaption();
    std::string caption = ResString(Mode == 0 ? 8011 : 8012);
    LocalEnv* env = CurrentEnv();
    bool selected = GetSelectCount() > 0;
    caption += ResString(selected && env && env->mode == DOC_MODE_DRAW ? 8013 : (selected && env && env->mode == DOC_MODE_PLOT ? 8014 : 8015));
    SetCaption(caption.c_str());
    SendButton();
    CheckEnability();
    ::PostMessageA(GetItemHandle(NV_ID_VALUE + 8), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    ::SetFocus(GetItemHandle(NV_ID_VALUE + 8));
}

void TNVCutPlotDialog::Paint(HDC dc, bool, const TRect&) {
    HINSTANCE res = GetResHInstance();
    DisplayDialogBitMap(res, dc, IDB_MACRO, &Icons[5], 1);
    DisplayDialogBitMap(res, dc, IDB_COLORMENU_UP, &Icons[4], 1);
    DrawCutPlotIcon(dc);
    DrawCutPlotImage(dc);
    ShowStripFields();
    RECT bar{};
    ::GetWindowRect(Bar->GetHandle(), &bar);
    ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&bar), 2);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // The hollow brush keeps Rectangle from filling the inside. The pen must be out of the device
    // context before it is deleted, so the old objects go back first.
    HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, Icons[4].left - 1, Icons[4].top - 1, Icons[4].right + 1, Icons[4].bottom + 1);
    ::Rectangle(dc, bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
}

LRESULT TNVCutPlotDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_HSCROLL:
        if (Scroll->IsFrom(lp)) {
            Scroll->Scrolled(LOWORD(wp));
            return TRUE;
        }
        break;
    case WM_TIMER:
        if (wp == TIMER_SENDING) {
            AnimFrame = static_cast<int16_t>(AnimFrame >= 5 ? 0 : AnimFrame + 1);
            HDC dc = ::GetDC(Handle);
            DrawCutPlotIcon(dc);
            ::ReleaseDC(Handle, dc);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN: LButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}); return TRUE;
    case WM_LBUTTONDBLCLK: return TRUE;
    case WM_CLOSE:
        // Closing while a job is sent would free what the transfer still uses.
        if (Sending) return TRUE;
        break;
    default: break;
    }
    return TNVGenericDialog::WindowProc(msg, wp, lp);
}

// While a job is sent the OK button means stop and reaches Ok, cancel is swallowed, and other
// commands go straight to the base class. The combos act when their list closes, so stepping
// through an open list does not lay the job out anew each time.
void TNVCutPlotDialog::EvCommand(UINT id, HWND control, UINT code) {
    if (Sending) {
        if (id == IDOK) Ok();
        else if (id != IDCANCEL) TNVGenericDialog::EvCommand(id, control, code);
        return;
    }
    switch (id) {
    case ID_POLL: PollSize(); return;
    case ID_SHOWME: ShowMeBtn(); return;
    case ID_OPTIONS: OptionBtn(); return;
    case ID_COLORBAR: CheckColorBar(); return;
    case CMD_ALL_COLORS: AllColours(); break;
    case CMD_SHOW_ALL: ShowAllColours(); break;
    default: break;
    }
    if (id == UINT(NV_ID_COMBO) && code == CBN_CLOSEUP) CheckSetup();
    if (id == UINT(NV_ID_COMBO + 1) && code == CBN_CLOSEUP) CheckCutTo();
    if (id == UINT(NV_ID_COMBO + 2) && code == CBN_CLOSEUP) CheckSize();
    // Macro commands take 256 numbers from NV_MACRO_COMMAND_FIRST on; the difference is what
    // HandleMacroMenu gets, so the first number plus 3 arrives as 3.
    if (id >= NV_MACRO_COMMAND_FIRST && id < NV_MACRO_COMMAND_FIRST + 0x100 && Info->macroMenu) {
        short before = Info->macroList.macroIndex;
        HandleMacroMenu(&Info->macroList, Info->macroMenu, static_cast<int>(id - NV_MACRO_COMMAND_FIRST));
        ShowText(IT_MACRO, MenuText(Info->macroMenu, Info->macroList.macroIndex));
        if (Info->macroList.macroIndex != before) {
            DividePanels(Info, false);
            ::EnableWindow(GetItemHandle(IDOK), TRUE);
            HDC dc = ::GetDC(Handle);
            DrawCutPlotImage(dc);
            ::ReleaseDC(Handle, dc);
        }
    }
    TNVGenericDialog::EvCommand(id, control, code);
}

// Switches between the current colour and all colours. When going by colour, the tiles, origin and
// layout change with it; with selected panel objects just the image is rendered again.
void TNVCutPlotDialog::AllColours() {
    Info->allColors = !Info->allColors;
    if (ColorSubMenu) ::CheckMenuItem(ColorSubMenu, 0, MF_BYPOSITION | (Info->allColors ? MF_CHECKED : MF_UNCHECKED));
    ShowText(IT_COLOUR, Info->allColors ? ResString(8065) : std::string(SavedColorName));
    ::EnableWindow(Bar->GetHandle(), !Info->allColors);
    if (Info->byColor) {
        DividePanels(Info, true);
        // Each colour keeps its own origin; the all-colours unit has one of its own.
        int all = Info->colorCount;
        // allColors is already switched here. With 3 colours, turning it on saves the current
        // colour's origin and takes that of slot 3; turning it off saves slot 3 and takes the
        // colour's.
        SaveOrigin(Info->allColors ? Info->currentColor : all);
        TakeOrigin(Info->allColors ? all : Info->currentColor);
        SendButton();
        Relayout(false);
    } else {
        RenderArtworkImage(Info->imageDC, Info);
    }
    Redraw();
    ShowValue(IT_ORIGIN_X, Info->originX);
    ShowValue(IT_ORIGIN_Y, Info->originY);
    ShowStripFields();
}

// Brings hidden colours back as shown and leaves the selected one as it is. The layout on view is
// renewed only for the all-colours unit, as a single colour does not gain anything from the
// others.
void TNVCutPlotDialog::ShowAllColours() {
    for (int i = 0; i < Info->colorCount; ++i)
        if (Info->colors[i].status == CI_HIDDEN) Info->colors[i].status = CI_SHOWN;
    Bar->redraw(1, 0);
    DividePanels(Info, true);
    if (!Info->allColors) return;
    Relayout();
    ShowStripFields();
}

// Handles the choice of another colour. A layout that does not fit the media falls back to going
// by colour, without a turn and from origin 0, with a warning unless it went by colour before.
void TNVCutPlotDialog::CheckColorBar() {
    ReleasePen();
    MeasureLayout(Info);
    if (!Fits()) {
        if (!Info->byColor) Warn(ResString(8022));
        Info->rotate = 0;
        Info->byColor = 1;
        ComputeColorExtents(Info);
        Info->originX = Info->originY = 0;
        DividePanels(Info, false);
        Info->mediaX0 = Record->mediaX0;
        Info->mediaY0 = Record->mediaY0;
        Info->previewScale = (Info->previewRect.bottom - Info->previewRect.top) / Info->mediaWidth;
        SaveOrigin(Info->currentColor);
        NewCurrentColour();
    } else {
        if (Info->rotate && (!Info->singleTile || FGT(Info->layoutWidth, Info->mediaWidth))) {
            Warn(ResString(8053));
            Info->rotate = 0;
        }
        // The order counts: NewCurrentColour changes currentColor, so the origin is saved under
        // the old one before it and read for the new one after it.
        SaveOrigin(Info->currentColor);
        NewCurrentColour();
        TakeOrigin(Info->currentColor);
    }
    SendButton();
    ShowText(IT_COLOUR, SavedColorName);
    Relayout();
    ShowValue(IT_ORIGIN_X, Info->originX);
    ShowValue(IT_ORIGIN_Y, Info->originY);
    ShowStripFields();
    CheckEnability();
}

// Lays the job out again after a change of media, margin or options. The media comes from the
// record, so callers have to store it there first. A job that does not fit goes by colour,
// unturned and from origin 0.
void TNVCutPlotDialog::Repanel() {
    double width = Record->mediaY1 - Record->mediaY0, length = Record->mediaX1 - Record->mediaX0;
    if (Record->useDeviceMargin) {
        width -= 2 * Record->deviceMargin;
        length -= 2 * Record->deviceMargin;
    }
    // Media without width or length cannot be laid out on: the last usable media stays.
    if (width > 0 && length > 0) {
        Info->mediaWidth = width;
        Info->mediaLength = length;
    }
    Info->mediaX0 = Record->mediaX0;
    Info->mediaY0 = Record->mediaY0;
    // Fits compares the new media with the layout as last measured; the measuring for the new
    // media follows further down, after the tiles are divided.
    if (!Fits()) {
        if (!Info->byColor) Warn(ResString(8022));
        Info->rotate = 0;
        Info->byColor = 1;
        Info->originX = Info->originY = 0;
        ComputeColorExtents(Info);
        RefreshExtent(Info);
        DividePanels(Info, false);
    } else {
        RefreshExtent(Info);
        if (FGT(Info->layoutWidth, Info->mediaWidth) || FGT(Info->layoutLength, Record->mediaX1 - Record->mediaX0)) {
            Info->rotate = 0;
            Info->originX = Info->originY = 0;
        }
        if (Info->byColor && (FGT(Info->extentY2 - Info->extentY1, Info->layoutWidth) || FGT(Info->layoutLength, Info->jobLength)))
            Info->originX = Info->originY = 0;
        DividePanels(Info, false);
    }
    SendButton();
    // The scale depends on the media width, so the image and the pixel origin made with the old
    // one have to be renewed after it.
    Info->previewScale = (Info->previewRect.bottom - Info->previewRect.top) / Info->mediaWidth;
    MeasureLayout(Info);
    RefreshExtent(Info);
    RebuildImage();
    ScrollStep(false);
    SetOriginPixels(Info);
    Redraw();
    ShowStripFields();
    // The fields show the full media of the record, not the usable area: with a device margin of
    // 10 they read 600 while Info has 580.
    ShowValue(IT_MEDIA_WIDTH, Record->mediaY1 - Record->mediaY0);
    ShowValue(IT_MEDIA_LENGTH, Record->mediaX1 - Record->mediaX0);
    ShowValue(IT_ORIGIN_X, Info->originX);
    ShowValue(IT_ORIGIN_Y, Info->originY);
}

// Choosing the set-up already in use changes nothing. Another one brings its own port, media size,
// device margin and macros; port and device data must be in place before FillRoutes, media and
// margin before Repanel.
void TNVCutPlotDialog::CheckSetup() {
    HWND combo = GetItemHandle(NV_ID_COMBO);
    int position = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (position == Info->setupIndex || position < 0) return;
    if (Info->interactive) ReleasePen();  // the old set-up's pen: the combo still names... the chosen one
    std::string name = SetupName();
    bool reload = false;
    // The last entry of a networked list asks for another connection. When that fails, the combo
    // returns to the set-up in use and the job stays as it is.
    if (IsNetworked() && position == ::SendMessageA(combo, CB_GETCOUNT, 0, 0) - 1) {
        if (!ReConnect(Handle, 1, 0, 0)) {
            ::SendMessageA(combo, CB_SETCURSEL, Info->setupIndex, 0);
            return;
        }
        reload = true;
    } else {
        OutputSetupRecord setup;
        if (!GetSetupRecordByName(name.c_str(), &setup)) {
            Warn(Format(8068, "Runwell"));
            Record->setupName[0] = '\0';
            char chosen[64] = "";
            if (GetSetupName(Handle, chosen, 0)) {
                NVCopyField(Record->setupName, sizeof Record->setupName, chosen);
                UpdatePlotterName(chosen);
            }
            reload = true;
        }
    }
    if (reload) {
        short len = 0;
        if (!GetSetupNameListLen(&len) || len <= 0) {
            // An empty list is no lack of memory: the queue has no set-ups.
            Warn(Format(8110, "Runwell"));
            return;
        }
        if (!LoadSetupNames(Info, Record)) return;
        Info->setupIndex = static_cast<int16_t>(GetSetupIndexByName(Info->setupNames, Record->setupName));
        if (Info->setupIndex < 0) Info->setupIndex = 0;
        FillSetups();
        char where[32];
        gDDEPtr()->GetConnectionName(where);
        ShowText(IT_QUEUE, where);
        // The combo was filled anew, so the position and name from before no longer hold and are
        // read again.
        position = Info->setupIndex;
        name = SetupName();
    }
    Info->setupIndex = static_cast<int16_t>(position);
    NVCopyField(Record->setupName, sizeof Record->setupName, name.c_str());
    UpdatePlotterName(Record->setupName);
    Info->portCode = GetSetupNameandPort(Record->setupName, nullptr);
    if (gDDEPtr()->IsLocalJX() == 1 &&
        NVMessageBox(Format(8063, "Runwell", Record->setupName).c_str(), kBoxStyle | MB_YESNO, Handle) == IDYES)
        SetActiveSetup(Record->setupName);
    OutputSetupRecord setup;
    if (!GetSetupRecordByName(Record->setupName, &setup)) return;
    // A new set-up starts with its first size; what was typed or chosen for the former one is
    // dropped.
    Info->mediaChoice = 0;
    ShowShort(IT_MEDIA, 0);
    Info->mediaWidth = setup.sizeAWidth;
    Info->mediaLength = setup.sizeALength;
    TakeSetupDevice(Info, Record, setup);
    Record->mediaX0 = Record->mediaY0 = 0;
    Record->mediaX1 = Info->mediaLength;
    Record->mediaY1 = Info->mediaWidth;
    if (Info->macroMenu) {
        // The stored macro index belongs to the former set-up's macros, so -1 is passed in its
        // place, unlike in LoadSetupNames.
        ReadMacros(&Info->macroList, Info->macroMenu, -1, Record->setupName);
        ShowText(IT_MACRO, MenuText(Info->macroMenu, Info->macroList.macroIndex));
    } else {
        ShowText(IT_MACRO, "");
    }
    FillRoutes();
    SendButtonCaption();
    Repanel();
    CheckEnability();
}

void TNVCutPlotDialog::CheckCutTo() {
    HWND combo = GetItemHandle(NV_ID_COMBO + 1);
    int sel = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (RouteList.size() <= 1 || sel < 0 || sel >= int(RouteList.size())) return;
    int16_t before = Record->cutToMode;
    Record->cutToMode = RouteList[sel];
    SendButtonCaption();
    if (Record->cutToMode != before) {
        DividePanels(Info, false);
        ::EnableWindow(GetItemHandle(IDOK), TRUE);
        HDC dc = ::GetDC(Handle);
        DrawCutPlotImage(dc);
        ::ReleaseDC(Handle, dc);
    }
}

// Choices 0 and 1 take a size from the set-up. Choice 2 keeps the present size and merely opens
// the two fields through CheckEnability.
void TNVCutPlotDialog::CheckSize() {
    int16_t c = static_cast<int16_t>(::SendMessageA(GetItemHandle(NV_ID_COMBO + 2), CB_GETCURSEL, 0, 0));
    if (c != Info->mediaChoice && (c == 0 || c == 1)) {
        OutputSetupRecord setup;
        if (GetSetupRecordByName(SetupName().c_str(), &setup)) {
            Info->mediaWidth = c == 0 ? setup.sizeAWidth : setup.sizeBWidth;
            Info->mediaLength = c == 0 ? setup.sizeALength : setup.sizeBLength;
        }
        Record->mediaX1 = Info->mediaLength + Record->mediaX0;
        Record->mediaY1 = Info->mediaWidth + Record->mediaY0;
        Repanel();
    }
    Info->mediaChoice = c;
    CheckEnability();
}

void TNVCutPlotDialog::OptionBtn() {
    if (!DoPlotOptions(this, Record)) return;
    Info->promptVinyl = Record->promptVinyl;
    // Overlap and tile margin are kept in every slot, so they are copied to each one, as
    // BuildPlotDialogInfo did. The device margin needs no copy, since Repanel reads it from the
    // record.
    for (int i = 0; i < Info->slotCount; ++i) {
        Info->panels[i].overlap = Record->overlap;
        Info->panels[i].tileMargin = Record->tileMargin;
    }
    Info->margin = Record->artworkMargin;
    Info->useOverlap = Record->useOverlap;
    Repanel();
}

// Brings the fields in line with the present state, so it must run after any step that enables
// fields wholesale, as in Ok. The copies field is open when there is one number to hold: by
// colour, or with exactly one selected object.
void TNVCutPlotDialog::CheckEnability() {
    if (!Ready) return;
    LocalEnv* env = CurrentEnv();
    EnableItem(IT_COPIES, Info->byColor || GetSelectCount() == 1);
    if (Mode == 1) {
        GetItemCurrData(IT_17, &Info->centerAcross, sizeof Info->centerAcross);
        EnableItem(IT_ORIGIN_Y, !Info->centerAcross);
        if (Info->centerAcross && !FEQ(Info->layoutWidth, Info->mediaWidth)) {
            Info->originY = (Info->mediaWidth - Info->drawnWidth) * 0.5;
            ShowValue(IT_ORIGIN_Y, Info->originY);
            // Pixels count downwards while the origin grows upwards, hence the minus: 50 at a
            // scale of 0.4 is pixel -20.
            Info->originPixelY = static_cast<int16_t>(-Info->originY * Info->previewScale);
        }
        if (Info->centerAcross) Redraw();
    }
    // The device has to be interactive and also within reach, either locally or by remote use.
    // Polling its size needs a port code from 0 to 3 on top of that.
    bool device = Info->deviceInteractive && (gDDEPtr()->IsLocalJX() == 1 || Info->remoteCapable);
    ::EnableWindow(GetItemHandle(ID_SHOWME), device);
    ::EnableWindow(GetItemHandle(ID_POLL), device && Info->portCode >= 0 && Info->portCode <= 3);
    EnableItem(IT_PEN, device);
    EnableItem(IT_MEDIA_WIDTH, Info->mediaChoice == 2);
    EnableItem(IT_MEDIA_LENGTH, Info->mediaChoice == 2);
    (void)env;
}

// Sends the current unit. A press during the transfer sets the cut status to 1 and returns, so
// this method can be entered again while SendCutPlotJobs still runs. The early exits come before
// Sending is set, so none of them leaves the controls disabled.
void TNVCutPlotDialog::Ok() {
    if (Sending) {
        SetCutStatus(1);
        return;
    }
    ReleasePen();
    int k = CurrentEntry(*Info);
    if (k < 0) return;
    std::string vinyl;
    LocalEnv* env = CurrentEnv();
    if (!Info->allColors) {
        GetLayerInfoByIndex(Info->colors[k].colorIndex, &Info->currentRGB);
        if (env && env->textBlock) vinyl.assign(env->textBlock, strnlen(env->textBlock, 127));
    }
    char note[256] = "";
    if (Info->promptVinyl) {
        bool all = Info->allColors != 0;
        std::string name = all ? ResString(8065) : std::string(Info->colors[k].name);
        if (!PromptVinylColor(this, name.c_str(), all ? nullptr : &Info->currentRGB, vinyl.c_str(), note, Record->cutToMode))
            return;
    }
    Record->centerAcross = Info->centerAcross;
    ShowText(IT_STATUS, ResString(8017));
    Timer = ::SetTimer(Handle, TIMER_SENDING, 200, nullptr);
    Sending = 1;
    // The send button is not listed, as it must stay usable to stop the job. IT_SPACING has index
    // 19 and a cut has 19 items, so the count check in enableAll skips it there.
    const int items[] = {IT_SETUP, IT_ROUTE, IT_ORIGIN_X, IT_ORIGIN_Y, IT_CHECK400, IT_PEN, IT_COPIES, IT_MEDIA, IT_18, IT_SPACING};
    auto enableAll = [&](bool on) {
        for (int id : {int(ID_OPTIONS), int(ID_SHOWME), int(ID_POLL), int(IDCANCEL)}) ::EnableWindow(GetItemHandle(id), on);
        for (int it : items)
            if (it < GetItemCount() && (it != IT_18 || Mode == 1 || on)) EnableItem(it, on);
        if (on && Mode == 0) EnableItem(IT_17, true);
    };
    enableAll(false);
    SetItemText(IDOK, ResString(8020).c_str());
    std::string setup = SetupName();
    SendCutPlotJobs(Handle, Info, Record, Record->cutToMode, setup.c_str(), vinyl.c_str(), note);
    if (CutStatusIdle()) AbortSendFile(Info->portCode);
    HDC dc = ::GetDC(Handle);
    DrawCutPlotImage(dc);
    ::ReleaseDC(Handle, dc);
    SetCutStatus(0);
    SendButtonCaption();
    enableAll(true);
    Sending = 0;
    ShowText(IT_STATUS, "");
    SendButton();
    if (Timer) ::KillTimer(Handle, TIMER_SENDING);
    Timer = 0;
    AnimFrame = 0;
    Redraw();
    // enableAll has just switched on fields that may not apply, such as origin Y while centring is
    // on, so the rules are applied once more at the end.
    CheckEnability();
}

void TNVCutPlotDialog::CmCancel() {
    if (Sending) return;
    ReleasePen();
    if (Timer) ::KillTimer(Handle, TIMER_SENDING);
    Timer = 0;
    TNVGenericDialog::CmCancel();
}

// ---- the preview and the device ---------------------------------------------------------------------

LRESULT TNVCutPlotDialog::WMChildResponse(WPARAM index, LPARAM controlClass) {
    LRESULT r = TNVGenericDialog::WMChildResponse(index, controlClass);
    if (Sending) return 0;
    if (controlClass == NV_ID_SCROLLBAR) {
        Info->scrollPos = static_cast<int16_t>(Scroll->GetPosition());
        HDC dc = ::GetDC(Handle);
        DrawCutPlotImage(dc);
        ::ReleaseDC(Handle, dc);
    } else if (controlClass == NV_ID_VALUE && (index == 2 || index == 3)) {
        // Value fields 2 and 3 are the media width and length, which count only with the free
        // size. An unchanged pair returns early below and saves a full new layout.
        if (Info->mediaChoice != 2) return 0;
        double w = Value(IT_MEDIA_WIDTH), l = Value(IT_MEDIA_LENGTH);
        if (w < 0) w = Info->mediaWidth;
        if (l < 0) l = Info->mediaLength;
        if (FEQ(w, Record->mediaY1 - Record->mediaY0) && FEQ(l, Record->mediaX1 - Record->mediaX0)) return 0;
        // A size without width or length is no media: the field shows the present one again.
        if (!(w > 0) || !(l > 0)) {
            ShowValue(IT_MEDIA_WIDTH, Record->mediaY1 - Record->mediaY0);
            ShowValue(IT_MEDIA_LENGTH, Record->mediaX1 - Record->mediaX0);
            return 0;
        }
        Record->mediaX1 = l + Record->mediaX0;
        Record->mediaY1 = w + Record->mediaY0;
        Repanel();
    } else if (controlClass == NV_ID_VALUE && index >= 6 && index <= 8) {
        double x = Value(IT_ORIGIN_X), y = Value(IT_ORIGIN_Y);
        int16_t n = 1;
        GetItemCurrData(IT_COPIES, &n, sizeof n);
        // The assignment inside the call corrects the variable and the field together, so a typed
        // -5 is both shown and used as 0.
        if (x < 0) ShowValue(IT_ORIGIN_X, x = 0);
        if (y < 0) ShowValue(IT_ORIGIN_Y, y = 0);
        if (n < 1) ShowShort(IT_COPIES, n = 1);
        if (n > NV_MAX_COPIES) ShowShort(IT_COPIES, n = NV_MAX_COPIES);
        if (FEQ(x, Info->originX) && FEQ(y, Info->originY) && n == Info->copies) return 0;
        double scale = (Info->previewRect.bottom - Info->previewRect.top) / Info->mediaWidth;
        if (!FEQ(x, Info->originX)) {
            Info->originX = x;
            // Limited before it is narrowed to 16 bits: at a scale of 0.4 an origin of 100 is
            // pixel 40, but 100000 would be 40000, which does not fit.
            Info->originPixelX = static_cast<int16_t>(std::min(32767.0, x * scale));
        }
        if (!FEQ(y, Info->originY)) {
            Info->originY = y;
            Info->originPixelY = static_cast<int16_t>(std::max(-32768.0, -y * scale));
        }
        PenMove();
        if (n != Info->copies) {
            if (!ResizeCopyMarks(Info, n)) ShowShort(IT_COPIES, Info->copies);
            MeasureLayout(Info);
            ScrollStep(false);
        }
        int16_t before = Info->originPixelY;
        HDC dc = ::GetDC(Handle);
        DrawCutPlotImage(dc);
        ::ReleaseDC(Handle, dc);
        if (before != Info->originPixelY && !FEQ(Info->layoutWidth, Info->mediaWidth)) {
            Info->originY = -Info->originPixelY / Info->previewScale;
            ShowValue(IT_ORIGIN_Y, Info->originY);
        }
    } else if (controlClass == NV_ID_VALUE && Mode == 1 && (index == 12 || index == 13)) {
        // The field is in degrees, the record in radians; RunCutPlotDialog converts the other way.
        Record->plotAngle = DegreeToRad(Value(IT_18));
        Record->plotSpacing = Value(IT_SPACING);
    } else if (controlClass == NV_ID_CHECK) {
        GetItemCurrData(IT_CHECK400, &Record->cutPlotCheck400, 4);
        int32_t pen = 0;
        GetItemCurrData(IT_PEN, &pen, sizeof pen);
        // Check box 1 is the pen. The old state must be compared before the next line overwrites
        // it, or the device would be neither opened nor released.
        bool penChanged = index == 1 && pen != Info->interactive;
        Info->interactive = pen;
        if (Mode == 1 && index == 2) {
            GetItemCurrData(IT_17, &Info->centerAcross, 4);
            if (Info->centerAcross) {
                Info->originY = 0;
                Info->originPixelY = 0;
                HDC dc = ::GetDC(Handle);
                DrawCutPlotImage(dc);
                ::ReleaseDC(Handle, dc);
            }
            CheckEnability();
        } else if (Mode == 0) {
            GetItemCurrData(IT_17, &Record->cutCheck402, 4);
            GetItemCurrData(IT_18, &Record->cutCheck403, 4);
        }
        if (penChanged) {
            std::string name = SetupName();
            if (pen) {
                if (!InitInteractive(name.c_str())) {
                    Info->interactive = 0;
                    int32_t off = 0;
                    SetItemCurrData(IT_PEN, &off, sizeof off);
                } else {
                    PenMove();
                }
            } else {
                ReleaseInteractive(name.c_str());
            }
        }
    }
    return r;
}

// Asks the device for its media size and lays the job out on it. A held pen is released for the
// question and taken again after it; Info->interactive stays set in between as the reminder.
void TNVCutPlotDialog::PollSize() {
    ::EnableWindow(GetItemHandle(IDOK), FALSE);
    std::string name = SetupName();
    if (Info->interactive) {
        ReleaseInteractive(name.c_str());
        MySleep(100);
    }
    double length = Record->mediaX1, width = Record->mediaY1;
    if (GetPageSize(name.c_str(), &length, &width)) {
        Record->mediaX1 = length;
        Record->mediaY1 = width;
        Info->mediaWidth = Record->mediaY1 - Record->mediaY0;
        Info->mediaLength = Record->mediaX1 - Record->mediaX0;
        Repanel();
        Info->mediaChoice = 0;
        ShowShort(IT_MEDIA, 0);
        EnableItem(IT_MEDIA_WIDTH, false);
        EnableItem(IT_MEDIA_LENGTH, false);
    }
    if (Info->interactive) {
        if (!InitInteractive(name.c_str())) {
            Info->interactive = 0;
            int32_t off = 0;
            SetItemCurrData(IT_PEN, &off, sizeof off);
        } else {
            PenMove();
        }
    }
}

// Shows on the device where the job will lie. A held pen travels round the job's rectangle;
// without one, ShowMe gets the same measures. The hit-test pass before it uses a point that no
// tile holds, so it ticks nothing.
void TNVCutPlotDialog::ShowMeBtn() {
    Info->hitTestOnly = 1;
    Info->hitTickBox = Info->hitTile = 0;
    Info->hitPoint = POINT{-30000, -30000};  // hits no tile
    HDC dc = ::GetDC(Handle);
    DrawPanelsDirect(dc, Info, false);
    ::ReleaseDC(Handle, dc);
    Info->hitTestOnly = 0;
    std::string name = SetupName();
    if (Info->interactive) {
        double x = Info->originX, y = Info->originY, l = Info->jobLength, w = Info->jobWidth;
        // The job's rectangle from its origin: 10, 5 with length 100 and width 50 gives (10, 5),
        // (110, 5), (110, 55) and (10, 55). The pen rests 600 milliseconds at each and then
        // returns to the first.
        const double corners[][2] = {{x, y}, {x + l, y}, {x + l, y + w}, {x, y + w}};
        for (const auto& c : corners) {
            InteractivePenMove(name.c_str(), c[0], c[1]);
            MySleep(600);
        }
        InteractivePenMove(name.c_str(), x, y);
    } else {
        ShowMe(name.c_str(), Info->jobLength, Info->jobWidth, Info->originX, Info->originY);
    }
}

void TNVCutPlotDialog::StartQueueProgram() {
    // Started by its full path from the program folder, never looked for elsewhere.
    if (gDDEPtr()->IsLocalJX() == 1 && NVGetModuleHandle(kQueueProgramFile)) NVStartQueueProgram(SW_SHOWMINNOACTIVE);
}

// A press in the preview first runs a hit test: a hit on a tick box remeasures the layout and ends
// there, any other place starts a drag of the origin. Outside the preview the icons are tried in
// turn. During a transfer just the queue icon works.
void TNVCutPlotDialog::LButtonDown(POINT p) {
    if (Sending) {
        if (::PtInRect(&Icons[2], p)) StartQueueProgram();
        return;
    }
    if (::PtInRect(&Info->previewRect, p)) {
        Info->hitTestOnly = 1;
        Info->hitTickBox = Info->hitTile = 0;
        Info->hitPoint = p;
        HDC dc = ::GetDC(Handle);
        DrawPanelsDirect(dc, Info, false);
        Info->hitTestOnly = 0;
        if (Info->hitTickBox) {
            MeasureLayout(Info);
            ScrollStep(true);
            DrawCutPlotImage(dc);
            ::ReleaseDC(Handle, dc);
            ShowStripFields();
            SendButton();
            return;
        }
        ::ReleaseDC(Handle, dc);
        if (Info->hitTile) ShowStripFields();
        DragOrigin(p);
        return;
    }
    HDC dc = ::GetDC(Handle);
    if (::PtInRect(&Icons[0], p)) {
        Info->mirror = !Info->mirror;
        DrawCutPlotIcon(dc);
        DrawCutPlotImage(dc);
    } else if (::PtInRect(&Icons[1], p)) {
        // After a turn the layout's length lies across the media, so it must be smaller than the
        // media width, and the job must be a single tile.
        if (Info->singleTile && FGT(Info->mediaWidth, Info->layoutLength)) {
            double scale = (Info->previewRect.bottom - Info->previewRect.top) / Info->mediaWidth;
            if (FGT(Info->originY, Info->mediaWidth - Info->layoutLength)) {
                // Pulls the origin back so that the turned layout ends at the edge: media 600 wide
                // and a length of 500 allow at most 100.
                Info->originY = Info->mediaWidth - Info->layoutLength;
                Info->originPixelY = static_cast<int16_t>(-Info->originY * scale);
            }
            Info->rotate = !Info->rotate;
            DrawCutPlotIcon(dc);
            MeasureLayout(Info);
            ScrollStep(true);
            if (Info->centerAcross) {
                Info->originY = 0;
                Info->originPixelY = 0;
                DrawCutPlotImage(dc);
            }
            if (!FEQ(Info->layoutWidth, Info->mediaWidth) && Info->centerAcross) {
                Info->originY = (Info->mediaWidth - Info->drawnWidth) * 0.5;
                ShowValue(IT_ORIGIN_Y, Info->originY);
                Info->originPixelY = static_cast<int16_t>(-Info->originY * scale);
            }
            DrawCutPlotImage(dc);
            PenMove();
        } else {
            Warn(ResString(8053));
        }
    } else if ((::PtInRect(&Icons[3], p) || ::PtInRect(&Icons[5], p)) && Info->macroMenu) {
        // The choice comes back as a command to EvCommand, not as a result here; TrackPopupMenu
        // just returns once the menu is closed.
        POINT at{Icons[3].left, Icons[3].top};
        ::ClientToScreen(Handle, &at);
        ::TrackPopupMenu(Info->macroMenu, TPM_LEFTALIGN, at.x, at.y, 0, Handle, nullptr);
    } else if (::PtInRect(&Icons[4], p) && ColorMenu) {
        ColorSubMenu = ::GetSubMenu(ColorMenu, 0);
        DisplayDialogBitMap(GetResHInstance(), dc, IDB_COLORMENU_DOWN, &Icons[4], 1);
        POINT at{Icons[4].left - 1, Icons[4].top - 1};
        ::ClientToScreen(Handle, &at);
        ::TrackPopupMenu(ColorSubMenu, TPM_RIGHTBUTTON, at.x, at.y, 0, Handle, nullptr);
        DisplayDialogBitMap(GetResHInstance(), dc, IDB_COLORMENU_UP, &Icons[4], 1);
    } else if (::PtInRect(&Icons[2], p)) {
        StartQueueProgram();
    }
    ::ReleaseDC(Handle, dc);
}

// Follows the mouse in pixels while the button is held and shows the matching lengths in the
// fields. After the release the limits are applied, the final image is drawn, and the lengths are
// set from where that left the origin.
void TNVCutPlotDialog::DragOrigin(POINT start) {
    int16_t startX = Info->originPixelX, startY = Info->originPixelY;
    int16_t lastX = startX, lastY = startY;
    // Movement across is possible only when the layout does not fill the media width and centring
    // does not fix the place.
    bool acrossToo = !FEQ(Info->layoutWidth, Info->mediaWidth) && !Info->centerAcross;
    HDC dc = ::GetDC(Handle);
    auto follow = [&](POINT p) {
        Info->originPixelX = static_cast<int16_t>(startX + p.x - start.x);
        if (acrossToo) Info->originPixelY = static_cast<int16_t>(startY + p.y - start.y);
    };
    const POINT last = NVTrackLeftButton(Handle, start, [&](POINT p) {
        follow(p);
        if (Info->originPixelX != lastX || Info->originPixelY != lastY) {
            DrawPanelsDirect(dc, Info, true);
            lastX = Info->originPixelX, lastY = Info->originPixelY;
            Info->originX = Info->originPixelX / Info->previewScale;
            ShowValue(IT_ORIGIN_X, Info->originX);
            if (!FEQ(Info->layoutWidth, Info->mediaWidth)) {
                Info->originY = -Info->originPixelY / Info->previewScale;
                ShowValue(IT_ORIGIN_Y, Info->originY);
            }
        }
    });
    follow(last);
    // The origin may not lie before the start of the media or below its lower edge; since Y pixels
    // grow downwards, the Y limit is a highest value, not a lowest.
    if (Info->originPixelX < 0) Info->originPixelX = 0;
    if (Info->originPixelY > 0) Info->originPixelY = 0;
    ScrollStep(true);
    DrawCutPlotImage(dc);
    ::ReleaseDC(Handle, dc);
    if (Info->originPixelX != startX || Info->originPixelY != startY) {
        Info->originX = Info->originPixelX / Info->previewScale;
        ShowValue(IT_ORIGIN_X, Info->originX);
        if (acrossToo) {
            // A pixel still equal to that of the last move is converted. One that ended at 0 gives
            // exactly 0. Otherwise it was moved after the drag, and the length that puts the
            // artwork against the far edge is taken instead of a rounded pixel.
            if (Info->originPixelY == lastY) Info->originY = -Info->originPixelY / Info->previewScale;
            else if (Info->originPixelY == 0) Info->originY = 0;
            else Info->originY = Info->mediaWidth - (Info->extentY2 - Info->extentY1);
            ShowValue(IT_ORIGIN_Y, Info->originY);
        }
    }
    PenMove();
}
}  // namespace

// Binds variables to the dialog's items and runs it. The locals serve the items and must live
// until the dialog ends; changes of route and copies reach the record and the info through the
// handlers, not through these locals.
void RunCutPlotDialog(int16_t mode, PanelSetupRecord* record, TPlotDialogInfo* info) {
    LocalEnv* env = CurrentEnv();
    TWindow* parent = env && env->docWindow ? TWindow::FromHandle(env->docWindow) : nullptr;
    int16_t strips = 1, copies = info->copies, route = record->cutToMode;
    char colour[64] = "", status[256] = "", queue[32] = "", macro[32] = "";
    lstrcpynA(colour, info->colors[0].name, sizeof colour);
    gDDEPtr()->GetConnectionName(queue);
    lstrcpynA(macro, MenuText(info->macroMenu, info->macroList.macroIndex).c_str(), sizeof macro);
    int32_t pen = 0;
    double angle = RadToDegree(record->plotAngle);
    std::string routes = ResString(8009), sizes = ResString(8195);
    ItemDataInfo items[20];
    SetComboItemDataInfo(&items[IT_SETUP], NV_DATA_WHOLE, &info->setupIndex, info->setupNames, 2);
    SetComboItemDataInfo(&items[IT_ROUTE], NV_DATA_WHOLE, &route, routes.c_str(), 2);
    SetItemDataInfo(&items[IT_STRIP_HEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->stripHeight, 8);
    SetItemDataInfo(&items[IT_STRIP_LENGTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->stripLength, 8);
    SetItemDataInfo(&items[IT_MEDIA_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->mediaWidth, 8);
    SetItemDataInfo(&items[IT_MEDIA_LENGTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->mediaLength, 8);
    SetItemDataInfo(&items[IT_STRIPS], NV_ITEM_VALUE, NV_DATA_WHOLE, &strips, 2);
    SetItemDataInfo(&items[IT_COLOUR], NV_ITEM_VALUE, NV_DATA_TEXT, colour, sizeof colour);
    SetItemDataInfo(&items[IT_ORIGIN_X], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->originX, 8);
    SetItemDataInfo(&items[IT_ORIGIN_Y], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->originY, 8);
    SetItemDataInfo(&items[IT_CHECK400], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->cutPlotCheck400, 4);
    SetItemDataInfo(&items[IT_PEN], NV_ITEM_CHECK, NV_DATA_SWITCH, &pen, 4);
    SetItemDataInfo(&items[IT_COPIES], NV_ITEM_VALUE, NV_DATA_WHOLE, &copies, 2);
    SetItemDataInfo(&items[IT_STATUS], NV_ITEM_VALUE, NV_DATA_TEXT, status, sizeof status);
    SetItemDataInfo(&items[IT_QUEUE], NV_ITEM_VALUE, NV_DATA_TEXT, queue, sizeof queue);
    SetItemDataInfo(&items[IT_MACRO], NV_ITEM_VALUE, NV_DATA_TEXT, macro, sizeof macro);
    SetComboItemDataInfo(&items[IT_MEDIA], NV_DATA_WHOLE, &info->mediaChoice, sizes.c_str(), 2);
    short count = 19;
    if (mode == 0) {
        SetItemDataInfo(&items[IT_17], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->cutCheck402, 4);
        SetItemDataInfo(&items[IT_18], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->cutCheck403, 4);
    } else {
        SetItemDataInfo(&items[IT_17], NV_ITEM_CHECK, NV_DATA_SWITCH, &info->centerAcross, 4);
        SetItemDataInfo(&items[IT_18], NV_ITEM_VALUE, NV_DATA_PLAIN, &angle, 8);
        SetItemDataInfo(&items[IT_SPACING], NV_ITEM_VALUE, NV_DATA_LENGTH, &record->plotSpacing, 8);
        count = 20;
    }
    // The dialog is destroyed when this function returns, and its destructor stores the results,
    // even if there is no module to run it.
    TNVCutPlotDialog dialog(parent, mode == 0 ? IDD_CUT_DIALOG : IDD_FILLPLOT_DIALOG, record, mode, info, items, count);
    if (TModule* module = GetResModule()) module->ExecDialog(&dialog);
}
