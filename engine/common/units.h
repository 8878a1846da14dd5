// Measurement units. Drawing coordinates are always inches; a unit code says how lengths are shown
// to the user. The same six codes serve the drawing unit and the font-size unit.
//
//   code  unit         units per inch  decimals shown
//   1     inch         1               3
//   2     foot         1/12            4
//   3     millimetre   25.4            2
//   4     centimetre   2.54            3
//   5     metre        0.0254          4
//   6     point        72              1
//
// Standard C++ only.
#pragma once

enum NVUnitCode : short {
    NV_UNIT_INCH = 1,
    NV_UNIT_FOOT = 2,
    NV_UNIT_MILLIMETRE = 3,
    NV_UNIT_CENTIMETRE = 4,
    NV_UNIT_METRE = 5,
    NV_UNIT_POINT = 6,
};
constexpr short NV_UNIT_FIRST = NV_UNIT_INCH;
constexpr short NV_UNIT_LAST = NV_UNIT_POINT;
constexpr short NV_DEFAULT_DRAWING_UNIT = NV_UNIT_INCH;
constexpr short NV_DEFAULT_FONT_UNIT = NV_UNIT_POINT;

// True for the codes 1 to 6.
bool IsValidUnitCode(short code);
// Display units per inch of the code; a code outside 1 to 6 counts as inches. Also stored into
// *factor when it is given.
double GetUnitConvertFactor(short code, double* factor = nullptr);
// Number of decimals lengths in that unit are shown with (inches for an unknown code).
int GetUnitDecimals(short code);
// Short name shown after a value ("in", "ft", "mm", "cm", "m", "pt").
const char* GetUnitName(short code);

// The character dialogs accept and show as the decimal point.
char GetDecimalChar();
