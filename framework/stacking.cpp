#include "framework/stacking.h"
#include <vector>

bool NVIsOwnedBy(HWND w, HWND owner) {
    if (!w || !owner || w == owner) return false;
    // Owner chains are short; the bound only guards against a cycle the system would never make.
    for (int depth = 0; depth < 32 && w; ++depth) {
        w = ::GetWindow(w, GW_OWNER);
        if (w == owner) return true;
    }
    return false;
}

HWND NVDialogOwner(HWND hint, HWND fallback) {
    HWND w = hint && ::IsWindow(hint) ? ::GetAncestor(hint, GA_ROOT) : nullptr;
    if (!w && fallback && ::IsWindow(fallback)) w = fallback;
    if (!w) return nullptr;
    if (!::IsWindowEnabled(w)) {
        HWND modal = ::GetLastActivePopup(w);
        if (modal && modal != w && ::IsWindowVisible(modal) && ::IsWindowEnabled(modal)) w = modal;
    }
    return w;
}

int NVKeepOwnedAbove(HWND owner) {
    if (!owner || !::IsWindowVisible(owner)) return 0;
    std::vector<HWND> owned;  // top first
    int below = 0;
    bool pastOwner = false;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == owner) {
            pastOwner = true;
            continue;
        }
        if (!::IsWindowVisible(w) || (::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) continue;
        if (!NVIsOwnedBy(w, owner)) continue;
        owned.push_back(w);
        if (pastOwner) ++below;
    }
    if (!below) return 0;
    // The lowest first, each to the top: the last placed, the one that was highest, ends on top.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return below;
}

void NVActivateUnlessModal(HWND frame) {
    if (!frame || !::IsWindowEnabled(frame) || ::GetActiveWindow() == frame) return;
    ::SetActiveWindow(frame);
}
