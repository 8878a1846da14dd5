// The colour bar of the cut/plot and print dialogs.
#include "palettes/colorbars.h"
#include "engine/common/common.h"
#include <cstdio>

namespace {
// The top byte of a COLORREF selects how GDI interprets it; clearing it gives a plain RGB colour.
COLORREF Solid(uint32_t c) { return static_cast<COLORREF>(c & 0x00FFFFFF); }

}  // namespace

// The base is built before Entries exists, so the count is checked here as well as in the body. A
// null array or a count below 1 leaves just the two arrow cells.
NV_DLGColorBar::NV_DLGColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int count,
                               tagColorInfo* entries, int rows, int columns, int cellWidth, int cellHeight,
                               int mostVisible, int rowsFirst, TModule* module)
    : NVGridBase(parent, id, x, y, (entries && count > 0 ? count : 0) + 2, visibleCells, 1, 0, rowsFirst, rows, columns,
                 cellWidth, cellHeight, 3, mostVisible, module) {
    Entries.entries = entries;
    Entries.count = entries && count > 0 ? count : 0;
    Grid.offset = -1;
    // The offset is settled before the arrow states, which depend on it. During construction these
    // virtual calls do not reach overrides in derived classes.
    adjustFirstCell();
    checkArrowStatus();
}

NV_DLGColorBar::~NV_DLGColorBar() {
    // Drops the pointer without freeing the dialog's array, so the base destructor runs with a
    // grid that has no entries.
    Entries = MultiSelectEntries{};
    Grid.cellCount = 2;
}

void NV_DLGColorBar::GetWindowClass(WNDCLASSEXA& wc) {
    NVGridBase::GetWindowClass(wc);
    // Without this style Windows sends no double-click messages. The assignment replaces whatever
    // style the base set.
    wc.style = CS_DBLCLKS;
}

void NV_DLGColorBar::setActiveColor(int entry) { Entries.SetActive(entry); }

void NV_DLGColorBar::changeLayerStatus(int entry, int mode) { Entries.ChangeStatus(entry, mode); }

void NV_DLGColorBar::changeLayerPosition(int from, int to) { Entries.Move(from, to); }

// The index must already be valid. Marks go on top of the cell, so the fill has to be drawn first;
// a cut-only colour can carry its mark together with either of the others.
void NV_DLGColorBar::DrawEntryMarks(HDC dc, const RECT& r, int e) {
    const tagColorInfo& c = Entries.entries[e];
    if (c.status == CI_SELECTED) drawActiveFrame(dc, r);
    if (c.status == CI_HIDDEN) drawInvisibleMark(dc, HiddenMarkRect(r));
    if (GetColorCutOnlyFlagByColorPtr(c.colorIndex)) drawCutOnlyMark(dc, CutOnlyMarkRect(r));
}

void NV_DLGColorBar::drawOneCell(HDC dc, const RECT& r, int position) {
    const int e = Grid.EntryAt(position);
    if (!Entries.entries || e < 0) {
        eraseOneCell(dc, r, position);
        return;
    }
    FillFramed(dc, r, Solid(Entries.entries[e].color), RGB(0, 0, 0));
    DrawEntryMarks(dc, r, e);
}

void NV_DLGColorBar::drawOneHalfCell(HDC dc, const RECT& cell, int entry, int nearStart) {
    if (!Entries.Has(entry)) return;
    RECT half;
    assignHalfCellRect(nearStart, cell, half);
    FillFramed(dc, half, Solid(Entries.entries[entry].color), RGB(255, 255, 255));
}

void NV_DLGColorBar::getNameTagString(int position, char* text, int size) {
    if (!text || size <= 0) return;
    // An empty content cell returns with this empty text.
    text[0] = 0;
    if (Grid.IsArrow(position) || position < 0 || position >= Grid.visible) {
        std::snprintf(text, static_cast<size_t>(size), "Scroller");
        return;
    }
    const int e = Grid.EntryAt(position);
    if (!Entries.Has(e)) return;
    const tagColorInfo& c = Entries.entries[e];
    // The dialogs fill the name themselves: it need not end inside its 64 bytes.
    char name[sizeof c.name + 1];
    // The precision stops the read at the end of the field even when no terminator is there.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof c.name), c.name);
    RGBColor rgb{};
    int index = 0;
    // The entry's own colour is the fallback when the name is not found: 0x00FF8000 reads as
    // (0,128,255).
    int r = c.color & 0xFF, g = (c.color >> 8) & 0xFF, b = (c.color >> 16) & 0xFF;
    if (GetColorInfoByColorName(name, &rgb, &index)) r = rgb.red & 0xFF, g = rgb.green & 0xFF, b = rgb.blue & 0xFF;
    std::snprintf(text, static_cast<size_t>(size), "%s (%d,%d,%d)", name, r, g, b);
}

// The message is posted, so the bar carries on with its own work before the dialog handles it.
void NV_DLGColorBar::NotifyParent(bool doubleClick) const {
    HWND parent = ::GetParent(Handle);
    if (!parent) return;
    const LPARAM lp = static_cast<LPARAM>((reinterpret_cast<UINT_PTR>(Handle) & 0xFFFF) + (doubleClick ? 0x10000 : 0));
    ::PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(Id), lp);
}

void NV_DLGColorBar::ActivateDialog() const {
    if (HWND parent = ::GetParent(Handle)) ::SetActiveWindow(parent);
}

void NV_DLGColorBar::PressTimerFailed() {
    // The clicks still work, only without auto-repeat and name tag.
    ::MessageBeep(MB_OK);
}

void NV_DLGColorBar::EvLButtonDown(UINT, POINT point) {
    if (!Entries.entries) return;
    BeginPress(point);
}

void NV_DLGColorBar::EvMouseMove(UINT, POINT point) { TrackMove(point); }

void NV_DLGColorBar::EvTimer(UINT_PTR id) {
    // A tick already queued can still arrive after the timer is stopped, hence the test of the
    // button.
    if (id == static_cast<UINT_PTR>(Id) && buttonDown) HoldStep();
}

// The status changes before the report, so the dialog finds the new state in its array.
void NV_DLGColorBar::ClickEntry(UINT keys, int entry) {
    if (keys & MK_SHIFT) changeLayerStatus(entry, 0);
    else setActiveColor(entry);
    NotifyParent(false);
}

void NV_DLGColorBar::EvLButtonUp(UINT keys, POINT point) {
    if (!Entries.entries) {
        moved = 0;
        return;
    }
    const PressEnd end = EndPress();
    if (end != PressEnd::NotDown) {
        int p;
        RECT r;
        // With the mouse captured, the release can come from outside the bar; a drop then gets -1,
        // and a click does nothing.
        const int hit = isPtInCell(point, p, r) ? p : -1;
        if (end == PressEnd::Click && hit >= 0 && Grid.EntryAt(hit) >= 0) ClickEntry(keys, Grid.EntryAt(hit));
        else if (end == PressEnd::Drag) DropEntry(hit);
        FinishRelease();
    }
    ActivateDialog();
}

// Windows delivers the first click in full before this message, so that click has already changed
// the entry and been reported. With Shift it toggled the entry's visibility, and mode 1 now shows
// everything; without Shift it made the entry active, and mode 2 now hides the rest. No press is
// begun here.
void NV_DLGColorBar::EvLButtonDblClk(UINT keys, POINT point) {
    if (!Entries.entries) return;
    int p;
    RECT r;
    if (!isPtInCell(point, p, r) || Grid.EntryAt(p) < 0) return;
    changeLayerStatus(Grid.EntryAt(p), (keys & MK_SHIFT) ? 1 : 2);
    // The repaint is sent rather than posted, so the cells are up to date before the report is
    // queued.
    redraw(1, 1);
    NotifyParent(true);
}
