/*
 * Runs a dialog from a table of items, each tying a control or a radio group to a value. Binding
 * copies the caller's variable into the item's live bytes; set-up shows those bytes in the
 * controls, and changes are parsed back into them. A control's notification goes through EvCommand
 * and a message to WMChildResponse, which updates the item and then lets CheckEnability adjust the
 * others. The caller's variable is not written back: after OK the caller must fetch results with
 * GetItemData. The item table belongs to the caller and must outlive the dialog.
 */
#include "tools/shapes/dialogstandin.h"
#include "engine/common/common.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Keeps byte counts within the live buffer: a negative size becomes 0 and 300 becomes 256.
short Clamp(short size) { return static_cast<short>(std::clamp<int>(size, 0, NV_ITEM_LIVE_BYTES)); }

void Bind(ItemDataInfo* item, short kind, short type, void* variable, short size) {
    if (!item) return;
    // Clearing everything first means a null variable gives a zero value, and that buttons and
    // list must be set after Bind, as the radio and combo setters do.
    std::memset(item, 0, sizeof *item);
    item->kind = kind;
    item->type = type;
    item->variable = variable;
    item->size = Clamp(size);
    if (variable) std::memcpy(item->live, variable, static_cast<size_t>(item->size));
}

long long ReadInteger(const ItemDataInfo& it) {
    // Two bytes are read as a signed short, so a stored -1 stays -1 and does not turn into 65535.
    if (it.size == 2) {
        short v;
        std::memcpy(&v, it.live, 2);
        return v;
    }
    int32_t v = 0;
    std::memcpy(&v, it.live, std::min<size_t>(4, static_cast<size_t>(it.size)));
    return v;
}

void WriteInteger(ItemDataInfo& it, long long v) {
    if (it.size == 2) {
        short s = static_cast<short>(v);
        std::memcpy(it.live, &s, 2);
    } else {
        int32_t l = static_cast<int32_t>(v);
        std::memcpy(it.live, &l, std::min<size_t>(4, static_cast<size_t>(it.size)));
    }
}

double ReadDouble(const ItemDataInfo& it) {
    double v = 0;
    std::memcpy(&v, it.live, sizeof v);
    return v;
}

void WriteDouble(ItemDataInfo& it, double v) { std::memcpy(it.live, &v, sizeof v); }


// The entries of a combo list text: each entry ends with ',' or '|'.
std::vector<std::string> ListEntries(const char* list) {
    // "A,,B|" gives A, an empty entry and B: empty entries inside the text are kept so that
    // positions hold, while a closing separator adds none.
    std::vector<std::string> out;
    if (!list) return out;
    std::string cur;
    for (const char* p = list; *p; ++p) {
        if (*p == ',' || *p == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

enum : int { NV_MSG_INVALID_SIZE = 41 };

}  // namespace

void SetItemDataInfo(ItemDataInfo* item, short kind, short type, void* variable, short size) {
    Bind(item, kind, type, variable, size);
}

void SetRButtonDataInfo(ItemDataInfo* item, short buttons, short type, void* variable, short size) {
    Bind(item, NV_ITEM_RADIO, type, variable, size);
    if (item) item->buttons = buttons;
}

void SetComboItemDataInfo(ItemDataInfo* item, short type, void* variable, const char* list, short size) {
    Bind(item, NV_ITEM_COMBO, type, variable, size);
    // Only the pointer is kept; the text must stay alive until SetupWindow has filled the combo
    // box.
    if (item) item->list = list;
}

void GetItemData(const ItemDataInfo* item, void* destination, short size) {
    if (!item || !destination) return;
    // The smaller of the two sizes wins. Asking for 8 bytes of a 2-byte item copies 2 and leaves
    // the rest of the destination unchanged.
    size_t n = static_cast<size_t>(std::min(Clamp(size), item->size));
    std::memcpy(destination, item->live, n);
}

TNVGenericDialog::TNVGenericDialog(TWindow* parent, int resourceId, short unit, int decimals,
                                   ItemDataInfo* items, int count, TModule* module)
    : TDialog(parent, resourceId, module), Items(items), Count(items ? count : 0), Unit(unit),
      Decimals(decimals) {}

// Counts the items of each class up to the index. A radio group of 3, two value fields and a
// second radio group get 300, 100, 101 and 303, so reordering items of one class changes which
// controls they match.
int TNVGenericDialog::GetItemControlId(int index) const {
    if (index < 0 || index >= Count) return 0;
    int values = 0, radios = 0, checks = 0, combos = 0;
    for (int i = 0; i <= index; ++i) {
        const ItemDataInfo& it = Items[i];
        int id = 0;
        switch (it.kind) {
        case NV_ITEM_VALUE: id = 100 + values++; break;
        case NV_ITEM_RADIO: id = 300 + radios; radios += std::max<short>(it.buttons, 1); break;
        case NV_ITEM_CHECK: id = 400 + checks++; break;
        case NV_ITEM_COMBO: id = 700 + combos++; break;
        default: break;
        }
        if (i == index) return id;
    }
    return 0;
}

// The reverse of GetItemControlId, with a radio group owning a range of identifiers. within counts
// from the start of the class, not of the group: button 304 in a group starting at 303 gives class
// 300 and within 4.
int TNVGenericDialog::ItemOfControl(int id, int* within, LPARAM* cls) const {
    for (int i = 0; i < Count; ++i) {
        int first = GetItemControlId(i);
        int last = first + (Items[i].kind == NV_ITEM_RADIO ? std::max<short>(Items[i].buttons, 1) - 1 : 0);
        if (first == 0 || id < first || id > last) continue;
        int base = first / 100 * 100;
        if (within) *within = id - base;
        if (cls) *cls = base;
        return i;
    }
    return -1;
}

void TNVGenericDialog::UpdateFieldValue(int index) {
    if (index < 0 || index >= Count || !Handle) return;
    ItemDataInfo& it = Items[index];
    int id = GetItemControlId(index);
    switch (it.kind) {
    case NV_ITEM_VALUE: {
        char buf[NV_ITEM_LIVE_BYTES + 8];
        if (it.type == 8) {
            std::memcpy(buf, it.live, static_cast<size_t>(it.size));
            // Ends the text at the last byte of the item, so text that fills the item without a
            // terminator is cut there; size 0 gives an empty string.
            buf[std::max<int>(it.size - 1, 0)] = '\0';
        } else if (it.type == 2) {
            std::snprintf(buf, sizeof buf, "%lld", ReadInteger(it));
        } else if (it.type == 5 || it.type == 6) {
            // Lengths are held in inches and multiplied by the unit factor for display; ReadField
            // divides by the same factor.
            std::snprintf(buf, sizeof buf, "%.*f", Decimals, ReadDouble(it) * GetUnitConvertFactor(Unit));
            SetItemText(id + 100, GetUnitName(Unit));  // the unit label beside the field, when there is one
        } else if (it.type == 7) {
            std::snprintf(buf, sizeof buf, "%.*f", 2, RadToDegree(ReadDouble(it)));
        } else {
            std::snprintf(buf, sizeof buf, "%.*f", Decimals, ReadDouble(it));
        }
        SetItemText(id, buf);
        break;
    }
    case NV_ITEM_RADIO: {
        long long sel = ReadInteger(it);
        // A value outside the group's range matches no button and leaves the whole group
        // unchecked.
        for (int b = 0; b < it.buttons; ++b)
            ::CheckDlgButton(Handle, id + b, b == sel ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
    case NV_ITEM_CHECK:
        ::CheckDlgButton(Handle, id, ReadInteger(it) ? BST_CHECKED : BST_UNCHECKED);
        break;
    case NV_ITEM_COMBO:
        ::SendDlgItemMessageA(Handle, id, CB_SETCURSEL, static_cast<WPARAM>(ReadInteger(it)), 0);
        break;
    default:
        break;
    }
}

void TNVGenericDialog::SetupWindow() {
    for (int i = 0; i < Count; ++i) {
        if (Items[i].kind == NV_ITEM_COMBO) {
            // The entries must be in place before UpdateFieldValue selects one by index. The index
            // matches the list text only if the combo box does not sort its entries.
            HWND combo = GetItemHandle(GetItemControlId(i));
            ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
            for (const std::string& e : ListEntries(Items[i].list))
                ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
        }
        UpdateFieldValue(i);
    }
    CheckEnability();
}

// Parses the control's text into the live value and returns false for bad input, which leaves the
// last good value in place. With report off it fails silently.
bool TNVGenericDialog::ReadField(int index, bool report) {
    ItemDataInfo& it = Items[index];
    int id = GetItemControlId(index);
    std::string s = GetItemText(id);
    if (it.type == 8) {
        // One byte is kept for the terminator, so an item of 16 bytes takes at most 15 characters.
        size_t n = std::min(s.size(), static_cast<size_t>(std::max<int>(it.size - 1, 0)));
        std::memset(it.live, 0, static_cast<size_t>(it.size));
        std::memcpy(it.live, s.data(), n);
        return true;
    }
    for (char& c : s)
        if (c == ',') c = '.';
    const char* begin = s.c_str();
    char* end = nullptr;
    bool ok;
    if (it.type == 2) {
        long long v = std::strtoll(begin, &end, 10);
        while (*end == ' ') ++end;
        // Refuses an empty field, trailing characters and numbers that do not fit the variable:
        // 40000 fails for 2 bytes but passes for 4.
        ok = end != begin && !*end && v >= (it.size == 2 ? -32768 : INT32_MIN) &&
             v <= (it.size == 2 ? 32767 : INT32_MAX);
        if (ok) WriteInteger(it, v);
    } else {
        double v = std::strtod(begin, &end);
        while (*end == ' ') ++end;
        // strtod also accepts words such as "inf" and "nan"; isfinite keeps them out.
        ok = end != begin && !*end && std::isfinite(v);
        if (ok && it.type == 6 && v <= 0.0) {
            if (report) ShowPCMessage(NV_MSG_INVALID_SIZE, Handle);
            // The message box has already told the user, so the beep and the focus change below
            // are skipped.
            report = false;
            ok = false;
        }
        if (ok) {
            // Back to inches or radians. With a unit factor of 25.4, an entry of 50.8 is stored as
            // 2.0.
            if (it.type == 5 || it.type == 6) v /= GetUnitConvertFactor(Unit);
            else if (it.type == 7) v = DegreeToRad(v);
            WriteDouble(it, v);
        }
    }
    if (!ok && report) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        HWND item = GetItemHandle(id);
        ::SetFocus(item);
        ::SendMessageA(item, EM_SETSEL, 0, -1);
    }
    return ok;
}

int TNVGenericDialog::GetItemCurrData(int index, void* buffer, short size) {
    if (index < 0 || index >= Count) return 0;
    GetItemData(&Items[index], buffer, size);
    return 1;
}

int TNVGenericDialog::SetItemCurrData(int index, const void* buffer, short size) {
    if (index < 0 || index >= Count || !buffer) return 0;
    // Writes no more than the item's own size. Only this control is refreshed; CheckEnability is
    // not called.
    std::memcpy(Items[index].live, buffer, static_cast<size_t>(std::min(Clamp(size), Items[index].size)));
    UpdateFieldValue(index);
    return 1;
}

void TNVGenericDialog::EnableItem(int index, bool enable) {
    if (index < 0 || index >= Count || !Handle) return;
    int id = GetItemControlId(index);
    int n = Items[index].kind == NV_ITEM_RADIO ? std::max<short>(Items[index].buttons, 1) : 1;
    for (int b = 0; b < n; ++b) ::EnableWindow(GetItemHandle(id + b), enable);
}

LRESULT TNVGenericDialog::WMChildResponse(WPARAM wp, LPARAM lp) {
    // Class plus index within the class gives back the control identifier: 300 + 4 is button 304.
    int index = ItemOfControl(static_cast<int>(lp + wp), nullptr, nullptr);
    if (index >= 0) {
        ItemDataInfo& it = Items[index];
        int id = GetItemControlId(index);
        switch (it.kind) {
        case NV_ITEM_VALUE:
            ReadField(index, false);
            break;
        case NV_ITEM_RADIO:
            // Subtracting the group's first identifier gives the button's place in its own group,
            // so 304 in a group from 303 stores 1.
            WriteInteger(it, static_cast<int>(lp + wp) - id);
            break;
        case NV_ITEM_CHECK:
            WriteInteger(it, ::IsDlgButtonChecked(Handle, id) == BST_CHECKED ? 1 : 0);
            break;
        case NV_ITEM_COMBO: {
            LRESULT sel = ::SendDlgItemMessageA(Handle, id, CB_GETCURSEL, 0, 0);
            // With nothing selected the combo box returns a negative value, and the old index is
            // kept.
            if (sel >= 0) WriteInteger(it, sel);
            break;
        }
        default:
            break;
        }
    }
    CheckEnability();
    return 0;
}

void TNVGenericDialog::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    int within = 0;
    LPARAM cls = 0;
    int index = hWndCtl ? ItemOfControl(static_cast<int>(id), &within, &cls) : -1;
    if (index >= 0) {
        const ItemDataInfo& it = Items[index];
        // A value field reports when it loses the focus, not on each keystroke, so half-typed
        // numbers are not parsed here.
        bool report = (it.kind == NV_ITEM_VALUE && notifyCode == EN_KILLFOCUS) ||
                      ((it.kind == NV_ITEM_RADIO || it.kind == NV_ITEM_CHECK) && notifyCode == BN_CLICKED) ||
                      (it.kind == NV_ITEM_COMBO && notifyCode == CBN_SELCHANGE);
        // Sent as a message, so it passes through WindowProc to WMChildResponse, where a derived
        // dialog can react.
        if (report) SendMessage(NV_WM_CHILDRESPONSE, static_cast<WPARAM>(within), cls);
        return;
    }
    TDialog::EvCommand(id, hWndCtl, notifyCode);
}

LRESULT TNVGenericDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case NV_WM_CHILDRESPONSE:
        return WMChildResponse(wp, lp);
    default:
        return TDialog::WindowProc(msg, wp, lp);
    }
}

void TNVGenericDialog::Ok() {
    // Value fields come first and the first bad one stops the OK, with the dialog still open.
    // Check boxes and radio buttons are then read again from their controls; a combo box keeps the
    // index from its last selection change.
    for (int i = 0; i < Count; ++i)
        if (Items[i].kind == NV_ITEM_VALUE && !ReadField(i, true)) return;
    for (int i = 0; i < Count; ++i) {
        int id = GetItemControlId(i);
        if (Items[i].kind == NV_ITEM_CHECK)
            WriteInteger(Items[i], ::IsDlgButtonChecked(Handle, id) == BST_CHECKED ? 1 : 0);
        if (Items[i].kind == NV_ITEM_RADIO)
            for (int b = 0; b < Items[i].buttons; ++b)
                if (::IsDlgButtonChecked(Handle, id + b) == BST_CHECKED) WriteInteger(Items[i], b);
    }
    if (CanClose()) CloseWindow(IDOK);
}
