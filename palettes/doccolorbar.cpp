// The grid of a document's colours inside its floating colour bar.
#include "palettes/doccolorbar.h"
#include "palettes/toolpalette.h"
#include "shell/docwindow.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/cmdids.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
COLORREF Ref(const RGBColor& c) { return static_cast<COLORREF>(NVColorRefFromRGB(c)); }

// Copying the bytes lets the word stand at an unaligned offset. Without a block nothing is
// written.
void PutWord(unsigned char* block, int offset, int16_t value) {
    if (block) std::memcpy(block + offset, &value, sizeof value);
}
}  // namespace

NV_ColorBar::NV_ColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int cellWidth, int cellHeight,
                         int leastVisible, TModule* module)
    : NVGridBase(parent, id, x, y, visibleCells, visibleCells, 1, 0, 0, visibleCells, 1, cellWidth, cellHeight,
                 leastVisible, 255, module) {
    // Position 0 is an arrow, so an offset of -1 puts colour 0 at position 1. The two cells
    // counted below are the arrows, before any colour is known.
    Grid.offset = -1;
    std::fill(std::begin(customColors), std::end(customColors), RGB(255, 255, 255));
    Grid.cellCount = 2;
    resizeColorInfoTable(16, 1);
}

NV_ColorBar::~NV_ColorBar() { FreeTable(); }

void NV_ColorBar::GetWindowClass(WNDCLASSEXA& wc) {
    NVGridBase::GetWindowClass(wc);
    // Without CS_DBLCLKS Windows would send a second button-down in place of the double-click that
    // EvLButtonDblClk handles.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.hbrBackground = nullptr;
}

bool NV_ColorBar::AcceptsMouse() const { return OwnerHasDrawing() && Table; }

// Leaves the grid as an empty table with just its two arrows, so a second call does nothing more.
void NV_ColorBar::FreeTable() {
    if (TableHandle) {
        ::GlobalUnlock(TableHandle);
        ::GlobalFree(TableHandle);
    }
    TableHandle = nullptr;
    Table = nullptr;
    Capacity = 0;
    Grid.cellCount = 2;
}

void NV_ColorBar::resizeColorInfoTable(int n, int fresh) {
    if (n < 0) n = 0;
    // Rounds up past n, so there is room for at least one more: 15 gives 16, but 16 gives 32.
    const int capacity = (n / Step + 1) * Step;
    if (fresh) {
        FreeTable();
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(capacity) * sizeof(int32_t));
        auto* p = h ? static_cast<int32_t*>(::GlobalLock(h)) : nullptr;
        if (!p) {
            if (h) ::GlobalFree(h);
            return;
        }
        TableHandle = h;
        Table = p;
        Capacity = static_cast<short>(capacity);
        return;
    }
    // Only the arrows count until ReloadTable has filled the table and sets the real number.
    Grid.cellCount = 2;
    if (!Table) return;
    // A table that is large enough is never shrunk; only the places from n on are cleared.
    if (Capacity >= n) {
        std::fill(Table + n, Table + Capacity, 0);
        return;
    }
    ::GlobalUnlock(TableHandle);
    // The block may move, so Table is stale from here until the handle is locked again. The old
    // entries are kept and the added ones are zero.
    HGLOBAL grown = ::GlobalReAlloc(TableHandle, static_cast<SIZE_T>(capacity) * sizeof(int32_t),
                                    GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) {
        TableHandle = grown;
        Capacity = static_cast<short>(capacity);
    }
    // A failed growth keeps the old table.
    Table = static_cast<int32_t*>(::GlobalLock(TableHandle));
    if (!Table) {
        ::GlobalFree(TableHandle);
        TableHandle = nullptr;
        Capacity = 0;
    }
}

void NV_ColorBar::ReloadTable() {
    const int n = GetColorCount();
    resizeColorInfoTable(n, 0);
    if (!Table) return;
    int count = 0;
    // A drawing without colours has no first one: the walk starts at nothing.
    int32_t current = GetFirstColorFromColorHead();
    // The capacity is tested at each store because a kept table may hold exactly n entries: with
    // 16 colours in 16 places, the first colour and up to 16 steps could otherwise write a 17th.
    if (current && count < Capacity) Table[count++] = current;
    for (int i = 0; i < n && current; ++i)
        if (GetNextColorFromColorHead(&current) && count < Capacity) Table[count++] = current;
    Grid.cellCount = count + 2;
}

void NV_ColorBar::Paint(HDC dc, bool erase, const TRect& rect) {
    NVCurrentDocScope scope(OwnerDocument());
    // The reload comes before the arrows and cells are handled, because it sets the cell count.
    if (OwnerHasDrawing() && Reload) ReloadTable();
    checkArrowStatus();
    NVGridBase::Paint(dc, erase, rect);
}

// Reload carries the argument to Paint, which UpdateWindow runs before it returns. Setting it back
// to 1 afterwards makes a paint that Windows asks for later read the colours anew.
void NV_ColorBar::updateColorBar(int reload) {
    Reload = reload;
    if (Handle) {
        ::InvalidateRect(Handle, nullptr, FALSE);
        ::UpdateWindow(Handle);
    }
    Reload = 1;
}

void NV_ColorBar::doScrollOneCell(int direction) {
    Grid.ScrollOneCell(direction);
    // Scrolling changes which colours are in view, not the list, so the table is kept.
    updateColorBar(0);
}

int NV_ColorBar::getActiveDBIndex(int& index) {
    if (!Table || !OwnerHasDrawing()) return 0;
    NVCurrentDocScope scope(OwnerDocument());
    return GetActiveColorInfo(nullptr, nullptr, &index) ? 1 : 0;
}

void NV_ColorBar::adjustFirst() {
    int a = 0;
    if (getActiveDBIndex(a)) {
        // An active colour above the view's start goes just after the first arrow: with offset 5
        // and colour 3 the offset becomes 2, which is position 1.
        if (Grid.offset >= a) Grid.offset = a - 1;
        // A colour past the other end goes just before the last arrow: with 10 visible cells,
        // offset -1 and colour 12, 7 < 12 gives offset 4, so the colour is at position 8 and the
        // arrow at 9.
        if (Grid.visible + Grid.offset - 2 < a) Grid.offset = a - Grid.visible + 2;
    }
    adjustFirstCell();
    checkArrowStatus();
}

int NV_ColorBar::compactDimension(int& rows, int& columns, int& width, int& height) {
    if (Grid.cellCount >= Grid.visible) return 0;
    // The cell count includes both arrows: 3 colours in 12 visible cells need 5, or more if the
    // least visible count is larger.
    const int visible = std::max(Grid.cellCount, Grid.leastVisible);
    setGridDimension(visible, 1);
    rows = Grid.rows;
    columns = Grid.columns;
    width = Grid.Width();
    height = Grid.Height();
    return 1;
}

// Sets no document scope of its own and relies on the one Paint opens.
void NV_ColorBar::drawOneCell(HDC dc, const RECT& r, int position) {
    const int e = Grid.EntryAt(position);
    short status = 0;
    RGBColor colour{};
    char name[kMaxLayerName + 1] = "";
    // The table only tells whether there is anything to show; the colour is looked up by its
    // index, so a repaint without reload still shows a changed colour.
    if (!Table || e < 0 || !GetLayerInfoByLayerIndex(e, &status, &colour, name)) {
        eraseOneCell(dc, r, position);
        return;
    }
    FillFramed(dc, r, Ref(colour), RGB(0, 0, 0));
    if (status == CI_SELECTED) drawActiveFrame(dc, r);
    if (status == kLayerHidden) drawInvisibleMark(dc, HiddenMarkRect(r));
    // Cut-only is a flag apart from the status, so this mark can join the active frame or the
    // hidden mark.
    if (GetColorCutOnlyFlagByColorPtr(e)) drawCutOnlyMark(dc, CutOnlyMarkRect(r));
}

void NV_ColorBar::drawOneHalfCell(HDC dc, const RECT& cell, int entry, int nearStart) {
    if (!Table || entry < 0 || entry >= Grid.Entries()) return;
    // Opens its own scope, so it can also be called outside Paint.
    NVCurrentDocScope scope(OwnerDocument());
    RGBColor colour{};
    if (!GetLayerInfoByLayerIndex(entry, nullptr, &colour, nullptr)) return;
    RECT half;
    assignHalfCellRect(nearStart, cell, half);
    FillFramed(dc, half, Ref(colour), RGB(255, 255, 255));
}

void NV_ColorBar::getNameTagString(int position, char* text, int size) {
    if (!text || size <= 0) return;
    text[0] = 0;
    // The first and last positions are the arrows: 0 and 9 of 10 visible cells.
    if (position < 1 || position >= Grid.visible - 1) {
        std::snprintf(text, static_cast<size_t>(size), "Scroller");
        return;
    }
    const int e = Grid.EntryAt(position);
    NVCurrentDocScope scope(OwnerDocument());
    RGBColor c{};
    char name[kMaxLayerName + 1] = "";
    if (e < 0 || !GetLayerInfoByLayerIndex(e, nullptr, &c, name)) return;
    std::snprintf(text, static_cast<size_t>(size), "%s (%d,%d,%d)", name, c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
}

void NV_ColorBar::setSubStrateBKColor(int position) {
    const int e = Grid.EntryAt(position);
    LocalEnv* env = OwnerEnv();
    if (!Table || e < 0 || !env || !env->substrate) return;
    RGBColor c{};
    {
        // The document is made current for the lookup only; the scope closes before the
        // environment and the bar are changed.
        NVCurrentDocScope scope(OwnerDocument());
        if (!GetLayerInfoByLayerIndex(e, nullptr, &c, nullptr)) return;
    }
    *env->substrate = RGBColor{static_cast<uint16_t>(c.red & 0xFF), static_cast<uint16_t>(c.green & 0xFF),
                               static_cast<uint16_t>(c.blue & 0xFF)};
    // The substrate colour is kept in the drawing's file.
    env->modified = 1;
    if (auto* bar = dynamic_cast<NV_FloatNewColorBar*>(Parent)) bar->setBKColor(Ref(c));
    // Posted rather than sent, so the redraw waits until this mouse message has been handled.
    if (env->docWindow) ::PostMessageA(env->docWindow, WM_COMMAND, MAKEWPARAM(PN_TOOL, CMD_REDRAW), 0);
}

// Runs nothing itself: the arguments go into the parameter block before the command is made
// pending. Mode 0 comes from a Shift-click, 2 from a double-click and 1 from a Shift-double-click.
void NV_ColorBar::QueueLayerStatus(int mode, int entry) {
    LocalEnv* env = OwnerEnv();
    if (!env) return;
    PutWord(env->paramBlock, NV_BLOCK_LAYER_STATUS_MODE, static_cast<int16_t>(mode));
    PutWord(env->paramBlock, NV_BLOCK_LAYER_INDEX, static_cast<int16_t>(entry));
    env->pendingCommand = CMD_CHANGELAYERSTATUS;
}

void NV_ColorBar::EvLButtonDown(UINT keys, POINT point) {
    if (!OwnerHasDrawing()) return;
    DoStageDrawFunc(4);
    int p;
    RECT r;
    // A Ctrl-click on a colour returns before BeginPress, so it starts neither a click nor a drag.
    if ((keys & MK_CONTROL) && isPtInCell(point, p, r) && Grid.EntryAt(p) >= 0) {
        setSubStrateBKColor(p);
        return;
    }
    BeginPress(point);
}

void NV_ColorBar::EvMouseMove(UINT, POINT point) { TrackMove(point); }

void NV_ColorBar::EvTimer(UINT_PTR id) {
    // Other timers, and a tick that arrives after the button is released, are ignored.
    if (id == static_cast<UINT_PTR>(Id) && buttonDown) HoldStep();
}

void NV_ColorBar::EvLButtonUp(UINT keys, POINT point) {
    moved = 0;
    if (!OwnerHasDrawing()) return;
    const PressEnd end = EndPress();
    if (end != PressEnd::NotDown) {
        if (end == PressEnd::Click || end == PressEnd::Drag) {
            int p;
            RECT r;
            // A release outside the cells counts as -1.
            const int hit = isPtInCell(point, p, r) ? p : -1;
            LocalEnv* env = OwnerEnv();
            // A command in progress ends: the document goes on with its default command.
            if (env) env->pendingCommand = CMD_ENDCOMMAND;
            NVCurrentDocScope scope(OwnerDocument());
            if (end == PressEnd::Drag) {
                const int after = DocBarDropAfter(Grid, hit, lastHovered);
                // Dropping a colour on its own place changes nothing, and the drawing is marked
                // modified only when the move returns 0.
                if (after != GRID_NO_DROP && after != dragSourceEntry && ChangeColorLayerPosition(dragSourceEntry, after) == 0 &&
                    env)
                    env->modified = 1;
            } else if (const int e = Grid.EntryAt(hit); e >= 0 && !Grid.IsArrow(hit)) {
                // QueueLayerStatus must come after the end command set above, since it replaces
                // that pending command.
                if (keys & MK_SHIFT) QueueLayerStatus(0, e);
                else SetNewForeground(e, 1);
            }
        }
        FinishRelease();
    }
    DoStageDrawFunc(1);
    if (gGlobalEnv) NVActivateUnlessModal(gGlobalEnv->mainFrame);
}

void NV_ColorBar::EvLButtonDblClk(UINT keys, POINT point) {
    if (!OwnerHasDrawing()) return;
    DoStageDrawFunc(4);
    int p;
    RECT r;
    // No BeginPress here: a press begun now would let the button-up that follows replace the
    // queued command with the end command.
    if (isPtInCell(point, p, r) && Grid.EntryAt(p) >= 0) QueueLayerStatus((keys & MK_SHIFT) ? 1 : 2, Grid.EntryAt(p));
    DoStageDrawFunc(1);
}
