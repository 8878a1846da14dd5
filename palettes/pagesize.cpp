/*
 * Lets the user set the page size and substrate colour in a modal dialog with a live preview, and
 * applies the accepted values to the drawing. GetDrawingSize loads the current size into the
 * environment's edit fields, DoDrawingSizeDialog runs the dialog on local copies until it gets a
 * usable size or the user leaves, and only an accepted size reaches the screen record. Leaving
 * through the open or auto-layout button counts as not accepted, and the choice is handed on in
 * pendingOpenKind. The colour bar is reached through an optional link that has to be set
 * beforehand.
 */
#include "palettes/pagesize.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "palettes/viewlayout.h"
#include <commdlg.h>
#include <algorithm>

namespace {

// Only the pointer is kept, so the linked record must outlive its use here. Null means there is no
// colour bar, and either of its functions may be missing as well.
const NVColorBarLink* gColorBar = nullptr;
// The custom colours while no colour bar offers its own.
COLORREF gCustomColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

constexpr int kHeightField = 100;
constexpr int kWidthField = 101;
constexpr int kCombo = NV_ID_COMBO;
constexpr int kSizeTextLimit = 25;
constexpr double kSmallestPreviewSize = 0.0005;
const char kComboList[] = "User Setup,";

COLORREF ToColorRef(const RGBColor& c) { return static_cast<COLORREF>(NVColorRefFromRGB(c)); }

RGBColor FromColorRef(COLORREF c) {
    return RGBColor{static_cast<uint16_t>(GetRValue(c)), static_cast<uint16_t>(GetGValue(c)),
                    static_cast<uint16_t>(GetBValue(c))};
}

// Reads what stands in the field at this moment, before it is accepted. Text that is not a legal
// number counts as 0, which NVPagePreviewRect refuses, so a half-typed value just shows no page.
double FieldValue(HWND dialog, int id) {
    char text[kSizeTextLimit + 1] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return TNVGenericDialog::CheckLegalFloat(text) ? TNVGenericDialog::StrToFloat(text) : 0.0;
}

}  // namespace

void NVSetColorBarLink(const NVColorBarLink* link) { gColorBar = link; }

void NVColorBarTakeSubstrate(const RGBColor& substrate) {
    if (gColorBar && gColorBar->SetBackground) gColorBar->SetBackground(ToColorRef(substrate));
}

// The colour dialog writes the user's custom colours back into this array of 16. The fallback is
// static, so they last from one dialog to the next.
COLORREF* NVPageSizeCustomColors() {
    COLORREF* bar = gColorBar && gColorBar->CustomColors ? gColorBar->CustomColors() : nullptr;
    return bar ? bar : gCustomColors;
}

// Fits the page into the frame, less 4 pixels on each side, with one scale for both directions so
// that its proportions hold, and centres it. A frame of 0, 0, 108, 88 leaves 100 by 80; a page 10
// wide and 5 high gets scale 10, becomes 100 by 50 and lands at 4, 19, 104, 69. When false is
// returned, page is not written.
bool NVPagePreviewRect(const RECT& frame, double width, double height, RECT* page) {
    // Written as a negated comparison so that a NaN size is refused too.
    if (!page || !(width > kSmallestPreviewSize) || !(height > kSmallestPreviewSize)) return false;
    RECT inner{frame.left + 4, frame.top + 4, frame.right - 4, frame.bottom - 4};
    const int w = inner.right - inner.left, h = inner.bottom - inner.top;
    if (w <= 0 || h <= 0) return false;
    const double s = std::min(w / width, h / height);
    const int pw = static_cast<int>(width * s), ph = static_cast<int>(height * s);
    page->left = inner.left + (w - pw) / 2;
    page->top = inner.top + (h - ph) / 2;
    page->right = page->left + pw;
    page->bottom = page->top + ph;
    return true;
}

// --- the dialog ---

TNVDrawSizeDialog::TNVDrawSizeDialog(TWindow* parent, int resourceId, RGBColor* substrate, COLORREF* customColors,
                                     int mode, SetupRecord* setup, ItemDataInfo* items, short count, TModule* module)
    : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, count, module),
      Substrate(substrate), CustomColors(customColors), Mode(mode), Setup(setup) {}

void TNVDrawSizeDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    if (Mode != NV_PAGESIZE_NEW_DRAWING) {
        ::ShowWindow(GetItemHandle(IDC_PAGESIZE_OPEN), SW_HIDE);
        ::ShowWindow(GetItemHandle(IDC_PAGESIZE_AUTO_LAYOUT), SW_HIDE);
    }
    ::ShowWindow(GetItemHandle(IDC_PAGESIZE_HIDDEN), SW_HIDE);
    ::ShowWindow(GetItemHandle(kCombo), SW_HIDE);
    // Preview is kept in the dialog's client coordinates, because both painting and the mouse test
    // use it that way. The rectangle is mapped as its two corner points.
    if (HWND frame = GetItemHandle(IDC_PAGESIZE_PREVIEW)) {
        ::GetWindowRect(frame, &Preview);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&Preview), 2);
    }
    // The height is selected, ready for typing over.
    ::PostMessageA(GetItemHandle(IDOK), WM_ACTIVATE, WA_INACTIVE, 0);
    ::PostMessageA(GetItemHandle(kHeightField), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    ::PostMessageA(GetItemHandle(kHeightField), EM_SETSEL, 0, -1);
}

void TNVDrawSizeDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    switch (id) {
    case kCombo: DeviceSetup(); return;
    case IDC_PAGESIZE_OPEN: OpenButtonMsg(); return;
    case IDC_PAGESIZE_AUTO_LAYOUT: AutoLayoutButtonMsg(); return;
    default: TNVGenericDialog::EvCommand(id, control, notifyCode);
    }
}

LRESULT TNVDrawSizeDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) {
        // The coordinates are signed: the casts to short keep a negative position negative.
        EvLButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return TRUE;
    }
    return TNVGenericDialog::WindowProc(msg, wp, lp);
}

LRESULT TNVDrawSizeDialog::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
    TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
    // The base class handles the report first, then the preview is drawn straight away from the
    // fields' present text, without waiting for a paint message.
    if (controlClass == NV_ID_VALUE && Handle) {
        HDC dc = ::GetDC(Handle);
        drawPreviewArea(dc);
        ::ReleaseDC(Handle, dc);
    }
    return 0;
}

void TNVDrawSizeDialog::EvPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle, &ps);
    RECT overlap;
    if (::IntersectRect(&overlap, &ps.rcPaint, &Preview)) drawPreviewArea(dc);
    ::EndPaint(Handle, &ps);
}

// The button's id becomes the dialog's result. DoDrawingSizeDialog returns on it without copying
// the size or colour to its caller.
void TNVDrawSizeDialog::OpenButtonMsg() {
    ProcessOkValue();
    CloseWindow(IDC_PAGESIZE_OPEN);
}

void TNVDrawSizeDialog::AutoLayoutButtonMsg() {
    ProcessOkValue();
    CloseWindow(IDC_PAGESIZE_AUTO_LAYOUT);
}

void TNVDrawSizeDialog::EvLButtonDown(POINT point) {
    if (::PtInRect(&Preview, point)) processSubStrateColor();
    ::SendMessageA(GetItemHandle(kCombo), CB_SHOWDROPDOWN, FALSE, 0);
}

bool TNVDrawSizeDialog::getDrawingRect(RECT* page) {
    if (!Handle) return false;
    return NVPagePreviewRect(Preview, FieldValue(Handle, kWidthField), FieldValue(Handle, kHeightField), page);
}

void TNVDrawSizeDialog::drawPreviewArea(HDC dc) {
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::Rectangle(dc, Preview.left, Preview.top, Preview.right, Preview.bottom);
    RECT page;
    // Without a usable size only the white frame is drawn.
    if (getDrawingRect(&page)) {
        // A brush must not be deleted while it is selected, so the stock hollow brush takes its
        // place before DeleteObject.
        HBRUSH colour = ::CreateSolidBrush(Substrate ? ToColorRef(*Substrate) : RGB(255, 255, 255));
        ::SelectObject(dc, colour);
        ::Rectangle(dc, page.left, page.top, page.right, page.bottom);
        ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::DeleteObject(colour);
        // Rectangle leaves out its right and bottom edges, so the last pixels drawn lie one before
        // them.
        const int right = page.right - 1, bottom = page.bottom - 1;
        // The fold needs 10 pixels each way. A page 11 pixels wide gives a difference of 10 and
        // just has room; one of 10 gives 9 and stays plain.
        if (bottom - page.top > 9 && right - page.left > 9) {
            // A folded corner.
            ::Rectangle(dc, right - 10, bottom - 10, right, bottom);
            ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
            // The white triangle covers the lower right half of the square, so the page looks cut
            // along the diagonal.
            POINT fold[3] = {{right, bottom - 10}, {right - 10, bottom}, {right, bottom}};
            ::Polygon(dc, fold, 3);
        }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
}

// Substrate points at the running dialog's working copy, so a new colour shows in the preview at
// once but reaches the drawing only through DoDrawingSizeDialog. Cancelling or choosing the same
// colour changes nothing.
void TNVDrawSizeDialog::processSubStrateColor() {
    if (!Substrate) return;
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Handle;
    cc.rgbResult = ToColorRef(*Substrate);
    cc.lpCustColors = CustomColors ? CustomColors : NVPageSizeCustomColors();
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorA(&cc) || cc.rgbResult == ToColorRef(*Substrate)) return;
    *Substrate = FromColorRef(cc.rgbResult);
    ::InvalidateRect(Handle, &Preview, FALSE);
    ::PostMessageA(Handle, WM_PAINT, 0, 0);
}

// --- running it ---

int DoDrawingSizeDialog(HWND docWindow, double* width, double* height, RGBColor* substrate,
                        COLORREF* customColors, int mode) {
    if (!width || !height || !substrate) return NV_PAGESIZE_CANCELLED;
    // Each pass builds a new dialog from the caller's size, so after a refused size the fields
    // show the last valid one again.
    for (;;) {
        double h = *height, w = *width;
        short choice = 0;
        RGBColor colour = *substrate;
        ItemDataInfo items[3];
        // The 8 is the size of a double and has to agree with the GetItemData calls below.
        SetItemDataInfo(&items[0], NV_ITEM_VALUE, NV_DATA_LENGTH, &h, 8);
        SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_LENGTH, &w, 8);
        SetComboItemDataInfo(&items[2], NV_DATA_WHOLE, &choice, kComboList, 2);

        TWindow* parent = TWindow::FromHandle(docWindow);
        TNVDrawSizeDialog dialog(parent, IDD_PAGE_SIZE, &colour, customColors, mode, nullptr, items, 3,
                                 GetResModule());
        // A document window without a TWindow object cannot be passed as parent, so it is set as
        // owner by its handle.
        if (!parent) dialog.SetOwner(docWindow);
        const int result = dialog.Execute();
        if (result == IDC_PAGESIZE_OPEN) return NV_PAGESIZE_OPEN;
        if (result == IDC_PAGESIZE_AUTO_LAYOUT) return NV_PAGESIZE_AUTO_LAYOUT;
        if (result != IDOK) return NV_PAGESIZE_CANCELLED;

        GetItemData(&items[0], &h, 8);
        GetItemData(&items[1], &w, 8);
        const bool recoloured = !SameColor(colour, *substrate);
        *substrate = colour;
        if (!(h > NV_EPSILON) || !(w > NV_EPSILON)) {
            ShowPCMessage(NV_MSG_INVALID_SIZE);
            continue;
        }
        // A new substrate colour is a change of the drawing as much as a new size: it is saved with it.
        LocalEnv* env = CurrentEnv();
        // The comparison has to come before *height and *width are overwritten, since they still
        // hold the old size.
        if (env && (recoloured || !FEQ(h, *height) || !FEQ(w, *width))) env->modified = 1;
        *height = h;
        *width = w;
        return NV_PAGESIZE_ACCEPTED;
    }
}

int GetDrawingSize(int mode) {
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    ScreenInfo* screen = *_gDrawScreen;
    env->pageWidthEdit = *screen->pageWidth;
    env->pageHeightEdit = *screen->pageHeight;
    const double oldWidth = env->pageWidthEdit, oldHeight = env->pageHeightEdit;
    RGBColor white{255, 255, 255};
    // Without a substrate in the environment the dialog works on this local white, and a colour
    // chosen then goes no further than the colour bar.
    RGBColor* substrate = env->substrate ? env->substrate : &white;
    const RGBColor oldColour = *substrate;

    int result = DoDrawingSizeDialog(env->docWindow, &env->pageWidthEdit, &env->pageHeightEdit, substrate,
                                     NVPageSizeCustomColors(), mode);
    if (result != NV_PAGESIZE_ACCEPTED) {
        // The result is 0 for all of these exits, so a caller learns from pendingOpenKind whether
        // a file or a layout template was asked for. A plain cancel sets it to 0.
        gGlobalEnv->pendingOpenKind = result == NV_PAGESIZE_OPEN          ? OPEN_KIND_OPEN
                                      : result == NV_PAGESIZE_AUTO_LAYOUT ? OPEN_KIND_LAYOUT_TEMPLATE
                                                                          : 0;
        return 0;
    }
    const double w = env->pageWidthEdit, h = env->pageHeightEdit;
    *screen->pageWidth = w;
    *screen->pageHeight = h;
    *screen->pageX = 0.0;
    *screen->pageY = 0.0;
    // With nothing changed it is enough to zoom to the whole page. Otherwise the view is
    // calculated first, because the scroll position is taken from its x1 and y1, and the drawing
    // is then regenerated.
    if (SameColor(oldColour, *substrate) && FEQ(w, oldWidth) && FEQ(h, oldHeight)) {
        screen->ZoomBy2Points(0.0, 0.0, w, h, 6);
    } else {
        screen->CalculateZoomBy2Points(0.0, 0.0, w, h, 6);
        // The scroll bars follow the new view, which the regeneration draws.
        screen->CentreScrollRange();
        screen->SetScrollValue(screen->x1, screen->y1);
        Regen();
        NVRedrawRulers();
    }
    NVColorBarTakeSubstrate(*substrate);
    gGlobalEnv->pendingOpenKind = 0;
    return 1;
}

// The command reports itself done even when the user cancels, as the dialog's result is not passed
// on.
int HF_SetPageSize(FuncStatus* status, void*) {
    GetDrawingSize(NV_PAGESIZE_COMMAND);
    status->status = FS_DONE;
    return 1;
}
