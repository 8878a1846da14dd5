// What the drawing file code (loading, saving) needs of the document window beyond the engine's
// cells: the placement of a merged drawing, the zoom to a loaded page, the fills a loaded drawing
// brings, the bitmap templates to save first and the highlight marks to clear. The document window
// sets them. Without a placement a merge says that it is not available and does not happen; without
// a zoom the current drawing screen is zoomed; the others do nothing when unset.
#pragma once
#include <windows.h>

struct LocalEnv;

struct NVDocFileHooks {
    // The user places a box of the merged drawing's size; 0 when cancelled.
    int (*placeBox)(double pageX, double pageY, double boxWidth, double boxHeight, double* dropX,
                    double* dropY) = nullptr;
    // Shows the page box; converted is 1 for a drawing converted from the older format.
    void (*zoomToPage)(double x0, double y0, double x1, double y1, int converted) = nullptr;
    // Adds the gradients, stripes and patterns of the loaded drawing to the document's lists and menus;
    // merge is 1 when the drawing was merged into the document's own.
    void (*harvestFills)(int merge) = nullptr;
    // Offers the edited bitmap templates for saving before the drawing is saved.
    int (*saveChangedTemplates)() = nullptr;
    void (*clearAttentions)() = nullptr;
};

void NVSetDocFileHooks(const NVDocFileHooks& hooks);
const NVDocFileHooks& NVGetDocFileHooks();
// The program's own: the placement with the mouse, the fills into the document's working lists, the
// highlights cleared (the edited bitmap templates come with the templates). Every document window
// installs them when it is made.
void NVInstallDocFileHooks();

// Zooms to the page as the hook or, without one, the current drawing screen does it.
void NVDocZoomToPage(double x0, double y0, double x1, double y1, int converted);
