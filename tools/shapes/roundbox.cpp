// The rounded box tool (CMD_DRAWROUNDRECT): a box in one of four built-in styles, or a decorative
// border drawing from the borders folder fitted to the box; its dialog with the style preview.
#include "tools/shapes/roundbox.h"
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"
#include "tools/choicetour.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

namespace {

// Turns a placed or dragged box into a stored round box or a border drawing fitted to it, with a
// dialog to choose between them. One style number covers both kinds: values below BUILT_IN_STYLES
// are built in, and higher ones index the sorted border list once that count is subtracted.
// HDH_DrawRoundRect lists the files, runs the dialog and writes the choice to the record, a border
// also by file name. HF_DrawRoundRect reads the record and goes through RoundBoxFixed or
// RoundBoxDrag to StoreStyledBox, which stores the box or calls ApplyBorderFile.
enum : int { MSG_INVALID_SIZE = 41, ERR_MEMORY = 3 };
enum : int { PROMPT_SECOND_CORNER = 6, PROMPT_BORDER_CORNER = 31 };
enum : short { BUILT_IN_STYLES = 4 };
enum : int { PREVIEW_FRAME = 1101, SHOW_MS = 600 };
// Items of the dialog, in the order that also gives their controls.
enum : int {
    // A new item belongs before ITEM_COUNT, which sizes the items array and ends the loops that
    // disable the controls.
    ITEM_MODE, ITEM_WIDTH, ITEM_HEIGHT, ITEM_CORNER_KIND, ITEM_CORNER_SIZE, ITEM_CORNER_PERCENT, ITEM_STYLE_NAME,
    ITEM_OPTION, ITEM_OPTION_DISTANCE, ITEM_COUNT
};

// For sizes that must be above zero. Corner sizes and the frame distance may be zero, so
// HDH_DrawRoundRect tests those with a plain comparison.
bool BadSize(double v) { return v < 0.0 || FEQ(v, 0.0); }

// The style shown lives in the caller's variable behind Current. The scroll bar and the slide show
// both change it, then redraw the preview and see to the controls. The caller passes a local copy,
// so cancelling leaves the record's style alone. The list is borrowed too and must outlive the
// dialog.
class TNVRoundBoxDialog : public TNVGenericDialog {
public:
    TNVRoundBoxDialog(TWindow* parent, int resourceId, short* style, const std::vector<BorderRecord>* list,
                      short entries, ItemDataInfo* items, short count, TModule* module)
        : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, count, module),
          Show(entries), Entries(entries), Current(style), List(list) {
        Bar = new TNVScrollBar(this, NV_ID_SCROLLBAR);
    }
    ~TNVRoundBoxDialog() override {
        // The show is tied to the window, so it is stopped here if the window still exists.
        if (Handle) Show.Stop(Handle);
        delete Bar;
    }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        Preview = GetItemRect(PREVIEW_FRAME);
        Bar->Create();
        // Scroll positions are style numbers: with three border files there are seven entries and
        // the range is 0 to 6.
        Bar->SetRange(0, Entries - 1);
        Bar->SetPosition(*Current);
    }
    void CheckEnability() override {
        // Nothing changes while the styles are shown in turn (a shown name changing calls this too).
        if (ShowRunning()) {
            // Includes the style name, which the code below does not enable again; ShowEnded does
            // that.
            for (int i = 0; i < ITEM_COUNT; ++i) EnableItem(i, false);
            return;
        }
        // The variables match the widths bound in HDH_DrawRoundRect: two bytes for the radio
        // groups, four for the option.
        short mode = 0, kind = 0;
        int32_t option = 0;
        GetItemCurrData(ITEM_MODE, &mode, sizeof mode);
        GetItemCurrData(ITEM_CORNER_KIND, &kind, sizeof kind);
        GetItemCurrData(ITEM_OPTION, &option, sizeof option);
        EnableItem(ITEM_MODE, true);
        EnableItem(ITEM_WIDTH, mode != 0);
        EnableItem(ITEM_HEIGHT, mode != 0);
        EnableItem(ITEM_OPTION, true);
        EnableItem(ITEM_OPTION_DISTANCE, option != 0);
        // Corner sizes only for the styles that have corners to size.
        bool corners = *Current == 1 || *Current == 2;
        // Kind 1 takes the corner as a length and kind 0 as a percentage, so at most one of the
        // two fields is open. Styles 0 and 3 and the border files open neither.
        EnableItem(ITEM_CORNER_KIND, corners);
        EnableItem(ITEM_CORNER_SIZE, corners && kind == 1);
        EnableItem(ITEM_CORNER_PERCENT, corners && kind == 0);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Scroll messages from another control go on to the base class.
            if (Bar->IsFrom(lp)) {
                Bar->Scrolled(LOWORD(wp));
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
            NVDrawTourButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_LBUTTONDOWN:
            // A click stops a running show; the message still reaches the base class afterwards.
            EvLButtonDown();
            break;
        default:
            break;
        }
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
    void EvCommand(UINT id, HWND control, UINT notifyCode) override {
        // The two tour buttons are dealt with here and do not reach the base class.
        if (id == NV_TOUR_BACK && notifyCode == BN_CLICKED) return LeftLoop();
        if (id == NV_TOUR_FORWARD && notifyCode == BN_CLICKED) return RightLoop();
        TNVGenericDialog::EvCommand(id, control, notifyCode);
        // A size of none is put right when the user leaves its field (not at every key, which would
        // stop "0.5" being typed).
        // Only a move to another of its controls: not the dialog closing.
        HWND to = ::GetFocus();
        // GetFocus gives null when the focus has gone to another program's window, and the size is
        // then left as typed.
        if (notifyCode == EN_KILLFOCUS && Ready && to && ::IsChild(Handle, to) &&
            (static_cast<int>(id) == GetItemControlId(ITEM_WIDTH) || static_cast<int>(id) == GetItemControlId(ITEM_HEIGHT)))
            KeepSizePositive(static_cast<int>(id) == GetItemControlId(ITEM_WIDTH) ? ITEM_WIDTH : ITEM_HEIGHT);
    }
    LRESULT WMChildResponse(WPARAM wp, LPARAM lp) override {
        LRESULT result = TNVGenericDialog::WMChildResponse(wp, lp);
        // While the show runs, EvTimer moves the bar itself, so its messages are ignored.
        if (lp == NV_ID_SCROLLBAR && wp == 0 && !ShowRunning()) {
            short position = static_cast<short>(Bar->GetPosition());
            // A message that leaves the position unchanged causes no redraw. After a change the
            // controls are set again, since the corner fields depend on the style.
            if (position != *Current) {
                *Current = position;
                RedrawPreview();
                CheckEnability();
            }
        }
        return result;
    }
    void Paint(HDC dc, bool, const TRect&) override { DrawBorder(dc); }

private:
    bool ShowRunning() const { return Show.Running(); }

    void KeepSizePositive(int item) {
        double v = 0.0;
        GetItemCurrData(item, &v, sizeof v);
        // A size of 0 or -5 is replaced by 1.0, and the field is put right before the message
        // comes up.
        if (v > 0.0 && !FEQ(v, 0.0)) return;
        v = 1.0;
        SetItemCurrData(item, &v, sizeof v);
        ShowPCMessage(MSG_INVALID_SIZE, Handle);
    }

    // The slide show: every style once, from the one shown round to it again (timer 0 back, 1 forward).
    void StartShow(bool forward) {
        // If the show does not start, the controls stay as they are.
        if (!Show.Start(Handle, forward ? 1 : 0, forward, SHOW_MS)) return;
        // The scroll bar is not one of the items, so it is disabled separately through its window.
        for (int i = 0; i < ITEM_COUNT; ++i) EnableItem(i, false);
        ::EnableWindow(Bar->GetHandle(), FALSE);
    }
    void LeftLoop() { StartShow(false); }
    void RightLoop() { StartShow(true); }
    void StopShow() {
        // Stopped first, because CheckEnability disables the items for as long as the show is
        // running.
        Show.Stop(Handle);
        ShowEnded();
    }
    void ShowEnded() {
        CheckEnability();
        EnableItem(ITEM_STYLE_NAME, true);
        ::EnableWindow(Bar->GetHandle(), TRUE);
    }
    void EvTimer(UINT_PTR id) override {
        int next = *Current;
        // Tick gets the present style and puts the one to show into next; when it returns false,
        // nothing is redrawn.
        if (!Show.Tick(Handle, id, &next)) return;
        *Current = static_cast<short>(next);
        Bar->SetPosition(*Current);
        RedrawPreview();
        // Checked after the redraw, so the last style of the round is drawn before the controls
        // come back.
        if (!Show.Running()) ShowEnded();
    }
    void EvLButtonDown() {
        if (ShowRunning()) StopShow();
    }

    void RedrawPreview() {
        // Draws at once, outside WM_PAINT, so the device context is fetched and released here.
        HDC dc = ::GetDC(Handle);
        DrawBorder(dc);
        ::ReleaseDC(Handle, dc);
    }
    void ShowStyleName(const char* text) { SetItemText(GetItemControlId(ITEM_STYLE_NAME), text); }

    // Also sets the style name, so the name and the picture change together on each redraw.
    void DrawBorder(HDC dc) {
        HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        ::FillRect(dc, &Preview, white);
        ::FrameRect(dc, &Preview, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        RECT inset = Preview;
        // The margin is 15 percent of the height on all four sides. A preview 100 high gets a
        // margin of 15 and leaves h at 70, so style 1 is drawn with corners of 35 and style 3 with
        // 70.
        int margin = static_cast<int>((Preview.bottom - Preview.top) * 0.15);
        ::InflateRect(&inset, -margin, -margin);
        int h = inset.bottom - inset.top;
        if (*Current >= BUILT_IN_STYLES) {
            // Style 6 is the border at index 2. This branch returns before a brush or pen is
            // selected, so it has nothing to restore.
            const char* name = (*List)[static_cast<size_t>(*Current - BUILT_IN_STYLES)].name;
            ShowStyleName(name);
            Preview40WMF(Handle, BorderFilePath(name).c_str(), &inset, 1);
            return;
        }
        char text[256] = "";
        // The name strings must have consecutive ids in the order of the styles.
        GetResString(IDS_ROUNDBOX_STYLE_FIRST + *Current, text, sizeof text);
        ShowStyleName(text);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        POINT centre{(inset.left + inset.right) / 2, (inset.top + inset.bottom) / 2};
        switch (*Current) {
        case 0:
            // The frame comes first because its black line is where the flood fill from the centre
            // stops; the fill uses the black brush selected above.
            MyFrameRect(dc, &inset, 0, 0);
            ::ExtFloodFill(dc, centre.x, centre.y, RGB(0, 0, 0), FLOODFILLBORDER);
            break;
        case 1: MyFrameRect(dc, &inset, h / 2, h / 2); break;
        case 2:
            // The same size as in style 1; the sign alone tells MyFrameRect the two corner shapes
            // apart.
            MyFrameRect(dc, &inset, -h / 2, -h / 2);
            ::ExtFloodFill(dc, centre.x, centre.y, RGB(0, 0, 0), FLOODFILLBORDER);
            break;
        default: MyFrameRect(dc, &inset, h, h); break;
        }
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
    }

    // Created in the constructor and deleted in the destructor; its window is made later, in
    // SetupWindow.
    TNVScrollBar* Bar;
    NVChoiceTour Show;
    short Entries;  // built-in styles and border files
    short* Current; // the style shown (the caller's)
    RECT Preview{};
    // Its order must not change while the dialog is open, as style numbers are positions in it.
    const std::vector<BorderRecord>* List;
};

// The corner of a box of that size: a length, or a part of the box's shorter side.
double CornerOf(const DrawRoundedBoxRecord* r, double width, double height, double fraction) {
    if (r->cornerKind == 1) return r->cornerSize;
    // A box of 10 by 4 with a fraction of 0.25 gets min(2.5, 1) = 1.
    return std::min(width * fraction, height * fraction);
}

// Stores the box of the record's style, or fits its border drawing to it.
bool StoreStyledBox(const DrawRoundedBoxRecord* r, short style, double cx, double cy, double hw, double hh,
                    double corner) {
    // A box without width or height stores nothing but counts as success, so the command still
    // ends with FS_DONE.
    if (FEQ(hw, 0.0) || FEQ(hh, 0.0)) return true;
    // Tests the record's style, not the parameter, which HF_DrawRoundRect has set to 0 for a
    // border file.
    if (r->style >= BUILT_IN_STYLES) {
        // ApplyBorderFile reports no result, so this path returns true even if the file could not
        // be opened.
        ApplyBorderFile(cx, cy, hw, hh, r->borderFile, static_cast<short>(r->option), r->optionDistance);
        return true;
    }
    int32_t index = 0;
    // Nonzero means failure, as with StoreOval. The one corner value serves for both directions.
    if (StoreRoundBox(cx, cy, hw, hh, corner, corner, style, static_cast<short>(r->option), r->optionDistance, 0, 0,
                      ShapeFillMode(), ShapeWorkList(), &index))
        return false;
    double x1, y1, x2, y2;
    // Redraws the extent of the stored box, not one worked out from the arguments.
    if (GetBoxExtent(index, &x1, &y1, &x2, &y2)) PortRegen(x1, y1, x2, y2, 5);
    return true;
}

void RoundBoxFixed(FuncStatus* fs, DrawRoundedBoxRecord* r, short style) {
    double cx, cy;
    // The centre is set by ShapePlaceBox and is not used if that returns false.
    if (!ShapePlaceBox(fs, r->width, r->height, &cx, &cy)) return;
    double corner = CornerOf(r, r->width, r->height, r->cornerFraction);
    if (!StoreStyledBox(r, style, cx, cy, r->width / 2, r->height / 2, corner)) return;
    fs->status = FS_DONE;
}

void RoundBoxDrag(FuncStatus* fs, DrawRoundedBoxRecord* r, short style) {
    // Height divided by width of the border drawing. ShiftBorder uses it to keep the box in
    // proportion, and 1.0 makes a square for the built-in styles.
    double ratio = r->style >= BUILT_IN_STYLES ? GetBorderRatio(r->borderFile) : 1.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ShapeStepBegin(PROMPT_BORDER_CORNER);
    ShapeLive().firstPoint = 1;
    if (GetCoord(&x1, &y1, fs) != FS_POINT) return;

    // The anchored corner, the moving corner and the ratio. The constraints and whichever band is
    // chosen share this array, so it must live until GetCoord returns.
    double box[5] = {x1, y1, x1, y1, ratio};
    // Style 0 has no rounding. Border files arrive here as style 0 as well, so they are dragged
    // out as a plain box.
    double fraction = style == 0 ? 0.0 : r->cornerFraction;
    double corner = style == 0 ? 0.0 : r->cornerSize;
    // The length band gets twice the corner, converted to screen units: a corner of 5 is passed as
    // the screen distance of 10.
    short across = static_cast<short>((*_gDrawScreen)->xDrawingDistanceToScreen(2 * corner)), up = across;
    NVRoundBoxPercent percentBand{box, &fraction, &style};
    NVRoundBoxPixels lengthBand{box, &across, &up, &style};
    ShapeStepBegin(PROMPT_SECOND_CORNER);
    NVSetShiftConstraint(ShiftBorder, box);
    NVSetOptionConstraint(OptionBox, box);
    // A percentage corner changes with the box during the drag, so its band gets the fraction; a
    // corner given as a length keeps one screen size.
    if (r->cornerKind == 0) NVSetRubberBand(RubRoundBoxPercent, &percentBand);
    else NVSetRubberBand(RubRoundBox, &lengthBand);
    ShapeLive().twoPoint = 1;
    if (GetCoord(&x2, &y2, fs) != FS_POINT) return;

    if (Distance(x1, y1, x2, y2) <= ShapePixels(3)) {
        // A click: the tool again, with its dialog first.
        fs->status = CMD_DRAWROUNDRECT;
        // Replaces the flags of the click instead of adding to them.
        fs->inputFlags = FS_FLAG_DIALOG;
        return;
    }
    if (r->cornerKind == 0) corner = std::min(FloatABS(x2 - x1) * fraction, FloatABS(y2 - y1) * fraction);
    bool centre = (fs->inputFlags & NV_KEY_CENTRE) != 0;
    // A drag from (2, 3) to (10, 9) gives the centre (6, 6) and half sizes 4 and 3. With the
    // centre key the centre is (2, 3) and the half sizes are 8 and 6.
    double cx = centre ? x1 : (x1 + x2) / 2, cy = centre ? y1 : (y1 + y2) / 2;
    double hw = FloatABS(x2 - cx), hh = FloatABS(y2 - cy);
    // Kept for the next dialog before storing, so the size is remembered even if the store fails.
    r->width = 2 * hw;
    r->height = 2 * hh;
    if (!StoreStyledBox(r, style, cx, cy, hw, hh, corner)) return;
    fs->status = FS_DONE;
}

}  // namespace

// ---- the border list and files -------------------------------------------------------------------------

int bordercmp(const void* a, const void* b) {
    const char* na = static_cast<const BorderRecord*>(a)->name;
    const char* nb = static_cast<const BorderRecord*>(b)->name;
    char stemA[16] = "", stemB[16] = "", extA[16] = "", extB[16] = "";
    int numA = 0, numB = 0;
    // Names that differ just in their number are ordered by it, so "a2.x" comes before "a10.x",
    // which plain text order would reverse. A name without a number, or with another stem or
    // extension, is compared as text.
    if (std::sscanf(na, "%12[^.0-9]%d.%12s", stemA, &numA, extA) == 3 &&
        std::sscanf(nb, "%12[^.0-9]%d.%12s", stemB, &numB, extB) == 3 && !std::strcmp(stemA, stemB) &&
        !std::strcmp(extA, extB))
        return numA < numB ? -1 : numA > numB ? 1 : 0;
    return std::strcmp(na, nb);
}

// A null name gives the folder followed by a backslash.
std::string BorderFilePath(const char* name) { return std::string(GetBordersPath()) + "\\" + (name ? name : ""); }

bool ListBorderFiles(std::vector<BorderRecord>* list) {
    list->clear();
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA(BorderFilePath("*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;  // no folder: the built-in styles alone
    // Carries a failure past the catch block, so that the search handle is closed on that path
    // too.
    bool ok = true;
    try {
        do {
            // Also leaves out the "." and ".." entries.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            size_t length = std::strlen(found.cFileName);
            if (length >= sizeof(BorderRecord::name)) continue;  // the record keeps 12 characters
            // The file is judged by IsNV40File, not by its extension.
            if (!IsNV40File(BorderFilePath(found.cFileName).c_str())) continue;
            // Zeroed first, so the name stays terminated although its ending null is not copied.
            BorderRecord slot{};
            std::memcpy(slot.name, found.cFileName, length);
            list->push_back(slot);
        } while (::FindNextFileA(find, &found));
    } catch (const std::bad_alloc&) {
        ShowErrorMsg(ERR_MEMORY);
        // A partly read list is dropped, and the false result makes HDH_DrawRoundRect give up.
        list->clear();
        ok = false;
    }
    ::FindClose(find);
    // The search promises no useful order, and style numbers depend on position. qsort moves
    // records as raw bytes, so BorderRecord has to stay a plain struct.
    if (!list->empty()) std::qsort(list->data(), list->size(), sizeof(BorderRecord), bordercmp);
    return ok;
}

void ShiftBorder(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* d = static_cast<const double*>(data);
    // A ratio of zero or less becomes 1.0, which also protects the division below.
    double ax = d[0], ay = d[1], ratio = d[4] > 0 ? d[4] : 1.0;
    double dx = *x - ax, dy = *y - ay;
    // The larger movement is kept and the other coordinate is set from it. With the anchor at (0,
    // 0) and a ratio of 0.5, (10, 4) becomes (10, 5) and (4, 10) becomes (20, 10). The box stays
    // on the pointer's side of the anchor.
    if (FloatABS(dx) > FloatABS(dy)) *y = dy > 0 ? ay + FloatABS(dx) * ratio : ay - FloatABS(dx) * ratio;
    else *x = dx > 0 ? ax + FloatABS(dy) / ratio : ax - FloatABS(dy) / ratio;
}

double GetBorderRatio(const char* name) {
    FILE* f = std::fopen(BorderFilePath(name).c_str(), "rb");
    if (!f) return 1.0;
    NVNativeLayout layout;
    NVScriptResult result;
    int read = NVReadNativeLayout(f, &layout, &result);
    std::fclose(f);
    // An unreadable drawing or one of no width counts as square, like a missing file.
    if (!read || FEQ(layout.boxWidth, 0.0)) return 1.0;
    // A drawing 40 wide and 30 high gives 0.75. The absolute values drop the sign of the extents.
    return FloatABS(layout.boxHeight) / FloatABS(layout.boxWidth);
}

void ApplyBorderFile(double cx, double cy, double hw, double hh, const char* name, short option, double distance) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return;
    FILE* f = std::fopen(BorderFilePath(name).c_str(), "rb");
    // Both early returns come before SetMark(5), so neither leaves an undo step open.
    if (!f) return;
    // The drawing is read into the border work list and fitted from there, all one undo step.
    SetMark(5);
    // Remembers the colour layers present before the read, so that those the file adds can be told
    // apart afterwards.
    std::vector<int32_t> before = db->ChainMembers(kHeadColorLayers);
    std::set<int32_t> layersBefore(before.begin(), before.end());
    int32_t work = db->WorkListHead();
    // Emptied first, or elements left there would be fitted along with the border.
    CleanWorkHead(kHeadBorderWork);
    // The work list is switched for the read alone. The old head must be put back, or later shapes
    // would go into the border list.
    db->SetWorkListHead(kHeadBorderWork);
    _ReadNorvaneDrawing(f, 0.0, 0.0, 1, 1, -1);
    db->SetWorkListHead(work);
    std::fclose(f);
    // Emptied first, so that when ProcessBorder runs the stack holds just the border's selectable
    // elements.
    ResetSelectStack();
    for (int32_t e : db->ChainMembers(kHeadBorderWork))
        if (!(db->Entry(e).flags & kFlagNotSelectable)) InsertSelectStack(e);
    ProcessBorder(cx, cy, hw, hh, option, distance, 0);
    ResetSelectStack();
    // Done before the layers are removed, because a layer these elements still used would be kept.
    CleanWorkHead(kHeadBorderWork);
    // The colours the file brought along that nothing uses now (it took the active colour) go again.
    for (int32_t layer : db->ChainMembers(kHeadColorLayers))
        if (!layersBefore.count(layer)) db->DeleteColorLayer(layer);  // refused while in use
    SetMark(6);
    // The stack was reset above, so the selection the user had is gone and this has to be
    // announced.
    NVSelectionChanged();
}

// ---- the dialog and the command ----------------------------------------------------------------------

int HDH_DrawRoundRect(void* record) {
    auto* r = static_cast<DrawRoundedBoxRecord*>(record);
    if (!r) return 0;
    std::vector<BorderRecord> list;
    if (!ListBorderFiles(&list)) return 0;
    // Capped so that the count fits a short.
    const short entries = static_cast<short>(std::min<size_t>(list.size() + BUILT_IN_STYLES, 0x7FFF));
    // The folder may hold fewer files than when the style was saved: style 9 with seven entries
    // becomes 6. Declared outside the loop, so the chosen style survives a refused entry while the
    // fields return to the record's values.
    short current = std::clamp<short>(r->style, 0, static_cast<short>(entries - 1));
    for (;;) {
        short mode = r->mode, kind = r->cornerKind;
        // The fraction is shown as a percentage, 0.25 as 25, and turned back on OK.
        double width = r->width, height = r->height, size = r->cornerSize, percent = r->cornerFraction * 100.0;
        double distance = r->optionDistance;
        int32_t option = r->option;
        char shown[4] = "";  // the style's name is only shown
        ItemDataInfo items[ITEM_COUNT];
        SetRButtonDataInfo(&items[ITEM_MODE], 2, NV_DATA_WHOLE, &mode, 2);
        SetItemDataInfo(&items[ITEM_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &width, 8);
        SetItemDataInfo(&items[ITEM_HEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &height, 8);
        SetRButtonDataInfo(&items[ITEM_CORNER_KIND], 2, NV_DATA_WHOLE, &kind, 2);
        SetItemDataInfo(&items[ITEM_CORNER_SIZE], NV_ITEM_VALUE, NV_DATA_LENGTH, &size, 8);
        SetItemDataInfo(&items[ITEM_CORNER_PERCENT], NV_ITEM_VALUE, NV_DATA_PLAIN, &percent, 8);
        SetItemDataInfo(&items[ITEM_STYLE_NAME], NV_ITEM_VALUE, NV_DATA_TEXT, shown, sizeof shown);
        SetItemDataInfo(&items[ITEM_OPTION], NV_ITEM_CHECK, NV_DATA_SWITCH, &option, 4);
        SetItemDataInfo(&items[ITEM_OPTION_DISTANCE], NV_ITEM_VALUE, NV_DATA_LENGTH, &distance, 8);
        TNVRoundBoxDialog dialog(ShapeDialogParent(), IDD_DRAW_ROUNDRECT, &current, &list, entries, items, ITEM_COUNT,
                                 GetResModule());
        if (ShapeRunDialog(dialog) != IDOK) return 0;
        GetItemData(&items[ITEM_MODE], &mode, 2);
        GetItemData(&items[ITEM_WIDTH], &width, 8);
        GetItemData(&items[ITEM_HEIGHT], &height, 8);
        GetItemData(&items[ITEM_CORNER_KIND], &kind, 2);
        GetItemData(&items[ITEM_CORNER_SIZE], &size, 8);
        GetItemData(&items[ITEM_CORNER_PERCENT], &percent, 8);
        GetItemData(&items[ITEM_OPTION], &option, 4);
        GetItemData(&items[ITEM_OPTION_DISTANCE], &distance, 8);
        // A box of no size, or corners and a frame distance below nothing, cannot be drawn.
        if (BadSize(width) || BadSize(height) || size < 0.0 || percent < 0.0 || distance < 0.0) {
            ShowPCMessage(MSG_INVALID_SIZE);
            continue;
        }
        // The record is written after the checks have passed, so cancelling or a refused entry
        // leaves it whole.
        r->mode = mode;
        r->width = width;
        r->height = height;
        r->cornerKind = kind;
        r->cornerSize = size;
        r->cornerFraction = percent * 0.01;
        r->option = option;
        r->optionDistance = distance;
        r->style = current;
        if (current >= BUILT_IN_STYLES) {
            // Clearing the field and copying one byte less than its size keeps the last byte zero,
            // so the name is terminated.
            std::memset(r->borderFile, 0, sizeof r->borderFile);
            std::memcpy(r->borderFile, list[static_cast<size_t>(current - BUILT_IN_STYLES)].name,
                        sizeof r->borderFile - 1);
        }
        return 1;
    }
}

int HF_DrawRoundRect(FuncStatus* fs, void* record) {
    auto* r = ShapeCommandRecord<DrawRoundedBoxRecord>(fs, record);
    if (!r) return 0;
    // Border files use style 0 for the drag band and corner; r->style still leads StoreStyledBox
    // to the file.
    short style = r->style < BUILT_IN_STYLES ? r->style : 0;
    // Mode 1 places a box of the record's size, and other values drag one out.
    if (r->mode == 1) RoundBoxFixed(fs, r, style);
    else RoundBoxDrag(fs, r, style);
    return 0;
}
