/*
 * Works out how much of a document window is left for drawing, and makes, deletes and redraws the
 * rulers around that area. The measuring starts from the client rectangle and takes off a strip
 * for what is shown at its edges. The ruler routines work on the current document's environment,
 * where the switch and the window pointers are separate: the switch can be on while the pointers
 * are still null.
 */
#include "palettes/viewlayout.h"
#include "engine/common/common.h"
#include "framework/window.h"

RECT NVCalculateDrawArea(const RECT& client, bool docked, bool rulersShown, bool viewPaletteShown,
                         bool infoBoxShown, bool colorBarShown) {
    RECT r = client;
    if (docked) r.left += 32;
    if (rulersShown) {
        r.left += NV_RULER_THICKNESS;
        r.top += NV_RULER_THICKNESS;
    }
    // The view palette and the information box share one strip, so 30 comes off once even with
    // both shown. A docked 800 by 600 client with rulers, view palette and colour bar gives left
    // 48, top 16, right 782, bottom 570.
    if (docked && (viewPaletteShown || infoBoxShown)) r.bottom -= 30;
    if (docked && colorBarShown) r.right -= 18;
    return r;
}

int NVGetDrawArea(RECT* rect) {
    LocalEnv* env = CurrentEnv();
    if (!rect || !env || !env->viewWindow || !env->docWindow || ::GetParent(env->viewWindow) != env->docWindow)
        return 0;
    RECT client{};
    ::GetClientRect(env->docWindow, &client);
    const GlobalEnv* g = gGlobalEnv;
    *rect = NVCalculateDrawArea(client, g->docked != 0, env->rulersShown != 0, g->viewPaletteShown != 0,
                                g->infoBoxShown != 0, g->colorBarShown != 0);
    return 1;
}

namespace {
void DeleteRulerWindows(LocalEnv* env) {
    delete env->horzRuler;
    delete env->vertRuler;
    delete static_cast<TNVGuideMark*>(env->guideMark);
    // Cleared because NVRedrawRulers tests these pointers, and a second call must find nothing
    // left to delete.
    env->horzRuler = nullptr;
    env->vertRuler = nullptr;
    env->guideMark = nullptr;
}
}  // namespace

void NVShowRulers(TWindow* docWindow) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    env->rulersShown = 1;
    if (!docWindow || !docWindow->GetHandle()) return;
    DeleteRulerWindows(env);
    RECT client = docWindow->GetClientRect();
    NVRulerLayout layout = NVCurrentRulerLayout(client);
    auto* horizontal = new TNVRuler(docWindow, NV_RULER_HORIZONTAL, layout.horizontal);
    auto* vertical = new TNVRuler(docWindow, NV_RULER_VERTICAL, layout.vertical);
    auto* corner = new TNVGuideMark(docWindow, layout.corner);
    horizontal->Create();
    vertical->Create();
    corner->Create();
    env->horzRuler = horizontal;
    env->vertRuler = vertical;
    env->guideMark = corner;
}

void NVHideRulers() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    env->rulersShown = 0;
    DeleteRulerWindows(env);
}

void NVRedrawRulers() {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->rulersShown) return;
    if (env->vertRuler) env->vertRuler->DrawRuler();
    if (env->horzRuler) env->horzRuler->DrawRuler();
}
