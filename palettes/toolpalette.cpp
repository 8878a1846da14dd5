#include "palettes/toolpalette.h"
#include <algorithm>

BitmapToolPalette* drawToolPalette = nullptr;
BitmapToolPalette* plotToolPalette = nullptr;
BitmapToolPalette* paintToolPalette = nullptr;
BitmapToolPalette* viewToolPalette = nullptr;
BitmapToolPalette* mainPalette = nullptr;
TNVReadout* freadout = nullptr;

BitmapToolPalette::BitmapToolPalette(short paletteId, std::vector<short> buttonIds)
    : Id(paletteId), Buttons(std::move(buttonIds)) {}

void BitmapToolPalette::GetPaletteDimension(POINT* origin, tagButtonDimension* dimension) const {
    if (origin) *origin = Origin;
    if (dimension) *dimension = Dimension;
}

void BitmapToolPalette::SetPaletteDimension(const POINT& origin, const tagButtonDimension& dimension) {
    Origin = origin;
    Dimension = dimension;
}

void BitmapToolPalette::HilightActiveButton(int index) {
    Hilited = index >= 0 && index < static_cast<int>(Buttons.size()) ? index : -1;
}

void BitmapToolPalette::AdjustHiliteStatusByID(short id) {
    auto it = std::find(Buttons.begin(), Buttons.end(), id);
    Hilited = it == Buttons.end() ? -1 : static_cast<int>(it - Buttons.begin());
}

void BitmapToolPalette::AdjustToggleButtonHiliteStatusByID(short id, int down) {
    auto it = std::find(TogglesDown.begin(), TogglesDown.end(), id);
    if (down && it == TogglesDown.end()) TogglesDown.push_back(id);
    if (!down && it != TogglesDown.end()) TogglesDown.erase(it);
}

void BitmapToolPalette::Show(int showCommand) { Shown = showCommand != SW_HIDE; }

short BitmapToolPalette::GetHilitedId() const { return Hilited >= 0 ? Buttons[static_cast<size_t>(Hilited)] : 0; }

bool BitmapToolPalette::IsToggleDown(short id) const {
    return std::find(TogglesDown.begin(), TogglesDown.end(), id) != TogglesDown.end();
}
