#include "palettes/toolpalette.h"
#include "palettes/palettecreate.h"
#include "palettes/paletteenv.h"
#include <windowsx.h>

BitmapToolPalette* drawToolPalette = nullptr;
BitmapToolPalette* plotToolPalette = nullptr;
BitmapToolPalette* paintToolPalette = nullptr;
BitmapToolPalette* viewToolPalette = nullptr;
BitmapToolPalette* mainPalette = nullptr;
NV_SizeableCmdInfo* fcmdinfo = nullptr;
NV_FloatNewColorBar* fcolorBar = nullptr;
TNVReadout* freadout = nullptr;

namespace {
PalDim ToPal(const tagButtonDimension& d) {
    return {d.rows < 1 ? 1 : d.rows, d.columns < 1 ? 1 : d.columns, d.horizontal};
}

// A windowless palette of the given commands, for callers that need only its logic.
PaletteButtonSet CommandButtons(std::vector<short> ids) {
    PaletteButtonSet set;
    for (short id : ids) set.AddForCommand(id);
    return set;
}
}  // namespace

BitmapToolPalette::BitmapToolPalette(TWindow* parent, BitmapButton* ownerButton, const char* title,
                                     HWND ownerHandle, int id, int x, int y, uint16_t flags, int count,
                                     const tagButtonList* list, int visible, const tagButtonDimension& dimension,
                                     int margin)
    : TFrameWindow(parent, title), Id(id), OwnerHandle(ownerHandle), Flags(flags), Visible(visible ? 1 : 0),
      Dim(ToPal(dimension)), Margin(margin < 0 ? 0 : margin), OwnerButton(ownerButton) {
    if (count > PAL_MAX_BUTTONS) count = PAL_MAX_BUTTONS;
    if (count < 0 || !list) count = 0;
    Buttons.reserve(static_cast<size_t>(count));
    ArrangeButtons(-1);
    CalculatePaletteSize();
    Attr.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | (Visible ? WS_VISIBLE : 0);
    Attr.X = x;
    Attr.Y = y;
    AssignHeaderArea();
    MakeButtons(list, count);
}

BitmapToolPalette::BitmapToolPalette(short paletteId, std::vector<short> buttonIds)
    : BitmapToolPalette(nullptr, nullptr, nullptr, nullptr, paletteId, 0, 0, 5,
                        static_cast<int>(buttonIds.size()), CommandButtons(buttonIds).data(), 0,
                        tagButtonDimension{static_cast<int32_t>(buttonIds.size()), 1, 0}, 3) {}

BitmapToolPalette::~BitmapToolPalette() {
    for (Slot& s : Buttons) delete s.button;
    Buttons.clear();
    // No palette global may outlive the palette it names.
    for (BitmapToolPalette** g : {&mainPalette, &viewToolPalette, &drawToolPalette, &plotToolPalette, &paintToolPalette})
        if (*g == this) *g = nullptr;
}

void BitmapToolPalette::MakeButtons(const tagButtonList* list, int count) {
    for (int i = 0; i < count; ++i) {
        PalRect cell = ButtonCell(Header, Dim, i);
        Buttons.push_back({list[i].id, new BitmapButton(this, list[i].id, OwnerHandle, cell.left, cell.top, list[i].contents)});
    }
}

void BitmapToolPalette::GetWindowClass(WNDCLASSEXA& wc) {
    TFrameWindow::GetWindowClass(wc);
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;  // no double clicks: a second press is seen as such
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
}

void BitmapToolPalette::SetupWindow() {
    TFrameWindow::SetupWindow();
    // Under a palette made hidden, its tear-off palettes wait hidden too: showing it shows those left
    // visible.
    for (Slot& s : Buttons)
        if (BitmapToolPalette* t = s.button->GetTearOffPalette()) {
            if (!(Attr.Style & WS_VISIBLE)) t->Attr.Style &= ~WS_VISIBLE;
            t->Create();
        }
}

BitmapButton* BitmapToolPalette::GetButton(int index) const {
    return index >= 0 && index < GetButtonCount() ? Buttons[index].button : nullptr;
}

int BitmapToolPalette::GetButtonSlotId(int index) const {
    return index >= 0 && index < GetButtonCount() ? Buttons[index].id : -1;
}

// --- layout ---------------------------------------------------------------------------------------

void BitmapToolPalette::CalculatePaletteSize() {
    PalSize s = ::CalculatePaletteSize(Dim, Flags, Margin);
    Attr.W = s.width;
    Attr.H = s.height;
}

void BitmapToolPalette::AssignHeaderArea() { Header = ::AssignHeaderArea(Dim, Flags, Margin, {Attr.W, Attr.H}); }

void BitmapToolPalette::ChildButtonRepositions() {
    for (int i = 0; i < GetButtonCount(); ++i) {
        PalRect cell = ButtonCell(Header, Dim, i);
        Buttons[i].button->Reposition(cell.left, cell.top);
    }
}

bool BitmapToolPalette::AdjustPaletteDimension(const tagButtonDimension& d) {
    return ::AdjustPaletteDimension(Dim, {d.rows, d.columns, d.horizontal}, GetButtonCount());
}

void BitmapToolPalette::ArrangeButtons(int mode) { Dim = ::ArrangeButtons(Dim, GetButtonCount(), mode); }

void BitmapToolPalette::MoveAndSize() {
    if (!Handle) return;
    ::MoveWindow(Handle, Attr.X, Attr.Y, Attr.W, Attr.H, TRUE);
    ::InvalidateRect(Handle, nullptr, TRUE);
}

void BitmapToolPalette::GetPaletteDimension(int& x, int& y, tagButtonDimension& d) const {
    x = Attr.X;
    y = Attr.Y;
    d = GetDimension();
}

void BitmapToolPalette::GetPaletteDimension(POINT* origin, tagButtonDimension* d) const {
    if (origin) *origin = {Attr.X, Attr.Y};
    if (d) *d = GetDimension();
}

void BitmapToolPalette::MovePalette(int x, int y) {
    Attr.X = x < 0 ? 0 : x;
    Attr.Y = y < 0 ? 0 : y;
    MoveAndSize();
}

void BitmapToolPalette::SetPaletteDimension(int x, int y, const tagButtonDimension& d, int force) {
    if (x != Attr.X || y != Attr.Y) MovePalette(x, y);
    if (AdjustPaletteDimension(d) || force) {
        CalculatePaletteSize();
        AssignHeaderArea();
        ChildButtonRepositions();
        MoveAndSize();
    }
}

void BitmapToolPalette::SetPaletteDimension(const POINT& origin, const tagButtonDimension& d) {
    SetPaletteDimension(origin.x, origin.y, d, 0);
}

void BitmapToolPalette::Show(int command, int remember) {
    if (remember) Visible = command != SW_HIDE ? 1 : 0;
    for (Slot& s : Buttons)
        if ((s.button->GetFlags() & BF_HAS_TEAR_OFF) && s.button->GetTearOffPalette())
            s.button->GetTearOffPalette()->Show(command, 0);
    if (!Handle) return;
    if (Visible) ::ShowWindow(Handle, command == SW_SHOW ? SW_SHOWNOACTIVATE : command);
    else ::ShowWindow(Handle, SW_HIDE);
}

// --- highlighting ---------------------------------------------------------------------------------

void BitmapToolPalette::HilightActiveButton(int index, int state) {
    if (ActiveIndex >= 0 && ActiveIndex != index && ActiveIndex < GetButtonCount()) Buttons[ActiveIndex].button->display(0);
    ActiveIndex = index >= 0 && index < GetButtonCount() ? index : -1;
    if (ActiveIndex >= 0) Buttons[ActiveIndex].button->display(state);
}

void BitmapToolPalette::AdjustHiliteStatusByID(int commandId) {
    int index = -1;
    if (IsOurFuncNo(index, commandId)) {
        BitmapButton* b = Buttons[index].button;
        if (b->IsToggle()) return;
        if (ActiveIndex >= 0 && ActiveIndex != index && ActiveIndex < GetButtonCount()) Buttons[ActiveIndex].button->display(0);
        ActiveIndex = index;
        b->UpdateBitmapByID(commandId);
        b->display(1);
        return;
    }
    if (BitmapButton* active = GetButton(ActiveIndex))
        if (!active->IsToggle()) active->display(0);
}

void BitmapToolPalette::AdjustToggleButtonHiliteStatusByID(int commandId, int state) {
    int index = -1;
    if (IsOurFuncNo(index, commandId) && Buttons[index].button->IsToggle()) Buttons[index].button->display(state);
}

int BitmapToolPalette::GetActiveButtonID() const {
    BitmapButton* b = GetButton(ActiveIndex);
    if (!b) return -1;
    return b->HasChildren() ? b->GetActiveChildID() : Buttons[ActiveIndex].id;
}

short BitmapToolPalette::GetHilitedId() const {
    BitmapButton* b = GetButton(ActiveIndex);
    return b && b->GetState() == 1 ? static_cast<short>(GetActiveButtonID()) : 0;
}

bool BitmapToolPalette::IsToggleDown(short commandId) const {
    int index = -1;
    return IsOurFuncNo(index, commandId) && Buttons[index].button->IsToggle() && Buttons[index].button->GetState() == 1;
}

std::vector<short> BitmapToolPalette::GetButtonIds() const {
    std::vector<short> ids;
    for (const Slot& s : Buttons) ids.push_back(static_cast<short>(s.id));
    return ids;
}

bool BitmapToolPalette::IsOurButtonID(int id, int& index) const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (Buttons[i].id == id) {
            index = i;
            return true;
        }
    return false;
}

bool BitmapToolPalette::IsOurFuncNo(int& index, int commandId) const {
    for (int i = 0; i < GetButtonCount(); ++i) {
        BitmapButton* b = Buttons[i].button;
        bool ours;
        if (b->HasChildren()) {
            int inner = -1;
            ours = b->GetTearOffPalette() ? b->GetTearOffPalette()->IsOurFuncNo(inner, commandId)
                                          : b->IsIDInOurCList(commandId);
        } else {
            ours = Buttons[i].id == commandId;
        }
        if (ours) {
            index = i;
            return true;
        }
    }
    return false;
}

BitmapToolPalette* BitmapToolPalette::GetChildPaletteByID(int id) {
    if (Id == id) return this;
    for (Slot& s : Buttons) {
        BitmapToolPalette* t = s.button->GetTearOffPalette();
        if (!t || !(s.button->GetFlags() & BF_HAS_TEAR_OFF)) continue;
        if (BitmapToolPalette* found = t->GetChildPaletteByID(id)) return found;
    }
    return nullptr;
}

bool BitmapToolPalette::isOurChildWindow(HWND hwnd) const {
    if (!hwnd) return false;
    for (const Slot& s : Buttons)
        if (BitmapToolPalette* t = s.button->GetTearOffPalette())
            if (t->GetHandle() == hwnd || t->isOurChildWindow(hwnd)) return true;
    return false;
}

// --- painting -------------------------------------------------------------------------------------

void BitmapToolPalette::EvPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle, &ps);
    Paint(dc, ps);
    ::EndPaint(Handle, &ps);
}

void BitmapToolPalette::Paint(HDC dc, PAINTSTRUCT& ps) {
    RECT client;
    ::GetClientRect(Handle, &client);
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
    ::SelectObject(dc, brush);
    if (Flags & PF_HEADER) DrawHeader(dc);
    for (Slot& s : Buttons) s.button->Paint(dc, ps);
}

namespace {
void FillMoveArea(HDC dc, const PalRect& r, bool active) {
    HBRUSH fill = ::CreateSolidBrush(::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ brush = ::SelectObject(dc, fill);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
    ::DeleteObject(fill);
}
}  // namespace

void BitmapToolPalette::DrawHeader(HDC dc) {
    if (Flags & PF_MOVE_AREA) FillMoveArea(dc, Header.moveArea, false);
    if (Flags & PF_CLOSE_BOX) {
        const PalRect& r = Header.closeBox;
        DrawResourceBitmap(dc, BMP_PALETTE_CLOSE_BOX, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
    }
    if (Flags & PF_SIZE_BOX) {
        const PalRect& r = Header.sizeBox;
        DrawResourceBitmap(dc, BMP_PALETTE_SIZE_BOX, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
    }
}

void BitmapToolPalette::HiliteMoveArea(int on) {
    if (!Handle || !(Flags & PF_MOVE_AREA)) return;
    HDC dc = ::GetDC(Handle);
    if (!dc) return;
    FillMoveArea(dc, Header.moveArea, on == 1);
    ::ReleaseDC(Handle, dc);
}

// --- mouse and commands ---------------------------------------------------------------------------

int BitmapToolPalette::ButtonAt(POINT p) const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (::PtInRect(&Buttons[i].button->GetRect(), p)) return i;
    return -1;
}

bool BitmapToolPalette::InHeader(POINT p) const {
    return ((Flags & PF_MOVE_AREA) && Header.moveArea.Contains(p.x, p.y)) ||
           ((Flags & PF_SIZE_BOX) && Header.sizeBox.Contains(p.x, p.y)) ||
           ((Flags & PF_CLOSE_BOX) && Header.closeBox.Contains(p.x, p.y));
}

void BitmapToolPalette::ActivateMainFrame() const { NVActivateUnlessModal(PaletteMainFrame()); }

void BitmapToolPalette::EvLButtonDown(UINT modKeys, POINT p) {
    // While a modal window of the program asks something, the palettes wait too.
    if (HWND frame = PaletteMainFrame(); frame && !::IsWindowEnabled(frame)) return;
    if ((Flags & PF_MOVE_AREA) && Header.moveArea.Contains(p.x, p.y)) {
        HiliteMoveArea(1);
        POINT s = p;
        ::ClientToScreen(Handle, &s);
        ::SendMessageA(Handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(static_cast<WORD>(s.x), static_cast<WORD>(s.y)));
        HiliteMoveArea(0);
    } else if ((Flags & PF_SIZE_BOX) && Header.sizeBox.Contains(p.x, p.y)) {
        ArrangeButtons(1);
        CalculatePaletteSize();
        if (Attr.W > ::GetSystemMetrics(SM_CXFULLSCREEN) - 10 || Attr.H > ::GetSystemMetrics(SM_CYFULLSCREEN) - 10) {
            ArrangeButtons(1);
            CalculatePaletteSize();
        }
        AssignHeaderArea();
        ChildButtonRepositions();
        MoveAndSize();
        if ((Flags & PF_CHILD_PALETTE) && OwnerButton) OwnerButton->EvCommand(PN_REARRANGED, Dim.rows, Dim.columns);
    } else if ((Flags & PF_CLOSE_BOX) && Header.closeBox.Contains(p.x, p.y)) {
        if (Flags & PF_CHILD_PALETTE) {
            if (OwnerButton) OwnerButton->EvCommand(PN_CLOSED, Id, 0);
        } else {
            HWND parent = Parent && Parent->GetHandle() ? Parent->GetHandle() : OwnerHandle;
            if (parent) ::PostMessageA(parent, WM_COMMAND, PN_CLOSED, Id);
        }
    } else {
        const int i = ButtonAt(p);
        if (i >= 0) Buttons[i].button->EvLButtonDown(modKeys, p);
    }
    ActivateMainFrame();
}

void BitmapToolPalette::EvCommand(UINT id, HWND control, UINT notifyCode) {
    int index = -1;
    if (!IsOurButtonID(static_cast<int>(id), index)) {
        TFrameWindow::EvCommand(id, control, notifyCode);
        return;
    }
    const short command = static_cast<short>(notifyCode);
    BitmapButton* b = Buttons[index].button;
    if (!b->IsToggle()) {
        BitmapButton* active = GetButton(ActiveIndex);
        if (active && ActiveIndex != index && !active->IsToggle()) active->display(0);
        ActiveIndex = index;
    }
    if (Flags & PF_CHILD_PALETTE) {
        if (OwnerButton) OwnerButton->EvCommand(PN_TEAROFF_CHOICE, index, command);
        return;
    }
    HWND parent = Parent && Parent->GetHandle() ? Parent->GetHandle() : OwnerHandle;
    if (parent)
        ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(PN_TOOL, static_cast<WORD>(command)), static_cast<LPARAM>(Id));
}

void BitmapToolPalette::EvWindowPosChanging(WINDOWPOS& pos) {
    if (pos.flags & SWP_NOMOVE) return;
    int w = pos.cx, h = pos.cy;
    if ((pos.flags & SWP_NOSIZE) && Handle) {
        RECT r;
        ::GetWindowRect(Handle, &r);
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    if (pos.x < 0) pos.x = 0;
    if (pos.y < 0) pos.y = 0;
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    if (pos.x + w > sw) pos.x = sw - w;
    if (pos.y + h > sh) pos.y = sh - h;
}

LRESULT BitmapToolPalette::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // A click on a floating palette leaves the frame active: activating the palette and then the
        // frame again could raise the frame over its palettes (see stacking.h).
        if (NVIsFloating(Handle)) return MA_NOACTIVATE;
        return TFrameWindow::WindowProc(msg, wp, lp);
    case WM_LBUTTONDOWN:
        EvLButtonDown(static_cast<UINT>(wp), p);
        return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
        if (InHeader(p)) return DefaultProcessing(msg, wp, lp);
        const int i = ButtonAt(p);
        if (i >= 0) {
            if (msg == WM_LBUTTONUP) Buttons[i].button->EvLButtonUp(static_cast<UINT>(wp), p);
            else Buttons[i].button->EvMouseMove(static_cast<UINT>(wp), p);
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGING:
        EvWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lp));
        return DefaultProcessing(msg, wp, lp);
    case WM_WINDOWPOSCHANGED: {
        // The attributes follow the window wherever the user or the system moved it.
        const WINDOWPOS& pos = *reinterpret_cast<const WINDOWPOS*>(lp);
        if (!(pos.flags & SWP_NOMOVE)) {
            Attr.X = pos.x;
            Attr.Y = pos.y;
        }
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
    default:
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
}
