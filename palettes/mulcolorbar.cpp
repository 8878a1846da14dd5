// The multi-select colour bar of the colour-trace dialog and the pick-one bar of the change-colour
// dialog.
#include "palettes/colorbars.h"
#include "engine/common/common.h"
#include <cstring>
#include <vector>

namespace {
// A bar without a parent drops its notices silently. Send returns only once the parent has handled
// the message, while Post returns at once and the parent hears of it later.
void Send(HWND parent, UINT msg, WPARAM wp, LPARAM lp) {
    if (parent) ::SendMessageA(parent, msg, wp, lp);
}
void Post(HWND parent, UINT msg, WPARAM wp, LPARAM lp) {
    if (parent) ::PostMessageA(parent, msg, wp, lp);
}
// The hollow brush keeps the inside untouched, so the colour already painted in the cell shows
// through the black outline.
void Frame(HDC dc, const RECT& r) {
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
}
}  // namespace

// Makes an image one pixel high with one 8-bit pixel per colour, first and last both included:
// first 2 and last 5 give n = 4 and a rect of 0, 0, 4, 1. On failure *image stays null and 0 is
// returned. On success the record belongs to the caller, who ends it with DisposeImageRecord.
int IM_CreateColorbarImage(tagNewImageRecord** image, const COLORREF* colours, int first, int last) {
    if (!image) return 0;
    *image = nullptr;
    std::vector<uint32_t> c(colours + (first < 0 ? 0 : first), colours + (last < first ? first : last + 1));
    const std::vector<uint8_t> bytes = ColorbarDibBytes(c.data(), 0, static_cast<int>(c.size()) - 1);
    tagNewImageRecord* r = CreateImageRecord();
    if (!r || bytes.empty()) {
        DisposeImageRecord(r);
        return 0;
    }
    InitImageRecord(r);
    // A movable block has to be locked for its address. Until the record holds the handle, a
    // failure has to free the block separately.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    void* p = block ? ::GlobalLock(block) : nullptr;
    if (!p) {
        if (block) ::GlobalFree(block);
        DisposeImageRecord(r);
        return 0;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    const int n = static_cast<int>(c.size());
    r->bitsPerPixel = 8;
    r->xResolution = r->yResolution = 300;
    r->physicalWidth = n;
    r->physicalHeight = 1;
    r->rect = RECT{0, 0, n, 1};
    r->dib = block;
    r->flags |= NV_IMAGE_HAS_DIB;
    *image = r;
    return 1;
}

// --- multi-select bar -----------------------------------------------------------------------------

NV_MULDLGColorBar::NV_MULDLGColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int count,
                                     tagColorInfo* entries, int rows, int columns, int cellWidth, int cellHeight,
                                     int mostVisible, int rowsFirst, TModule* module)
    : NV_DLGColorBar(parent, id, x, y, visibleCells, count, entries, rows, columns, cellWidth, cellHeight, mostVisible,
                     rowsFirst, module),
      BarX(x), HalfCell(cellHeight / 2) {}

NV_MULDLGColorBar::~NV_MULDLGColorBar() {
    if (Handle) KillTimer(STATUS_TIMER);
    DisposeImageRecord(Image);
}

// The array is used in place, not copied, so it must stay alive until another refreshColors or
// clearColors replaces it. The grid counts two cells more than there are entries, because a cell
// at each end of the bar carries no colour.
void NV_MULDLGColorBar::refreshColors(tagColorInfo* entries, int count) {
    Entries.entries = entries;
    Entries.count = entries && count > 0 ? count : 0;
    Entries.remembered = -1;
    Grid.cellCount = Entries.count + 2;
    adjustFirstCell();
    checkArrowStatus();
    pressPending = 0;
    ImageStale = 1;
    redraw(1, 1);
}

// At offset -1 the first colour cell stands for entry 0, since Paint starts from offset + 1.
void NV_MULDLGColorBar::clearColors() {
    Entries.entries = nullptr;
    Entries.count = 0;
    Entries.remembered = -1;
    Grid.cellCount = 2;
    Grid.offset = -1;
    checkArrowStatus();
    ImageStale = 1;
    redraw(1, 1);
}

void NV_MULDLGColorBar::setColorSelected(int entry, RGBQUAD q) {
    if (!Entries.Has(entry)) return;
    Entries.entries[entry].color = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue) | CI_PALETTE_RELATIVE;
    Entries.entries[entry].status = CI_SELECTED;
    // The image is built anew at the next refresh.
    redraw(1, 1);
}

void NV_MULDLGColorBar::setSelect(int entry, int on) {
    if (!Entries.Has(entry)) return;
    Entries.SetSelect(entry, on != 0);
    redraw(1, 0);
}

int NV_MULDLGColorBar::isSelected(int entry) const {
    return Entries.Has(entry) && Entries.entries[entry].status == CI_SELECTED;
}

// For an unknown entry the result is 0 and out is left as it was. An entry whose colour index is 0
// returns 0 too, so the result alone does not tell the two apart.
int NV_MULDLGColorBar::getColor(int entry, tagColorInfo& out) const {
    if (!Entries.Has(entry)) return 0;
    const tagColorInfo& c = Entries.entries[entry];
    out.color = c.color;
    out.colorIndex = c.colorIndex;
    out.status = c.status;
    return c.colorIndex;
}

COLORREF NV_MULDLGColorBar::getColor(int entry) const { return Entries.Has(entry) ? Entries.entries[entry].color : 0; }

short NV_MULDLGColorBar::getColorIndex(int entry) const {
    return Entries.Has(entry) ? static_cast<short>(Entries.entries[entry].colorIndex) : 0;
}

short NV_MULDLGColorBar::getColorStatus(int entry) const { return Entries.Has(entry) ? Entries.entries[entry].status : -1; }

int NV_MULDLGColorBar::getNumOfSelected() const { return Entries.SelectedCount(); }

// Selected entries are packed at the front of out in bar order, without gaps. The caller provides
// room for one record per selected entry.
void NV_MULDLGColorBar::getSelectedColors(tagColorInfo* out) const {
    if (!out) return;
    for (int i = 0, k = 0; Entries.entries && i < Entries.count; ++i) {
        const tagColorInfo& c = Entries.entries[i];
        if (c.status != CI_SELECTED) continue;
        out[k].color = c.color;
        out[k].colorIndex = c.colorIndex;
        out[k].status = c.status;
        ++k;
    }
}

int NV_MULDLGColorBar::isAnyColorSelected() const { return Entries.SelectedCount() > 0; }

void NV_MULDLGColorBar::changeColorsStatus(int count, const int* entries, const short* statuses) {
    for (int i = 0; entries && statuses && i < count; ++i)
        if (Entries.Has(entries[i])) Entries.entries[entries[i]].status = statuses[i];
    redraw(1, 1);
}

// The first match wins. Indexes are compared as short, with the same narrowing that getColorIndex
// applies to its result.
int NV_MULDLGColorBar::getColorPositionByColorIndex(short index) const {
    for (int i = 0; Entries.entries && i < Entries.count; ++i)
        if (static_cast<short>(Entries.entries[i].colorIndex) == index) return i;
    return -1;
}

// BarX turns x into a distance from the bar's left edge, and HalfCell puts the test point midway
// down the first row. With BarX 20, an x of 50 is tested at 30.
int NV_MULDLGColorBar::getActiveIndex(int x) const {
    const int p = Grid.HitTest(x - BarX, HalfCell);
    return p < 0 ? -1 : Grid.EntryAt(p);
}

// A deselection is handled by the parent before this returns, whereas a selection is posted and
// handled later. The flag in the parameter is true only when the selected entry was hidden.
void NV_MULDLGColorBar::setActiveColor(int entry) {
    HWND parent = ::GetParent(Handle);
    switch (Entries.ToggleSelection(entry)) {
    case SelectNotice::Deselected:
        Send(parent, NV_CB_STATUS, static_cast<WPARAM>(Id), NVColorBarStatusParam(false));
        break;
    case SelectNotice::Selected:
        Post(parent, NV_CB_STATUS, static_cast<WPARAM>(Id), NVColorBarStatusParam(false));
        break;
    case SelectNotice::SelectedHidden:
        Post(parent, NV_CB_STATUS, static_cast<WPARAM>(Id), NVColorBarStatusParam(true));
        break;
    case SelectNotice::None:
        break;
    }
}

void NV_MULDLGColorBar::changeLayerStatus(int entry, int mode) {
    if (!Entries.Has(entry)) return;
    switch (mode) {
    case 0:
        Entries.ToggleVisibility(entry);
        // A burst of Shift-clicks makes one notice, a little after the first.
        if (Handle) SetTimer(STATUS_TIMER, STATUS_TICK_MS);
        break;
    case 1:
        // Modes 1 and 2 both record the entry that exchangeCells will move if a drag ends in a
        // drop.
        dragSourceEntry = entry;
        // ShownAgain lets a timer that is already running report at its next tick.
        if (Entries.ShowAll(entry)) ShownAgain = 1;
        break;
    case 2:
        dragSourceEntry = entry;
        // The entry travels in the high word, so entry 3 is posted as 0x30000.
        Post(::GetParent(Handle), NV_CB_STATUS, static_cast<WPARAM>(Id), static_cast<LPARAM>(entry) << 16);
        Entries.remembered = -1;
        break;
    default:
        break;
    }
}

void NV_MULDLGColorBar::EvTimer(UINT_PTR id) {
    if (id != STATUS_TIMER) {
        NV_DLGColorBar::EvTimer(id);
        return;
    }
    // Ticks 1 to 3 are only counted and the fourth posts the notice, unless ShownAgain cuts the
    // wait short. Ticks returns to 0 afterwards, ready for the next burst.
    if (Ticks < 3 && !ShownAgain) {
        ++Ticks;
        return;
    }
    KillTimer(STATUS_TIMER);
    ShownAgain = 0;
    Post(::GetParent(Handle), NV_CB_STATUS, static_cast<WPARAM>(Id), NVColorBarStatusParam(true));
    Ticks = 0;
}

void NV_MULDLGColorBar::doScrollOneCell(int direction) {
    // Marked before the base class scrolls, so a repaint made during the scroll already builds the
    // image for the new offset.
    ImageStale = 1;
    NVGridBase::doScrollOneCell(direction);
    // The offset is sent as 16 bits, so -1 arrives as 65535 and the parent has to read it as a
    // signed short.
    Send(::GetParent(Handle), NV_CB_SCROLLED, static_cast<WPARAM>(static_cast<uint16_t>(Grid.offset)), 0);
}

// Colours are painted as one stretched image, then the base class draws the cells over it. With
// offset -1, 10 visible cells and 20 entries, start is 0 and last is 7: eight pixels stretched
// over eight cells, beginning one cell from the left. An empty bar returns early and sends no
// NV_CB_PAINTED.
void NV_MULDLGColorBar::Paint(HDC dc, bool erase, const TRect& area) {
    const int n = Entries.count;
    const int start = Grid.offset + 1;
    // The image holds the colours of the content cells in view.
    const int last = std::min(n - 1, start + Grid.visible - 3);
    if (ImageStale) {
        ImageStale = 0;
        DisposeImageRecord(Image);
        Image = nullptr;
        if (n <= 0 || !Entries.entries) {
            NVGridBase::Paint(dc, erase, area);
            return;
        }
        if (start <= last) {
            std::vector<COLORREF> colours(static_cast<size_t>(n));
            // Only the 24 colour bits go into the image; flags such as CI_PALETTE_RELATIVE are
            // kept in the entry.
            for (int i = 0; i < n; ++i) colours[static_cast<size_t>(i)] = Entries.entries[i].color & 0x00FFFFFF;
            IM_CreateColorbarImage(&Image, colours.data(), start, last);
        }
    }
    if (Image) {
        const int cw = Grid.cellWidth, ch = Grid.cellHeight;
        // This is the top of the last row: with 2 rows of height 16 it is 16, and with one row it
        // is 0.
        const int y = ch * Grid.rows - ch;
        StretchImage(dc, Image, RECT{cw, y, cw + (last - start + 1) * cw, y + ch});
    }
    NVGridBase::Paint(dc, erase, area);
    Send(::GetParent(Handle), NV_CB_PAINTED, 0, 0);
}

void NV_MULDLGColorBar::drawOneCell(HDC dc, const RECT& r, int position) {
    const int e = Grid.EntryAt(position);
    if (!Entries.entries || e < 0) {
        eraseOneCell(dc, r, position);
        return;
    }
    Frame(dc, r);
    DrawEntryMarks(dc, r, e);
}

void NV_MULDLGColorBar::moveHalfCell(int position, const RECT& cell) { MarkDropPlace(position, cell); }

// A release outside the cells is passed on as -1, and the drop place is then worked out with the
// help of lastHovered. GRID_NO_DROP leaves the order and the image alone.
void NV_MULDLGColorBar::exchangeCells(int position, int inside) {
    const int to = MultiBarDropIndex(Grid, inside ? position : -1, lastHovered);
    if (to == GRID_NO_DROP) return;
    ImageStale = 1;
    changeLayerPosition(dragSourceEntry, to);
}

void NV_MULDLGColorBar::DropEntry(int releasePosition) { exchangeCells(releasePosition, releasePosition >= 0); }

// --- pick-one bar ---------------------------------------------------------------------------------

NV_VisibleColorBar::NV_VisibleColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int count,
                                       tagColorInfo* entries, int rows, int columns, int cellWidth, int cellHeight,
                                       int mostVisible, int singleActive, TModule* module)
    : NV_MULDLGColorBar(parent, id, x, y, visibleCells, count, entries, rows, columns, cellWidth, cellHeight, mostVisible,
                        1, module),
      SingleActive(singleActive) {
    // This writes into the caller's own array, so any selection or hidden state it held is
    // replaced.
    for (int i = 0; Entries.entries && i < Entries.count; ++i) Entries.entries[i].status = CI_SHOWN;
}

void NV_VisibleColorBar::setActiveColor(int entry) {
    if (SingleActive) NV_DLGColorBar::setActiveColor(entry);
    // Picked is set before the message goes out, so a parent that asks during the notice sees the
    // new choice. Only the low 16 bits of the entry are sent, and -1 arrives as 65535.
    Picked = entry;
    ::SendMessageA(::GetParent(Handle), NV_CB_STATUS, static_cast<WPARAM>(Id), static_cast<LPARAM>(entry) & 0xFFFF);
}
