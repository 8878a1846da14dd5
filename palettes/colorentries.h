// The rules by which the dialog colour bars change the status and order of their entries
// (tagColorInfo, which the cut/plot and print colour lists and colour tracing share too). The
// arrays belong to the dialogs; these rules change them in place. No window is needed.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/common/nvcolor.h"
#include "palettes/cellgrid.h"

// The rules of the dialog colour bar on an array of n entries. An entry outside 0 to n-1 changes
// nothing.
struct ColorEntries {
    tagColorInfo* entries = nullptr;
    int count = 0;

    bool Has(int e) const { return entries && e >= 0 && e < count; }
    int SelectedCount() const;
    // The one active entry: every other selected entry is shown.
    void SetActive(int e);
    // Mode 0 switches a shown entry hidden and back (an active entry stays), mode 1 shows every
    // entry with this one active, mode 2 hides every other entry with this one active.
    void ChangeStatus(int e, int mode);
    // Moves entry `from` to index `to` (-1: to the front), the entries between shifting by one.
    void Move(int from, int to);
};

// What a click told the multi-select bar's dialog.
enum class SelectNotice {
    None,       // nothing changed (the last unselected entry stays unselected)
    Deselected,
    Selected,
    SelectedHidden,  // a hidden entry was selected (and so shown again)
};

// The multi-select bar: any number of entries can be selected, short of all of them.
struct MultiSelectEntries : ColorEntries {
    int remembered = -1;  // the selected entry the last Shift-click hid

    // A click: a selected entry is deselected, any other selected unless only it is left.
    SelectNotice ToggleSelection(int e);
    // setSelect: on selects only while fewer than n-1 are selected; off shows the entry.
    void SetSelect(int e, bool on);
    // A Shift-click: shown becomes hidden, a selected entry hidden (and remembered), any other shown.
    void ToggleVisibility(int e);
    // A Shift-double-click: every unselected entry shown, and the entry its first click hid selected
    // again. True when an entry was hidden before.
    bool ShowAll(int e);
};

// Where a colour dragged in a bar lands, from the cell it was released on (or the last one it passed
// when released outside, -1 for none). Document bar: the index of the colour it goes after, -1 for
// the front. Multi-select bar: the index it moves to. GRID_NO_DROP when it lands nowhere.
enum : int { GRID_NO_DROP = -1000 };
int DocBarDropAfter(const CellGrid& grid, int releasePosition, int lastHovered);
int MultiBarDropIndex(const CellGrid& grid, int releasePosition, int lastHovered);

// The bitmap block of the multi-select bar's image: a bitmap information header (8 bits, one row
// of n = last - first + 1 pixels, 300 dots per inch), a 256-entry colour table whose entry j is
// colour first + j, and one row whose pixel j is j, padded to whole 32-bit words. Empty when the
// range is empty.
std::vector<uint8_t> ColorbarDibBytes(const uint32_t* colours, int first, int last);
