// What the combine, distort and stripe dialogs share besides the generic dialog: typed access to their
// items' live values, their lists from the resource library, the entries made of the drawing's names,
// and the selection box their previews show.
#pragma once
#include <cstdint>
#include <string>
#include "engine/common/common.h"

class TNVEffectDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;

protected:
    short ItemShort(int item);
    int32_t ItemLong(int item);
    double ItemReal(int item);
    // Puts a value into an item. Its control reports the change like typing; Writing is set meanwhile,
    // so that the dialog can tell that report needs nothing more.
    template <class T>
    void WriteItem(int item, T value) {
        bool was = Writing;
        Writing = true;
        SetItemCurrData(item, &value, sizeof value);
        ItemWritten(item);
        Writing = was;
    }
    // After WriteItem has put a value into an item.
    virtual void ItemWritten(int item) {}
    bool Writing = false;
};

// Resource string id as a list of entries each followed by "|" (up to 511 characters).
std::string NVResourceList(int id);
// A name as one entry of a "|" list: a "|" of its own would split it, so it shows as "/".
std::string NVComboEntry(const char* name);
// The box of the current selection for a stripe dialog; false, the user told to select first, without one.
bool NVStripeSelectionBox(double* x0, double* y0, double* x1, double* y1);
