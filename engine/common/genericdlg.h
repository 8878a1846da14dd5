// The data-driven dialog every parameter dialog is built on.
//
// A caller binds the dialog's controls to its variables with one ItemDataInfo per item (SetItemDataInfo,
// SetRButtonDataInfo, SetComboItemDataInfo), runs the dialog, and on IDOK copies each item's final value
// into its variable with GetItemData. The dialog itself never writes a bound variable: it keeps the live
// values in the items, so a cancelled dialog leaves everything as it was.
//
// Control identifiers follow from the item order, consecutive within each class:
//   value fields     100, 101, ...   (the static 200 + n, when the template has it, shows the unit of
//                                      the value field 100 + n)
//   radio buttons    300, ...         one identifier per button, groups following each other
//   check boxes      400, ...
//   the dialog's own buttons 500+, list boxes 600+, scroll bar 800, colour bar 1100, previews 1101-1109
//   combo boxes      700, ...
// A change of an item's control is reported to the dialog itself as NV_WM_CHILDRESPONSE (wParam the index
// within the class: the n-th value field, radio group, check box or combo; lParam the class 100, 300, 400
// or 700); the generic handling takes the new value into the item and calls CheckEnability. Controls a
// derived dialog makes (scroll bars 800, colour bars 1100) send the same message themselves.
//
// Data types: 1 switch (check box; 1, 2 or 4 bytes), 2 whole number (2 or 4 bytes), 3 whole number of
// 4 bytes, 4 plain number, 5 length, 6 size (a length that must be greater than 0), 7 angle, 8 text
// (a buffer of `size` characters with its terminator). Numbers are doubles (8 bytes) or floats (4).
// A length is kept in the drawing unit (inches) and shown in the dialog's unit with its name; an angle is
// kept in radians and shown in degrees. Shown numbers are rounded to the dialog's decimals, but a field
// whose text the user did not change gives back its value exactly.
//
// OK reads every enabled field; a field that holds no valid value keeps the dialog open: the user is told
// (message NV_MSG_NOT_A_NUMBER, or 41 for a size not greater than 0) and the field is selected.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "framework/dialog.h"

enum : short {
    NV_ITEM_VALUE = 1,   // an edit field
    NV_ITEM_RADIO = 2,   // a group of radio buttons: the 0-based index of the selected one
    NV_ITEM_CHECK = 3,   // a check box
    NV_ITEM_COMBO = 4,   // a drop-down list: the 0-based index of the chosen entry
};

enum : short {
    NV_DATA_SWITCH = 1,
    NV_DATA_WHOLE = 2,
    NV_DATA_LONG = 3,
    NV_DATA_PLAIN = 4,
    NV_DATA_LENGTH = 5,
    NV_DATA_SIZE = 6,
    NV_DATA_ANGLE = 7,
    NV_DATA_TEXT = 8,
};

enum : int {
    NV_ID_VALUE = 100,
    NV_ID_UNIT_LABEL = 200,
    NV_ID_RADIO = 300,
    NV_ID_CHECK = 400,
    NV_ID_BUTTON = 500,
    NV_ID_LIST = 600,
    NV_ID_COMBO = 700,
    NV_ID_SCROLLBAR = 800,
    NV_ID_COLORBAR = 1100,
    NV_ID_PREVIEW = 1101,
};

// A child control reports a change to its dialog.
constexpr UINT NV_WM_CHILDRESPONSE = 0x5104;
// Engine messages of the dialog: a field that holds no number; a size that is not greater than 0.
enum : int { NV_MSG_INVALID_SIZE = 41, NV_MSG_NOT_A_NUMBER = 42 };

struct ItemDataInfo {
    short kind = 0;            // NV_ITEM_...
    short dataType = 0;        // NV_DATA_...
    void* variable = nullptr;  // the bound variable: read when bound, written only by GetItemData
    short size = 0;            // bytes of the variable
    short buttons = 0;         // radio groups: the number of buttons
    std::string list;          // combo boxes: the entries, each followed by the list's last character
    std::string label;         // lengths: shown as the unit label instead of the unit's name when set
    // The live value: numbers, switches and choices in `value`, texts in `text`.
    double value = 0.0;
    std::string text;
    // Kept by the dialog: the first control of the item, the text it last put into a value field and
    // the value that text stands for.
    int controlId = 0;
    std::string shown;
    double shownValue = 0.0;
};

// Binds a value field (kind 1) or a check box (kind 3) to a variable of `size` bytes.
void SetItemDataInfo(ItemDataInfo* item, short kind, short dataType, void* variable, short size);
// Binds a group of `buttons` radio buttons to the index held in the variable.
void SetRButtonDataInfo(ItemDataInfo* item, short buttons, short dataType, void* variable, short size);
// Binds a combo box to the index held in the variable; list: entries each followed by the separator
// (the list's last character), e.g. "Inch,Foot,".
void SetComboItemDataInfo(ItemDataInfo* item, short dataType, void* variable, const char* list, short size);
// Copies the item's live value into destination (size bytes, in the item's data type); 0 when the size
// does not suit the data type (nothing is written).
int GetItemData(const ItemDataInfo* item, void* destination, short size);

// The separate entries of a combo list.
std::vector<std::string> SplitItemList(const std::string& list);

class TNVGenericDialog : public TDialog {
public:
    // decimals: how many decimals lengths and numbers are shown with; a value outside 0 to 10 (such as
    // the decimal-point character some callers pass) takes the unit's own.
    TNVGenericDialog(TWindow* parent, int resourceId, short unitType, int decimals, ItemDataInfo* items,
                     short count, TModule* module);
    TNVGenericDialog(TWindow* parent, const char* resource, short unitType, int decimals, ItemDataInfo* items,
                     short count, TModule* module);
    const char* GetClassName() const override { return "TNVGenericDialog"; }

    int GetItemCount() const { return Count; }
    ItemDataInfo* GetItem(int index) const { return index >= 0 && index < Count ? &Items[index] : nullptr; }
    // The first control of an item (after set-up); 0 for an unknown index.
    int GetItemControlId(int index) const;
    // The item of a class (100, 300, 400 or 700) and index within it; -1 when there is none.
    int FindItem(int controlClass, int indexInClass) const;
    // The live value of an item, taken from its control first (as GetItemData would copy it).
    int GetItemCurrData(int index, void* buffer, short size);
    // Sets an item's live value and shows it.
    int SetItemCurrData(int index, const void* buffer, short size);
    // Enables or disables every control of an item (a value field with its unit label). By item index:
    // TDialog::EnableItem takes a control identifier.
    void EnableItem(int index, bool enable);
    short GetUnit() const { return Unit; }
    int GetDecimals() const { return Decimals; }

    // Takes every enabled item's control into its live value; false when a field holds no valid value
    // (the user was told and the field is selected; the items keep the values they had).
    bool ProcessOkValue();
    // Whether a text is a number as the dialogs take them: optional sign, digits with at most one
    // decimal point, an optional exponent, blanks around; finite.
    static bool CheckLegalFloat(const char* text);
    static double StrToFloat(const char* text);
    // The text a value field shows for a live value.
    std::string FormatItemValue(const ItemDataInfo& item) const;

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void CmOk() override { Ok(); }
    // IDOK: the values are taken over and the dialog closes with IDOK, unless a field is refused.
    virtual void Ok();
    // Enables items from the live values of others: after set-up and after every item change.
    virtual void CheckEnability() {}
    // Takes the control of item `index` into its live value (a text that is no valid value leaves it).
    virtual void UpdateFieldValue(int index);
    // A child control's report; the generic handling updates the item and calls CheckEnability.
    virtual LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass);
    // Tells the user why an item's value cannot be taken (message code of ShowPCMessage) and selects
    // its field; false, so that an Ok can return it.
    bool RefuseItem(int index, int message);
    // Counts the text value field `index` holds now as shown, standing for the item's live value: leaving
    // the field again then changes nothing.
    void KeepShown(int index);
    // True once SetupWindow has shown every item.
    bool Ready = false;

private:
    void Init(short unitType, int decimals, ItemDataInfo* items, short count);
    void AssignControls();
    void ShowItem(ItemDataInfo& item);
    // The value a field's text stands for, in the item's kept unit; false when the text is no valid value.
    bool ParseField(const ItemDataInfo& item, const std::string& text, double* value) const;
    int ItemOfControl(int id, int* controlClass, int* indexInClass) const;
    bool Refuse(const ItemDataInfo& item, int message);
    std::string FieldText(const ItemDataInfo& item) const;

    ItemDataInfo* Items = nullptr;
    int Count = 0;
    short Unit;
    int Decimals;
};
