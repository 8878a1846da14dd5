// The drawing's colours as the colour bars change them: the foreground colour, which colours are
// shown (the layer-status command), and the colour specification dialog.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include "engine/resources/cmdids.h"
#include "framework/dialog.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

DrawingDatabase* Drawing() { return NVGetCurrentDrawing(); }

// The selected objects of colours now hidden leave the selection: nothing invisible is worked on.
void DropHiddenFromSelection(DrawingDatabase& db) {
    // A copy, because RemoveSelection changes the list this loop would otherwise be walking.
    const std::vector<int32_t> selected = db.Selection();
    for (int32_t e : selected)
        if (db.LayerStatus(db.LayerOfEntity(e)) == kLayerHidden) db.RemoveSelection(e);
}

}  // namespace

// Returns 0 when there is no drawing or no colour at that index, else 1. An undo step is opened
// only when objects are recoloured or a hidden colour is shown again; merely choosing another
// colour leaves none.
int SetNewForeground(int entry, int apply) {
    DrawingDatabase* db = Drawing();
    if (!db) return 0;
    const int32_t layer = db->ColorLayerByIndex(entry);
    if (!layer) return 0;
    const bool recolour = apply && !db->Selection().empty();
    const bool show = db->LayerStatus(layer) == kLayerHidden;
    if (recolour || show) {
        NVUndoStep step(db);
        // New shapes must show in the colour they are drawn in.
        if (show) db->SetLayerStatus(layer, kLayerShown);
        if (recolour)
            for (int32_t e : db->Selection()) db->SetColor(e, db->Entry(layer).colorId);
    }
    db->SetActiveColorIndex(entry);
    if (recolour || show) NVDrawingChanged();
    SetActiveColor();
    return 1;
}

// Reads mode and index from the parameter block. Mode 0 toggles one colour, 1 shows all colours, 2
// shows the indexed colour alone; any other mode or an unknown index cancels before an undo step
// is opened.
int HF_ChangeLayerStatus(FuncStatus* status, void*) {
    DrawingDatabase* db = Drawing();
    LocalEnv* env = CurrentEnv();
    if (!db || !env || !env->paramBlock) return NVFinish(status, FS_CANCELLED);
    int16_t mode = 0, index = 0;
    std::memcpy(&mode, env->paramBlock + NV_BLOCK_LAYER_STATUS_MODE, sizeof mode);
    std::memcpy(&index, env->paramBlock + NV_BLOCK_LAYER_INDEX, sizeof index);
    const int32_t layer = db->ColorLayerByIndex(index);
    if (!layer || mode < 0 || mode > 2) return NVFinish(status, FS_CANCELLED);
    {
        NVUndoStep step(db);
        switch (mode) {
        case 0:
            // The active colour stays shown: new shapes go into it.
            if (index != db->ActiveColorIndex())
                db->SetLayerStatus(layer, db->LayerStatus(layer) == kLayerHidden ? kLayerShown : kLayerHidden);
            break;
        default:
            // With five colours and index 3, mode 2 hides 0, 1, 2 and 4, while mode 1 hides none.
            for (int i = 0, n = db->ColorCount(); i < n; ++i)
                db->SetLayerStatus(db->ColorLayerByIndex(i), mode == 1 || i == index ? kLayerShown : kLayerHidden);
            // The indexed colour is shown in both modes, so making it active keeps the active
            // colour visible.
            db->SetActiveColorIndex(index);
            break;
        }
    }
    // Has to follow the status changes, since it tests each object's layer as it stands now.
    DropHiddenFromSelection(*db);
    NVDrawingChanged();
    SetActiveColor();
    return NVFinish(status, FS_DONE);
}

// ---- the colour specification -----------------------------------------------------------------------------

namespace {

enum : int { IDC_COLOR_LIST = 600, IDC_COLOR_NAME = 100, IDC_COLOR_NEW = 500, IDC_COLOR_CHANGE = 501,
             IDC_COLOR_DELETE = 502 };

// One colour as edited in the dialog. Rows are flagged as deleted and not erased, so an index into
// Rows stays valid as list item data and as Chosen.
struct ColourRow {
    int32_t layer = 0;  // 0: a colour added in the dialog
    RGBColor colour{};
    std::string name;
    bool deleted = false;
};

COLORREF Ref(const RGBColor& c) { return static_cast<COLORREF>(NVColorRefFromRGB(c)); }
RGBColor FromRef(COLORREF c) {
    return RGBColor{static_cast<uint16_t>(GetRValue(c)), static_cast<uint16_t>(GetGValue(c)),
                    static_cast<uint16_t>(GetBValue(c))};
}

// Edits a copy of the colours in Rows and only reads the drawing. ModifyColorInfos applies Rows
// and Chosen after OK, so cancelling needs no undoing.
class TColorSpecDialog : public TDialog {
public:
    TColorSpecDialog(HWND owner, DrawingDatabase& db, int active, COLORREF* custom)
        : TDialog(TWindow::FromHandle(owner), IDD_COLOR_SPEC, GetResModule()), Db(db), Custom(custom) {
        SetOwner(owner);
        for (int i = 0, n = db.ColorCount(); i < n; ++i) {
            ColourRow row;
            row.layer = db.ColorLayerByIndex(i);
            if (const auto* l = std::get_if<LayerData>(db.Data(row.layer))) {
                row.colour = l->colour;
                row.name = l->name;
            }
            Rows.push_back(row);
        }
        // An active index outside the rows falls back to the first one.
        Chosen = active >= 0 && active < static_cast<int>(Rows.size()) ? active : 0;
    }

    std::vector<ColourRow> Rows;
    int Chosen;  // a row index

protected:
    void SetupWindow() override {
        ::SendMessageA(GetItemHandle(IDC_COLOR_NAME), EM_LIMITTEXT, kMaxLayerName, 0);
        // This also fills the name field, because FillList ends by picking the chosen row.
        FillList();
    }

    void EvCommand(UINT id, HWND control, UINT code) override {
        switch (id) {
        case IDC_COLOR_LIST:
            if (code == LBN_SELCHANGE) Pick(ListRow());
            return;
        case IDC_COLOR_NAME:
            // Setting the field from Pick raises EN_CHANGE as well; Filling keeps that from being
            // taken for typing.
            if (code == EN_CHANGE && !Filling && Live(Chosen)) {
                // The list box keeps its old string, but DrawRow takes the name from Rows, so a
                // repaint is enough to show the new one.
                Rows[Chosen].name = GetItemText(IDC_COLOR_NAME);
                ::InvalidateRect(GetItemHandle(IDC_COLOR_LIST), nullptr, FALSE);
            }
            return;
        case IDC_COLOR_NEW: AddColour(); return;
        case IDC_COLOR_CHANGE: ChangeColour(); return;
        case IDC_COLOR_DELETE: DeleteColour(); return;
        default: TDialog::EvCommand(id, control, code); return;
        }
    }

    // Closes the dialog only when each remaining colour has a name of its own. The first offending
    // row is selected for correction. The comparison is exact, so "Red" and "red" may stand side
    // by side, and the name of a deleted row is free again.
    void CmOk() override {
        for (size_t i = 0; i < Rows.size(); ++i) {
            if (Rows[i].deleted) continue;
            if (Rows[i].name.empty()) return Refuse(static_cast<int>(i), IDS_COLOR_NO_NAME);
            for (size_t j = 0; j < i; ++j)
                if (!Rows[j].deleted && Rows[j].name == Rows[i].name)
                    return Refuse(static_cast<int>(i), IDS_COLOR_NAME_TAKEN);
        }
        TDialog::CmOk();
    }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // For both owner-draw messages wp holds the control's id, so other controls go on to the
        // base class.
        if (msg == WM_DRAWITEM && wp == IDC_COLOR_LIST) {
            DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        if (msg == WM_MEASUREITEM && wp == IDC_COLOR_LIST) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 18;
            return TRUE;
        }
        return TDialog::WindowProc(msg, wp, lp);
    }

private:
    bool Live(int row) const { return row >= 0 && row < static_cast<int>(Rows.size()) && !Rows[row].deleted; }
    HWND List() const { return GetItemHandle(IDC_COLOR_LIST); }
    int ListRow() const {
        LRESULT i = ::SendMessageA(List(), LB_GETCURSEL, 0, 0);
        return i == LB_ERR ? -1 : static_cast<int>(::SendMessageA(List(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    }

    void FillList() {
        ::SendMessageA(List(), LB_RESETCONTENT, 0, 0);
        // Stays -1, which clears the list's selection, if the chosen row is not among those added.
        int select = -1;
        for (size_t i = 0; i < Rows.size(); ++i) {
            if (Rows[i].deleted) continue;
            // The position comes from the list box and not from a counter, so the item data
            // reaches the right line even if the list sorts its strings.
            LRESULT at = ::SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Rows[i].name.c_str()));
            ::SendMessageA(List(), LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
            if (static_cast<int>(i) == Chosen) select = static_cast<int>(at);
        }
        ::SendMessageA(List(), LB_SETCURSEL, static_cast<WPARAM>(select), 0);
        Pick(Chosen);
    }

    void Pick(int row) {
        if (!Live(row)) return;
        // Set before the text changes, so that the name field and Chosen refer to the same row
        // from then on.
        Chosen = row;
        Filling = true;
        SetItemText(IDC_COLOR_NAME, Rows[row].name.c_str());
        Filling = false;
        EnableItem(IDC_COLOR_DELETE, true);
    }

    // Writes to colour only when the user confirms; on cancel it returns false and leaves colour
    // as it was.
    bool ChooseFor(RGBColor& colour) {
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = Handle;
        cc.rgbResult = Ref(colour);
        // The common dialog needs an array of 16 custom colours. This one is static, so they last
        // from one call to the next when the caller gave no array.
        static COLORREF spare[16];
        cc.lpCustColors = Custom ? Custom : spare;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (!::ChooseColorA(&cc)) return false;
        colour = FromRef(cc.rgbResult);
        return true;
    }

    void AddColour() {
        ColourRow row;
        // The picker opens on the chosen row's colour, or on black if that row is deleted.
        row.colour = Live(Chosen) ? Rows[Chosen].colour : RGBColor{0, 0, 0};
        if (!ChooseFor(row.colour)) return;
        char format[64] = "Colour %d", name[kMaxLayerName + 1];
        GetResString(IDS_COLOR_NEW_NAME, format, sizeof format);
        // Counting starts one past the number of rows, deleted ones included, and goes up until
        // the name is free. With five rows the first try is 6, and 7 follows if that name is in
        // use.
        for (int n = static_cast<int>(Rows.size()) + 1;; ++n) {
            std::snprintf(name, sizeof name, format, n);
            bool taken = false;
            for (const ColourRow& r : Rows) taken = taken || (!r.deleted && r.name == name);
            if (!taken) break;
        }
        row.name = name;
        Rows.push_back(row);
        Chosen = static_cast<int>(Rows.size()) - 1;
        FillList();
        // The new colour's name is ready to be typed over.
        ::SetFocus(GetItemHandle(IDC_COLOR_NAME));
        ::SendMessageA(GetItemHandle(IDC_COLOR_NAME), EM_SETSEL, 0, -1);
    }

    void ChangeColour() {
        if (!Live(Chosen)) return;
        if (ChooseFor(Rows[Chosen].colour)) ::InvalidateRect(List(), nullptr, FALSE);
    }

    // Refuses to delete the last remaining colour or one the drawing uses. A colour added in this
    // dialog has layer 0 and skips the second test.
    void DeleteColour() {
        if (!Live(Chosen)) return;
        int left = 0;
        for (const ColourRow& r : Rows) left += r.deleted ? 0 : 1;
        if (left <= 1) return Refuse(Chosen, IDS_COLOR_LAST);
        if (Rows[Chosen].layer && Db.IsColorUsed(Rows[Chosen].layer)) return Refuse(Chosen, IDS_COLOR_IN_USE);
        Rows[Chosen].deleted = true;
        // Picks the last remaining row; the count above guarantees that there is one.
        for (int i = 0; i < static_cast<int>(Rows.size()); ++i)
            if (Live(i)) Chosen = i;
        FillList();
    }

    // Shows the message and, if another live row is at fault, moves the selection to it, so that
    // the name field shows the name to correct.
    void Refuse(int row, int message) {
        ShowAnyMessage(message, Handle);
        if (Live(row) && row != Chosen) {
            Chosen = row;
            FillList();
        }
        ::SetFocus(GetItemHandle(IDC_COLOR_NAME));
    }

    void DrawRow(const DRAWITEMSTRUCT& d) {
        // Windows sends item -1 when an empty list box takes the focus; there is no row to draw
        // then.
        if (d.itemID == static_cast<UINT>(-1)) return;
        const int row = static_cast<int>(d.itemData);
        if (!Live(row)) return;
        const bool selected = (d.itemState & ODS_SELECTED) != 0;
        ::FillRect(d.hDC, &d.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // In a row 18 pixels high the swatch is 24 wide and 14 high.
        RECT swatch{d.rcItem.left + 2, d.rcItem.top + 2, d.rcItem.left + 2 + 24, d.rcItem.bottom - 2};
        HBRUSH brush = ::CreateSolidBrush(Ref(Rows[row].colour));
        // The old brush and pen are kept so they can be selected back before the new brush is
        // deleted; GDI does not delete a brush that is still selected into a device context.
        HGDIOBJ oldBrush = ::SelectObject(d.hDC, brush), oldPen = ::SelectObject(d.hDC, ::GetStockObject(BLACK_PEN));
        ::Rectangle(d.hDC, swatch.left, swatch.top, swatch.right, swatch.bottom);
        ::SelectObject(d.hDC, oldPen);
        ::SelectObject(d.hDC, oldBrush);
        ::DeleteObject(brush);
        // The 40 extra bytes hold the colour values, which take at most 14 characters, as in "
        // (255,255,255)", and the terminator.
        char text[kMaxLayerName + 40];
        const RGBColor& c = Rows[row].colour;
        std::snprintf(text, sizeof text, "%s (%d,%d,%d)", Rows[row].name.c_str(), c.red & 0xFF, c.green & 0xFF,
                      c.blue & 0xFF);
        RECT t = d.rcItem;
        t.left = swatch.right + 6;
        ::SetBkMode(d.hDC, TRANSPARENT);
        ::SetTextColor(d.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ::DrawTextA(d.hDC, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (d.itemState & ODS_FOCUS) ::DrawFocusRect(d.hDC, &d.rcItem);
    }

    DrawingDatabase& Db;
    // May be null; ChooseFor then uses its own array.
    COLORREF* Custom;
    bool Filling = false;
};

}  // namespace

// Returns 1 only when the drawing's colours or its active colour changed, and 0 on cancel or when
// OK changed nothing.
int ModifyColorInfos(HWND owner, int activeIndex, COLORREF* customColours) {
    DrawingDatabase* db = Drawing();
    if (!db) return 0;
    TColorSpecDialog dialog(owner, *db, activeIndex, customColours);
    if (dialog.Execute() != IDOK) return 0;
    bool changed = false;
    int32_t chosen = 0;
    {
        NVUndoStep step(db);
        for (size_t i = 0; i < dialog.Rows.size(); ++i) {
            const ColourRow& row = dialog.Rows[i];
            if (row.deleted) {
                // The call stands to the left of the || so that it runs even when changed is
                // already true. Zero means success here and for SetLayerInfo, whereas
                // StoreColorLayer returns the new layer, or 0.
                changed = db->DeleteColorLayer(row.layer) == 0 || changed;
                continue;
            }
            int32_t layer = row.layer;
            if (!layer) {
                layer = db->StoreColorLayer(row.colour, row.name.c_str());
                changed = layer != 0 || changed;
            } else if (const auto* l = std::get_if<LayerData>(db->Data(layer));
                       l && (!(l->colour == row.colour) || l->name != row.name)) {
                changed = db->SetLayerInfo(layer, row.colour, row.name.c_str()) == 0 || changed;
            }
            // Remembers the layer and not the row index, because deletions and additions in this
            // loop can shift the colour indices.
            if (static_cast<int>(i) == dialog.Chosen) chosen = layer;
        }
    }
    // Read after the edits, so the comparison below detects only what setting the chosen colour
    // changes.
    const int before = db->ActiveColorIndex();
    if (chosen) db->SetActiveColorIndex(db->ColorIndexOfLayer(chosen));
    changed = changed || db->ActiveColorIndex() != before;
    if (changed) {
        NVDrawingChanged();
        SetActiveColor();
    }
    return changed ? 1 : 0;
}
