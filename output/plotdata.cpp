/*
 * Allocates, resizes and releases the memory blocks of the plot dialog. A block is a movable
 * global handle that stays locked while its pointer is in use, so handle and pointer are replaced
 * or cleared together. FreeHandle releases the grids and marks of the slots before the arrays in
 * which their handles are stored. The artwork image is not touched here; FreeArtworkImage releases
 * it. ResizeCopyMarks also updates copies, the bound that readers of the marks check against.
 */
#include "output/plotdata.h"
#include <cstring>
#include <vector>

// A request for zero bytes becomes one byte, since an empty movable block cannot be locked.
void* NVAllocLocked(HGLOBAL* handle, SIZE_T bytes) {
    *handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes ? bytes : 1);
    void* p = *handle ? ::GlobalLock(*handle) : nullptr;
    if (!p && *handle) {
        ::GlobalFree(*handle);
        *handle = nullptr;
    }
    return p;
}

void NVFreeLocked(HGLOBAL* handle) {
    if (!*handle) return;
    ::GlobalUnlock(*handle);
    ::GlobalFree(*handle);
    *handle = nullptr;
}

void FreeHandle(TPlotDialogInfo* info) {
    for (int i = 0; i < info->slotCount; ++i) {
        // The null tests allow for arrays that were never allocated. As every handle and pointer
        // ends up null, a second call does nothing.
        if (info->panels) {
            HGLOBAL h = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(info->panels[i].hGrid));
            NVFreeLocked(&h);
            info->panels[i].hGrid = info->panels[i].grid = 0;
        }
        if (info->selections) {
            NVFreeLocked(&info->selections[i].hMarks);
            info->selections[i].marks = nullptr;
        }
    }
    NVFreeLocked(&info->hPanels);
    NVFreeLocked(&info->hCurrentStrips);
    NVFreeLocked(&info->hSelections);
    NVFreeLocked(&info->hColors);
    NVFreeLocked(&info->hSetupNames);
    info->panels = nullptr;
    info->currentStrips = nullptr;
    info->selections = nullptr;
    info->colors = nullptr;
    info->setupNames = nullptr;
    if (info->macroMenu) ::DestroyMenu(info->macroMenu);
    info->macroMenu = nullptr;
}

bool ResizeCopyMarks(TPlotDialogInfo* info, int16_t newCopies) {
    int16_t old = info->copies;
    if (newCopies < 1) return false;
    // Every new block first, so that a failure leaves all slots as they were.
    std::vector<HGLOBAL> handles(info->slotCount, nullptr);
    std::vector<unsigned char*> blocks(info->slotCount, nullptr);
    for (int i = 0; i < info->slotCount; ++i) {
        blocks[i] = static_cast<unsigned char*>(NVAllocLocked(&handles[i], SIZE_T(newCopies) * NV_MARKS_PER_COPY));
        if (!blocks[i]) {
            for (int k = 0; k < i; ++k) NVFreeLocked(&handles[k]);
            ShowErrorMsg(3);
            return false;
        }
    }
    // Going from 2 copies to 5 keeps the marks of 2 and leaves the other 3 zero; going from 5 to 2
    // keeps the first 2.
    int keep = old < newCopies ? old : newCopies;
    for (int i = 0; i < info->slotCount; ++i) {
        SelectionRecord& s = info->selections[i];
        for (int c = 0; c < keep && s.marks; ++c)
            std::memcpy(blocks[i] + c * NV_MARKS_PER_COPY + NV_MARKS_FIRST, s.marks + c * NV_MARKS_PER_COPY + NV_MARKS_FIRST,
                        NV_GRID_ROWS);
        NVFreeLocked(&s.hMarks);
        s.hMarks = handles[i];
        s.marks = blocks[i];
    }
    info->copies = newCopies;
    return true;
}

int CurrentEntry(const TPlotDialogInfo& info) {
    for (int i = 0; i < info.colorCount; ++i)
        if (info.colors[i].status == CI_SELECTED) return i;
    return -1;
}
