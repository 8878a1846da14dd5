// Draw and plot modes, the panel objects of plot mode, the queue's set-up list and its set-up window.
#include "output/cutplot.h"
#include "commands/handlers.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/cmdids.h"
#include "engine/resources/resids.h"
#include "images/paintmode.h"
#include <cstdio>
#include <cstring>

namespace {
// Plot mode hides the fills of the document it is entered in; draw mode shows them again. One value
// for the whole program.
int32_t gSavedShowFills = 1;

// State 0 asks for panels whose output flag is clear, any other value for those with it set. An
// object without panel settings, or on a hidden layer, fails either way.
bool Qualifies(int32_t e, int16_t state) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const PanelSettingsData* s = db ? db->PanelSettings(e) : nullptr;
    return s && GetColorLayerStatus(e) != kLayerHidden && ((s->bytes[14] & kPanelOutput) != 0) == (state != 0);
}

void RelabelTemplateItem(LocalEnv* env) {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (!bar) return;
    // A maximised MDI child puts its system menu at position 0 of the menu bar and pushes the
    // other menus one place right, so the menu found at 3 is then at 4.
    HMENU sub = ::GetSubMenu(bar, env->docWindow && ::IsZoomed(env->docWindow) ? 4 : 3);
    char text[128] = "";
    GetResString(40254, text, sizeof text);
    if (sub) ReplaceMenuItemString(sub, CMD_TOGGLETEMPLATE, text);
}

// Both mode commands set mode and showFills before calling this, so that Regen already works with
// the new values.
void EnterMode(LocalEnv* env, FuncStatus* status) {
    RelabelTemplateItem(env);
    env->workListHead = GetActiveHead();
    Regen();
    status->status = FS_DONE;
    UpdateLayoutCheckMark();
}
}  // namespace

int IsThereAnyPanel(int16_t state) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return 0;
    for (int32_t e : db->ChainMembers(PanelChainHead()))
        if (Qualifies(e, state)) return 1;
    return 0;
}

void SelectAllPanels(int16_t state) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !InPlotMode()) return;
    // The selection is emptied first, so that afterwards it holds just the panels that qualify.
    if (GetSelectCount() > 0) {
        ClearAllAttentions();
        ResetSelectStack();
    }
    for (int32_t e : db->ChainMembers(PanelChainHead()))
        if (Qualifies(e, state)) InsertSelectStack(e);
}

int GetSetupIndexByName(const char* list, const char* name) {
    size_t n = name ? std::strlen(name) : 0;
    size_t len = list ? std::strlen(list) : 0;
    if (n == 0 || len == 0) return -1;
    // The list supplies its own separator as its last character. With the list "A;B;" and the name
    // "B", the separator is ';', the first comparison fails, the search moves to offset 2 and the
    // result is 1.
    char separator = list[len - 1];
    int count = 0;
    for (size_t at = 0; at < len - 1;) {
        if (std::strncmp(list + at, name, n) == 0) return count;
        const char* next = std::strchr(list + at, separator);
        if (!next) break;
        at = static_cast<size_t>(next - list) + 1;
        ++count;
    }
    return -1;
}

void PlotterSetup(HWND parent) {
    if (!HasOwnership()) {
        short len = 0;
        if (!ReConnect(parent, 1, 0, 0) || !GetSetupNameListLen(&len) || len < 1) return;
    }
    // Results other than 0 and 1 end the command without a set-up window or a message.
    int where = gDDEPtr()->IsLocalJX();
    if (where == 1) {
        QueueSetup(0);
    } else if (where == 0) {
        char computer[32] = "", format[512] = "", text[1024] = "";
        gDDEPtr()->GetConnectionName(computer);
        GetResString(8111, format, sizeof format);
        std::snprintf(text, sizeof text, format, "Runwell", computer, "Runwell");
        ::MessageBoxA(parent, text, kNVMessageCaption, 0x2030);
    }
}

int HF_DrawMode(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    if (!env) {
        status->status = FS_CANCELLED;
        return 1;
    }
    // What was painted is stored first; when it cannot be written the document stays as it is.
    if (!NVStorePaintedImage(env)) {
        status->status = FS_CANCELLED;
        return 1;
    }
    env->mode = DOC_MODE_DRAW;
    env->showFills = gSavedShowFills;
    EnterMode(env, status);
    return 1;
}

int HF_PanelMode(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    if (!env) return 1;
    if (!CheckAndConnectRW(env->docWindow, 0)) {
        // When the connection check fails, the status carries a command id instead of a completion
        // state, and the mode and the fills stay untouched.
        status->status = CMD_DRAWMODE;
        return 1;
    }
    if (!NVStorePaintedImage(env)) return 1;
    env->mode = DOC_MODE_PLOT;
    // The setting must be saved before the next line clears it, because draw mode restores exactly
    // this value.
    gSavedShowFills = env->showFills;
    env->showFills = 0;
    EnterMode(env, status);
    return 1;
}
