/*
 * Edits arrays of colour entries in place, works out where a dragged colour lands, and packs
 * colours into an 8-bit bitmap in memory. Selection lives in each entry's status, so it is
 * recounted from the array when needed and travels with an entry that moves. The one piece of
 * state outside the array is the remembered index, which ToggleVisibility sets and ShowAll uses
 * up. The two drop functions only compute an index from the grid's offset and arrow states; they
 * change no entry.
 */
#include "palettes/colorentries.h"
#include <algorithm>

int ColorEntries::SelectedCount() const {
    int n = 0;
    for (int i = 0; entries && i < count; ++i)
        if (entries[i].status == CI_SELECTED) ++n;
    return n;
}

// A hidden entry made active becomes visible again, while other hidden entries stay hidden. The
// index is checked first, so a bad one leaves the old selection standing.
void ColorEntries::SetActive(int e) {
    if (!Has(e)) return;
    for (int i = 0; i < count; ++i)
        if (entries[i].status == CI_SELECTED) entries[i].status = CI_SHOWN;
    entries[e].status = CI_SELECTED;
}

void ColorEntries::ChangeStatus(int e, int mode) {
    if (!Has(e)) return;
    switch (mode) {
    case 0: {
        short& s = entries[e].status;
        if (s == CI_SELECTED) break;
        s = s == CI_SHOWN ? CI_HIDDEN : CI_SHOWN;
        break;
    }
    case 1:
    case 2:
        // This pass overwrites every status, the chosen entry's too, so the selection has to be
        // set after it.
        for (int i = 0; i < count; ++i) entries[i].status = mode == 1 ? CI_SHOWN : CI_HIDDEN;
        entries[e].status = CI_SELECTED;
        break;
    default:
        break;
    }
}

// The target is the index the entry has afterwards: with A B C D, Move(0, 2) gives B C A D and
// Move(3, 1) gives A D B C. Targets outside the array are pulled to its ends.
void ColorEntries::Move(int from, int to) {
    if (!entries || count < 2 || !Has(from)) return;
    if (to < 0) to = 0;
    if (to >= count) to = count - 1;
    if (to == from) return;
    const tagColorInfo moving = entries[from];
    // The source and destination ranges overlap, so the copy direction follows the shift; the
    // other direction would overwrite entries before they are read.
    if (from < to) std::copy(entries + from + 1, entries + to + 1, entries + from);
    else std::copy_backward(entries + to, entries + from, entries + from + 1);
    entries[to] = moving;
}

SelectNotice MultiSelectEntries::ToggleSelection(int e) {
    if (!Has(e)) return SelectNotice::None;
    short& s = entries[e].status;
    if (s == CI_SELECTED) {
        s = CI_SHOWN;
        return SelectNotice::Deselected;
    }
    // One entry must stay unselected: of 5 entries a fourth can be selected, a fifth cannot. A
    // lone entry can never be selected this way.
    if (SelectedCount() >= count - 1) return SelectNotice::None;
    const bool wasHidden = s == CI_HIDDEN;
    s = CI_SELECTED;
    return wasHidden ? SelectNotice::SelectedHidden : SelectNotice::Selected;
}

void MultiSelectEntries::SetSelect(int e, bool on) {
    if (!Has(e)) return;
    if (!on) entries[e].status = CI_SHOWN;
    else if (entries[e].status != CI_SELECTED && SelectedCount() < count - 1) entries[e].status = CI_SELECTED;
}

void MultiSelectEntries::ToggleVisibility(int e) {
    if (!Has(e)) return;
    short& s = entries[e].status;
    if (s == CI_SELECTED) {
        s = CI_HIDDEN;
        remembered = e;
        return;
    }
    s = s == CI_SHOWN ? CI_HIDDEN : CI_SHOWN;
    // Forgetting the earlier entry keeps a later ShowAll from selecting it again.
    remembered = -1;
}

bool MultiSelectEntries::ShowAll(int e) {
    bool anyHidden = false;
    for (int i = 0; entries && i < count; ++i) {
        short& s = entries[i].status;
        if (s == CI_HIDDEN) anyHidden = true;
        // Tested before the general case, which would merely show the entry. Entries still
        // selected keep their selection.
        if (i == remembered && i == e && s == CI_HIDDEN) s = CI_SELECTED;
        else if (s != CI_SELECTED) s = CI_SHOWN;
    }
    remembered = -1;
    return anyHidden;
}

namespace {
// The cell a drop counts: the release cell, or the last one passed when released outside.
int DropPosition(int releasePosition, int lastHovered) {
    return releasePosition >= 0 ? releasePosition : lastHovered;
}
}  // namespace

int DocBarDropAfter(const CellGrid& grid, int releasePosition, int lastHovered) {
    const int entries = grid.Entries();
    if (releasePosition == 0 && grid.backState == GRID_ARROW_DISABLED) return -1;
    if (releasePosition == grid.visible - 1 && grid.forwardState == GRID_ARROW_DISABLED) return entries - 1;
    const int p = DropPosition(releasePosition, lastHovered);
    if (p < 0) return GRID_NO_DROP;
    // The limit is the entry count, not the last index, so an empty cell past the end gives the
    // last entry to go after. With offset -1, cell 3 shows entry 2 and yields 1, which puts the
    // colour just before entry 2.
    const int t = std::min(p + grid.offset, entries);
    return t <= 0 ? -1 : t - 1;
}

int MultiBarDropIndex(const CellGrid& grid, int releasePosition, int lastHovered) {
    const int entries = grid.Entries();
    if (releasePosition == 0 && grid.backState == GRID_ARROW_DISABLED) return 0;
    if (releasePosition == grid.visible - 1 && grid.forwardState == GRID_ARROW_DISABLED) return entries - 1;
    const int p = DropPosition(releasePosition, lastHovered);
    if (p < 0) return GRID_NO_DROP;
    // Here the result is the landing index itself: with offset -1, cell 3 yields 2, and anything
    // past the end yields the last index.
    const int t = std::min(p + grid.offset, entries - 1);
    return t <= 0 ? 0 : t;
}

namespace {
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
}  // namespace

std::vector<uint8_t> ColorbarDibBytes(const uint32_t* colours, int first, int last) {
    const int n = last - first + 1;
    // A pixel is one byte, so it can address at most 256 colours.
    if (!colours || first < 0 || n <= 0 || n > 256) return {};
    // Rounds up to a multiple of 4: 17 pixels take 20 bytes.
    const uint32_t row = (static_cast<uint32_t>(n) + 3) & ~3u;
    const uint32_t perMetre = 11811;  // 300 dots per inch
    // Zero filling leaves the unused colour table entries black and the row padding 0.
    std::vector<uint8_t> b(40 + 256 * 4 + row, 0);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<uint32_t>(n));
    Put32(b, 8, 1);
    Put16(b, 12, 1);
    Put16(b, 14, 8);
    Put32(b, 16, 0);  // no compression
    Put32(b, 20, row);
    Put32(b, 24, perMetre);
    Put32(b, 28, perMetre);
    Put32(b, 32, 256);
    Put32(b, 36, static_cast<uint32_t>(n));
    for (int j = 0; j < n; ++j) {
        const uint32_t c = colours[first + j];  // red in the low byte
        const size_t q = 40 + 4 * static_cast<size_t>(j);
        // The colour table stores blue, green, red and a reserved zero, the reverse of the source
        // order.
        b[q] = static_cast<uint8_t>(c >> 16);
        b[q + 1] = static_cast<uint8_t>(c >> 8);
        b[q + 2] = static_cast<uint8_t>(c);
        b[40 + 1024 + j] = static_cast<uint8_t>(j);
    }
    return b;
}
