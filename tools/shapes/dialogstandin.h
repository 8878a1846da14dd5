// Stand-in for the engine's data-driven dialog (TNVGenericDialog with its item bindings) and its
// scroll bar, until the engine's own is merged: the names and calls are the engine's, so the dialogs
// built on it only change their include then. Delete this file and dialogstandin.cpp with that merge.
//
// An item binds one control (or a group of radio buttons) to a variable: the binding copies the
// variable's value as the item's live value, the dialog shows and edits the live value, and after OK
// GetItemData copies it out. Controls are numbered by class in item order: value fields from 100,
// radio buttons from 300 (one identifier per button), check boxes from 400, combo boxes from 700.
// A length field n shows its unit in the static 200 + n when the template has one.
// Data types: 1 switch (check box; 16 or 32 bits by size), 2 whole number (16 or 32 bits), 4 plain
// number (double), 5 length (double in inches, shown in the dialog's unit), 6 size (a length that
// must be greater than 0), 7 angle (double in radians, shown in degrees), 8 text.
// A child's change reaches WMChildResponse as message 0x5104 (wParam the index within its class,
// lParam the class: 100, 300, 400, 700); the base handler takes the new live value and calls
// CheckEnability.
#pragma once
#include <windows.h>
#include "framework/dialog.h"

class TModule;

enum : short { NV_ITEM_VALUE = 1, NV_ITEM_RADIO = 2, NV_ITEM_CHECK = 3, NV_ITEM_COMBO = 4 };
constexpr UINT NV_WM_CHILDRESPONSE = 0x5104;
enum : int { NV_ITEM_LIVE_BYTES = 256 };

struct ItemDataInfo {
    short kind;          // NV_ITEM_...
    short type;          // data type code
    void* variable;
    short size;          // bytes of the variable
    short buttons;       // radio group: number of buttons
    const char* list;    // combo box: entries, each followed by ',' or '|'
    unsigned char live[NV_ITEM_LIVE_BYTES];
};

void SetItemDataInfo(ItemDataInfo* item, short kind, short type, void* variable, short size);
// A radio group of `buttons` buttons; the variable holds the 0-based index of the selected one.
void SetRButtonDataInfo(ItemDataInfo* item, short buttons, short type, void* variable, short size);
// A combo box over the list text; the variable holds the 0-based index of the chosen entry.
void SetComboItemDataInfo(ItemDataInfo* item, short type, void* variable, const char* list, short size);
// Copies the item's live value (size bytes at most) to the destination.
void GetItemData(const ItemDataInfo* item, void* destination, short size);

class TNVGenericDialog : public TDialog {
public:
    TNVGenericDialog(TWindow* parent, int resourceId, short unit, int decimals, ItemDataInfo* items,
                     int count, TModule* module);
    const char* GetClassName() const override { return "TNVGenericDialog"; }

    // The live value of item `index` (position in the item table).
    int GetItemCurrData(int index, void* buffer, short size);
    // Sets the live value and shows it in the control.
    int SetItemCurrData(int index, const void* buffer, short size);
    // Enables the item's control (every button of a radio group).
    void EnableItem(int index, bool enable);
    // The first control identifier of an item; 0 for an index out of range.
    int GetItemControlId(int index) const;

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void CmOk() override { Ok(); }

    // Enables items from the live values of others; after set-up and after every change.
    virtual void CheckEnability() {}
    // A child reported a change.
    virtual LRESULT WMChildResponse(WPARAM wp, LPARAM lp);
    // Shows the live value of an item in its control.
    virtual void UpdateFieldValue(int index);
    // OK: every value field must hold a valid value; then the live values are final and the dialog
    // closes with IDOK.
    virtual void Ok();

    ItemDataInfo* Items;
    int Count;
    short Unit;
    int Decimals;

private:
    bool ReadField(int index, bool report);
    int ItemOfControl(int id, int* within, LPARAM* cls) const;
};
