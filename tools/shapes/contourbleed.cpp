// The contour and bleed dialog (CMD_CONTOURBLEED): the kind of contour, its distance, the bleed and the
// colour the contour goes into, with a preview. The command itself is the effects library's.
#include "tools/shapes/contourbleed.h"
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

const char kWarningCaption[] = "Warning message!";
enum : int { PREVIEW_FRAME = 1000 };
// Each name before ITEM_COUNT is both the slot in the items array of HDH_ContourBleed and the
// index the dialog uses to reach that item, so the order here ties the two together.
enum : int { ITEM_KIND, ITEM_OFFSET, ITEM_BLEED, ITEM_WIDTH, ITEM_COLOUR, ITEM_COUNT };

void Warn(const char* text) { NVMessageBox(text, MB_OK, nullptr, kWarningCaption); }

class TNVContourBleedDialog : public TNVGenericDialog {
public:
    TNVContourBleedDialog(ItemDataInfo* items, short count, int chooseColour)
        : TNVGenericDialog(ShapeDialogParent(), IDD_CONTOUR_BLEED, GetUnitType(), GetDecimalPoint(), items, count,
                           GetResModule()),
          ChooseColour(chooseColour) {}

protected:
    // The width matters only with the bleed on. The colour list is locked when a marked colour was
    // found, since it then holds that single entry.
    void CheckEnability() override {
        int32_t bleed = 0;
        GetItemCurrData(ITEM_BLEED, &bleed, sizeof bleed);
        EnableItem(ITEM_WIDTH, bleed != 0);
        EnableItem(ITEM_COLOUR, ChooseColour != 0);
    }
    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        TNVGenericDialog::EvCommand(id, control, notifyCode);
        // The notification code is not looked at, so whatever the offset field or the colour list
        // reports redraws the preview.
        if (Ready && (static_cast<int>(id) == GetItemControlId(ITEM_COLOUR) ||
                      static_cast<int>(id) == GetItemControlId(ITEM_OFFSET)))
            RedrawPreview();
    }
    LRESULT WMChildResponse(WPARAM wp, LPARAM lp) override {
        LRESULT result = TNVGenericDialog::WMChildResponse(wp, lp);
        // The base handler runs first so that the live values are up to date when the preview
        // reads them. lp carries the control class; radio buttons change the kind and the check
        // box the bleed, and both show in the picture.
        if (lp == NV_ID_CHECK || lp == NV_ID_RADIO) RedrawPreview();
        return result;
    }
    void Paint(HDC dc, bool, const TRect&) override { DrawPreview(dc); }
    // A bleed needs a width.
    void Ok() override {
        // On refused input the dialog stays open. The bleed test comes after this call because it
        // reads the values taken over here.
        if (!ProcessOkValue()) return;
        int32_t bleed = 0;
        double width = 0.0;
        GetItemData(GetItem(ITEM_BLEED), &bleed, sizeof bleed);
        GetItemData(GetItem(ITEM_WIDTH), &width, sizeof width);
        // A zero width is refused only while the bleed is on. FEQ also catches a tiny positive
        // width that counts as zero.
        if (bleed && (width <= 0.0 || FEQ(width, 0.0))) {
            RefuseItem(ITEM_WIDTH, NV_MSG_INVALID_SIZE);
            return;
        }
        CloseWindow(IDOK);
    }

private:
    void RedrawPreview() {
        // There is nothing to draw on before the window exists. The drawing goes straight to the
        // window instead of waiting for a paint message.
        if (!Handle) return;
        HDC dc = ::GetDC(Handle);
        DrawPreview(dc);
        ::ReleaseDC(Handle, dc);
    }
    void DrawPreview(HDC dc) {
        // Reads the live values and not the record, so the picture follows edits that have not
        // been confirmed. The offset counts only as zero or not; its amount does not change the
        // picture.
        short kind = 0;
        double offset = 0.0;
        int32_t bleed = 0;
        GetItemCurrData(ITEM_KIND, &kind, sizeof kind);
        GetItemCurrData(ITEM_OFFSET, &offset, sizeof offset);
        GetItemCurrData(ITEM_BLEED, &bleed, sizeof bleed);
        DrawContourPreview(dc, GetItemRect(PREVIEW_FRAME), kind, offset != 0.0, bleed != 0);
    }

    int ChooseColour;  // 0: the contour colour is the one marked for it; 1: the user picks one
};

// A separator for the colour list that none of the names holds.
char ListSeparator(const std::vector<std::string>& names) {
    // Tried in this order, so the names "Red, dark" and "Blue" rule out the comma and give '|'.
    for (char c : std::string(",|;\t"))
        if (std::none_of(names.begin(), names.end(), [c](const std::string& n) { return n.find(c) != std::string::npos; }))
            return c;
    // Reached when each of the four candidates occurs in some name.
    return '\n';
}

}  // namespace

void DrawContourPreview(HDC dc, const RECT& frame, short kind, bool offset, bool bleed) {
    ::FillRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Insets from the frame's edges: a for the outer edge of the ring, b for its hole. A frame 60
    // wide gives a = 10 and b = 15.
    int a = (frame.right - frame.left) / 6, b = static_cast<int>(a * 1.5);
    // The contour's insets are copied before the bleed changes a and b, so the contour stays on
    // the original edges. With a = 10 and b = 15, the bleed moves the ring's outer edge to 7 and,
    // for kind 1, the hole to 18.
    int c = a, d = b;
    if (bleed) {
        a -= 3;
        if (kind == 1) b += 3;
    }
    // A distance moves the outer contour outwards (10 to 8) and the inner one into the hole (15 to
    // 17).
    if (offset) c = a - 2, d = b + 2;
    auto inset = [&](int by) { return RECT{frame.left + by, frame.top + by, frame.right - by, frame.bottom - by}; };
    // The artwork: a grey ring.
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192));
    // The old pen and brush are kept to be selected back at the end; grey and pen must be out of
    // the device context before they are deleted.
    HGDIOBJ oldBrush = ::SelectObject(dc, grey);
    RECT r = inset(a);
    ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    // The white ellipse over the grey one leaves the ring; with no pen selected neither has an
    // outline.
    r = inset(b);
    ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
    // The contour.
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(70, 70, 70));
    ::SelectObject(dc, pen);
    ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    r = inset(c);
    if (kind == 2) {
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    } else {
        ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
        if (kind == 1) {
            r = inset(d);
            ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
        }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::DeleteObject(grey);
    ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

// Returns 1 only after OK, and the record is written only then. A colour made for the contour
// lines stays in the drawing even if the dialog is cancelled.
int HDH_ContourBleed(void* record) {
    auto* r = static_cast<ContourBleedRecord*>(record);
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!r || !db) return 0;

    // The colour of contour lines, made when the drawing has none of its name (a grey one, marked).
    char name[30] = "";
    GetResString(IDS_CONTOUR_COLOUR_NAME, name, sizeof name);
    if (!GetColorInfoByColorName(name, nullptr, nullptr)) {
        SetMark(5);
        int32_t made = StoreLayer(2, RGBColor{192, 192, 192}, 0.0, 0.0, 0.0, 1, 1, name);
        if (made) db->SetFlags2(made, static_cast<uint8_t>(db->Entry(made).flags2 | kFlag2Marked));
        // Comes before the test of made, so the mark opened above is closed on failure too.
        SetMark(6);
        if (!made) return 0;
    }
    // Read after the step above, so that a colour just made can be among the layers.
    std::vector<int32_t> layers = db->ChainMembers(kHeadColorLayers);
    if (layers.empty()) {
        Warn("There is no available color for CONTOUR. Please create a new color in color bar first");
        return 0;
    }

    // The marked colour alone, or else every shown colour that nothing uses yet to pick from.
    std::vector<int32_t> choices;
    std::vector<std::string> names;
    int chooseColour = 0;
    std::string list;
    try {
        for (int32_t l : layers)
            if (db->Entry(l).flags2 & kFlag2Marked) {
                choices.push_back(l);
                break;
            }
        // No layer is marked, so the user has to choose. Hidden colours and those already in use
        // are left out, which can leave the list empty.
        if (choices.empty()) {
            chooseColour = 1;
            for (int32_t l : layers) {
                if (db->LayerStatus(l) == kLayerHidden || db->IsColorUsed(l)) continue;
                choices.push_back(l);
            }
        }
        for (int32_t l : choices) {
            const auto* data = std::get_if<LayerData>(db->Data(l));
            // A name is added even when the entry has no layer data, so names and choices keep the
            // same indexes; the chosen index is used on both.
            names.push_back(data ? data->name : std::string());
        }
        char separator = ListSeparator(names);
        for (const std::string& n : names) {
            // The last name gets a separator too: Red and Blue with a comma become "Red,Blue,".
            list += n + separator;
            if (chooseColour) {
                Printf("name_buf = [%s]", n.c_str());
                Printf("memoryUsed = %d", static_cast<int>(list.size()));
            }
        }
    } catch (const std::bad_alloc&) {
        Warn("Memory allocation failed!");
        return 0;
    }
    if (choices.empty()) {
        Warn("There is no available color for cut only.Create a new color before doing this function again.");
        return 0;
    }

    // The dialog works on copies, so cancelling leaves the record alone. chosen = 0 preselects the
    // first colour.
    short kind = r->kind, chosen = 0;
    double offset = r->offset, width = r->bleedWidth;
    int32_t bleed = r->bleed;
    ItemDataInfo items[ITEM_COUNT];
    SetRButtonDataInfo(&items[ITEM_KIND], 3, NV_DATA_WHOLE, &kind, 2);
    SetItemDataInfo(&items[ITEM_OFFSET], NV_ITEM_VALUE, NV_DATA_LENGTH, &offset, 8);
    SetItemDataInfo(&items[ITEM_BLEED], NV_ITEM_CHECK, NV_DATA_SWITCH, &bleed, 4);
    SetItemDataInfo(&items[ITEM_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &width, 8);
    // The item gets a pointer to the text of list, so list must not change or go away while the
    // dialog runs.
    SetComboItemDataInfo(&items[ITEM_COLOUR], NV_DATA_WHOLE, &chosen, list.c_str(), 2);
    TNVContourBleedDialog dialog(items, ITEM_COUNT, chooseColour);
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    GetItemData(&items[ITEM_KIND], &r->kind, 2);
    GetItemData(&items[ITEM_OFFSET], &r->offset, 8);
    GetItemData(&items[ITEM_BLEED], &r->bleed, 4);
    GetItemData(&items[ITEM_WIDTH], &r->bleedWidth, 8);
    GetItemData(&items[ITEM_COLOUR], &chosen, 2);
    // The index is checked before use, as a list without a selection may give a negative one.
    if (chooseColour && chosen >= 0 && static_cast<size_t>(chosen) < choices.size()) {
        Printf("Cut only color selected is [%s] index=%d", names[static_cast<size_t>(chosen)].c_str(), chosen);
        // The colour picked becomes the contour colour, so the command finds it (and the next time the
        // dialog offers it at once).
        int32_t l = choices[static_cast<size_t>(chosen)];
        db->SetFlags2(l, static_cast<uint8_t>(db->Entry(l).flags2 | kFlag2Marked));
        // The mark belongs to the colour's flags, so the colour bar is asked to repaint after the
        // change.
        if (HWND bar = CurrentEnvOrEmpty().colorBarWindow) ::InvalidateRect(bar, nullptr, FALSE);
    }
    return 1;
}
