/*
 * Finds prices in the loaded estimate database and converts lengths and areas to the units used
 * for pricing. The price lookups share one path: TypeWithItems finds the type, an item is picked
 * by name, position or height, and HandBack copies its figures out, so the figures are written
 * only on success. GetTextSizeCost also needs UnitConvert to bring the height into each item's
 * unit. Unit names and codes come from tables that Process_UnitCode fills on first need and keeps
 * until told to free them.
 */
#include "estimate/estlookup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/esttext.h"

double areaUnitConvertFactor = 0.0;

namespace {

void HandBack(const TEstItemInfo& item, double* unitCost, double* markup, double* minimum,
              double* surchargeRate, char* unit) {
  if (unitCost) *unitCost = item.unitCost;
  if (markup) *markup = item.markup;
  if (minimum) *minimum = item.minimum;
  if (surchargeRate) *surchargeRate = item.surchargeRate;
  EstCopyText(unit, item.unit, EST_UNIT_CODE_SIZE);
}

// The first type of that name, only when it has items to give.
const TEstTypeInfo* TypeWithItems(int group, const char* typeName) {
  const TEstTypeInfo* type = EstFindType(group, typeName);
  return EstItemAt(type, 0) ? type : nullptr;
}

// The factor is how many of the unit make one inch, or one square inch for the SQ_ codes.
struct UnitFactor {
  const char* code;
  long double factor;
};

// 24 inches times 1/12 gives 2 FT, and 288 square inches times 1/144 gives 2 SQ_FT. Codes are
// matched exactly, case included.
const UnitFactor kUnitFactors[] = {
    {"IN", 1.0L},        {"FT", 1.0L / 12},        {"YD", 1.0L / 36},    {"MI", 1.0L / 63360},
    {"MM", 25.4},        {"CM", 2.54},             {"M", 0.0254},        {"KM", 0.0000254},
    {"SQ_IN", 1.0L},     {"SQ_FT", 1.0L / 144},    {"SQ_YD", 1.0L / 1296}, {"SQ_MM", 645.16},
    {"SQ_CM", 6.4516},   {"SQ_M", 0.00064516},
};

bool IsCustomUnit(const char* text) {
  return text && (text[0] == 'U' || text[0] == 'u') && text[1] == '=';
}

// The display-name tables, filled from resource strings on first use.
enum { kLinearUnits = 14, kAreaUnits = 17, kUnitTextSize = 100 };
char* linearNames[kLinearUnits];
char* linearCodes[kLinearUnits];
char* areaNames[kAreaUnits];
char* areaCodes[kAreaUnits];
bool tablesFilled = false;

char* LoadCopy(int id) {
  char text[kUnitTextSize];
  EstLoadString(id, text, sizeof text);
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// A name and its code share one index, which lets Process_UnitCode go from either to the other, so
// the string ids of both lists must run in the same order.
void FillTables() {
  if (tablesFilled) return;
  for (int i = 0; i < kLinearUnits; ++i) {
    linearNames[i] = LoadCopy(IDS_EST_UNIT_NAMES + i);
    linearCodes[i] = LoadCopy(IDS_EST_UNIT_CODES + i);
  }
  for (int i = 0; i < kAreaUnits; ++i) {
    areaNames[i] = LoadCopy(IDS_EST_AREA_NAMES + i);
    areaCodes[i] = LoadCopy(IDS_EST_AREA_CODES + i);
  }
  tablesFilled = true;
}

// Any table pointer handed out by Process_UnitCode dangles after this. Clearing the flag lets the
// next conversion fill the tables again.
void FreeTables() {
  if (!tablesFilled) return;
  for (int i = 0; i < kLinearUnits; ++i) {
    std::free(linearNames[i]);
    std::free(linearCodes[i]);
    linearNames[i] = linearCodes[i] = nullptr;
  }
  for (int i = 0; i < kAreaUnits; ++i) {
    std::free(areaNames[i]);
    std::free(areaCodes[i]);
    areaNames[i] = areaCodes[i] = nullptr;
  }
  tablesFilled = false;
}

// An entry that could not be loaded is empty and matches nothing.
bool Same(const char* entry, const char* text) { return entry && entry[0] && std::strcmp(entry, text) == 0; }

void UpperCopy(char* dest, const char* src, size_t size) {
  EstCopyText(dest, src, size);
  for (char* p = dest; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

bool SameIgnoringCase(const char* entry, const char* upperText) {
  if (!entry || !entry[0]) return false;
  char upper[kUnitTextSize];
  UpperCopy(upper, entry, sizeof upper);
  return std::strcmp(upper, upperText) == 0;
}

}  // namespace

int GetUCostMkupFromFile(int16_t group, const char* typeName, char* itemName, double* unitCost,
                         double* markup, double* minimum, double* surchargeRate, char* unit,
                         int byName) {
  const TEstTypeInfo* type = TypeWithItems(group, typeName);
  if (!type) return 0;
  const TEstItemInfo* found = nullptr;
  if (byName) {
    if (!itemName) return 0;
    // The comparison is exact, and of two items with one name the first wins.
    for (int i = 0; i < type->itemCount && !found; ++i) {
      const TEstItemInfo* item = EstItemAt(type, i);
      if (std::strcmp(item->name, itemName) == 0) found = item;
    }
    if (!found) return 0;
  } else {
    found = EstItemAt(type, 0);
    EstCopyText(itemName, found->name, EST_NAME_SIZE);
  }
  HandBack(*found, unitCost, markup, minimum, surchargeRate, unit);
  return 1;
}

int GetBuiltInUCostMkupFromFile(int16_t number, const char* typeName, const char* text,
                                double* unitCost, double* markup, double* minimum,
                                double* surchargeRate, char* unit) {
  const TEstTypeInfo* type = TypeWithItems(EST_GROUP_BUILT_IN, typeName);
  if (!type) return 0;
  HandBack(*EstItemAt(type, 0), unitCost, markup, minimum, surchargeRate, unit);
  return 1;
}

// With items named 2, 4 and 6 priced in IN, a height of 3 takes 4, the first that reaches it, and
// a height of 7 takes 6. The walk stops at the first match, so the items must stand in rising
// order for the nearest size to be found.
int GetTextSizeCost(const char* typeName, long double height, double* unitCost, double* markup,
                    double* minimum, double* surchargeRate, char* unit) {
  const TEstTypeInfo* type = TypeWithItems(EST_GROUP_LETTERING, typeName);
  if (!type) return 0;
  const TEstItemInfo* chosen = nullptr;
  bool haveThreshold = false;
  double threshold = 0.0;
  for (int i = 0; i < type->itemCount && !chosen; ++i) {
    const TEstItemInfo* item = EstItemAt(type, i);
    double number = 0.0;
    // A name without a leading number keeps the threshold of the item before it; before any
    // threshold is known such an item cannot stop the walk.
    if (std::sscanf(item->name, "%lf", &number) == 1) {
      threshold = number;
      haveThreshold = true;
    }
    if (!haveThreshold) continue;
    // The height comes back rounded to two decimals, so 4.004 inches counts as 4.00 and still
    // takes an item named 4.
    long double converted = UnitConvert(item->unit, static_cast<double>(height), 0, 0);
    if (threshold >= converted) chosen = item;
  }
  if (!chosen) chosen = EstItemAt(type, type->itemCount - 1);
  HandBack(*chosen, unitCost, markup, minimum, surchargeRate, unit);
  return 1;
}

int GetAreaUnit(char* buf) {
  if (!buf) return 1;
  const char* code = "";
  if (pEstDB) code = EstUnitSystem() == 0 ? pEstDB->areaUnitEnglish : pEstDB->areaUnitMetric;
  EstCopyText(buf, code, EST_UNIT_CODE_SIZE);
  return 1;
}

// A known code ignores areaFlag, since its factor already fits either a length or an area. With
// factorOnly the value is still multiplied in, so passing 1 gives the bare factor.
long double UnitConvert(const char* code, double value, int areaFlag, int factorOnly) {
  long double result = 0.0L;
  bool known = false;
  if (code) {
    for (const UnitFactor& u : kUnitFactors) {
      if (std::strcmp(u.code, code) == 0) {
        result = value * u.factor;
        known = true;
        break;
      }
    }
  }
  if (!known) {
    long double factor = EstUnitFactor();
    // Neither the value nor areaFlag counts here: an engine factor of 2.54 gives 6.4516.
    if (factorOnly) return factor * factor;
    result = areaFlag ? value * static_cast<long double>(areaUnitConvertFactor) : value * factor;
  }
  if (factorOnly) return result;
  // Two decimals, as the figure would be shown. Any double fits the buffer.
  char text[400];
  // 10 inches in FT is 0.8333, which prints as 0.83 and is read back as that; strtod skips the
  // padding blanks.
  std::snprintf(text, sizeof text, "%16.2f", static_cast<double>(result));
  return std::strtod(text, nullptr);
}

const char* Process_UnitCode(const char* text, int16_t mode) {
  if (mode == UNIT_CODE_FREE) {
    FreeTables();
    return nullptr;
  }
  // A custom code needs no tables, so it is settled before they are filled. The result points into
  // the caller's text and lives only as long as that does.
  if (mode == UNIT_CODE_TO_NAME && IsCustomUnit(text)) return text + 2;
  FillTables();
  if (!text) return nullptr;
  if (mode == UNIT_CODE_TO_NAME) {
    for (int i = 0; i < kLinearUnits; ++i)
      if (Same(linearCodes[i], text)) return linearNames[i] ? linearNames[i] : "";
    for (int i = 0; i < kAreaUnits; ++i)
      if (Same(areaCodes[i], text)) return areaNames[i] ? areaNames[i] : "";
    return text;
  }
  if (mode == UNIT_NAME_TO_CODE) {
    char upper[kUnitTextSize];
    UpperCopy(upper, text, sizeof upper);
    for (int i = 0; i < kLinearUnits; ++i)
      if (SameIgnoringCase(linearNames[i], upper)) return linearCodes[i] ? linearCodes[i] : "";
    for (int i = 0; i < kAreaUnits; ++i)
      if (SameIgnoringCase(areaNames[i], upper)) return areaCodes[i] ? areaCodes[i] : "";
    return text;
  }
  return nullptr;
}

namespace {
// The drawing unit's place among inches, feet, millimetres, centimetres and metres.
int DrawingUnitPlace() {
  switch (EstUnitType()) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}
}  // namespace

// The table turns a place into an offset among the unit names: unit type 4 is place 3, which loads
// the name at offset 12.
void MyGetUnitString(char* buf, int size) {
  static const int kNames[] = {8, 9, 11, 12, 13};
  EstLoadString(IDS_EST_UNIT_NAMES + kNames[DrawingUnitPlace()], buf, size);
}

// The area names have their own offsets, so type 4, again place 3, loads the one at offset 4. Both
// tables must keep the order of DrawingUnitPlace.
void MyGetAreaUnitString(char* buf, int size) {
  static const int kNames[] = {0, 1, 3, 4, 5};
  EstLoadString(IDS_EST_AREA_NAMES + kNames[DrawingUnitPlace()], buf, size);
}
