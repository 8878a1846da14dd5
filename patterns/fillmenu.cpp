/*
 * Rebuilds the pattern part of the Fill menu when it opens and carries out the item chosen from
 * it. The menu and the command are tied by position: pattern i gets the command number
 * CMD_FILLMENU_PATTERN_FIRST + i, and the command turns that number back into entry i to look up
 * the name. The item texts live in one list shared by whichever menu was refreshed last, with the
 * two fixed items' texts at its front.
 */
#include "patterns/fillmenu.h"

#include <deque>
#include <string>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "palettes/doccolorbar.h"
#include "palettes/toolpalette.h"
#include "patterns/patternfill.h"

namespace {

// The texts the owner-drawn items point at: they stay put while the menu is open.
std::deque<std::string>& ItemTexts() {
    // A deque leaves its other elements where they are when one is added or removed at the end, so
    // the c_str() pointers given to earlier items stay valid. A vector could move the strings as
    // it grows.
    static std::deque<std::string> texts;
    return texts;
}

void MakeOwnerDrawn(HMENU popup, UINT id) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // An item that is already owner-drawn is left alone, so its text is stored once only. The text
    // also has to be read before the change, while the item still has a string of its own.
    if (!::GetMenuItemInfoA(popup, id, FALSE, &info) || (info.fType & MFT_OWNERDRAW)) return;
    char text[64] = "";
    ::GetMenuStringA(popup, id, text, sizeof text, MF_BYCOMMAND);
    ItemTexts().push_back(text);
    UINT state = ::GetMenuState(popup, id, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    ::ModifyMenuA(popup, id, MF_BYCOMMAND | MF_OWNERDRAW | state, id, ItemTexts().back().c_str());
}

bool IsSeparator(HMENU popup, int pos) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoA(popup, static_cast<UINT>(pos), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

}  // namespace

bool NVRefreshFillMenu(HMENU popup) {
    if (!popup || ::GetMenuItemID(popup, 0) != CMD_FILLMENU_NONE) return false;
    MakeOwnerDrawn(popup, CMD_FILLMENU_NONE);
    MakeOwnerDrawn(popup, CMD_FILLMENU_SOLID);
    // The patterns stand between the two separators.
    while (::GetMenuItemCount(popup) > NV_FILLPOS_PATTERNS && !IsSeparator(popup, NV_FILLPOS_PATTERNS))
        ::DeleteMenu(popup, NV_FILLPOS_PATTERNS, MF_BYPOSITION);
    // The pattern items that pointed at the later texts have just been deleted from the menu, so
    // those strings can go now.
    std::deque<std::string>& texts = ItemTexts();
    // Only the two fixed texts stay from before.
    while (texts.size() > 2) texts.pop_back();
    const std::vector<std::string> names = GetPatternMenuNames();
    UINT at = NV_FILLPOS_PATTERNS;
    for (size_t i = 0; i < names.size(); ++i, ++at) {
        texts.push_back(names[i]);
        ::InsertMenuA(popup, at, MF_BYPOSITION | MF_OWNERDRAW, CMD_FILLMENU_PATTERN_FIRST + i, texts.back().c_str());
    }
    // The greyed line stands where the patterns would, so the next refresh deletes it along with
    // them.
    if (names.empty()) {
        char empty[128] = "";
        GetResString(IDS_PATTERN_MENU_EMPTY, empty, sizeof empty);
        ::InsertMenuA(popup, at, MF_BYPOSITION | MF_STRING | MF_GRAYED, 0, empty);
    }
    return true;
}

int HF_ApplyFill(FuncStatus* status, void*) {
    // Cancelled is the answer on all the early returns below; only a completed change sets
    // FS_DONE. The return value is 0 either way.
    status->status = FS_CANCELLED;
    DrawingDatabase* db = NVGetCurrentDrawing();
    LocalEnv* env = CurrentEnv();
    if (!db || !env) return 0;
    const unsigned id = static_cast<unsigned short>(env->subId);
    if (db->SelectionCount() == 0) {
        ShowAnyMessage(IDS_EDIT_SELECT_FIRST, env->docWindow);
        return 0;
    }
    int shown = NV_FILL_SOLID_ID;
    if (id == CMD_FILLMENU_NONE || id == CMD_FILLMENU_SOLID) {
        const uint8_t fill = id == CMD_FILLMENU_NONE ? kFillNone : kFillSolid;
        db->SetMark(5);
        for (int32_t e : db->Selection())
            if (db->Entry(e).type != kEntImage) db->SetFill(e, fill);
        db->SetMark(6);
        NVDrawingChanged();
        shown = id == CMD_FILLMENU_NONE ? NV_FILL_NONE_ID : NV_FILL_SOLID_ID;
    } else if (id >= CMD_FILLMENU_PATTERN_FIRST && id <= CMD_FILLMENU_PATTERN_LAST) {
        const int entry = static_cast<int>(id - CMD_FILLMENU_PATTERN_FIRST);
        const std::string name = GetPatternMenuString(entry);
        if (name.empty()) return 0;
        uint8_t known = 0;
        // Room matters only for a pattern the drawing does not have yet, since one already there
        // is reused with its id. Asking first lets a full drawing get its own message instead of
        // the one for a failed load.
        if (!GetPatternInfoByPatternName(&known, name.c_str(), nullptr) && !NVDrawingHasRoomForPattern()) {
            ShowAnyMessage(IDS_PATTERN_DRAWING_FULL, env->docWindow);
            return 0;
        }
        if (!ApplyPatternToObject(name.c_str())) {
            ShowAnyMessage(IDS_PATTERN_NOT_LOADED, env->docWindow);
            return 0;
        }
        shown = NV_FILLID_PATTERN_FIRST + entry;
    } else {
        return 0;
    }
    if (fcolorBar) fcolorBar->SetSelectedFill(shown);
    status->status = FS_DONE;
    return 0;
}
