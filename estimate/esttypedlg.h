// The price pickers of the estimate sheet: a type of a price group and one of its items (dialog
// 6004), or a lettering style (dialog 6005, group 4).
#pragma once
#include <windows.h>
#include <cstdint>

enum : int {
  IDD_EST_PICK_ITEM = 6004,
  IDD_EST_PICK_STYLE = 6005,
  IDC_EST_TYPES = 600,
  IDC_EST_ITEMS = 601,
};

// 1 when the user chose: the type's name into typeName (32 bytes), and, for groups other than 4,
// the item's name (32 bytes), its four values and its unit code (16 bytes). Group 4 empties itemName
// and gives nothing else. A group the loaded database does not have gives 0 without a dialog; Cancel
// leaves every buffer as it was.
int SelectTypeItem(HWND parent, int16_t group, char* typeName, char* itemName, double* unitCost, double* markup,
                   double* minimum, double* surchargeRate, char* unit);
