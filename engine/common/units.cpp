/*
 * Looks up the scale, decimals and short name of a measurement unit in one constant table, which
 * the getters reach through the same checked row lookup.
 */
#include "engine/common/units.h"

namespace {
struct UnitRow {
    double perInch;
    int decimals;
    const char* name;
};

const UnitRow kUnits[] = {
    {1.0, 3, "in"},           // 1 inch
    {1.0 / 12.0, 4, "ft"},    // 2 foot
    {25.4, 2, "mm"},          // 3 millimetre
    {2.54, 3, "cm"},          // 4 centimetre
    {0.0254, 4, "m"},         // 5 metre
    {72.0, 1, "pt"},          // 6 point
};

// Code 4 reads index 3, cm; code 0 or 9 falls back to index 0, inches.
const UnitRow& Row(short code) { return kUnits[IsValidUnitCode(code) ? code - 1 : 0]; }
}  // namespace

bool IsValidUnitCode(short code) { return code >= NV_UNIT_FIRST && code <= NV_UNIT_LAST; }

double GetUnitConvertFactor(short code, double* factor) {
    double f = Row(code).perInch;
    if (factor) *factor = f;
    return f;
}

int GetUnitDecimals(short code) { return Row(code).decimals; }
const char* GetUnitName(short code) { return Row(code).name; }
char GetDecimalChar() { return '.'; }
