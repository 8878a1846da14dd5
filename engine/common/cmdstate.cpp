/*
 * Sets the engine's menu items from the current document's state, and holds the palette's
 * selection flag and the two colour cells.
 */
#include "engine/common/cmdstate.h"
#include "engine/common/records.h"
#include "engine/common/envcells.h"
#include "engine/common/drawdb.h"
#include "engine/common/calltrace.h"
#include "engine/resources/cmdids.h"

namespace {
RGBColor gCurrentColor{0, 0, 0};
RGBColor gPanelColorValue{255, 255, 255};
bool gPaletteSelection = false;

}  // namespace

RGBColor* gCurrColor = nullptr;
RGBColor* gPanelColor = nullptr;

void ProcessMenuStatus() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    DrawingDatabase* db = NVGetCurrentDrawing();
    LocalEnv* env = CurrentEnv();
    // Without a menu bar or a document window the items keep their last state.
    if (!bar || !env || !env->docWindow) return;
    auto enable = [&](UINT id, bool on) { ::EnableMenuItem(bar, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(CMD_UNDO, db && db->CanUndo());
    enable(CMD_REDO, db && db->CanRedo());
    uint32_t selected = db ? db->SelectionCount() : 0;
    // One group anywhere in the selection is enough to allow ungrouping.
    bool groupSelected = false;
    if (db)
        for (int32_t e : db->Selection()) groupSelected = groupSelected || IsGroup(e);
    enable(CMD_UNGROUP, groupSelected);
    // Grouping needs at least two selected objects. The loop below relies on the kerning command
    // numbers being consecutive, in the order of the kerningMode values.
    enable(CMD_GROUP, selected >= 2);
    // The kerning mode new text gets.
    for (int mode = 0; mode <= CMD_KERNTEXT_EVEN - CMD_KERNTEXT_NONE; ++mode)
        ::CheckMenuItem(bar, CMD_KERNTEXT_NONE + mode, MF_BYCOMMAND | (env->kerningMode == mode ? MF_CHECKED : MF_UNCHECKED));
}

void ProcessToolPaletteStatus(bool selection, const unsigned char*) { gPaletteSelection = selection; }

bool NVToolPaletteSelectionState() { return gPaletteSelection; }

// Hands out the addresses of the cells themselves, so writing through them changes the colours for
// every holder. Either argument may be null.
void NVGetCurrColor(RGBColor** current, RGBColor** panel) {
    NVTraceCall("NVGetCurrColor");
    if (current) *current = &gCurrentColor;
    if (panel) *panel = &gPanelColorValue;
}
