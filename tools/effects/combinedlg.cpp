// The combine dialog (HDH_MergeObjects, CMD_MERGEOBJECTS): the kind of combine with its picture and a
// scroll bar to step through them, the colour of the result (that of the first selected object, or one of
// the drawing's colours), the trim option and whether the originals stay. The arrow buttons show every
// kind's picture in turn.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/choicetour.h"
#include "tools/effects/effectdialogs.h"
#include "tools/effects/effectpictures.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <string>

namespace {

enum : int { KINDS = 5, TOUR_MS = 200, PICTURE_FRAME = 1101 };
enum : int { ITEM_KIND, ITEM_CHOICE, ITEM_COLOUR, ITEM_KEEP, ITEM_CUTTER, ITEM_COUNT };

class TNVCombineDialog : public TNVEffectDialog {
public:
    TNVCombineDialog(TWindow* parent, int resource, ItemDataInfo* items, short count, TModule* module, int colours)
        : TNVEffectDialog(parent, resource, GetUnitType(), GetDecimalPoint(), items, count, module), Tour(KINDS),
          Colours(colours) {
        Bar = new TNVScrollBar(this, NV_ID_SCROLLBAR, 0);
    }
    ~TNVCombineDialog() override {
        if (Handle) Tour.Stop(Handle);
        delete Bar;
    }

protected:
    void SetupWindow() override {
        TNVEffectDialog::SetupWindow();
        Picture = GetItemRect(PICTURE_FRAME);
        Bar->Create();
        Bar->SetRange(0, KINDS - 1);
        Kind = ItemShort(ITEM_KIND);
        Bar->SetPosition(Kind);
        EnableItem(ITEM_CUTTER, Kind == NV_COMBINE_TRIM);
        // A weld of objects of two colours: the second one's colour is offered.
        short position = ItemShort(ITEM_COLOUR);
        int first = -1;
        if (DrawingDatabase* db = NVGetCurrentDrawing(); db && !db->Selection().empty())
            GetColorInfoByEntityPtr(db->Selection()[0], nullptr, &first);
        if (Kind == NV_COMBINE_WELD && first >= 0 && first != Colours - 1 - position) WriteItem<short>(ITEM_CHOICE, 1);
        CheckEnability();
    }
    void CheckEnability() override {
        if (!Ready) return;
        if (ItemShort(ITEM_KIND) == NV_COMBINE_FUSE) {
            // Fuse keeps every object's colour.
            WriteItem<short>(ITEM_CHOICE, 0);
            EnableItem(ITEM_CHOICE, false);
        } else {
            EnableItem(ITEM_CHOICE, true);
        }
        EnableItem(ITEM_COLOUR, ItemShort(ITEM_CHOICE) != 0);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (TNVScrollBar::Route(msg, wp, lp, {Bar})) return TRUE;
        switch (msg) {
        case WM_DRAWITEM:
            if (NVDrawTourButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
            break;
        case WM_LBUTTONDOWN:
            StopTour();
            break;
        default:
            break;
        }
        return TNVEffectDialog::WindowProc(msg, wp, lp);
    }
    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        if (id == NV_TOUR_BACK || id == NV_TOUR_FORWARD) {
            if (Tour.Start(Handle, id == NV_TOUR_BACK ? 1 : 2, id == NV_TOUR_FORWARD, TOUR_MS))
                ::EnableWindow(Bar->GetHandle(), FALSE);
            return;
        }
        TNVEffectDialog::EvCommand(id, control, notifyCode);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        LRESULT r = TNVEffectDialog::WMChildResponse(index, controlClass);
        if (controlClass == NV_ID_COMBO && index == 0) {
            // Another kind chosen in the list.
            ShowKind(ItemShort(ITEM_KIND), false);
        } else if (controlClass == NV_ID_SCROLLBAR) {
            ShowKind(static_cast<short>(Bar->GetPosition()), true);
        }
        return r;
    }
    void EvTimer(UINT_PTR id) override {
        int kind = Bar->GetPosition();
        if (!Tour.Tick(Handle, id, &kind)) return;
        Bar->SetPosition(kind);
        ShowKind(static_cast<short>(kind), true);
        if (!Tour.Running()) ::EnableWindow(Bar->GetHandle(), TRUE);
    }
    void Paint(HDC dc, bool, const TRect&) override {
        if (Kind >= 0 && Kind < KINDS) NVDrawEffectPicture(dc, IDB_COMBINE_KIND + Kind, Picture);
    }

private:

    // Shows a kind: in the list (when the list did not choose it), on the scroll bar and as the picture.
    void ShowKind(short kind, bool toList) {
        Kind = std::clamp<short>(kind, 0, KINDS - 1);
        if (toList) WriteItem<short>(ITEM_KIND, Kind);
        Bar->SetPosition(Kind);
        EnableItem(ITEM_CUTTER, Kind == NV_COMBINE_TRIM);
        CheckEnability();
        HDC dc = ::GetDC(Handle);
        NVDrawEffectPicture(dc, IDB_COMBINE_KIND + Kind, Picture);
        ::ReleaseDC(Handle, dc);
    }
    void StopTour() {
        if (!Tour.Running()) return;
        Tour.Stop(Handle);
        ::EnableWindow(Bar->GetHandle(), TRUE);
    }

    TNVScrollBar* Bar;
    NVChoiceTour Tour;
    int Colours;
    short Kind = 0;
    RECT Picture{};
};

}  // namespace

int HDH_MergeObjects(void* record) {
    if (!record) return 0;
    MergeObjectsRecord* r = static_cast<MergeObjectsRecord*>(record);
    // The colours from the last to the first: list place p stands for colour n - 1 - p.
    const int n = GetColorCount();
    std::string list;
    for (int i = 0; i < n; ++i) {
        char name[kMaxLayerName + 1] = "";
        GetLayerInfoByLayerIndex(i, nullptr, nullptr, name);
        list = NVComboEntry(name) + "|" + list;
    }
    // The second selected object's colour is offered first (the first's when there is one only).
    int index = -1;
    if (DrawingDatabase* db = NVGetCurrentDrawing(); db && !db->Selection().empty())
        GetColorInfoByEntityPtr(db->Selection()[std::min<size_t>(1, db->Selection().size() - 1)], nullptr, &index);
    if (index < 0) index = r->colorChoice == 1 && r->colorIndex < n ? r->colorIndex : 0;
    short position = static_cast<short>(std::clamp(n - 1 - index, 0, std::max(0, n - 1)));

    short kind = r->kind >= 0 && r->kind < KINDS ? r->kind : int16_t{NV_COMBINE_WELD};
    short choice = r->colorChoice == 1 ? 1 : 0;
    short cutter = r->keepCutter ? 1 : 0;
    uint8_t keep = r->keepOriginals ? 1 : 0;
    std::string kinds = NVResourceList(IDS_COMBINE_KINDS);

    ItemDataInfo items[ITEM_COUNT];
    SetComboItemDataInfo(&items[ITEM_KIND], NV_DATA_WHOLE, &kind, kinds.c_str(), sizeof kind);
    SetRButtonDataInfo(&items[ITEM_CHOICE], 2, NV_DATA_WHOLE, &choice, sizeof choice);
    SetComboItemDataInfo(&items[ITEM_COLOUR], NV_DATA_WHOLE, &position, list.c_str(), sizeof position);
    SetItemDataInfo(&items[ITEM_KEEP], NV_ITEM_CHECK, NV_DATA_SWITCH, &keep, sizeof keep);
    SetItemDataInfo(&items[ITEM_CUTTER], NV_ITEM_CHECK, NV_DATA_SWITCH, &cutter, sizeof cutter);
    TNVCombineDialog dialog(ShapeDialogParent(), IDD_COMBINE, items, ITEM_COUNT, GetResModule(), n);
    if (ShapeRunDialog(dialog) != IDOK) return 0;

    GetItemData(&items[ITEM_KIND], &r->kind, sizeof r->kind);
    GetItemData(&items[ITEM_CHOICE], &r->colorChoice, sizeof r->colorChoice);
    GetItemData(&items[ITEM_COLOUR], &position, sizeof position);
    r->colorIndex = static_cast<int16_t>(n - 1 - position);
    GetItemData(&items[ITEM_KEEP], &r->keepOriginals, sizeof r->keepOriginals);
    GetItemData(&items[ITEM_CUTTER], &r->keepCutter, sizeof r->keepCutter);
    return 1;
}
