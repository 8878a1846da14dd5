// What the command loop asks of the engine between commands: the selection's highlight, the engine's
// own menu items and palette buttons, the current colours, and the floating readout.
#pragma once
#include <windows.h>

struct RGBColor;

// Removes the selection highlight from the current view (the view is repainted without it).
void ClearAllAttentions();
// Repaints rect of the current view from the off-screen image.
void SwapOffToForeground(const RECT* rect);
// Enables the engine's commands on the main menu by the current document's state (undo, redo,
// group and ungroup).
void ProcessMenuStatus();
// Tells the tool palettes whether anything is selected; they grey the buttons that need a selection.
void ProcessToolPaletteStatus(bool selection, const unsigned char* selectionInfo);
bool NVToolPaletteSelectionState();
// The cells of the current colour and of the panel colour.
void NVGetCurrColor(RGBColor** current, RGBColor** panel);

// The floating coordinate readout: one pair of values for each readout kind.
class TNVReadout {
public:
    enum { KINDS = 16 };
    virtual ~TNVReadout() = default;
    // Shows the two values of one readout kind.
    virtual void SetReadout(short kind, double a, double b);
    void GetReadout(short kind, double* a, double* b) const;
    // The window's readouts (made once its window exists).
    virtual void CreateReadouts() {}
    virtual bool Create() { return false; }
    // Releases the cached device context of its window.
    virtual void ReleaseCachedDC() {}

protected:
    double Values[KINDS][2] = {};
};

// The cells fetched at start-up.
extern RGBColor* gCurrColor;
extern RGBColor* gPanelColor;
