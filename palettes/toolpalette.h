// The tool palettes as the command loop sees them: where each stands, how its buttons are arranged,
// which button is highlighted and which toggle buttons are down, and whether it is shown. The
// palette globals of the current document are swapped with the document.
#pragma once
#include <windows.h>
#include <vector>
#include "engine/common/records.h"

class TNVReadout;

enum : short {
    NV_PALETTE_DRAW = 9000,
    NV_PALETTE_PLOT = 9100,
    NV_PALETTE_PAINT = 9200,
    NV_PALETTE_VIEW = 9300,
};

class BitmapToolPalette {
public:
    BitmapToolPalette(short paletteId, std::vector<short> buttonIds);
    virtual ~BitmapToolPalette() = default;

    short GetId() const { return Id; }
    // Origin (screen pixels) and arrangement.
    void GetPaletteDimension(POINT* origin, tagButtonDimension* dimension) const;
    void SetPaletteDimension(const POINT& origin, const tagButtonDimension& dimension);
    // Highlights the button at index (of the button list); -1 highlights none.
    void HilightActiveButton(int index);
    // Highlights the button that carries the command id; no button of that id leaves none.
    void AdjustHiliteStatusByID(short id);
    // Puts a toggle button up (0) or down (non-zero).
    void AdjustToggleButtonHiliteStatusByID(short id, int down);
    virtual void Show(int showCommand);

    bool IsShown() const { return Shown; }
    short GetHilitedId() const;
    bool IsToggleDown(short id) const;
    const std::vector<short>& GetButtonIds() const { return Buttons; }

protected:
    short Id;
    std::vector<short> Buttons;
    std::vector<short> TogglesDown;
    int Hilited = -1;
    POINT Origin{0, 0};
    tagButtonDimension Dimension{1, 1, 0};
    bool Shown = false;
};

extern BitmapToolPalette* drawToolPalette;
extern BitmapToolPalette* plotToolPalette;
extern BitmapToolPalette* paintToolPalette;
extern BitmapToolPalette* viewToolPalette;
// The palette of the current document's mode (one of the three above).
extern BitmapToolPalette* mainPalette;
// The floating coordinate readout (application-wide).
extern TNVReadout* freadout;
