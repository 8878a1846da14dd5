/*
 * Keeps, for each document's LocalEnv, the handle squares painted on its view and the pixels they
 * covered, so that they can be taken off without a redraw. DrawStackAttentions first clears the
 * old marks, then saves and paints eight squares; ClearAllAttentions copies the covered pixels
 * back. DoStageDrawFunc wraps these two around a scroll, and NVForgetAttentions drops marks that
 * other drawing has overwritten. The state is found through CurrentEnv(), and without one nothing
 * is drawn or changed.
 */
#include "engine/common/attention.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/screen.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// The marks of one document and the pixels they cover, one slot per mark in a strip bitmap.
struct Mark {
    RECT rect;
    int slot;  // where the covered pixels are kept
};
struct Marks {
    std::vector<Mark> rects;
    HDC saveDC = nullptr;
    HBITMAP save = nullptr;
    HGDIOBJ oldSave = nullptr;
    int slots = 0;
    // Set at stage 4 when marks were showing, and used up by stage 1.
    bool suspended = false;
};

std::map<const LocalEnv*, Marks> gMarks;


// The old bitmap goes back into the context first, because GDI does not delete a bitmap that is
// still selected into one.
void FreeSave(Marks& m) {
    if (m.saveDC) {
        ::SelectObject(m.saveDC, m.oldSave);
        ::DeleteDC(m.saveDC);
    }
    if (m.save) ::DeleteObject(m.save);
    m.saveDC = nullptr;
    m.save = nullptr;
    m.slots = 0;
}

// Growing the strip discards the pixels kept so far, so the old marks must be off the view by
// then. Eight slots take 48 by 6 pixels, and slot 3 starts at x = 18.
bool EnsureSlots(Marks& m, HDC view, int slots) {
    if (m.saveDC && m.slots >= slots) return true;
    FreeSave(m);
    m.saveDC = ::CreateCompatibleDC(view);
    // Made from the view's context, since a new memory context holds a monochrome bitmap and would
    // yield another without colours.
    m.save = ::CreateCompatibleBitmap(view, slots * NV_HANDLE_PIXELS, NV_HANDLE_PIXELS);
    if (!m.saveDC || !m.save) {
        FreeSave(m);
        return false;
    }
    m.oldSave = ::SelectObject(m.saveDC, m.save);
    m.slots = slots;
    return true;
}

// The view's device context: the cell, or one taken from the view window for the call.
struct ViewDC {
    explicit ViewDC(LocalEnv* env) {
        dc = env->viewDC;
        if (!dc && env->viewWindow && ::IsWindow(env->viewWindow)) {
            window = env->viewWindow;
            dc = ::GetDC(window);
        }
    }
    ~ViewDC() {
        if (window) ::ReleaseDC(window, dc);
    }
    HDC dc = nullptr;
    // Set only when the context was taken here, so the destructor leaves the document's own viewDC
    // alone.
    HWND window = nullptr;
};

// Rounds to the nearest pixel, halves upwards (2.5 gives 3, -2.5 gives -2). The clamp keeps
// far-off points within what the cast can hold.
LONG Pixel(double v) { return static_cast<LONG>(std::floor(std::clamp(v, -30000.0, 30000.0) + 0.5)); }

}  // namespace

void InitAttBitmap(HDC) {
    if (LocalEnv* env = CurrentEnv()) {
        auto it = gMarks.find(env);
        if (it == gMarks.end()) return;
        FreeSave(it->second);
        gMarks.erase(it);
    }
}

void ClearAllAttentions() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    auto it = gMarks.find(env);
    if (it == gMarks.end() || it->second.rects.empty()) return;
    Marks& m = it->second;
    ViewDC view(env);
    if (view.dc) {
        // Last drawn first, so that overlapping marks give back the original pixels.
        for (size_t i = m.rects.size(); i-- > 0;) {
            const RECT& r = m.rects[i].rect;
            int w = r.right - r.left, h = r.bottom - r.top, slot = m.rects[i].slot;
            if (env->offscreenDC)
                ::BitBlt(view.dc, r.left, r.top, w, h, env->offscreenDC, r.left, r.top, SRCCOPY);
            else if (m.saveDC && slot >= 0 && slot < m.slots)
                ::BitBlt(view.dc, r.left, r.top, w, h, m.saveDC, slot * NV_HANDLE_PIXELS, 0, SRCCOPY);
        }
    }
    m.rects.clear();
}

void DrawStackAttentions() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    ClearAllAttentions();
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) return;
    NVExtent x = db->SelectionExtent();
    if (x.IsEmpty()) return;
    ViewDC view(env);
    if (!view.dc) return;
    const ScreenInfo& s = **_gDrawScreen;
    LONG l = Pixel(s.left + (x.xmin - s.x1) * s.scale), r = Pixel(s.left + (x.xmax - s.x1) * s.scale);
    // Drawing y grows upwards and pixel y downwards, so ymax gives the top edge.
    LONG t = Pixel(s.top + (s.y1 - x.ymax) * s.scale), b = Pixel(s.top + (s.y1 - x.ymin) * s.scale);
    LONG mx = (l + r) / 2, my = (t + b) / 2;
    const POINT at[8] = {{l, t}, {mx, t}, {r, t}, {r, my}, {r, b}, {mx, b}, {l, b}, {l, my}};
    Marks& m = gMarks[env];
    bool saving = EnsureSlots(m, view.dc, 8);
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    constexpr int half = NV_HANDLE_PIXELS / 2;
    for (int i = 0; i < 8; ++i) {
        // With half = 3, a handle at x = 100 spans 97 to 103, the right edge excluded: six pixels.
        RECT h{at[i].x - half, at[i].y - half, at[i].x - half + NV_HANDLE_PIXELS, at[i].y - half + NV_HANDLE_PIXELS};
        if (saving)
            ::BitBlt(m.saveDC, i * NV_HANDLE_PIXELS, 0, NV_HANDLE_PIXELS, NV_HANDLE_PIXELS, view.dc, h.left, h.top,
                     SRCCOPY);
        ::FillRect(view.dc, &h, black);
        // Slot -1 means no pixels were kept, so only the off-screen image can restore this mark.
        m.rects.push_back(Mark{h, saving ? i : -1});
    }
}

void DoStageDrawFunc(int stage) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    if (stage == 4) {
        // Read before the clearing, which empties the list being counted.
        bool shown = NVAttentionCount() > 0;
        ClearAllAttentions();
        gMarks[env].suspended = shown;
    } else if (stage == 1) {
        auto it = gMarks.find(env);
        if (it == gMarks.end() || !it->second.suspended) return;
        it->second.suspended = false;
        DrawStackAttentions();
    }
}

void NVForgetAttentions(const RECT* rect) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    auto it = gMarks.find(env);
    if (it == gMarks.end()) return;
    std::vector<Mark>& rects = it->second.rects;
    if (!rect) {
        rects.clear();
        return;
    }
    // A mark overlapped only in part is forgotten whole; one that merely touches the rectangle's
    // edge stays.
    std::erase_if(rects, [&](const Mark& m) {
        RECT both;
        return ::IntersectRect(&both, &m.rect, rect) != 0;
    });
}

int NVAttentionCount() {
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    auto it = gMarks.find(env);
    return it == gMarks.end() ? 0 : static_cast<int>(it->second.rects.size());
}
