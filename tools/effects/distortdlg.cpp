// Distort (CMD_DISTORT): the dialog of the 26 distortion types, shown as a grid of small pictures (three
// rows of nine, five columns at a time) with a large picture of the type chosen, then the effects
// library's distortion of the selection. The arrow buttons show every type in turn.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/choicetour.h"
#include "tools/effects/distortgrid.h"
#include "tools/effects/effectdialogs.h"
#include "tools/effects/effectpictures.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <string>

namespace {

enum : int { ERR_SELECT_TO_DISTORT = 24, TOUR_MS = 600 };
enum : int { GRID_FRAME = 1101, PICTURE_FRAME = 1102, BEFORE_FRAME = 1103, AFTER_FRAME = 1104 };
// The order must match the items array that HF_Distort fills, since items are addressed by these
// numbers.
enum : int { ITEM_TYPE, ITEM_CHOICE, ITEM_KEEP, ITEM_STRONG, ITEM_COUNT };

// The chosen type is held in three places: the ITEM_TYPE list, the position of Types, and Shown.
// The drawing reads Types, so a change must reach that bar first; Shown still names the previous
// type until DrawDistortImage has moved the highlight.
class TNVDistortDialog : public TNVEffectDialog {
public:
    TNVDistortDialog(TWindow* parent, int resource, ItemDataInfo* items, short count, short unitType, int decimals,
                     TModule* module)
        : TNVEffectDialog(parent, resource, unitType, decimals, items, count, module), Tour(NV_DISTORT_TYPES) {
        Columns = new TNVScrollBar(this, NV_ID_SCROLLBAR, 0);
        Types = new TNVScrollBar(this, NV_ID_SCROLLBAR + 1, 1);
    }
    ~TNVDistortDialog() override {
        // The tour is stopped while the window still exists; the two bars made in the constructor
        // are then deleted here.
        if (Handle) Tour.Stop(Handle);
        delete Columns;
        delete Types;
    }

protected:
    void SetupWindow() override {
        TNVEffectDialog::SetupWindow();
        Grid.gap = xDeviceToDlgUnit(4);
        Grid.cell = xDeviceToDlgUnit(32);
        Columns->Create();
        Types->Create();
        // The largest first column is 9 - 5 = 4, which shows columns 4 to 8.
        Columns->SetRange(0, NV_DISTORT_COLUMNS - NV_DISTORT_SHOWN);
        Types->SetRange(0, NV_DISTORT_TYPES - 1);
        // The index picks a picture and a cell, so it is clamped to a real type. Shown starts
        // equal to the Types bar, so the first paint has no old highlight to clear.
        Shown = static_cast<short>(std::clamp<int>(ItemShort(ITEM_TYPE), 0, NV_DISTORT_TYPES - 1));
        Types->SetPosition(Shown);
        Columns->SetPosition(NVDistortFirstColumn(Shown));
        Grid.frame = GetItemRect(GRID_FRAME);
        Picture = GetItemRect(PICTURE_FRAME);
        Before = GetItemRect(BEFORE_FRAME);
        After = GetItemRect(AFTER_FRAME);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (TNVScrollBar::Route(msg, wp, lp, {Columns, Types})) return TRUE;
        switch (msg) {
        case WM_DRAWITEM:
            if (NVDrawTourButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
            break;
        case WM_LBUTTONDOWN:
            EvLButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
            break;
        default:
            break;
        }
        return TNVEffectDialog::WindowProc(msg, wp, lp);
    }
    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        if (id == NV_TOUR_BACK || id == NV_TOUR_FORWARD) return StartTour(id == NV_TOUR_FORWARD);
        TNVEffectDialog::EvCommand(id, control, notifyCode);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT r = TNVEffectDialog::WMChildResponse(index, controlClass);
        if (controlClass == NV_ID_COMBO && index == 0) {
            short t = ItemShort(ITEM_TYPE);
            // The list already holds the type, so ShowType need not write it back. A report for
            // the type already on the screen is dropped.
            if (t != Shown) ShowType(t, false);
        } else if (controlClass == NV_ID_SCROLLBAR && index == 1) {
            short t = static_cast<short>(Types->GetPosition());
            if (t != Shown) ShowType(t, true);
        } else if (controlClass == NV_ID_SCROLLBAR && index == 0) {
            // Moving the columns leaves the type as it is, so the large picture is not redrawn.
            if (Columns->GetPosition() != ShownColumn) Redraw(false);
        }
        return r;
    }
    void EvTimer(UINT_PTR id) override {
        int t = Types->GetPosition();
        // When Tick returns false there is nothing new to show. After the step that ends the tour,
        // the controls disabled by StartTour come back.
        if (!Tour.Tick(Handle, id, &t)) return;
        ShowType(static_cast<short>(t), true);
        if (!Tour.Running()) EnableAll(true);
    }
    void Paint(HDC dc, bool, const TRect&) override {
        // The grid must come second: DrawDistortImage inverts cells in place, and DrawDistortIcon
        // then paints the whole grid anew with one highlight, whatever was there before.
        DrawDistortImage(dc);
        DrawDistortIcon(dc);
        DisplayDialogBitMap(GetResHInstance(), dc, IDB_DISTORT_BEFORE, &Before, 1);
        DisplayDialogBitMap(GetResHInstance(), dc, IDB_DISTORT_AFTER, &After, 1);
    }

private:

    // A type chosen by the list, the type scroll bar, a cell or the tour: every place shows it.
    void ShowType(short t, bool toList) {
        if (toList) SetItemCurrData(ITEM_TYPE, &t, sizeof t);
        Types->SetPosition(t);
        // Type 16 lies in column 7, so column 3 becomes the first. Both bars are set before Redraw
        // because the drawing takes the type and the first column from them.
        Columns->SetPosition(NVDistortFirstColumn(t));
        Redraw(true);
    }
    void Redraw(bool picture) {
        HDC dc = ::GetDC(Handle);
        if (picture) DrawDistortImage(dc);
        DrawDistortIcon(dc);
        ::ReleaseDC(Handle, dc);
    }

    // The large picture of the type on the type scroll bar; the highlight moves to its cell.
    void DrawDistortImage(HDC dc) {
        const int t = Types->GetPosition(), first = Columns->GetPosition();
        RECT cell;
        // Inverting a cell twice restores it: the first call clears the highlight of the old type,
        // the second sets that of the new one. When both are the same type they cancel out, and a
        // cell scrolled out of view is skipped. Shown may change only after the first call.
        if (NVDistortCellRect(Grid, Shown, first, &cell)) ::InvertRect(dc, &cell);
        if (NVDistortCellRect(Grid, t, first, &cell)) ::InvertRect(dc, &cell);
        Shown = static_cast<short>(t);
        NVDrawEffectPicture(dc, IDB_DISTORT_PICTURE + t, Picture);
        ZRTFrameRect(dc, &Picture, RGB(0, 0, 0));
    }
    // The five columns of cells from the column scroll bar's, drawn off screen and copied in one piece.
    void DrawDistortIcon(HDC dc) {
        const int w = Grid.frame.right - Grid.frame.left, h = Grid.frame.bottom - Grid.frame.top;
        if (w <= 0 || h <= 0) return;
        HDC mem = ::CreateCompatibleDC(dc);
        HBITMAP bitmap = mem ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
        HDC target = bitmap ? mem : dc;
        HGDIOBJ old = bitmap ? ::SelectObject(mem, bitmap) : nullptr;
        NVDistortGrid local = Grid;
        // The bitmap starts at 0,0, so a copy of the grid is moved there; Grid itself keeps the
        // window's coordinates for the hit tests.
        if (bitmap) ::OffsetRect(&local.frame, -Grid.frame.left, -Grid.frame.top);
        FillColorRectangle(target, &local.frame, RGB(255, 255, 255));
        ZRTFrameRect(target, &local.frame, RGB(0, 0, 0));
        ShownColumn = static_cast<short>(Columns->GetPosition());
        for (int row = 0; row < NV_DISTORT_ROWS; ++row)
            for (int c = ShownColumn; c < ShownColumn + NV_DISTORT_SHOWN; ++c) {
                // Indexes run along the rows of nine: column 3 of row 1 is 3 + 9 = 12. The loop
                // stays within the columns shown, so the rectangle gets filled in.
                int i = c + NV_DISTORT_COLUMNS * row;
                RECT cell;
                NVDistortCellRect(local, i, ShownColumn, &cell);
                NVDrawEffectPicture(target, IDB_DISTORT_CELL + i, cell);
                ZRTFrameRect(target, &cell, RGB(0, 0, 0));
                if (i == Shown) ::InvertRect(target, &cell);
            }
        if (bitmap) {
            ::BitBlt(dc, Grid.frame.left, Grid.frame.top, w, h, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteObject(bitmap);
        }
        if (mem) ::DeleteDC(mem);
    }

    void EvLButtonDown(POINT p) {
        // A cell that can be clicked is on the screen already, so the columns stay put and moving
        // the highlight is enough; the grid is not redrawn.
        int i = NVDistortHit(Grid, p, Columns->GetPosition());
        if (i >= 0) {
            short t = static_cast<short>(i);
            SetItemCurrData(ITEM_TYPE, &t, sizeof t);
            Types->SetPosition(t);
            HDC dc = ::GetDC(Handle);
            DrawDistortImage(dc);
            ::ReleaseDC(Handle, dc);
        }
        // A click that hits no cell ends the tour as well.
        if (Tour.Running()) {
            Tour.Stop(Handle);
            EnableAll(true);
        }
    }

    void StartTour(bool forward) {
        // The controls are disabled only if the tour started; EvTimer or a click enables them
        // again.
        if (Tour.Start(Handle, forward ? 2 : 1, forward, TOUR_MS)) EnableAll(false);
    }
    // The items and scroll bars while the tour runs (OK and Cancel stay).
    void EnableAll(bool enable) {
        for (int i = 0; i < ITEM_COUNT; ++i) EnableItem(i, enable);
        ::EnableWindow(Columns->GetHandle(), enable);
        ::EnableWindow(Types->GetHandle(), enable);
    }

    TNVScrollBar* Columns;  // the first column shown
    TNVScrollBar* Types;
    NVChoiceTour Tour;
    NVDistortGrid Grid;
    RECT Picture{}, Before{}, After{};
    short Shown = 0;        // the type whose picture and highlight are on the screen
    short ShownColumn = 0;  // the first column on the screen
};

}  // namespace

int HF_Distort(FuncStatus* status, void* record) {
    if (CurrentEnvOrEmpty().selectionCount == 0 || !record) {
        ShowErrorMsg(ERR_SELECT_TO_DISTORT);
        status->status = FS_CANCELLED;
        return 0;
    }
    DistortRecord* r = static_cast<DistortRecord*>(record);
    std::string types = NVResourceList(IDS_DISTORT_TYPES);
    std::string more = NVResourceList(IDS_DISTORT_TYPES_MORE);
    // The joined list is kept within 511 characters: after 300 from the first string, at most 211
    // of the second are added.
    types += more.substr(0, std::min(more.size(), static_cast<size_t>(std::max(0, 511 - static_cast<int>(types.size())))));

    // The record counts types from 1 and the list from 0: type 0 or 1 gives index 0, type 26 gives
    // 25.
    short index = static_cast<short>(std::clamp<int>(r->type, 1, NV_DISTORT_TYPES) - 1);
    short choice = r->eachObject == 1 ? 1 : 0;
    int32_t keep = r->keepOriginals ? 1 : 0, strong = r->strong ? 1 : 0;
    ItemDataInfo items[ITEM_COUNT];
    // The items are bound to locals, so cancelling leaves the record as it was.
    SetComboItemDataInfo(&items[ITEM_TYPE], NV_DATA_WHOLE, &index, types.c_str(), sizeof index);
    SetRButtonDataInfo(&items[ITEM_CHOICE], 2, NV_DATA_WHOLE, &choice, sizeof choice);
    SetItemDataInfo(&items[ITEM_KEEP], NV_ITEM_CHECK, NV_DATA_SWITCH, &keep, sizeof keep);
    SetItemDataInfo(&items[ITEM_STRONG], NV_ITEM_CHECK, NV_DATA_SWITCH, &strong, sizeof strong);
    TNVDistortDialog dialog(ShapeDialogParent(), IDD_DISTORT, items, ITEM_COUNT, GetUnitType(), GetDecimalPoint(),
                            GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) {
        status->status = FS_CANCELLED;
        return 0;
    }
    GetItemData(&items[ITEM_TYPE], &index, sizeof index);
    GetItemData(&items[ITEM_CHOICE], &r->eachObject, sizeof r->eachObject);
    GetItemData(&items[ITEM_KEEP], &r->keepOriginals, sizeof r->keepOriginals);
    GetItemData(&items[ITEM_STRONG], &r->strong, sizeof r->strong);
    r->type = static_cast<int16_t>(std::clamp<int>(index, 0, NV_DISTORT_TYPES - 1) + 1);
    return DoDistortion(status, record);
}
