/*
 * Binds a caller's array of typed items to dialog controls: values are loaded from the caller's
 * variables, formatted into fields in the chosen unit, and parsed back. Items are filled by the
 * Set...DataInfo functions first, then handed to the dialog, which numbers their controls and
 * shows them in SetupWindow. A control notification travels from EvCommand through
 * NV_WM_CHILDRESPONSE to WMChildResponse, which refreshes the item and then the enabled state. OK
 * checks the enabled number fields before it stores anything. The results stay in the items, and
 * GetItemData copies them into a caller's buffer.
 */
#include "engine/common/genericdlg.h"
#include "engine/common/geometry.h"
#include "engine/common/messages.h"
#include "engine/common/units.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int kNumberTextLimit = 32;
// Angles are kept in radians but shown in degrees, with at most this many decimals whatever the
// dialog's own Decimals setting is.
constexpr int kAngleDecimals = 2;

bool IsWholeType(short type) { return type == NV_DATA_WHOLE || type == NV_DATA_LONG; }

// Reads an integer variable of 1, 2 or 4 bytes.
bool ReadInteger(const void* v, short size, double* out) {
    switch (size) {
    // Copying the bytes avoids any alignment or aliasing demand on the caller's variable. Sizes
    // other than 1, 2 and 4 fail and leave the output untouched.
    case 1: { int8_t x; std::memcpy(&x, v, 1); *out = x; return true; }
    case 2: { int16_t x; std::memcpy(&x, v, 2); *out = x; return true; }
    case 4: { int32_t x; std::memcpy(&x, v, 4); *out = x; return true; }
    default: return false;
    }
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Stores a rounded value, saturating at the range of the target instead of wrapping: 40000 written
// to 2 bytes becomes 32767. Halves round away from zero, so 2.5 becomes 3.
bool WriteInteger(void* v, short size, double value) {
    double r = std::round(value);
    // Infinity and NaN become 0 here because Clamp would let NaN through, and converting NaN to an
    // integer is undefined.
    if (!std::isfinite(r)) r = 0;
    switch (size) {
    case 1: { int8_t x = static_cast<int8_t>(Clamp(r, -128, 127)); std::memcpy(v, &x, 1); return true; }
    case 2: { int16_t x = static_cast<int16_t>(Clamp(r, -32768, 32767)); std::memcpy(v, &x, 2); return true; }
    case 4: {
        int32_t x = static_cast<int32_t>(Clamp(r, -2147483648.0, 2147483647.0));
        std::memcpy(v, &x, 4);
        return true;
    }
    default: return false;
    }
}

bool ReadReal(const void* v, short size, double* out) {
    if (size == 8) { double x; std::memcpy(&x, v, 8); *out = x; return true; }
    if (size == 4) { float x; std::memcpy(&x, v, 4); *out = x; return true; }
    return false;
}

bool WriteReal(void* v, short size, double value) {
    if (size == 8) { std::memcpy(v, &value, 8); return true; }
    if (size == 4) { float x = static_cast<float>(value); std::memcpy(v, &x, 4); return true; }
    return false;
}

// Whether the item's variable holds a switch or a choice rather than a number.
bool IsIntegerItem(const ItemDataInfo& item) {
    // The kind wins over the data type: a radio, check or combo item is stored as an integer even
    // if its data type names a real number, so its variable must be 1, 2 or 4 bytes.
    return item.kind == NV_ITEM_RADIO || item.kind == NV_ITEM_COMBO || item.kind == NV_ITEM_CHECK ||
           item.dataType == NV_DATA_SWITCH || IsWholeType(item.dataType);
}

// The live value from a buffer of the item's type.
bool LoadValue(ItemDataInfo& item, const void* source, short size) {
    // Every failure returns before the item is changed, so a null source or an unsupported size
    // leaves the previous value in place.
    if (!source) return false;
    if (item.kind == NV_ITEM_VALUE && item.dataType == NV_DATA_TEXT) {
        if (size <= 0) return false;
        const char* s = static_cast<const char*>(source);
        // The search stops at the buffer size, so text that fills the buffer without a terminator
        // is taken whole and nothing beyond it is read.
        const void* end = std::memchr(s, '\0', static_cast<size_t>(size));
        item.text.assign(s, end ? static_cast<const char*>(end) - s : size);
        return true;
    }
    double v = 0;
    bool ok = IsIntegerItem(item) ? ReadInteger(source, size, &v) : ReadReal(source, size, &v);
    if (!ok) return false;
    // Any nonzero switch becomes exactly 1, so a variable holding 5 reads back as 1.
    if (item.kind == NV_ITEM_CHECK || item.dataType == NV_DATA_SWITCH) v = v != 0 ? 1 : 0;
    item.value = v;
    return true;
}

// Whole numbers of the item's variable size.
bool FitsWhole(double v, short size) {
    if (size == 1) return v >= -128 && v <= 127;
    if (size == 2) return v >= -32768 && v <= 32767;
    return v >= -2147483648.0 && v <= 2147483647.0;
}

std::string WithDecimalChar(std::string s) {
    char point = GetDecimalChar();
    if (point != '.')
        for (char& c : s)
            if (c == '.') c = point;
    return s;
}

// A number with at most `decimals` decimals and no trailing zeros.
std::string FormatNumber(double v, int decimals) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Zeros are stripped only after a decimal point; without this test "100" would shrink to "1".
    // With three decimals, 12.5 goes from "12.500" to "12.5", and 3 goes from "3.000" through "3."
    // to "3".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A small negative value can round to nothing: -0.001 at two decimals gives "-0.00", which is
    // stripped to "-0" and shown as "0".
    if (s == "-0") s = "0";
    return WithDecimalChar(s);
}

}  // namespace

// --- bindings ---

void SetItemDataInfo(ItemDataInfo* item, short kind, short dataType, void* variable, short size) {
    if (!item) return;
    *item = ItemDataInfo{};
    item->kind = kind;
    item->dataType = dataType;
    item->variable = variable;
    item->size = size;
    // The result is ignored on purpose of the flow: if the variable cannot be read, the item keeps
    // the value of a fresh ItemDataInfo.
    LoadValue(*item, variable, size);
}

void SetRButtonDataInfo(ItemDataInfo* item, short buttons, short dataType, void* variable, short size) {
    if (!item) return;
    *item = ItemDataInfo{};
    item->kind = NV_ITEM_RADIO;
    item->dataType = dataType;
    item->variable = variable;
    item->size = size;
    // A negative count would make AssignControls step backwards and give two groups the same
    // control ids, so it is held at 0. The item's value is the zero-based position of the checked
    // button.
    item->buttons = buttons > 0 ? buttons : 0;
    LoadValue(*item, variable, size);
}

void SetComboItemDataInfo(ItemDataInfo* item, short dataType, void* variable, const char* list, short size) {
    if (!item) return;
    *item = ItemDataInfo{};
    item->kind = NV_ITEM_COMBO;
    item->dataType = dataType;
    item->variable = variable;
    item->size = size;
    item->list = list ? list : "";
    LoadValue(*item, variable, size);
}

// Returns 1 on success and 0 when the item, the destination or the size is unusable. The size
// describes the destination and need not equal the size the item was bound with.
int GetItemData(const ItemDataInfo* item, void* destination, short size) {
    if (!item || !destination) return 0;
    if (item->kind == NV_ITEM_VALUE && item->dataType == NV_DATA_TEXT) {
        if (size <= 0) return 0;
        // One byte is kept for the terminator, so ten characters copied to a buffer of 8 become
        // the first seven plus the zero.
        size_t n = std::min(item->text.size(), static_cast<size_t>(size - 1));
        std::memcpy(destination, item->text.data(), n);
        static_cast<char*>(destination)[n] = '\0';
        return 1;
    }
    return (IsIntegerItem(*item) ? WriteInteger(destination, size, item->value)
                                 : WriteReal(destination, size, item->value)) ? 1 : 0;
}

std::vector<std::string> SplitItemList(const std::string& list) {
    std::vector<std::string> out;
    if (list.empty()) return out;
    // The list's last character defines the separator, so every list must end with it:
    // "Red;Green;" gives "Red" and "Green". A list written as "A;B" would be split at "B" and give
    // the single entry "A;".
    const char separator = list.back();
    std::string entry;
    for (char c : list) {
        if (c == separator) {
            out.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return out;
}

// --- numbers ---

bool TNVGenericDialog::CheckLegalFloat(const char* text) {
    // Checks the whole text by hand because strtod alone would stop quietly at the first bad
    // character and would also take forms such as "inf" or hexadecimal. Blanks around the number
    // are allowed, and both the configured decimal character and a plain point are accepted.
    if (!text) return false;
    const char point = GetDecimalChar();
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) { ++p; ++digits; }
    if (*p == point || *p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) { ++p; ++digits; }
    }
    // Digits on either side of the point are enough, so ".5" and "5." pass while "." and "-" do
    // not.
    if (digits == 0) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\0') return false;
    // Well-formed text can still overflow: "1e999" becomes infinity and is refused here.
    return std::isfinite(StrToFloat(text));
}

// Converts without validating: "12abc" gives 12 and null gives 0. Call CheckLegalFloat first when
// the text comes from a field.
double TNVGenericDialog::StrToFloat(const char* text) {
    if (!text) return 0.0;
    std::string s = text;
    const char point = GetDecimalChar();
    for (char& c : s)
        if (c == point) c = '.';
    return std::strtod(s.c_str(), nullptr);
}

// --- the dialog ---

TNVGenericDialog::TNVGenericDialog(TWindow* parent, int resourceId, short unitType, int decimals,
                                   ItemDataInfo* items, short count, TModule* module)
    : TDialog(parent, resourceId, module) {
    Init(unitType, decimals, items, count);
}

TNVGenericDialog::TNVGenericDialog(TWindow* parent, const char* resource, short unitType, int decimals,
                                   ItemDataInfo* items, short count, TModule* module)
    : TDialog(parent, resource, module) {
    Init(unitType, decimals, items, count);
}

void TNVGenericDialog::Init(short unitType, int decimals, ItemDataInfo* items, short count) {
    Unit = IsValidUnitCode(unitType) ? unitType : NV_DEFAULT_DRAWING_UNIT;
    // Unit has to be settled before this line, since a decimals argument outside 0 to 10 is
    // replaced by the default of that unit.
    Decimals = decimals >= 0 && decimals <= 10 ? decimals : GetUnitDecimals(Unit);
    // Only the pointer is kept, so the caller's array must outlive the dialog. The dialog edits
    // those items directly.
    Items = items;
    Count = items && count > 0 ? count : 0;
    AssignControls();
}

// Numbers the controls by item order within each kind, so the dialog resource must use the same
// sequence. A radio item takes one id per button: groups of 3 and 2 buttons get NV_ID_RADIO to
// NV_ID_RADIO + 2, then NV_ID_RADIO + 3 and + 4.
void TNVGenericDialog::AssignControls() {
    int value = NV_ID_VALUE, radio = NV_ID_RADIO, check = NV_ID_CHECK, combo = NV_ID_COMBO;
    for (int i = 0; i < Count; ++i) {
        ItemDataInfo& item = Items[i];
        switch (item.kind) {
        case NV_ITEM_VALUE: item.controlId = value++; break;
        case NV_ITEM_RADIO: item.controlId = radio; radio += item.buttons; break;
        case NV_ITEM_CHECK: item.controlId = check++; break;
        case NV_ITEM_COMBO: item.controlId = combo++; break;
        default: item.controlId = 0; break;
        }
    }
}

int TNVGenericDialog::GetItemControlId(int index) const {
    const ItemDataInfo* item = GetItem(index);
    return item ? item->controlId : 0;
}

// Turns a class and a position in that class back into an item index, the reverse of what
// ItemOfControl reports. For the items value, check, value, position 1 of NV_ID_VALUE is item 2.
// An unknown class or position gives -1.
int TNVGenericDialog::FindItem(int controlClass, int indexInClass) const {
    short kind = controlClass == NV_ID_VALUE ? NV_ITEM_VALUE
               : controlClass == NV_ID_RADIO ? NV_ITEM_RADIO
               : controlClass == NV_ID_CHECK ? NV_ITEM_CHECK
               : controlClass == NV_ID_COMBO ? NV_ITEM_COMBO : 0;
    if (!kind || indexInClass < 0) return -1;
    int n = 0;
    for (int i = 0; i < Count; ++i)
        if (Items[i].kind == kind && n++ == indexInClass) return i;
    return -1;
}

// Finds the item that owns a control id, counting the earlier items of each kind on the way. Any
// button of a radio group leads to its item, and the reported position counts groups, not buttons.
// The two outputs are set only when an item is found.
int TNVGenericDialog::ItemOfControl(int id, int* controlClass, int* indexInClass) const {
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < Count; ++i) {
        const ItemDataInfo& item = Items[i];
        if (item.kind < NV_ITEM_VALUE || item.kind > NV_ITEM_COMBO) continue;
        // The kind serves as an array index, so counts and kClass depend on the kinds running from
        // 1 to 4 in the order value, radio, check, combo.
        int& n = counts[item.kind - 1];
        bool hit = item.kind == NV_ITEM_RADIO ? (id >= item.controlId && id < item.controlId + item.buttons)
                                              : id == item.controlId;
        if (hit) {
            static const int kClass[4] = {NV_ID_VALUE, NV_ID_RADIO, NV_ID_CHECK, NV_ID_COMBO};
            *controlClass = kClass[item.kind - 1];
            *indexInClass = n;
            return i;
        }
        ++n;
    }
    return -1;
}

std::string TNVGenericDialog::FormatItemValue(const ItemDataInfo& item) const {
    switch (item.dataType) {
    case NV_DATA_TEXT: return item.text;
    case NV_DATA_WHOLE:
    case NV_DATA_LONG: return FormatNumber(std::round(item.value), 0);
    case NV_DATA_LENGTH:
    // Items hold lengths in internal units; the factor applies only to the text. With a factor of
    // 10, 2.5 is shown as 25, and ParseField divides a typed 30 back to 3.
    case NV_DATA_SIZE: return FormatNumber(item.value * GetUnitConvertFactor(Unit), Decimals);
    case NV_DATA_ANGLE: return FormatNumber(item.value * 180.0 / NV_PI, kAngleDecimals);
    case NV_DATA_PLAIN:
    default: return FormatNumber(item.value, Decimals);
    }
}

bool TNVGenericDialog::ParseField(const ItemDataInfo& item, const std::string& text, double* value) const {
    if (item.dataType == NV_DATA_TEXT) return true;
    // Without this shortcut an untouched field would change its item: 1 radian is shown as 57.3
    // degrees, which would parse back as about 1.00007.
    if (text == item.shown) {  // as shown: the exact value, not its rounded text
        *value = item.shownValue;
        return true;
    }
    if (!CheckLegalFloat(text.c_str())) return false;
    double v = StrToFloat(text.c_str());
    switch (item.dataType) {
    case NV_DATA_WHOLE:
    case NV_DATA_LONG:
        // The tolerance absorbs floating-point noise, so "3.0" passes and "3.5" fails. A number
        // too large for the variable is refused here, before WriteInteger could clamp it.
        if (std::fabs(v - std::round(v)) > 1e-9 || !FitsWhole(std::round(v), item.size)) return false;
        v = std::round(v);
        break;
    case NV_DATA_LENGTH:
    case NV_DATA_SIZE:
        v /= GetUnitConvertFactor(Unit);
        // Sizes must be above zero, while plain lengths may be zero or negative. The negated test
        // refuses NaN as well.
        if (item.dataType == NV_DATA_SIZE && !(v > 0)) return false;
        break;
    case NV_DATA_ANGLE: v = v * NV_PI / 180.0; break;
    default: break;
    }
    if (!std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string TNVGenericDialog::FieldText(const ItemDataInfo& item) const { return GetItemText(item.controlId); }

void TNVGenericDialog::ShowItem(ItemDataInfo& item) {
    if (!Handle || !item.controlId) return;
    switch (item.kind) {
    case NV_ITEM_VALUE: {
        // Text leaves room for the terminator in the variable. The minimum of 1 matters because
        // EM_LIMITTEXT treats 0 as a request for the default maximum, not as an empty field.
        int limit = item.dataType == NV_DATA_TEXT ? std::max(1, item.size - 1) : kNumberTextLimit;
        ::SendMessageA(GetItemHandle(item.controlId), EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
        // Both shown fields are set before the text goes into the control, because that raises
        // EN_CHANGE. If the notification leads to UpdateFieldValue, the text then matches and the
        // exact value survives.
        item.shown = FormatItemValue(item);
        item.shownValue = item.value;
        SetItemText(item.controlId, item.shown.c_str());
        if (item.dataType == NV_DATA_LENGTH || item.dataType == NV_DATA_SIZE) {
            // A unit label has the same offset as its field: the field NV_ID_VALUE + 2 pairs with
            // NV_ID_UNIT_LABEL + 2. The label is optional in the resource.
            int label = item.controlId - NV_ID_VALUE + NV_ID_UNIT_LABEL;
            if (GetItemHandle(label)) SetItemText(label, item.label.empty() ? GetUnitName(Unit) : item.label.c_str());
        }
        break;
    }
    case NV_ITEM_RADIO: {
        if (item.buttons <= 0) break;
        int last = item.controlId + item.buttons - 1;
        int index = static_cast<int>(std::round(item.value));
        // Each button is set separately, so a value outside the group leaves all of them
        // unchecked.
        for (int id = item.controlId; id <= last; ++id)
            ::CheckDlgButton(Handle, id, id == item.controlId + index ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
    case NV_ITEM_CHECK:
        ::CheckDlgButton(Handle, item.controlId, item.value != 0 ? BST_CHECKED : BST_UNCHECKED);
        break;
    case NV_ITEM_COMBO: {
        HWND combo = GetItemHandle(item.controlId);
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        // The selection is made after the entries are added, and the item's value is the
        // zero-based position among them.
        for (const std::string& entry : SplitItemList(item.list))
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(static_cast<int>(std::round(item.value))), 0);
        break;
    }
    default: break;
    }
}

void TNVGenericDialog::SetupWindow() {
    // Filling controls raises change notifications. While Ready is false, EvCommand does not pass
    // them on, so CheckEnability runs once, after all items are shown.
    Ready = false;
    for (int i = 0; i < Count; ++i) ShowItem(Items[i]);
    Ready = true;
    CheckEnability();
}

// Declares the text now in the field to be the display form of the item's current value, so
// ParseField returns that value exactly until the text changes. Set the value and the text before
// calling this.
void TNVGenericDialog::KeepShown(int index) {
    ItemDataInfo* item = GetItem(index);
    if (!item || !Handle || item->kind != NV_ITEM_VALUE) return;
    item->shown = FieldText(*item);
    item->shownValue = item->value;
}

// Copies the control's state into the item without reporting errors, which suits calls made while
// the user is still typing.
void TNVGenericDialog::UpdateFieldValue(int index) {
    ItemDataInfo* item = GetItem(index);
    if (!item || !Handle || !item->controlId) return;
    switch (item->kind) {
    case NV_ITEM_VALUE: {
        std::string text = FieldText(*item);
        if (item->dataType == NV_DATA_TEXT) {
            item->text = text;
            break;
        }
        double v;
        // Unfinished input such as "-" or "1e" does not parse, so the item keeps its last good
        // value.
        if (ParseField(*item, text, &v)) item->value = v;
        break;
    }
    case NV_ITEM_RADIO:
        for (int b = 0; b < item->buttons; ++b)
            if (::IsDlgButtonChecked(Handle, item->controlId + b) == BST_CHECKED) item->value = b;
        break;
    case NV_ITEM_CHECK:
        item->value = ::IsDlgButtonChecked(Handle, item->controlId) == BST_CHECKED ? 1 : 0;
        break;
    case NV_ITEM_COMBO: {
        LRESULT sel = ::SendMessageA(GetItemHandle(item->controlId), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL returns -1 when nothing is selected; the earlier value is then kept.
        if (sel >= 0) item->value = static_cast<double>(sel);
        break;
    }
    default: break;
    }
}

// Shows the message before moving the focus, so the user returns to the offending field with its
// text selected. The constant false lets a check end with "return Refuse(...)".
bool TNVGenericDialog::Refuse(const ItemDataInfo& item, int message) {
    ShowPCMessage(message, Handle);
    HWND field = GetItemHandle(item.controlId);
    ::SetFocus(field);
    ::SendMessageA(field, EM_SETSEL, 0, -1);
    return false;
}

bool TNVGenericDialog::RefuseItem(int index, int message) {
    const ItemDataInfo* item = GetItem(index);
    return item ? Refuse(*item, message) : false;
}

bool TNVGenericDialog::ProcessOkValue() {
    if (!Handle) return true;
    // Every field is checked before any item changes, so a refused OK keeps the items as they were.
    std::vector<double> values(static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        const ItemDataInfo& item = Items[i];
        // Starting from the current value means that items skipped below, such as disabled fields,
        // have a valid entry.
        values[static_cast<size_t>(i)] = item.value;
        if (item.kind != NV_ITEM_VALUE || item.dataType == NV_DATA_TEXT || !item.controlId) continue;
        HWND field = GetItemHandle(item.controlId);
        if (!field || !::IsWindowEnabled(field)) continue;
        std::string text = FieldText(item);
        if (!ParseField(item, text, &values[static_cast<size_t>(i)])) {
            // A size field with a readable but unacceptable number, such as "0", gets the size
            // message; "abc" gets the message for text that is not a number.
            bool positive = item.dataType == NV_DATA_SIZE && CheckLegalFloat(text.c_str());
            return Refuse(item, positive ? NV_MSG_INVALID_SIZE : NV_MSG_NOT_A_NUMBER);
        }
    }
    for (int i = 0; i < Count; ++i) {
        ItemDataInfo& item = Items[i];
        HWND control = item.controlId ? GetItemHandle(item.controlId) : nullptr;
        if (!control || !::IsWindowEnabled(control)) continue;
        // Numbers come from the first pass and are not parsed again; text, radio, check and combo
        // items are read from their controls now. Disabled controls were skipped above and keep
        // their items unchanged.
        if (item.kind == NV_ITEM_VALUE && item.dataType != NV_DATA_TEXT) item.value = values[static_cast<size_t>(i)];
        else UpdateFieldValue(i);
    }
    return true;
}

void TNVGenericDialog::Ok() {
    if (ProcessOkValue()) CloseWindow(IDOK);
}

int TNVGenericDialog::GetItemCurrData(int index, void* buffer, short size) {
    if (!GetItem(index)) return 0;
    // The item is refreshed from its control first, so the buffer gets what is on screen, or the
    // last good value if the field does not parse.
    UpdateFieldValue(index);
    return GetItemData(GetItem(index), buffer, size);
}

int TNVGenericDialog::SetItemCurrData(int index, const void* buffer, short size) {
    ItemDataInfo* item = GetItem(index);
    // A failed load returns before ShowItem, leaving both the item and its control as they were.
    if (!item || !LoadValue(*item, buffer, size)) return 0;
    ShowItem(*item);
    return 1;
}

void TNVGenericDialog::EnableItem(int index, bool enable) {
    const ItemDataInfo* item = GetItem(index);
    if (!item || !Handle || !item->controlId) return;
    // A radio item is switched as a whole group, because ProcessOkValue looks only at its first
    // button to decide whether the item is enabled.
    int count = item->kind == NV_ITEM_RADIO ? item->buttons : 1;
    for (int id = item->controlId; id < item->controlId + count; ++id)
        if (HWND h = GetItemHandle(id)) ::EnableWindow(h, enable);
    if (item->kind == NV_ITEM_VALUE)
        if (HWND label = GetItemHandle(item->controlId - NV_ID_VALUE + NV_ID_UNIT_LABEL)) ::EnableWindow(label, enable);
}

void TNVGenericDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    int controlClass = 0, indexInClass = 0;
    int index = ItemOfControl(static_cast<int>(id), &controlClass, &indexInClass);
    if (index >= 0) {
        const ItemDataInfo& item = Items[index];
        bool changed = false;
        switch (item.kind) {
        case NV_ITEM_VALUE: changed = notifyCode == EN_CHANGE; break;
        case NV_ITEM_RADIO:
            // The group is checked explicitly, so the clicked button is the only one set by the
            // time UpdateFieldValue looks for it.
            if (notifyCode == BN_CLICKED) {
                ::CheckRadioButton(Handle, item.controlId, item.controlId + item.buttons - 1, static_cast<int>(id));
                changed = true;
            }
            break;
        case NV_ITEM_CHECK: changed = notifyCode == BN_CLICKED; break;
        case NV_ITEM_COMBO: changed = notifyCode == CBN_SELCHANGE; break;
        default: break;
        }
        // The message carries the position within the class, not the item index or control id;
        // WMChildResponse uses FindItem to get back to the item.
        if (changed && Ready) SendMessage(NV_WM_CHILDRESPONSE, static_cast<WPARAM>(indexInClass), controlClass);
        return;
    }
    TDialog::EvCommand(id, control, notifyCode);
}

LRESULT TNVGenericDialog::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
    int index = FindItem(static_cast<int>(controlClass), static_cast<int>(indexInClass));
    // The item is updated before CheckEnability runs, so enabling rules see the new value.
    if (index >= 0) UpdateFieldValue(index);
    if (Ready) CheckEnability();
    return 0;
}

LRESULT TNVGenericDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == NV_WM_CHILDRESPONSE) {
        WMChildResponse(wp, lp);
        return TRUE;
    }
    return TDialog::WindowProc(msg, wp, lp);
}
