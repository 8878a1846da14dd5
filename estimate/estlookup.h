// Price lookups in the loaded estimate database, and the estimate's units.
//
// Every lookup hands back one item's unit cost, markup percent, minimum charge and surcharge rate
// through four double pointers and its unit code through a text of at least 16 bytes. When nothing
// is found the outputs are left as they were. A type without items counts as not found.
#ifndef NV_ESTIMATE_ESTLOOKUP_H
#define NV_ESTIMATE_ESTLOOKUP_H

#include <cstdint>

// Turns square inches into the estimate's area unit when that unit is not one of the known area
// codes; 0 until the sheet sets it, and kept between sheets.
extern double areaUnitConvertFactor;

// Item by type and item name in a group; with byName clear, the type's first item, whose name is
// then written into itemName (at least 32 bytes). 1 found, 0 not.
int GetUCostMkupFromFile(int16_t group, const char* typeName, char* itemName, double* unitCost,
                         double* markup, double* minimum, double* surchargeRate, char* unit,
                         int byName);
// The built-in price of a measured row: the first item of the type with that name in group 3.
// `number` and `text` are not used (callers pass a row kind number and the row's item name).
int GetBuiltInUCostMkupFromFile(int16_t number, const char* typeName, const char* text,
                                double* unitCost, double* markup, double* minimum,
                                double* surchargeRate, char* unit);
// The lettering price of a style (group 4) for a text height in inches: the first item whose
// threshold (the number its name begins with, in the item's unit) is at least the height; the
// last item when none is.
int GetTextSizeCost(const char* typeName, long double height, double* unitCost, double* markup,
                    double* minimum, double* surchargeRate, char* unit);
// The database's area unit code for the current unit system into buf (at least 16 bytes); empty
// when no database is loaded. Always 1.
int GetAreaUnit(char* buf);

// A value in inches (or square inches with areaFlag) in the unit `code`. Unknown codes use the
// engine's unit factor (squared with factorOnly, which then gives the factor alone) or, for areas,
// areaUnitConvertFactor. Unless factorOnly the result is rounded to two decimals.
long double UnitConvert(const char* code, double value, int areaFlag, int factorOnly);

enum : int16_t {
  UNIT_CODE_TO_NAME = 0,
  UNIT_NAME_TO_CODE = 1,
  UNIT_CODE_FREE = 2,
};
// Mode 0: the display name of a code ("U=Name" custom codes give Name); mode 1: the code of a
// display name, compared without regard to case; mode 2: frees the name tables and gives null.
// The result is a table entry or (part of) the given text: copy it, never free it. A text that
// matches nothing comes back unchanged. Any other mode gives null.
const char* Process_UnitCode(const char* text, int16_t mode);

// The display name of the current drawing unit into buf; empty when it cannot be loaded.
void MyGetUnitString(char* buf, int size);
// The display name of the square of the drawing unit ("Square Inches"): the areas' unit when no price
// database names one.
void MyGetAreaUnitString(char* buf, int size);

#endif
