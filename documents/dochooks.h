// What the drawing file code (loading, saving) needs of the document window and of the engine parts
// that come with it: the current document's environment, the placement of a merged drawing, the
// zoom to a loaded page, the fills a loaded drawing brings, the bitmap templates to save first, the
// wait cursor and the prompt. The document window sets them; an unset hook does nothing, except
// the placement, without which a merge says that it is not available and does not happen.
#pragma once
#include <windows.h>

struct LocalEnv;

struct NVDocFileHooks {
    LocalEnv* (*currentEnv)() = nullptr;
    // The user places a box of the merged drawing's size; 0 when cancelled.
    int (*placeBox)(double pageX, double pageY, double boxWidth, double boxHeight, double* dropX,
                    double* dropY) = nullptr;
    // Shows the page box; converted is 1 for a drawing converted from the older format.
    void (*zoomToPage)(double x0, double y0, double x1, double y1, int converted) = nullptr;
    // Adds the gradients, stripes and patterns of the loaded drawing to the document's lists and menus.
    void (*harvestFills)() = nullptr;
    // Offers the edited bitmap templates for saving before the drawing is saved.
    int (*saveChangedTemplates)() = nullptr;
    void (*waitCursor)(int step) = nullptr;   // 0 start, 1 step, 2 end
    void (*commandText)(int prompt) = nullptr;
    void (*clearAttentions)() = nullptr;
};

void NVSetDocFileHooks(const NVDocFileHooks& hooks);
const NVDocFileHooks& NVGetDocFileHooks();

// The current document's environment, null when there is none (or no hook).
LocalEnv* NVDocEnv();
void NVDocWaitCursor(int step);
