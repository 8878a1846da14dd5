/*
 * Collects a client window's direct children and hands each document window to a callback; the
 * handle lookups are built on that walk and start afresh on each call. The rest takes activation
 * messages off the queue and posts them again.
 */
#include "shell/docwalk.h"
#include "shell/appwindow.h"
#include "engine/common/common.h"
#include <vector>

namespace {
HWND ClientHandle() { return gAppWindow ? gAppWindow->GetHandle() : nullptr; }
}  // namespace

void ForEachDocWindow(HWND client, const std::function<void(HWND)>& fn) {
    if (!client) return;
    // Collected first: a visit may close a window.
    std::vector<HWND> children;
    for (HWND w = ::GetWindow(client, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::GetParent(w) == client) children.push_back(w);
    HWND debug = Get_gDebugWin();
    // Tested right before its own visit, since an earlier callback may have destroyed this window.
    for (HWND w : children)
        if (w != debug && ::IsWindow(w)) fn(w);
}

HWND FindDocByHandle(HWND handle) {
    HWND found = nullptr;
    if (!handle) return nullptr;
    ForEachDocWindow(ClientHandle(), [&](HWND child) {
        if (child == handle) found = child;
    });
    return found;
}

HWND FindActiveDoc() {
    HWND found = nullptr;
    ForEachDocWindow(ClientHandle(), [&](HWND child) {
        LocalEnv* env = CurrentEnv();
        if (env && env->active) found = child;
    });
    return found;
}

bool IsCurrentDoc(HWND child) {
    LocalEnv* env = CurrentEnv();
    // The null test keeps a null child from matching an environment that has no document window.
    return env && env->docWindow && env->docWindow == child;
}

// The close is posted, so the window still exists when this returns.
void DoNVDrawCleanUp(HWND child) {
    if (!child || !::IsWindow(child)) return;
    ::BringWindowToTop(child);
    ::PostMessageA(child, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int FlushNVActiveMsg(MSG* msg) {
    MSG taken;
    // The null window filter matches messages posted to this thread's windows and to the thread
    // itself, so both routes of NVPostActivation are found.
    if (!::PeekMessageA(&taken, nullptr, NV_MSG_DOC_ACTIVATION, NV_MSG_DOC_ACTIVATION, PM_REMOVE)) return 0;
    if (msg) *msg = taken;
    return 1;
}

void PostNVActiveMsg(MSG* msg) {
    if (msg) NVPostActivation(msg->wParam, msg->lParam);
}

void NVPostActivation(WPARAM wp, LPARAM lp) {
    // The message number lies in the private range; other programs would read it as their own.
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    if (frame && ::IsWindow(frame)) ::PostMessageA(frame, NV_MSG_DOC_ACTIVATION, wp, lp);
    else ::PostThreadMessageA(::GetCurrentThreadId(), NV_MSG_DOC_ACTIVATION, wp, lp);
}
