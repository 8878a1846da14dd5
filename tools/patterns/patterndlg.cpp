// The pattern editor: the patterns of the document's library, chosen by name, made from the
// drawing's selection, renamed, duplicated and deleted, their tile's size, shift and spacing set, with
// a preview of the pattern tiled at the drawing's zoom, clipped to a rectangle, a circle or a star.
//
// The library is edited in place; a copy made as the editor opens (the document's backup library)
// puts it back on Cancel. The pattern shown is the document's temporary pattern. On OK the drawing's
// patterns follow the library, renamed ones included.
#include "tools/patterns/patterndialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/edit2/entcopy.h"
#include "engine/resources/resids.h"
#include "framework/module.h"
#include "patterns/patternfill.h"
#include "patterns/patternlib.h"

namespace {

// Items in the order that gives the controls their identifiers.
enum : int {
    // The ten value fields come first, so a field's control is NV_ID_VALUE plus its item number
    // and EvCommand can subtract to get the item back. The combo boxes are counted in the order
    // kShape, kName, kShiftKind, which is how WMChildResponse knows them (0 and 2). A new item put
    // in between shifts these numbers.
    kWidth = 0, kHeight, kLength1, kLength2, kRowShift, kColumnShift, kPercent, kNumber2, kHSpacing, kVSpacing,
    kSwitch, kKeep, kShape, kName, kShiftKind, kShiftRadio, kItems
};
enum : int {
    kDeleteButton = 500, kNewButton = 501, kDuplicateButton = 502, kLibraryButton = 503,
    kNameCombo = 701, kShiftCombo = 702, kShapeCombo = 700, kRowRadio = 300, kColumnRadio = 301,
    kPreviewFrame = 1101,
};
enum : int { kShapeRectangle = 0, kShapeCircle = 1, kShapeStar = 2 };
// Sizes in drawing units. The first two are lower limits applied to tile sizes; kLeastSelection is
// what both sides of the selection must exceed before it counts as a source for a pattern.
constexpr double kLeastWidth = 0.1, kLeastHeight = 0.3, kLeastSelection = 0.05;
// Diameter of the circular preview. It is fixed in pixels and does not follow the size of the
// frame.
constexpr int kCirclePixels = 180;

// What the dialog's items are bound to.
struct Values {
    // These values mostly serve as storage of the right type for the item table: double for
    // fields, uint8_t for check boxes, short for combo boxes and radio buttons. Set passes the
    // same three types, so a change of type here has to be made there too. Loading a pattern
    // overwrites the starting sizes.
    double width = 4.0, height = 2.0, length1 = 1.0, length2 = 2.0, rowShift = 1.0, columnShift = 2.0;
    double percent = 0, number2 = 0, hSpacing = 0, vSpacing = 0;
    uint8_t switchByte = 1, keep = 0;
    short shape = 0, name = 0, shiftKind = 1;
};

// An index outside the list makes CB_GETLBTEXTLEN return CB_ERR (-1), which comes back as an empty
// string; Load relies on this when the list is empty. The buffer has one character more than the
// text because CB_GETLBTEXT also writes the terminating zero, which the resize then drops.
std::string ComboText(HWND combo, int index) {
    const LRESULT n = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

// Compares whole names with case, unlike CB_FINDSTRINGEXACT, so "Brick" and "brick" are two
// patterns here. Gives the first match, or -1 when there is none.
int ComboFind(HWND combo, const std::string& name) {
    const int n = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (ComboText(combo, i) == name) return i;
    return -1;
}

std::string ResText(int id, const char* fallback) {
    char text[128] = "";
    return GetResString(id, text, sizeof text) ? std::string(text) : std::string(fallback);
}

// The drawing's patterns and the library entries they follow, as renames in this session leave them.
struct Followed {
    // The key stays the drawing's own name throughout; only the library name on the right changes
    // as entries are renamed.
    std::map<std::string, std::string> libraryOf;  // drawing pattern name -> library name
    // Has to run before the editor changes anything. A drawing pattern marked as changed follows
    // the library entry named in libraryName; one that is unchanged, or has no such name, follows
    // the entry of its own name.
    void Start(const DrawingDatabase& db) {
        db.ForEachInChain(kHeadPatterns, [&](int32_t e) {
            if (const PatternData* p = db.Pattern(e))
                libraryOf[p->name] = p->changed && !p->libraryName.empty() ? p->libraryName : p->name;
            return true;
        });
    }
    // Renames add up: after A to B and B to C, the drawing pattern A is paired with C, so one
    // update at the end is enough. Renaming back to A makes key and value equal again, and
    // DoModifyPatternFill then leaves that pattern alone.
    void Renamed(const std::string& from, const std::string& to) {
        for (auto& [pattern, library] : libraryOf)
            if (library == from) library = to;
    }
    // Searches the values because the question is about the library's name, which after a rename
    // is no longer the key.
    bool Uses(const std::string& library) const {
        for (const auto& entry : libraryOf)
            if (entry.second == library) return true;
        return false;
    }
};

// The editor works on one pattern at a time. Load copies a library entry into the workspace as the
// temporary pattern and its data into Buffer; the fields are then edited freely, and StoreAs
// writes them to the library file when the user moves to another pattern, duplicates, opens the
// library transfer or presses OK. The preview reads the fields themselves, so it shows changes
// that are not stored yet.
class TNVPatternDialog : public TNVGenericDialog {
public:
    // Keeps the pointer to followed without owning it, so the caller's object has to outlive the
    // dialog.
    TNVPatternDialog(TWindow* parent, ItemDataInfo* items, Followed* followed)
        : TNVGenericDialog(parent, IDD_PATTERN_EDITOR, GetUnitType(), GetDecimalPoint(), items, kItems, GetResModule()),
          Follow(followed) {}

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        const LocalEnv* env = CurrentEnv();
        Library = env ? env->patternFile : "";
        HWND names = GetItemHandle(kNameCombo);
        ::SendMessageA(names, CB_LIMITTEXT, kMaxPatternName, 0);
        ::SendMessageA(names, CB_RESETCONTENT, 0, 0);
        std::vector<std::string> all;
        int damaged = 0;
        // Names that could be read are listed even when the library is reported as damaged; the
        // user is told and the editor carries on.
        if (NVPatternLibraryNames(Library.c_str(), &all, &damaged) && damaged)
            NVTellDamagedPatternLibrary(Library.c_str(), Handle);
        for (const std::string& n : all) ::SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        Frame = ControlRect(kPreviewFrame);

        const DrawingDatabase* db = NVGetCurrentDrawing();
        const NVExtent box = db ? db->SelectionExtent() : NVExtent{};
        const bool selected = db && db->SelectionCount() > 0;
        const bool special = SelectionHasFillOrTemplate() != 0;
        const bool bigEnough = selected && !box.IsEmpty() && box.xmax - box.xmin > kLeastSelection &&
                               box.ymax - box.ymin > kLeastSelection;
        // A selection big enough chooses the pattern shown; one with templates or special fills makes
        // no new pattern.
        Usable = bigEnough;
        NewAllowed = bigEnough && !special;
        // Opens the gate for commands, child responses, painting and CheckEnability, which return
        // early while the list and the frame rectangle are not set up. It has to be set before the
        // CheckEnability calls below.
        Ready2 = true;
        // With an empty library there is nothing to show, so a pattern is made from the selection
        // at once if that is allowed. Otherwise the user is told why and the dialog ends.
        if (all.empty()) {
            if (NewAllowed) {
                New();
            } else {
                // The reasons are tested in order: special fills or templates first, then no
                // selection, and what remains is a selection that is too small. The closing
                // command is posted rather than sent, so it is handled after this setup has
                // returned.
                TellUser(special ? 124 : !selected ? 110 : 155, Handle);
                ::PostMessageA(Handle, WM_COMMAND, IDOK, 0);
            }
            CheckEnability();
            return;
        }
        int first = 0;
        if (Usable) {
            // The pattern of the first pattern-filled object of the selection, when the list has it.
            for (int32_t e : db->Selection()) {
                // The search ends at the first object with a pattern fill, even if its pattern is
                // not in the list; the first list entry is then shown.
                if (db->Entry(e).fill != kFillPattern) continue;
                const int at = ComboFind(names, NVPatternNameOfId(db->Entry(e).pattern));
                if (at >= 0) first = at;
                break;
            }
        }
        Select(first);
        Load(first);
        CheckEnability();
    }

    // Handles the fields' loss of focus, the name box and the four buttons itself and leaves the
    // rest to the base class. Before setup is complete, only OK and Cancel get through.
    void EvCommand(UINT id, HWND control, UINT code) override {
        if (!Ready2 && id != IDCANCEL && id != IDOK) return;
        if (id >= NV_ID_VALUE && id < NV_ID_VALUE + 10 && code == EN_KILLFOCUS) {
            Edited(static_cast<int>(id) - NV_ID_VALUE);
            return;
        }
        if (id == kNameCombo) {
            // The text is kept at each keystroke because choosing another entry replaces what
            // stands in the edit box. NameChosen still needs the typed name then, to store the
            // pattern being left under it.
            if (code == CBN_EDITCHANGE) Typed = GetItemText(kNameCombo);
            else if (code == CBN_SELCHANGE) NameChosen();
            return;
        }
        if (code == BN_CLICKED) {
            switch (id) {
            case kNewButton: New(); CheckEnability(); return;
            case kDuplicateButton: Duplicate(); CheckEnability(); return;
            case kDeleteButton: Delete(); CheckEnability(); return;
            case kLibraryButton: Libraries(); CheckEnability(); return;
            default: break;
            }
        }
        TNVGenericDialog::EvCommand(id, control, code);
    }

    // The base class goes first so that the item already holds the new choice when it is read
    // here. The radio buttons and the shift combo box express the same setting, and both lead to
    // ShiftKind, which brings the other into line.
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override {
        LRESULT r = TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
        if (!Ready2) return r;
        if (controlClass == NV_ID_RADIO) {
            ShiftKind(Get(kShiftRadio) != 0);
        } else if (controlClass == NV_ID_COMBO && indexInClass == 2) {
            ShiftKind(Get(kShiftKind) != 0);
        } else if (controlClass == NV_ID_COMBO && indexInClass == 0) {
            DrawPattern();
        }
        return r;
    }

    void CheckEnability() override {
        if (!Ready2) return;
        const int count = static_cast<int>(::SendMessageA(GetItemHandle(kNameCombo), CB_GETCOUNT, 0, 0));
        // Delete needs at least two entries, so the button cannot empty the library. Buttons are
        // addressed by control identifier through TDialog, the shift fields below by item number
        // through the generic dialog.
        TDialog::EnableItem(kDeleteButton, count > 1);
        TDialog::EnableItem(kNewButton, NewAllowed);
        const bool column = Get(kShiftKind) != 0;
        TNVGenericDialog::EnableItem(kRowShift, !column);
        TNVGenericDialog::EnableItem(kColumnShift, column);
    }

    // The bounded fields go through Edited once more before StoreAs reads them, because a field
    // may not have sent EN_KILLFOCUS before OK was pressed. If ProcessOkValue refuses a value, the
    // dialog stays open and nothing has been stored by this call.
    void Ok() override {
        for (int i : {kWidth, kHeight, kRowShift, kColumnShift, kPercent, kHSpacing, kVSpacing}) Edited(i);
        if (!ProcessOkValue()) return;
        if (GetTemppatternPtr()) {
            // The name typed stands unless it is empty or another pattern's.
            std::string name = GetItemText(kNameCombo);
            const int at = ComboFind(GetItemHandle(kNameCombo), name);
            if (name.empty() || (at >= 0 && at != Current)) name = Buffer.name;
            StoreAs(name);
            AddNewPatternMenuItem(Buffer.name.c_str());
        }
        DiscardTempPattern();
        CloseWindow(IDOK);
    }

    // Puts nothing back in the library itself. DoModifyPatternFill does that from the backup when
    // it sees a result other than IDOK.
    void CmCancel() override {
        DiscardTempPattern();
        ReadMenuIcon();
        CloseWindow(IDCANCEL);
    }

    // Forgetting the last shape makes DrawPattern repaint the background around the outline too,
    // since the window may have been erased.
    void Paint(HDC, bool, const TRect&) override {
        if (!Ready2) return;
        LastShape = -1;
        DrawPattern();
        CheckEnability();
    }

private:
    // --- items ---
    double Get(int item) {
        // An item that does not exist reads as 0. Otherwise UpdateFieldValue runs before each
        // read, so callers do not work with an older value.
        const ItemDataInfo* i = GetItem(item);
        if (!i) return 0;
        UpdateFieldValue(item);
        return i->value;
    }
    // The item's value is written first, then handed to the control in the type its kind is bound
    // to: double for a value field, one byte for a check box, short for a combo box or radio
    // group.
    void Set(int item, double v) {
        ItemDataInfo* i = GetItem(item);
        if (!i) return;
        i->value = v;
        if (i->kind == NV_ITEM_VALUE) {
            // Shown through the generic dialog, which keeps the exact value behind its text.
            double copy = v;
            if (i->dataType == NV_DATA_LENGTH || i->dataType == NV_DATA_PLAIN) SetItemCurrData(item, &copy, sizeof copy);
        } else if (i->kind == NV_ITEM_CHECK) {
            uint8_t b = v != 0 ? 1 : 0;
            SetItemCurrData(item, &b, sizeof b);
        } else {
            short s = static_cast<short>(v);
            SetItemCurrData(item, &s, sizeof s);
        }
    }
    // Reads the combo box as the one source for the direction; ShiftKind and ShowBuffer keep the
    // radio buttons equal to it.
    bool Column() { return Get(kShiftKind) != 0; }

    // The controls into the edit buffer, under its name.
    void StoreControls() {
        // Takes over everything but the name, which the caller sets. StoreAs and Duplicate call
        // this just before they change Buffer.name.
        Buffer.tileWidth = Get(kWidth);
        Buffer.tileHeight = Get(kHeight);
        Buffer.length1 = Get(kLength1);
        Buffer.length2 = Get(kLength2);
        Buffer.rowShift = Get(kRowShift);
        Buffer.columnShift = Get(kColumnShift);
        // The stored percentage is a whole number, so 33.6 becomes 34, while the shift itself
        // keeps its exact length. ShowBuffer works the percentage out from the lengths again and
        // ignores this rounded value.
        Buffer.shiftPercent = static_cast<int16_t>(std::lround(std::clamp(Get(kPercent), 0.0, 100.0)));
        // Clamped to the range of int16_t before the conversion, so a large entry ends at 32767
        // instead of wrapping round.
        Buffer.number2 = static_cast<int16_t>(std::lround(std::clamp(Get(kNumber2), -32768.0, 32767.0)));
        Buffer.hSpacing = Get(kHSpacing);
        Buffer.vSpacing = Get(kVSpacing);
        Buffer.switchByte = Get(kSwitch) != 0 ? 1 : 0;
        Buffer.keepProportions = Get(kKeep) != 0 ? 1 : 0;
        Buffer.shiftMode = Column() ? 1 : 0;
    }

    void ShowBuffer() {
        const bool column = Buffer.shiftMode == 1;
        Set(kWidth, Buffer.tileWidth);
        Set(kHeight, Buffer.tileHeight);
        Set(kLength1, Buffer.length1);
        Set(kLength2, Buffer.length2);
        Set(kRowShift, Buffer.rowShift);
        Set(kColumnShift, Buffer.columnShift);
        Set(kNumber2, Buffer.number2);
        Set(kHSpacing, Buffer.hSpacing);
        Set(kVSpacing, Buffer.vSpacing);
        Set(kSwitch, Buffer.switchByte);
        Set(kKeep, Buffer.keepProportions);
        Set(kShiftRadio, column ? 1 : 0);
        Set(kShiftKind, column ? 1 : 0);
        // Row shift is measured against the tile's width and column shift against its height. A
        // row shift of 1 on a width of 4 gives 25, a column shift of 1 on a height of 2 gives 50.
        // Both are kept, so switching direction can show the right one at once.
        RowPercent = Buffer.rowShift / Buffer.tileWidth * 100.0;
        ColumnPercent = Buffer.columnShift / Buffer.tileHeight * 100.0;
        Set(kPercent, column ? ColumnPercent : RowPercent);
    }

    // --- the pattern shown ---
    void Select(int index) {
        ::SendMessageA(GetItemHandle(kNameCombo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so NameChosen does not run and Current has to be
        // set by hand. Callers follow with Load or have already put the matching pattern in
        // Buffer.
        Current = index;
    }

    // When the entry has no name or cannot be read, the temporary pattern is dropped and the
    // preview shows an empty shape; Buffer and the fields keep what they held.
    void Load(int index) {
        const std::string name = ComboText(GetItemHandle(kNameCombo), index);
        int32_t temp = 0;
        if (name.empty() || !RetrievePatternFromFile(Library.c_str(), name.c_str(), &temp)) {
            DiscardTempPattern();
            DrawPattern();
            return;
        }
        // A copy: edits reach the workspace record only through ReplaceData. Until then that
        // record keeps the name under which the entry stands in the file, and StoreAs depends on
        // it.
        Buffer = *NVPatternWorkspace().Pattern(temp);
        Ratio = Buffer.tileWidth / Buffer.tileHeight;
        Typed = Buffer.name;
        ShowBuffer();
        DrawPattern();
    }

    // The edit buffer stored as the temporary pattern's library entry, under `name`: the entry it
    // came from is replaced where it stands, and a new name follows into the pattern menu, the list
    // and the drawing's patterns that use it.
    bool StoreAs(const std::string& name) {
        const int32_t temp = GetTemppatternPtr();
        if (!temp) return false;
        DrawingDatabase& ws = NVPatternWorkspace();
        // Taken before ReplaceData overwrites the record, because the file's entry still has to be
        // found under this name. It must be a copy, not a reference into the record.
        const std::string old = ws.Pattern(temp)->name;
        StoreControls();
        Buffer.name = name;
        // A library entry stands for itself, so it carries neither the changed mark nor the name
        // of another entry to follow.
        Buffer.changed = false;
        Buffer.libraryName.clear();
        // The workspace record has to be replaced first because the file entry is written from it;
        // if that fails, the file is not touched. ReplaceData reports success with 0,
        // NVReplacePatternInFile with 1.
        if (ws.ReplaceData(temp, Buffer) || NVReplacePatternInFile(Library.c_str(), old.c_str(), ws, temp) != 1)
            return false;
        if (old != name) {
            ReplacePatternMenuItem(old.c_str(), name.c_str());
            HWND names = GetItemHandle(kNameCombo);
            // The new name goes in at the old position, so Current and the indices of the other
            // entries stay valid. Deleting the selected string also clears the combo box's
            // selection, which is why callers that keep the dialog open select an entry again.
            const int at = ComboFind(names, old);
            if (at >= 0) {
                ::SendMessageA(names, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
                ::SendMessageA(names, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name.c_str()));
            } else {
                ::SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            }
            Follow->Renamed(old, name);
        }
        Typed = name;
        return true;
    }

    // The name typed for the pattern shown, as far as it can be its name.
    std::string NameTyped() {
        // An empty name is reported and the old one kept; a name that belongs to another entry is
        // dropped without a message. Finding the name at Current is no clash, since that is the
        // pattern's own entry.
        if (Typed.empty()) {
            TellUser(111, Handle);
            return Buffer.name;
        }
        const int at = ComboFind(GetItemHandle(kNameCombo), Typed);
        return at >= 0 && at != Current ? Buffer.name : Typed;
    }

    void NameChosen() {
        HWND names = GetItemHandle(kNameCombo);
        const int chosen = static_cast<int>(::SendMessageA(names, CB_GETCURSEL, 0, 0));
        if (chosen < 0) return;
        // The name is read before StoreAs because storing may rename an entry in the list. With A
        // shown, C typed and B chosen, A is stored as C first and B is then looked up again and
        // loaded.
        const std::string wanted = ComboText(names, chosen);
        if (GetTemppatternPtr()) StoreAs(NameTyped());
        // The list may have changed under the choice; find it by its name again.
        const int at = ComboFind(names, wanted);
        Select(at >= 0 ? at : 0);
        Load(Current);
    }

    void New() {
        HWND names = GetItemHandle(kNameCombo);
        const std::string format = ResText(8198, "Pattern %d");
        std::string name;
        char text[64];
        // Takes the lowest free number: with "Pattern 1" and "Pattern 3" in the list the new one
        // is "Pattern 2".
        for (int n = 1; n < 100000; ++n) {
            std::snprintf(text, sizeof text, format.c_str(), n);
            if (ComboFind(names, text) < 0) break;
        }
        name = text;
        DiscardTempPattern();
        const DrawingDatabase* db = NVGetCurrentDrawing();
        const NVExtent box = db ? db->SelectionExtent() : NVExtent{};
        PatternData p;
        p.name = name;
        // The tile is as large as the selection's extent, with a floor that keeps the divisions by
        // the tile's size away from zero.
        p.tileWidth = std::max(box.xmax - box.xmin, kLeastWidth);
        p.tileHeight = std::max(box.ymax - box.ymin, kLeastWidth);
        DrawingDatabase& ws = NVPatternWorkspace();
        int32_t temp = 0;
        // A result other than 0 means the pattern was not stored. On success temp identifies the
        // new record, which the next call fills from the selected objects.
        if (ws.StorePattern(kHeadPatterns, p, &temp)) return;
        ConstructPatternFromSelectStack(temp);
        if (LocalEnv* env = CurrentEnv()) env->tempPattern = 1;
        Ratio = p.tileHeight > 0 ? p.tileWidth / p.tileHeight : 1.0;
        Buffer = p;
        // A new pattern starts without shifts, with its proportions kept and with column shift
        // chosen.
        Buffer.length1 = Buffer.length2 = Buffer.rowShift = Buffer.columnShift = 0;
        Buffer.shiftPercent = Buffer.number2 = 0;
        Buffer.switchByte = Buffer.keepProportions = 1;
        Buffer.shiftMode = 1;
        ShowBuffer();
        // Reads the fields straight back, so what is written to the library is what the dialog
        // shows.
        StoreControls();
        // The menu, the list and Current change only after the file has taken the pattern; on
        // failure the temporary pattern is dropped and they stay as they were.
        if (ws.ReplaceData(temp, Buffer) || AppendPatternIntoFile(Library.c_str(), ws, temp) != 1) {
            DiscardTempPattern();
            return;
        }
        AddNewPatternMenuItem(name.c_str());
        SetPatternMenuBitmap(name.c_str(), nullptr);
        ::SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        Select(ComboFind(names, name));
        Typed = name;
        // The button makes one pattern for each opening of the editor.
        NewAllowed = false;
        DrawPattern();
    }

    void Duplicate() {
        if (!GetTemppatternPtr()) return;
        // The original is stored with its pending edits first, so the original and the duplicate
        // start out with the same values.
        StoreAs(NameTyped());
        HWND names = GetItemHandle(kNameCombo);
        const std::string name =
            NVFreePatternName(Buffer.name, [&](const std::string& n) { return ComboFind(names, n) >= 0; }, 1);
        // The same temporary pattern is renamed and appended, so from here on it stands for the
        // duplicate and later edits go to that entry. If appending fails, Load brings the original
        // back from the file.
        const int32_t temp = GetTemppatternPtr();
        DrawingDatabase& ws = NVPatternWorkspace();
        StoreControls();
        Buffer.name = name;
        if (ws.ReplaceData(temp, Buffer) || AppendPatternIntoFile(Library.c_str(), ws, temp) != 1) {
            Load(Current);
            return;
        }
        AddNewPatternMenuItem(name.c_str());
        SetPatternMenuBitmap(name.c_str(), nullptr);
        ::SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        Select(ComboFind(names, name));
        Typed = name;
        DrawPattern();
    }

    void Delete() {
        HWND names = GetItemHandle(kNameCombo);
        const int count = static_cast<int>(::SendMessageA(names, CB_GETCOUNT, 0, 0));
        if (Current < 0 || Current >= count) return;
        const std::string name = ComboText(names, Current);
        // A pattern the drawing's objects are filled with stays in the library.
        if (Follow->Uses(name)) {
            TellUser(119, Handle);
            return;
        }
        RemovePatternMenuItem(name.c_str());
        ::SendMessageA(names, CB_DELETESTRING, static_cast<WPARAM>(Current), 0);
        DeletePatternFromFile(Library.c_str(), name.c_str());
        DiscardTempPattern();
        const int left = count - 1;
        if (left <= 0) {
            Current = -1;
            DrawPattern();
            return;
        }
        // The entry that moved into the gap is shown next, or the last one if the end was deleted:
        // of five entries, deleting index 1 selects index 1 again, deleting index 4 selects index
        // 3.
        Select(std::min(Current, left - 1));
        Load(Current);
    }

    void Libraries() {
        // Pending edits have to be in the file before the transfer dialog opens, since it works on
        // the library and not on Buffer. The name is noted afterwards because StoreAs may have
        // changed it.
        if (GetTemppatternPtr()) StoreAs(NameTyped());
        const std::string name = Buffer.name;
        const int ok = DoLoadPatternLibrary(Handle);
        DiscardTempPattern();
        HWND names = GetItemHandle(kNameCombo);
        // After OK the entries may be different ones, so the list is read again from the file and
        // starts at the top. After Cancel the list still holds and the earlier pattern is found by
        // name.
        if (ok) {
            ::SendMessageA(names, CB_RESETCONTENT, 0, 0);
            std::vector<std::string> all;
            NVPatternLibraryNames(Library.c_str(), &all);
            for (const std::string& n : all) ::SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
            Select(0);
        } else {
            const int at = ComboFind(names, name);
            Select(at >= 0 ? at : 0);
        }
        Load(Current);
    }

    // --- values ---
    // A field left: the value held to its bounds, the values that go with it updated, the preview
    // drawn again.
    void Edited(int item) {
        // Both sizes are read up front because most cases need them together. With proportions
        // kept and a Ratio of 2, a width of 6 sets the height to 3; without, the new Ratio is
        // taken from the two sizes.
        double w = Get(kWidth), h = Get(kHeight);
        const bool keep = Get(kKeep) != 0;
        switch (item) {
        case kWidth:
            w = std::max(w, kLeastWidth);
            if (keep) h = w / Ratio;
            else Ratio = w / h;
            Set(kWidth, w);
            Set(kHeight, h);
            // The percentage is kept and the length follows the tile: at 25 percent, widening the
            // tile from 4 to 8 moves the row shift from 1 to 2.
            ApplyPercent(w, h);
            break;
        case kHeight:
            h = std::max(h, kLeastHeight);
            if (keep) w = h * Ratio;
            else Ratio = w / h;
            Set(kWidth, w);
            Set(kHeight, h);
            ApplyPercent(w, h);
            break;
        case kRowShift:
        case kColumnShift: {
            // A shift of more than a tile is the same as what is left over; one tile is kept.
            const double tile = item == kRowShift ? w : h;
            double shift = Get(item);
            if (shift > tile) {
                // On a tile of 4, a shift of 9 leaves 1. A shift of 8 leaves 0 and becomes 4, so a
                // whole tile stays a whole tile.
                shift = std::fmod(shift, tile);
                if (shift <= 0) shift = tile;
            }
            Set(item, shift);
            (item == kRowShift ? RowPercent : ColumnPercent) = shift / tile * 100.0;
            // The single percentage field belongs to the direction in use, so editing the other
            // shift updates its remembered percentage but not the field.
            if ((item == kColumnShift) == Column()) Set(kPercent, item == kRowShift ? RowPercent : ColumnPercent);
            break;
        }
        case kPercent: {
            const double percent = std::clamp(Get(kPercent), 0.0, 100.0);
            Set(kPercent, percent);
            (Column() ? ColumnPercent : RowPercent) = percent;
            ApplyPercent(w, h);
            break;
        }
        case kHSpacing:
        case kVSpacing:
            if (Get(item) < 0) Set(item, 0);
            break;
        // The two lengths, the second number and the check boxes have no bounds here and play no
        // part in the preview, so nothing is redrawn.
        default:
            return;
        }
        DrawPattern();
    }

    // Turns the percentage into a length for the direction in use: 25 percent of a height of 2 is
    // a column shift of 0.5.
    void ApplyPercent(double w, double h) {
        if (Column()) Set(kColumnShift, ColumnPercent * h * 0.01);
        else Set(kRowShift, RowPercent * w * 0.01);
    }

    // Sets both controls whichever one was used, then shows the percentage remembered for that
    // direction. CheckEnability comes after them because it reads the combo box.
    void ShiftKind(bool column) {
        Set(kShiftRadio, column ? 1 : 0);
        Set(kShiftKind, column ? 1 : 0);
        Set(kPercent, column ? ColumnPercent : RowPercent);
        CheckEnability();
        DrawPattern();
    }

    // --- preview ---
    RECT ControlRect(int id) const {
        // Gives client coordinates of the dialog. A missing control gives an empty rectangle,
        // which DrawPattern turns into a negative size and leaves undrawn.
        RECT r{};
        HWND item = GetItemHandle(id);
        if (!item) return r;
        ::GetWindowRect(item, &r);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // The outline the preview is clipped to, in the frame's pixels.
    std::vector<NVPixelPoint> Shape(int shape, int w, int h) const {
        std::vector<NVPixelPoint> pts;
        if (shape == kShapeCircle) {
            // The centre is rounded down to a whole pixel. Ninety points stand 4 degrees apart; in
            // a frame of 200 by 200 the first one is at (190, 100).
            const double cx = w / 2, cy = h / 2, r = kCirclePixels / 2.0;
            for (int i = 0; i < 90; ++i) {
                const double a = i * 2 * NV_PI / 90;
                pts.push_back({static_cast<int32_t>(std::lround(cx + r * std::cos(a))), static_cast<int32_t>(std::lround(cy + r * std::sin(a)))});
            }
        } else if (shape == kShapeStar) {
            // Sixteen points inside the frame shrunk by 10 pixels: outer ones every 45 degrees on half
            // its width, inner ones between them on a quarter.
            const double sw = w - 20, cx = w / 2.0, cy = h / 2.0;
            // Both radii come from the width alone: a width of 220 gives 100 for the outer points
            // and 50 for the inner ones. The sine is subtracted because y runs downwards on
            // screen.
            for (int i = 0; i < 16; ++i) {
                const double a = i * 22.5 * NV_PI / 180.0, r = i % 2 ? sw / 4 : sw / 2;
                pts.push_back({static_cast<int32_t>(std::lround(cx + r * std::cos(a))), static_cast<int32_t>(std::lround(cy - r * std::sin(a)))});
            }
        } else {
            // Also the result for a shape number that is neither circle nor star, so the outline
            // has at least four points and DrawPattern may use its first one.
            pts = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        }
        return pts;
    }

    // Takes its own device context because most calls come from edits, outside painting. The
    // picture is built in memory and copied in one step, so the tiles are not seen being drawn.
    void DrawPattern() {
        HDC dc = ::GetDC(Handle);
        if (!dc) return;
        const RECT& f = Frame;
        // One pixel is left free on each side for the frame's black border, which is why the image
        // and the outline are placed at left + 1 and top + 1.
        const int w = f.right - f.left - 2, h = f.bottom - f.top - 2;
        const int shape = static_cast<int>(Get(kShape));
        if (w <= 0 || h <= 0) {
            ::ReleaseDC(Handle, dc);
            return;
        }
        NVOwnImage image(dc, w, h);
        if (image.Valid()) {
            std::fill_n(image.raster.bits, static_cast<size_t>(w) * h, NVRasterPixel(::GetSysColor(COLOR_WINDOW)));
            const int32_t temp = GetTemppatternPtr();
            const ScreenInfo* screen = _gDrawScreen && *_gDrawScreen ? *_gDrawScreen : nullptr;
            // Pixels per drawing unit from the drawing's current view, or 72 when there is no view
            // with a usable scale.
            const double scale = screen && screen->scale > 0 ? screen->scale : 72.0;
            if (temp) {
                const bool column = Column();
                const double tw = Get(kWidth) * scale, th = Get(kHeight) * scale;
                NVTileLayout layout;
                layout.tileWidth = tw;
                layout.tileHeight = th;
                // Spacing is a percentage of the tile, added to it: a tile 100 pixels wide with a
                // spacing of 50 gives cells 150 wide. Negative entries count as 0 here, as they
                // may be drawn before the field is corrected.
                layout.cellWidth = tw * (1 + std::max(0.0, Get(kHSpacing)) / 100.0);
                layout.cellHeight = th * (1 + std::max(0.0, Get(kVSpacing)) / 100.0);
                layout.columnShift = column;
                layout.shift = (column ? Get(kColumnShift) : Get(kRowShift)) * scale;
                NVTileImage tile;
                if (NVBuildPatternTile(NVPatternWorkspace(), temp, layout, &tile)) {
                    const std::vector<NVPixelPoint> pts = Shape(shape, w, h);
                    const int counts[1] = {static_cast<int>(pts.size())};
                    NVRasterScratch scratch;
                    NVRasterFillPolygonsTiled(image.raster, pts.data(), counts, 1, tile, scratch);
                }
            }
            ::GdiFlush();
            // The surroundings are repainted after a change of shape or a window repaint.
            // Otherwise copying the image over the inside of the frame is enough, which avoids
            // flicker while editing.
            if (shape != LastShape) {
                HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
                ::FillRect(dc, &f, back);
                ::DeleteObject(back);
                ::FrameRect(dc, &f, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
                LastShape = shape;
            }
            ::BitBlt(dc, f.left + 1, f.top + 1, w, h, image.dc, 0, 0, SRCCOPY);
            // The shape's outline over it, two pixels wide.
            HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
            // The old pen has to go back into the device context before the new one is deleted,
            // since a pen that is still selected cannot be deleted.
            HGDIOBJ op = ::SelectObject(dc, pen);
            if (shape == kShapeRectangle) {
                ::FrameRect(dc, &f, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            } else {
                std::vector<NVPixelPoint> pts = Shape(shape, w, h);
                std::vector<POINT> line;
                for (const NVPixelPoint& p : pts) line.push_back(POINT{p.x + f.left + 1, p.y + f.top + 1});
                // Polyline does not close a figure, so the first point is repeated at the end.
                line.push_back(line.front());
                ::Polyline(dc, line.data(), static_cast<int>(line.size()));
            }
            ::SelectObject(dc, op);
            ::DeleteObject(pen);
        }
        ::ReleaseDC(Handle, dc);
    }

    Followed* Follow;
    std::string Library;
    PatternData Buffer;  // the edit buffer
    // Ratio is width divided by height and is what the sizes follow while proportions are kept.
    // The percentages are kept unrounded for each direction.
    double Ratio = 1.0, RowPercent = 0, ColumnPercent = 0;
    // Index in the name list of the pattern shown; -1 when there is none.
    int Current = -1;
    std::string Typed;   // the name typed for the pattern shown
    RECT Frame{};
    int LastShape = -1;
    bool Ready2 = false, Usable = false, NewAllowed = false;
};

}  // namespace

int DoModifyPatternFill() {
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!env || !db) return 1;
    // The active colour and the head of the work list are noted before the editor runs and put
    // back at the end, after OK as well as Cancel.
    const int active = db->ActiveColorIndex();
    const int32_t work = db->WorkListHead();
    DiscardTempPattern();
    // Without the copy Cancel could not put the library back: the editor does not open.
    if (!env->patternBackup[0] || !::CopyFileA(env->patternFile, env->patternBackup, FALSE)) {
        // Nothing in the library or the drawing has changed at this point, so leaving needs no
        // restoring.
        ShowAnyMessage(IDS_PATTERN_NO_BACKUP, env->docWindow);
        return 1;
    }
    // Noted before the dialog opens, because the editor changes the menu as it goes and Cancel has
    // to rebuild it.
    const std::vector<std::string> menu = GetPatternMenuNames();
    Followed followed;
    followed.Start(*db);

    Values v;
    // The items hold pointers into v, so both have to live until the dialog has ended.
    ItemDataInfo items[kItems];
    SetItemDataInfo(&items[kWidth], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.width, sizeof v.width);
    SetItemDataInfo(&items[kHeight], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.height, sizeof v.height);
    SetItemDataInfo(&items[kLength1], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.length1, sizeof v.length1);
    SetItemDataInfo(&items[kLength2], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.length2, sizeof v.length2);
    SetItemDataInfo(&items[kRowShift], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.rowShift, sizeof v.rowShift);
    SetItemDataInfo(&items[kColumnShift], NV_ITEM_VALUE, NV_DATA_LENGTH, &v.columnShift, sizeof v.columnShift);
    SetItemDataInfo(&items[kPercent], NV_ITEM_VALUE, NV_DATA_PLAIN, &v.percent, sizeof v.percent);
    SetItemDataInfo(&items[kNumber2], NV_ITEM_VALUE, NV_DATA_PLAIN, &v.number2, sizeof v.number2);
    // The two spacings each have a variable of their own.
    SetItemDataInfo(&items[kHSpacing], NV_ITEM_VALUE, NV_DATA_PLAIN, &v.hSpacing, sizeof v.hSpacing);
    SetItemDataInfo(&items[kVSpacing], NV_ITEM_VALUE, NV_DATA_PLAIN, &v.vSpacing, sizeof v.vSpacing);
    SetItemDataInfo(&items[kSwitch], NV_ITEM_CHECK, NV_DATA_SWITCH, &v.switchByte, sizeof v.switchByte);
    SetItemDataInfo(&items[kKeep], NV_ITEM_CHECK, NV_DATA_SWITCH, &v.keep, sizeof v.keep);
    // The choices are passed as one string with a bar after each, the last included. Their order
    // has to match kShapeRectangle, kShapeCircle and kShapeStar.
    const std::string shapes = ResText(25030, "Rectangle") + "|" + ResText(25031, "Circle") + "|" + ResText(25032, "Star") + "|";
    const std::string kinds = ResText(25034, "Row Shift") + "|" + ResText(25035, "Column Shift") + "|";
    SetComboItemDataInfo(&items[kShape], NV_DATA_WHOLE, &v.shape, shapes.c_str(), sizeof v.shape);
    SetComboItemDataInfo(&items[kName], NV_DATA_WHOLE, &v.name, "", sizeof v.name);
    SetComboItemDataInfo(&items[kShiftKind], NV_DATA_WHOLE, &v.shiftKind, kinds.c_str(), sizeof v.shiftKind);
    // Two buttons bound to the same variable as the shift combo box, with 0 for row and 1 for
    // column.
    SetRButtonDataInfo(&items[kShiftRadio], 2, NV_DATA_WHOLE, &v.shiftKind, sizeof v.shiftKind);

    TNVPatternDialog dialog(TWindow::FromHandle(env->docWindow), items, &followed);
    if (!TWindow::FromHandle(env->docWindow)) dialog.SetOwner(env->docWindow);
    TModule* module = GetResModule();
    // A dialog that could not be run gives -1 and is treated like Cancel, so the library is put
    // back.
    const int result = module ? module->ExecDialog(&dialog) : -1;
    DiscardTempPattern();
    if (result == IDOK) {
        ::DeleteFileA(env->patternBackup);
        // The drawing's patterns follow the library: renamed ones from their new entries.
        db->SetMark(5);
        // Pairs with equal names were not renamed and are skipped. The pattern in the drawing is
        // found by its old name and updated from the entry that now has the new one.
        for (const auto& [pattern, library] : followed.libraryOf)
            if (library != pattern) TempModifyPatternInDB(pattern.c_str(), library.c_str());
        UpdateNewPatternChangeToDataBase();
        db->SetMark(6);
        Regen();
    } else {
        // The library as it was, and the pattern menu with it.
        ::CopyFileA(env->patternBackup, env->patternFile, FALSE);
        ::DeleteFileA(env->patternBackup);
        // The menu is emptied and filled again from the names noted at the start, which undoes
        // additions, renames and deletions together.
        EmptyafterIth(0, 0);
        for (const std::string& name : menu) AddNewPatternMenuItem(name.c_str());
    }
    TrashTmpEntitiesInUndoRedoStack();
    if (active >= 0) db->SetActiveColorIndex(active);
    db->SetWorkListHead(work);
    return 1;
}

// Reports the command as done after OK and Cancel alike, since the editor has finished its work by
// the time it returns.
int HF_ModifyPatternFill(FuncStatus* status, void*) {
    DoModifyPatternFill();
    status->status = FS_DONE;
    return 0;
}
