// Hue, saturation and value in whole percentages (the hexcone model), as the change-colour dialog
// shows them, and the palette-relative colours the dialog colour bars take.
//
// Standard C++ only.
#pragma once
#include <cstdint>

// Colours in dialog colour bars carry this flag over red | green << 8 | blue << 16.
constexpr uint32_t NV_PALETTE_RELATIVE = 0x02000000u;

// The colour of hue, saturation and value (each 0 to 100) as a palette-relative colour; channels are
// truncated, so a colour taken through RGB_TO_HSL and back may come out a little darker.
uint32_t HSL_TO_RGB(int hue, int saturation, int value);
// The hue, saturation and value of a colour (red in the low byte; the high byte is ignored).
void RGB_TO_HSL(short* hue, short* saturation, short* value, uint32_t colour);

// What an edit of a percentage (or a count) field becomes: the text the field keeps and whether it
// had to be replaced. A text is taken when it is empty, "0", or a value of 1 to `most` ending in a
// digit; a larger value becomes `most`, anything else the last accepted text.
struct NVFieldCheck {
    char text[8];
    bool replaced;
};
NVFieldCheck NVCheckCountText(const char* typed, const char* accepted, int most);
