// A document's floating colour bar: the frame around the colour grid, its buttons and commands.
#include "palettes/doccolorbar.h"
#include "palettes/fillitems.h"
#include "palettes/paletteenv.h"
#include "palettes/palettesettings.h"
#include "palettes/palettetables.h"
#include "palettes/toolpalette.h"
#include "shell/docwindow.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "engine/resources/cmdids.h"
#include <windowsx.h>
#include <commdlg.h>
#include <algorithm>
#include <cstring>

namespace {
enum : int { kButton = 18, kResizeHeight = 17, kDockedLimitBottom = 32 };

bool Docked() {
    GlobalEnv* g = PaletteGlobalEnv();
    return g && g->docked;
}

bool Intersects(const RECT& a, const RECT& b) {
    RECT x;
    return ::IntersectRect(&x, &a, &b) != 0;
}

void PutWord(unsigned char* block, int offset, int16_t value) {
    if (block) std::memcpy(block + offset, &value, sizeof value);
}
}  // namespace

// Builds the grid below the menu and box bands, then works outwards: the window size is the grid's
// size plus FrameSpace. The bar owns the grid and deletes it in its destructor.
NV_FloatNewColorBar::NV_FloatNewColorBar(TWindow* parent, const char* title, HWND handle, int id, int x, int y,
                                         int visibleCells, int cellWidth, int cellHeight, int leastVisible,
                                         int frameStyle, int sizingType, int visible, int border, TModule* module)
    : NV_FloatFrame(parent, title, handle, id, x, y, frameStyle, sizingType, visible, border, module),
      PreferredCells(visibleCells) {
    int x0, y0;
    ClientBegin(x0, y0);
    Grid = new NV_ColorBar(this, id, x0, y0 + 2 * kButton, visibleCells, cellWidth, cellHeight, leastVisible, module);
    HasGrid = 1;
    ResizeState = 1;
    // Read back from the grid, so the preferred count is the one it took and not the one asked
    // for.
    PreferredCells = Grid->GetGrid().visible;
    const SIZE space = FrameSpace();
    int w, h;
    Grid->getGridSize(w, h);
    setPaletteSize(Attr.X, Attr.Y, w + space.cx, h + space.cy);
    AssignAreas();
}

NV_FloatNewColorBar::~NV_FloatNewColorBar() {
    // A resize still under way is ended while the grid exists, as EndResize sets the grid's new
    // dimension and gives back the capture and the screen DC.
    if (Resizing) EndResize();
    // Cleared just when it still names this window; another bar may have registered itself for the
    // document since.
    if (LocalEnv* env = OwnerEnv(); env && Handle && env->colorBarWindow == Handle) env->colorBarWindow = nullptr;
    delete Grid;
    Grid = nullptr;
    if (fcolorBar == this) fcolorBar = nullptr;
}

TNVDocWindow* ColorBarDocument(TWindow* floatingBar) {
    return floatingBar ? dynamic_cast<TNVDocWindow*>(floatingBar->GetParent()) : nullptr;
}

LocalEnv* ColorBarEnv(TWindow* floatingBar) {
    TNVDocWindow* doc = ColorBarDocument(floatingBar);
    return doc ? &doc->Env : CurrentEnv();
}

bool ColorBarHasDrawing(TWindow* floatingBar) {
    if (TNVDocWindow* doc = ColorBarDocument(floatingBar)) return doc->Drawing && doc->Env.drawWindow;
    return NVGetCurrentDrawing() != nullptr;
}

bool NV_FloatNewColorBar::isFloatColorBar() const { return std::strcmp(GetClassName(), "NV_NewFloatColorBar") == 0; }

// --- layout ---------------------------------------------------------------------------------------

void NV_FloatNewColorBar::ClientBegin(int& x, int& y) const {
    // Docked, the bar has neither header nor border: its cells fill the strip it gets.
    if (!hasHeader() && borderWidth == 0) {
        x = y = 0;
        return;
    }
    getClientBeginPosition(x, y);
}

// What the window needs beyond the grid. Without header and border that is the menu and box bands
// and the resize button: 2 * 18 + 17 = 53 in height. With a border of 3 and a header on top it is
// 8 by 2 * 3 + 68 = 74. Turning a window size into a grid size subtracts this, and the way back
// adds it.
SIZE NV_FloatNewColorBar::FrameSpace() const {
    const int b = borderWidth;
    if (!hasHeader() && b == 0) return SIZE{0, 2 * kButton + kResizeHeight};
    if (!hasHeader()) return SIZE{2 * b + 2, 2 * b + 56};
    if (sideHeader()) return SIZE{2 * b + 68, 2 * b + 2};
    return SIZE{2 * b + 2, 2 * b + 68};
}

// Stacks the menu, the box, the grid and the resize button, as wide as the grid. Docked with a
// grid 180 high, they end at 18, 36, 216 and 233. Painting and hit tests read these rectangles, so
// this has to run after a change of the grid's size, Attr.H or the frame.
void NV_FloatNewColorBar::AssignAreas() {
    int x0, y0, w = 0, h = 0;
    ClientBegin(x0, y0);
    if (Grid) Grid->getGridSize(w, h);
    MenuArea = {x0, y0, x0 + w, y0 + kButton};
    BoxArea = {x0, y0 + kButton, x0 + w, y0 + 2 * kButton};
    GridArea = {x0, y0 + 2 * kButton, x0 + w, y0 + 2 * kButton + h};
    // The resize button keeps its size in a docked strip taller than the bar.
    const LONG bottom = std::min<LONG>(Attr.H - borderWidth - (borderWidth ? 2 : 0), GridArea.bottom + kResizeHeight);
    // In a window too short for the button the area becomes empty, not inverted; Paint then skips
    // it and PtInRect finds nothing in it.
    ResizeArea = {x0, GridArea.bottom, x0 + w, std::max<LONG>(bottom, GridArea.bottom)};
}

// Fits the window to the grid, not the grid to the window. A change of size brings WM_SIZE, whose
// handler assigns the areas again and moves the grid, which also gives the grid's window its new
// size.
void NV_FloatNewColorBar::ResizeToGrid() {
    if (!Grid) return;
    const SIZE space = FrameSpace();
    int w, h;
    Grid->getGridSize(w, h);
    Attr.W = w + space.cx;
    Attr.H = h + space.cy;
    AssignAreas();
    if (Handle) ::SetWindowPos(Handle, nullptr, 0, 0, Attr.W, Attr.H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int NV_FloatNewColorBar::getColorBarArea(int& width, int& height) const {
    if (!isFloatColorBar()) return 0;
    width = Attr.W;
    height = Attr.H;
    return 1;
}

int NV_FloatNewColorBar::numOfVCells() const { return Grid ? PreferredCells : 0; }

// Lets the grid shrink if it can, and otherwise lets a single column grow back. PreferredCells is
// not changed here, so it survives several rounds: with 12 preferred and 8 visible, 10 cells in
// the grid bring it to 10, and 20 cells bring it to 12.
void NV_FloatNewColorBar::compactColorBar() {
    if (!Grid) return;
    int rows, columns, w, h;
    const CellGrid& g = Grid->GetGrid();
    if (Grid->compactDimension(rows, columns, w, h)) {
        ResizeToGrid();
    } else if (g.visible < PreferredCells && g.visible < g.cellCount && g.columns == 1) {
        // Colours were added since the bar shrank: it grows back towards the cells the user chose.
        Grid->setGridDimension(std::min(PreferredCells, g.cellCount), 1);
        ResizeToGrid();
    }
    Grid->adjustFirst();
    Grid->updateColorBar(0);
}

void NV_FloatNewColorBar::updateColorBarSize(int x, int y, int width, int height) {
    if (!Grid) return;
    const SIZE space = FrameSpace();
    int rows, columns;
    Grid->getClosestGridDimension(width - space.cx, height - space.cy, GetSizingType(), rows, columns);
    Grid->setGridDimension(rows, columns);
    int w, h;
    Grid->getGridSize(w, h);
    setPaletteSize(x, y, w + space.cx, h + space.cy);
    AssignAreas();
    Grid->movePalette(GridArea.left, GridArea.top);
    Grid->adjustFirst();
    Grid->updateColorBar(1);
}

void NV_FloatNewColorBar::setBKColor(COLORREF colour) {
    BkColor = colour;
    if (Handle) ::InvalidateRect(Handle, &BoxArea, FALSE);
}

void NV_FloatNewColorBar::redraw(int send, int erase) {
    if (!Handle) return;
    ::InvalidateRect(Handle, &BoxArea, erase ? TRUE : FALSE);
    if (send) ::UpdateWindow(Handle);
}

short NV_FloatNewColorBar::fillMode() const {
    LocalEnv* env = OwnerEnv();
    return env ? static_cast<short>(env->fillMode) : 0;
}

void NV_FloatNewColorBar::toggleFillMode() {
    if (LocalEnv* env = OwnerEnv()) env->fillMode = env->fillMode ? 0 : 1;
}

// Posted and not sent, so the bar is not hidden from inside its own handler.
void NV_FloatNewColorBar::processCloseBox() {
    // The toggle hides it, in every document.
    if (HWND doc = Parent ? Parent->GetHandle() : GetOwnerHandle())
        ::PostMessageA(doc, WM_COMMAND, MAKEWPARAM(PN_TOOL, CMD_TOGGLECOLORBAR), GetId());
}

void NV_FloatNewColorBar::SetupWindow() {
    NV_FloatFrame::SetupWindow();
    if (LocalEnv* env = OwnerEnv()) env->colorBarWindow = Handle;
    if (Grid) {
        Grid->Create();
        Grid->movePalette(GridArea.left, GridArea.top);
    }
}

// --- painting -------------------------------------------------------------------------------------

void NV_FloatNewColorBar::EvPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle, &ps);
    Paint(dc, ps.fErase != 0, TRect(ps.rcPaint));
    ::EndPaint(Handle, &ps);
    if (Grid) Grid->updateColorBar(1);
}

void NV_FloatNewColorBar::Paint(HDC dc, bool erase, const TRect& area) {
    NV_FloatFrame::Paint(dc, erase, area);
    // ResizeState picks one of three bitmaps and is clamped to 0 to 2 to stay among them. 0 also
    // refuses a drag in EvLButtonDown, 1 is the idle state and 2 the pressed one.
    if (Intersects(ResizeArea, area) && ResizeArea.bottom > ResizeArea.top)
        copyBmpToScreen(dc, BMP_CBAR_RESIZE + std::clamp<int>(ResizeState, 0, 2), ResizeArea);
    if (Intersects(BoxArea, area)) {
        // Set up for the owner's document before the box is drawn, because GetActiveColorInfo is
        // given no document to ask.
        NVCurrentDocScope scope(OwnerDocument());
        drawActiveColorBox(dc);
    }
    if (Intersects(MenuArea, area)) copyBmpToScreen(dc, MenuState == 2 ? BMP_CBAR_MENU_PRESSED : BMP_CBAR_MENU, MenuArea);
}

// Works from the outside in. For a box from (0, 18) to (18, 36) the edge runs from (2, 20) to (15,
// 33), the inner square starts at (3, 21), and the active colour takes 8 by 8 pixels from (5, 23).
// Can change SelectedFill, so painting is not free of side effects.
void NV_FloatNewColorBar::drawActiveColorBox(HDC dc) {
    if (!OwnerHasDrawing()) return;
    const RECT& box = BoxArea;
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    // A raised (or, pressed, sunken) edge inside.
    RECT edge{box.left + 2, box.top + 2, box.right - 3, box.bottom - 3};
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), grey = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    const bool raised = BoxState != 2;
    ::SelectObject(dc, raised ? grey : white);
    ::MoveToEx(dc, edge.right, edge.top, nullptr);
    ::LineTo(dc, edge.right, edge.bottom);
    ::LineTo(dc, edge.left - 1, edge.bottom);
    ::SelectObject(dc, raised ? white : grey);
    ::MoveToEx(dc, edge.left, edge.bottom - 1, nullptr);
    ::LineTo(dc, edge.left, edge.top);
    ::LineTo(dc, edge.right, edge.top);
    // The inner square: the active colour, filled when new shapes are filled, on the background.
    RECT inner{edge.left + 1, edge.top + 1, edge.right, edge.bottom};
    HPEN frame = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    HBRUSH back = ::CreateSolidBrush(BkColor);
    ::SelectObject(dc, frame);
    ::SelectObject(dc, back);
    ::Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
    RGBColor active{};
    if (SelectedFill != NV_FILL_NONE_ID && SelectedFill != NV_FILL_SOLID_ID) {
        // A special fill chosen last shows its picture; one without a picture gives way to solid.
        RECT grown{inner.left - 1, inner.top - 1, inner.right + 1, inner.bottom + 1};
        if (!NVDrawFillPicture(dc, grown, SelectedFill)) {
            // This paint leaves the inner square empty; redraw marks the box again, and the next
            // one finds solid and draws the colour.
            SelectedFill = NV_FILL_SOLID_ID;
            redraw(0, 0);
        }
    } else if (GetActiveColorInfo(nullptr, &active, nullptr)) {
        const COLORREF c = static_cast<COLORREF>(NVColorRefFromRGB(active));
        HPEN pen = ::CreatePen(PS_SOLID, 1, c);
        HBRUSH brush = ::CreateSolidBrush(fillMode() ? c : BkColor);
        ::SelectObject(dc, pen);
        ::SelectObject(dc, brush);
        ::Rectangle(dc, inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2);
        ::SelectObject(dc, frame);
        ::SelectObject(dc, back);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(back);
    ::DeleteObject(frame);
    ::DeleteObject(white);
    ::DeleteObject(grey);
}

// --- commands -------------------------------------------------------------------------------------

void NV_FloatNewColorBar::EvCommand(UINT id, HWND, UINT) {
    // Takes the commands of the popup menu and those the bar sends itself. The DoStageDrawFunc(4)
    // and DoStageDrawFunc(1) pair stands here around the handlers, so that their early returns
    // cannot skip the second call.
    if (!Grid) return;
    Printf("colour bar command %u\n", id);
    switch (id) {
    case NV_CBAR_RELOAD:
        Grid->updateColorBar(1);
        Grid->adjustFirst();
        [[fallthrough]];
    case NV_CBAR_REPAINT:
        redraw(1, 0);
        Grid->updateColorBar(1);
        break;
    case NV_CBAR_COLOR_SPEC:
        DoStageDrawFunc(4);
        processColorSpec();
        DoStageDrawFunc(1);
        break;
    case NV_CBAR_NEW_BACKGROUND:
        DoStageDrawFunc(4);
        processNewBackground();
        DoStageDrawFunc(1);
        break;
    case NV_CBAR_SHOW_ALL:
        DoStageDrawFunc(4);
        processShowAllColors();
        DoStageDrawFunc(1);
        break;
    case NV_CBAR_SORT_USED_FIRST:
        processSortUsedFirst();
        break;
    default:
        break;
    }
}

void NV_FloatNewColorBar::processColorSpec() {
    if (!OwnerHasDrawing()) return;
    LocalEnv* env = OwnerEnv();
    NVCurrentDocScope scope(OwnerDocument());
    int active = 0;
    GetActiveColorInfo(nullptr, nullptr, &active);
    if (!ModifyColorInfos(env ? env->docWindow : nullptr, active, Grid->customColors)) return;
    ::SendMessageA(Handle, WM_COMMAND, NV_CBAR_RELOAD, 0);
    // Comes after the reload, which is sent and not posted, and so is complete by now.
    compactColorBar();
}

void NV_FloatNewColorBar::processNewBackground() {
    LocalEnv* env = OwnerEnv();
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = env ? env->docWindow : nullptr;
    cc.rgbResult = BkColor;
    cc.lpCustColors = Grid->customColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorA(&cc)) return;
    BkColor = cc.rgbResult;
    // BkColor is the bar's own copy; the drawing changes, and counts as modified, when there is a
    // substrate to write to.
    if (env && env->substrate) {
        *env->substrate = RGBColor{static_cast<uint16_t>(GetRValue(BkColor)), static_cast<uint16_t>(GetGValue(BkColor)),
                                   static_cast<uint16_t>(GetBValue(BkColor))};
        // The substrate colour is kept in the drawing's file.
        env->modified = 1;
    }
    redraw(0, 0);
    if (env && env->docWindow)
        ::PostMessageA(env->docWindow, WM_COMMAND, MAKEWPARAM(PN_TOOL, CMD_REDRAW), 0);
}

// Changes no layer itself: the mode and the active colour's index go into the parameter block, and
// pendingCommand leaves the work for later. Without an active colour nothing is set, since 0 is a
// valid index.
void NV_FloatNewColorBar::processShowAllColors() {
    LocalEnv* env = OwnerEnv();
    if (!env || !OwnerHasDrawing()) return;
    NVCurrentDocScope scope(OwnerDocument());
    int active = 0;
    if (!GetActiveColorInfo(nullptr, nullptr, &active)) return;
    PutWord(env->paramBlock, NV_BLOCK_LAYER_STATUS_MODE, 1);
    PutWord(env->paramBlock, NV_BLOCK_LAYER_INDEX, static_cast<int16_t>(active));
    env->pendingCommand = CMD_CHANGELAYERSTATUS;
}

// k counts the used colours met so far and is where the next belongs. With colours 1 and 3 of four
// in use, the calls are ChangeColorLayerPosition(1, -1), to the very front, and then (3, 0),
// giving the order 1, 3, 0, 2. A move shifts just the places from k to j, so the indices after j
// still stand for colours not yet looked at.
void NV_FloatNewColorBar::processSortUsedFirst() {
    if (!OwnerHasDrawing()) return;
    NVCurrentDocScope scope(OwnerDocument());
    DrawingDatabase* db = NVGetCurrentDrawing();
    const int n = GetColorCount();
    bool movedAny = false;
    if (db) db->SetMark(5);
    // The engine answers 0 for a colour in use: those gather at the front, in their order.
    for (int j = 0, k = 0; j < n; ++j) {
        if (IsColorUsedByColorIndex(j)) continue;
        if (k != j && ChangeColorLayerPosition(j, k - 1) == 0) movedAny = true;
        ++k;
    }
    if (db) db->SetMark(6);
    if (!movedAny) return;
    if (LocalEnv* env = OwnerEnv()) env->modified = 1;
    Grid->adjustFirst();
    Grid->updateColorBar(1);
}

void NV_FloatNewColorBar::processToggleFill() {
    if (!OwnerHasDrawing()) return;
    LocalEnv* env = OwnerEnv();
    DoStageDrawFunc(4);
    if (env) env->pendingCommand = CMD_ENDCOMMAND;
    {
        NVCurrentDocScope scope(OwnerDocument());
        if (env && env->selectionCount) ToggleEntitySolid();
        else toggleFillMode();
    }
    // The box shows the colour and the fill mode again.
    SelectedFill = NV_FILL_SOLID_ID;
    redraw(0, 0);
    DoStageDrawFunc(1);
    ProcessMenuStatus();
}

// TrackPopupMenu returns after the menu has closed, so the pressed button is painted before it
// with UpdateWindow and marked for release after it. The choice arrives as WM_COMMAND at this
// window. Aligned right, the menu opens to the left of the button's left edge.
void NV_FloatNewColorBar::processPopupMenu(POINT) {
    HMENU menu = ::LoadMenuA(GetResHInstance(), NV_MENU_COLORCMDS);
    if (!menu) return;
    POINT at{MenuArea.left, MenuArea.top};
    ::ClientToScreen(Handle, &at);
    MenuState = 2;
    ::InvalidateRect(Handle, &MenuArea, FALSE);
    ::UpdateWindow(Handle);
    if (HMENU popup = ::GetSubMenu(menu, 0)) ::TrackPopupMenu(popup, TPM_RIGHTALIGN, at.x, at.y, 0, Handle, nullptr);
    MenuState = 1;
    ::InvalidateRect(Handle, &MenuArea, FALSE);
    ::DestroyMenu(menu);
}

// --- mouse ----------------------------------------------------------------------------------------

void NV_FloatNewColorBar::ActivateMainFrame() const {
    NVActivateUnlessModal(PaletteMainFrame());
}

// Order matters: the header goes to the base class, and a resize returns without
// ActivateMainFrame, which WM_LBUTTONUP calls when the drag ends.
void NV_FloatNewColorBar::EvLButtonDown(UINT keys, POINT point) {
    if (hasHeader() && ::PtInRect(&getHeaderArea(), point)) {
        NV_FloatFrame::EvLButtonDown(keys, point);
        return;
    }
    if (::PtInRect(&ResizeArea, point) && ResizeState != 0 && Grid) {
        BeginResize();
        return;
    }
    if (::PtInRect(&BoxArea, point)) processToggleFill();
    else if (::PtInRect(&MenuArea, point)) processPopupMenu(point);
    ActivateMainFrame();
}

// Prepares a drag that shows a band on the screen and leaves the bar as it is until release. The
// capture, the screen DC and the pen are held for the whole drag and given back by EndResize.
void NV_FloatNewColorBar::BeginResize() {
    ResizeState = 2;
    ::InvalidateRect(Handle, &ResizeArea, FALSE);
    ::UpdateWindow(Handle);
    Limit = Docked() ? ::GetParent(Handle) : nullptr;
    RECT w;
    ::GetWindowRect(Handle, &w);
    RubberOrigin = {w.left, w.top};
    RubberSize = {w.right - w.left, w.bottom - w.top};
    POINT min{}, max{};
    Grid->getMinMaxSize(GetSizingType() == GRID_SIZE_WIDTH ? GRID_SIZE_WIDTH : GRID_SIZE_HEIGHT, min, max);
    const SIZE space = FrameSpace();
    MinSize = {min.x + space.cx, min.y + space.cy};
    MaxSize = {max.x + space.cx, max.y + space.cy};
    // The band stays on the screen, or docked inside the document window above its bottom band.
    int right = ::GetSystemMetrics(SM_CXFULLSCREEN), bottom = ::GetSystemMetrics(SM_CYFULLSCREEN);
    if (Limit) {
        RECT c;
        ::GetClientRect(Limit, &c);
        ::MapWindowPoints(Limit, nullptr, reinterpret_cast<POINT*>(&c), 2);
        right = c.right;
        bottom = c.bottom - kDockedLimitBottom;
    }
    // The limit shrinks to the room right of the origin, but not under MinSize. With the right
    // edge at 1000 and the origin at 900, 300 becomes 100, or 120 if that is the minimum.
    MaxSize.cx = std::max(MinSize.cx, std::min<LONG>(MaxSize.cx, right - RubberOrigin.x));
    MaxSize.cy = std::max(MinSize.cy, std::min<LONG>(MaxSize.cy, bottom - RubberOrigin.y));
    Resizing = 1;
    ::SetCapture(Handle);
    RubberDC = ::GetDC(nullptr);
    RubberPen = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    OldPen = ::SelectObject(RubberDC, RubberPen);
    OldBrush = ::SelectObject(RubberDC, ::GetStockObject(NULL_BRUSH));
    // R2_NOT inverts the pixels whatever the pen's colour, so drawing the same rectangle twice
    // restores the screen. TrackResize and EndResize rely on it to take the band away.
    OldRop = ::SetROP2(RubberDC, R2_NOT);
    DrawRubber();
}

void NV_FloatNewColorBar::DrawRubber() const {
    if (RubberDC)
        ::Rectangle(RubberDC, RubberOrigin.x, RubberOrigin.y, RubberOrigin.x + RubberSize.cx,
                    RubberOrigin.y + RubberSize.cy);
}

// Replaces size with the closest one that holds whole cells, even if the limits then reject it.
// With a frame space of 8 by 74, a proposal of 40 by 300 asks the grid for the size closest to 32
// by 226.
bool NV_FloatNewColorBar::Rubberable(SIZE& size) const {
    if (size.cx <= 0 || size.cy <= 0) return false;
    const SIZE space = FrameSpace();
    int w, h;
    Grid->getClosestGridSize(size.cx - space.cx, size.cy - space.cy, GetSizingType(), w, h);
    size = {w + space.cx, h + space.cy};
    return size.cx >= MinSize.cx && size.cx <= MaxSize.cx && size.cy >= MinSize.cy && size.cy <= MaxSize.cy;
}

void NV_FloatNewColorBar::TrackResize(POINT point) {
    SIZE proposed{point.x, point.y};
    if (!Rubberable(proposed)) return;
    if (proposed.cx == RubberSize.cx && proposed.cy == RubberSize.cy) return;
    // The old band has to be inverted away before RubberSize changes, or its lines would stay on
    // the screen.
    DrawRubber();
    RubberSize = proposed;
    DrawRubber();
}

// Takes the band away first, while the DC still has R2_NOT and the hollow brush, and then puts the
// DC back as it was. The cleanup comes before the test for the grid, so it runs without one too.
void NV_FloatNewColorBar::EndResize() {
    Resizing = 0;
    if (::GetCapture() == Handle) ::ReleaseCapture();
    DrawRubber();
    if (RubberDC) {
        ::SetROP2(RubberDC, OldRop);
        ::SelectObject(RubberDC, OldBrush);
        ::SelectObject(RubberDC, OldPen);
        ::ReleaseDC(nullptr, RubberDC);
        RubberDC = nullptr;
    }
    if (RubberPen) ::DeleteObject(RubberPen);
    RubberPen = nullptr;
    ResizeState = 1;
    if (!Grid) return;
    const SIZE space = FrameSpace();
    int rows, columns;
    Grid->getClosestGridDimension(RubberSize.cx - space.cx, RubberSize.cy - space.cy, GetSizingType(), rows, columns);
    Grid->setGridDimension(rows, columns);
    // Recorded before the compaction below: dragged out to 15 cells with 10 in the grid, the bar
    // may shrink, but 15 stays the preference for compactColorBar.
    PreferredCells = Grid->GetGrid().visible;
    int r, c, w, h;
    if (Grid->GetGrid().visible > Grid->GetGrid().cellCount) Grid->compactDimension(r, c, w, h);
    ResizeToGrid();
    Grid->adjustFirst();
    Grid->updateColorBar(1);
    ::InvalidateRect(Handle, nullptr, FALSE);
}

LRESULT NV_FloatNewColorBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_MOUSEMOVE:
        if (Resizing) TrackResize(p);
        return 0;
    case WM_LBUTTONUP:
        if (Resizing) EndResize();
        ActivateMainFrame();
        return 0;
    case WM_MEASUREITEM:
        if (NVMeasureFillItem(Handle, *reinterpret_cast<MEASUREITEMSTRUCT*>(lp))) return TRUE;
        break;
    case WM_DRAWITEM:
        if (NVDrawFillItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
        break;
    // The base class comes first, then the header, the areas and the grid, as the later steps use
    // what the earlier ones set.
    case WM_SIZE: {
        LRESULT r = NV_FloatFrame::WindowProc(msg, wp, lp);
        assignHeaderArea();
        AssignAreas();
        if (Grid) Grid->movePalette(GridArea.left, GridArea.top);
        return r;
    }
    default:
        break;
    }
    return NV_FloatFrame::WindowProc(msg, wp, lp);
}

// --- the current document's bar -------------------------------------------------------------------

NV_FloatNewColorBar* CreateFloatColorBar(TWindow* parent, HWND handle) {
    int x, y, w, h, visible, cells;
    GetColorBarInitSetting(x, y, w, h, visible, cells);
    return new NV_FloatNewColorBar(parent, "ColorBar", handle, PALETTE_COLORBAR, x, y, cells, 18, 18, 3, 3, 1, 1, 3);
}

// Gives the preferred count, not the number shown at the moment, so a bar shrunk for lack of
// colours keeps the user's choice. With no current bar the outputs stay untouched.
bool CurrentColorBarPlace(int& x, int& y, int& width, int& height, int& visibleCells) {
    if (!fcolorBar) return false;
    fcolorBar->getPaletteSize(x, y, width, height);
    visibleCells = fcolorBar->numOfVCells();
    return true;
}

void CompactCurrentColorBar() {
    if (fcolorBar) fcolorBar->compactColorBar();
}

void MoveCurrentColorBar(int x, int y) {
    if (!fcolorBar) return;
    int ox, oy, w, h;
    fcolorBar->getPaletteSize(ox, oy, w, h);
    fcolorBar->setPaletteSize(x, y, w, h);
}
