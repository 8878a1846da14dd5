// The print dialog: its items, the rules between its options, the scale list, the copies field, the
// margins dialog and OK. The preview's members are in printpreview.cpp.
#include "output/printdialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/resources/resids.h"
#include "output/printing.h"
#include "output/printlayout.h"
#include "palettes/colorbars.h"

namespace {

// Control ids of the copies and scale edit fields. kCopiesChars limits both what can be typed and
// how much of the text is remembered.
constexpr int kCopiesField = 107;
constexpr int kCopiesChars = 4;
constexpr int kScaleField = 100;
// First string ids of the two scale lists; DoPrintDialog picks one by the unit system.
constexpr int kScaleStrings = 29700, kMetricScaleStrings = 29750;
constexpr int kLayoutStrings = 8008;
constexpr int kTitleChars = 100;

// Guards against the fields' own change reports while the dialog sets them itself.
struct Quiet {
    // A count instead of a flag, so nested guards stay quiet until the outermost one ends, and the
    // destructor lowers it on every way out of the function.
    explicit Quiet(int& n) : N(n) { ++N; }
    ~Quiet() { --N; }
    int& N;
};
// Raised by SetItemDouble and SetItemInt, and tested in WMChildResponse and in the copies check of
// EvCommand.
int gQuiet = 0;

}  // namespace

// ---- the margins dialog ----

TNVPrintingMargin::TNVPrintingMargin(TWindow* parent, int resourceId, double horizontal, double vertical,
                                     ItemDataInfo* items, short count, TModule* module)
    : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, count, module),
      Horizontal(horizontal), Vertical(vertical) {}

void TNVPrintingMargin::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // In this dialog the id belongs to the button that restores the default margins; in the print
    // dialog the same id opens this one.
    if (id == IDC_PRINT_MARGINS) {
        SetToDefaultMsg();
        return;
    }
    TNVGenericDialog::EvCommand(id, control, notifyCode);
}

void TNVPrintingMargin::SetToDefaultMsg() {
    // The order must match the items that SetPrintMargin builds.
    const double values[4] = {Horizontal, Vertical, Horizontal, Vertical};  // left, top, right, bottom
    for (int i = 0; i < 4; ++i) SetItemCurrData(i, &values[i], sizeof(double));
}

LRESULT TNVPrintingMargin::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
    if (controlClass != NV_ID_VALUE || indexInClass > 3) return 0;
    const int index = static_cast<int>(indexInClass);
    double value = 0;
    // A negative margin becomes 0. The field is written only when the value is below 0, so a
    // change report caused by the correction finds 0 and ends there.
    if (GetItemCurrData(index, &value, sizeof value) && value < 0) {
        const double zero = 0;
        SetItemCurrData(index, &zero, sizeof zero);
    }
    return 0;
}

// ---- the print dialog ----

TNVPrintDialog::TNVPrintDialog(TWindow* parent, int resourceId, const NVPrintBox* drawing, const NVPrintBox* templates,
                               const NVPrintBox* panels, const int16_t* present, PrintingRecord* record,
                               const std::vector<double>& scaleValues, double ppiX, double ppiY, tagColorInfo* colours,
                               int16_t colourCount, ItemDataInfo* items, const std::string& printerName,
                               TModule* module)
    : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, PRINT_ITEM_COUNT, module),
      DrawingBox(drawing), TemplateBox(templates), PanelBox(panels), Present(present), Record(record),
      ScaleValues(scaleValues), PrinterName(printerName) {
    // The dialog works on Info and leaves the record's layout alone until OK; the margins are the
    // exception, see SetPrintMargin.
    Info.colors = colours;
    Info.colorCount = colourCount;
    Info.scale = record->scale;
    Info.mode = record->printMode;
    Info.ppiX = ppiX;
    Info.ppiY = ppiY;
    Info.tileOriginX = record->tileOriginX;
    Info.tileOriginY = record->tileOriginY;
    Info.topMargin = record->topMargin;
    Info.bottomMargin = record->bottomMargin;
    Info.leftMargin = record->leftMargin;
    Info.rightMargin = record->rightMargin;
    Info.paperWidth = record->paperWidth;
    Info.paperHeight = record->paperHeight;
    Info.printableWidth = PrintableW = record->printableWidth;
    Info.printableHeight = PrintableH = record->printableHeight;
    Info.overlap = record->tileOverlap;
    // The page rectangle starts at the tile origin and spans one printable area. With origin 0, 0
    // and a printable area of 8 by 10.5, the right edge is 8 and the top 10.5.
    Info.pageLeft = Info.tileOriginX;
    Info.pageBottom = Info.tileOriginY;
    Info.pageRight = Info.tileOriginX + PrintableW;
    Info.pageTop = Info.tileOriginY + PrintableH;
    HBar = new TNVScrollBar(this, IDC_PRINT_HSCROLL);
    VBar = new TNVScrollBar(this, IDC_PRINT_VSCROLL);
    // The index tells the two bars apart when WMChildResponse hands it to ScrollPreview.
    VBar->ChildIndex = 1;
    ColorBar = new NV_DLGColorBar(this, NV_ID_COLORBAR, 430, 180, 6, colourCount, colours, 6, 1, 18, 18, 15, 0,
                                  GetResModule());
}

TNVPrintDialog::~TNVPrintDialog() {
    if (TimerId && Handle) ::KillTimer(Handle, TimerId);
    delete HBar;
    delete VBar;
    delete ColorBar;
}

double TNVPrintDialog::ItemDouble(int item) {
    // Starts at 0, which is what callers get if nothing can be read; in tile mode OK then refuses
    // a scale of 0.
    double v = 0;
    GetItemCurrData(item, &v, sizeof v);
    return v;
}

int TNVPrintDialog::ItemInt(int item) {
    int32_t v = 0;
    const ItemDataInfo* i = GetItem(item);
    if (!i) return 0;
    // The items come in two widths: the mode, lists and copies are 2 bytes, the check boxes 4.
    // Reading with the item's own width keeps a 2-byte value from being taken as half of a larger
    // one.
    if (i->size == 2) {
        int16_t s = 0;
        GetItemCurrData(item, &s, sizeof s);
        return s;
    }
    GetItemCurrData(item, &v, sizeof v);
    return v;
}

void TNVPrintDialog::SetItemDouble(int item, double value) {
    // The guard keeps the dialog from treating its own write as typing, which would start another
    // round of layout.
    Quiet q(gQuiet);
    SetItemCurrData(item, &value, sizeof value);
}

void TNVPrintDialog::SetItemInt(int item, int value) {
    Quiet q(gQuiet);
    const ItemDataInfo* i = GetItem(item);
    if (!i) return;
    // Writes with the width the item was declared with, as ItemInt reads it.
    if (i->size == 2) {
        const int16_t s = static_cast<int16_t>(value);
        SetItemCurrData(item, &s, sizeof s);
    } else {
        const int32_t v = value;
        SetItemCurrData(item, &v, sizeof v);
    }
}

void TNVPrintDialog::ComputeArtwork(bool templatesOn, bool panelsOn) {
    // Rebuilt from the drawing's box each time, because Add can only grow a box and switching
    // templates or panels off has to shrink it again.
    Info.artwork = Present[0] ? *DrawingBox : NVPrintBox{};
    if (templatesOn && Present[1]) Info.artwork.Add(*TemplateBox);
    if (panelsOn && Present[2]) Info.artwork.Add(*PanelBox);
}

void TNVPrintDialog::SetupWindow() {
    TNVGenericDialog::SetupWindow();
    HBar->Create();
    VBar->Create();
    ::SendMessageA(GetItemHandle(kCopiesField), EM_LIMITTEXT, kCopiesChars, 0);

    PreviewFrame = GetItemRect(IDC_PRINT_PREVIEW);
    ToolStrip = GetItemRect(IDC_PRINT_TOOLS);
    // Three square cells side by side.
    ToolStrip.right = ToolStrip.left + 3 * (ToolStrip.bottom - ToolStrip.top);
    ZoomAll = GetItemRect(IDC_PRINT_ZOOM_ALL);
    if (ColorBar->Create()) {
        const RECT place = GetItemRect(IDC_PRINT_COLOUR_PLACE);
        ColorBar->movePalette(place.left, place.top);
    }

    // What there is to print decides what may be switched.
    const bool drawing = Present[0] != 0, templates = Present[1] != 0, panels = Present[2] != 0;
    // With templates but no drawing there are no colours to separate on their own, so the layout
    // is fixed to standard and the templates are switched on.
    if (!drawing && templates) {
        SetItemInt(PRINT_ITEM_FORMAT, NV_LAYOUT_STANDARD);
        FormatLocked = true;
        SetItemInt(PRINT_ITEM_TEMPLATES, 1);
    }
    if (!panels) SetItemInt(PRINT_ITEM_PANELS, 0);
    // The print command opens the dialog only when something is present, so with neither drawing
    // nor templates it must be panels, and they are switched on.
    if (!drawing && !templates) SetItemInt(PRINT_ITEM_PANELS, 1);
    // Must follow the forced switches above, since the artwork box depends on them.
    ComputeArtwork(Checked(PRINT_ITEM_TEMPLATES), Checked(PRINT_ITEM_PANELS));
    EnableItem(PRINT_ITEM_FORMAT, !FormatLocked);
    EnableItem(PRINT_ITEM_TEMPLATES, templates && drawing);
    EnableItem(PRINT_ITEM_PANELS, panels && (drawing || templates));

    Info.previewRect = NVPixRect{PreviewFrame.left, PreviewFrame.top, PreviewFrame.right, PreviewFrame.bottom};
    ScaleEditToCombo();
    if (ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD) CalcPageBorder();

    // A copy, so the preview's edges and zoom do not disturb the shared screen state of the
    // drawing view.
    Preview = **_gDrawScreen;
    Preview.left = static_cast<int16_t>(PreviewFrame.left);
    Preview.top = static_cast<int16_t>(PreviewFrame.top);
    Preview.right = static_cast<int16_t>(PreviewFrame.right);
    Preview.bottom = static_cast<int16_t>(PreviewFrame.bottom);
    Info.header = ItemInt(PRINT_ITEM_MODE) == NV_PRINT_FIT && ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD &&
                  Checked(PRINT_ITEM_JOB_INFO);
    Info.outline = Checked(PRINT_ITEM_OUTLINE);
    ZoomToAll();
    UpdateScrollInfo();
    ::ShowWindow(ColorBar->GetHandle(), SW_SHOW);
    // CheckEnability returns at once until this is set, so calls made while the controls are still
    // being prepared have no effect. The order of these two lines matters.
    SetupDone = true;
    CheckEnability();

    char caption[kTitleChars + 1] = {};
    ::GetWindowTextA(Handle, caption, sizeof caption);
    std::string title = caption;
    if (!PrinterName.empty()) title += " - " + PrinterName;
    ::SetWindowTextA(Handle, title.c_str());

    // The handlers compare against these values and ignore reports that change nothing, so they
    // are taken last, after the dialog has finished adjusting its own fields.
    LastCopies = GetItemText(kCopiesField).substr(0, kCopiesChars);
    LastScaleIndex = static_cast<int16_t>(ItemInt(PRINT_ITEM_SCALE_LIST));
    LastFormat = static_cast<int16_t>(ItemInt(PRINT_ITEM_FORMAT));
    LastMode = static_cast<int16_t>(ItemInt(PRINT_ITEM_MODE));
}

bool TNVPrintDialog::ApplyEnableRules() {
    const int16_t format = static_cast<int16_t>(ItemInt(PRINT_ITEM_FORMAT));
    const int16_t mode = static_cast<int16_t>(ItemInt(PRINT_ITEM_MODE));
    const NVPrintPresence present{Present[0] != 0, Present[1] != 0, Present[2] != 0};
    // A strip can be selected only when tiling. It is cleared before the rules are worked out,
    // because they take the selection as input.
    if (mode == NV_PRINT_FIT) Info.selectedStrip = NV_STRIP_NONE;
    const NVPrintSwitchRules r = NVPrintRules(mode, format, present, Info.selectedStrip != NV_STRIP_NONE);
    // A negative value from the rules means the item keeps what it has. Items that already hold
    // the wanted value are not written again.
    auto force = [this](int item, int value) {
        if (value >= 0 && ItemInt(item) != value) SetItemInt(item, value);
    };
    force(PRINT_ITEM_OUTLINE, r.outlineValue);
    // A drawing of bitmap templates alone always prints them.
    if (!(Present[1] && !Present[0])) force(PRINT_ITEM_TEMPLATES, r.templatesValue);
    force(PRINT_ITEM_COMPOSITE, r.compositeValue);
    force(PRINT_ITEM_MARKS, r.marksValue);
    force(PRINT_ITEM_JOB_INFO, r.jobInfoValue);
    force(PRINT_ITEM_PANELS, r.panelsValue);
    // The last entry of the list stands for a scale that was typed, not for a preset.
    if (r.scaleListLast) SetItemInt(PRINT_ITEM_SCALE_LIST, static_cast<int>(ScaleValues.size()) - 1);
    EnableItem(PRINT_ITEM_MODE, r.modeRadios);
    EnableItem(PRINT_ITEM_SCALE, r.scale);
    EnableItem(PRINT_ITEM_SCALE_LIST, r.scaleList);
    EnableItem(PRINT_ITEM_OUTLINE, r.outline);
    EnableItem(PRINT_ITEM_TEMPLATES, r.templates);
    EnableItem(PRINT_ITEM_COMPOSITE, r.composite);
    EnableItem(PRINT_ITEM_MARKS, r.marks);
    EnableItem(PRINT_ITEM_OVERLAP, r.overlap);
    EnableItem(PRINT_ITEM_EDGE, r.edgeDistance);
    EnableItem(PRINT_ITEM_JOB_INFO, r.jobInfo);
    EnableItem(PRINT_ITEM_PANELS, r.panels);
    EnableItem(PRINT_ITEM_FORMAT, !FormatLocked);
    // The colour bar has no window if its creation failed in SetupWindow.
    if (ColorBar->GetHandle()) ::EnableWindow(ColorBar->GetHandle(), r.colourBar);
    return r.colourBar;
}

void TNVPrintDialog::CheckEnability() {
    if (!SetupDone) return;
    const double overlap = ItemDouble(PRINT_ITEM_OVERLAP);
    int16_t format = static_cast<int16_t>(ItemInt(PRINT_ITEM_FORMAT));
    const bool templates = Checked(PRINT_ITEM_TEMPLATES);
    // Panels count towards the artwork in the standard layout only.
    const bool panels = Checked(PRINT_ITEM_PANELS) && format == NV_LAYOUT_STANDARD;
    ComputeArtwork(templates, panels);
    Info.overlap = overlap;
    if (format == NV_LAYOUT_SEPARATION) {
        // The separation layout prints full size in tiles, or not at all.
        Info.scale = 1.0;
        // On success the page becomes the whole tiled area at full size. On failure both the local
        // format and the list item go back to standard, so the steps below treat the job as a
        // standard one.
        if (LayoutSeparationTiles(&Info)) {
            SetItemDouble(PRINT_ITEM_SCALE, 1.0);
            Info.pageLeft = Info.tileOriginX;
            Info.pageBottom = Info.tileOriginY;
            Info.pageRight = Info.tileOriginX + Info.coveredWidth;
            Info.pageTop = Info.tileOriginY + Info.coveredHeight;
            SetItemInt(PRINT_ITEM_MODE, NV_PRINT_TILE);
        } else {
            format = NV_LAYOUT_STANDARD;
            SetItemInt(PRINT_ITEM_FORMAT, format);
        }
    }
    // Read after the separation branch, which may just have switched the mode to tiles.
    Info.mode = static_cast<int16_t>(ItemInt(PRINT_ITEM_MODE));
    if (format == NV_LAYOUT_STANDARD && Info.mode == NV_PRINT_TILE) Info.scale = ItemDouble(PRINT_ITEM_SCALE);
    ApplyEnableRules();
    if (Info.mode == NV_PRINT_FIT) CalcPageBorder();
    // Outline and job info are read after ApplyEnableRules, because the rules may have changed
    // those switches.
    Info.outline = Checked(PRINT_ITEM_OUTLINE);
    Info.header = Checked(PRINT_ITEM_JOB_INFO) && Info.mode == NV_PRINT_FIT && format == NV_LAYOUT_STANDARD;
    // An empty artwork box shows as 0 by 0 instead of as the difference of its unset edges.
    const double width = Info.artwork.IsEmpty() ? 0 : Info.artwork.Width();
    const double height = Info.artwork.IsEmpty() ? 0 : Info.artwork.Height();
    SetItemDouble(PRINT_ITEM_ART_WIDTH, width);
    SetItemDouble(PRINT_ITEM_ART_HEIGHT, height);
    // Remembered so that the value handler can tell a typed change from what is already in the
    // field.
    LastScale = ItemDouble(PRINT_ITEM_SCALE);
    LastOverlap = ItemDouble(PRINT_ITEM_OVERLAP);
    LastEdge = ItemDouble(PRINT_ITEM_EDGE);
}

void TNVPrintDialog::ScaleEditToCombo() {
    const int index = NVScaleEditToCombo(ScaleValues, ItemDouble(PRINT_ITEM_SCALE));
    // The remembered index moves along with the list, so SelectScale does not take this for a
    // choice by the user.
    SetItemInt(PRINT_ITEM_SCALE_LIST, index);
    LastScaleIndex = static_cast<int16_t>(index);
}

void TNVPrintDialog::ShowWorkingScale() {
    // Writes only on a real difference, leaving the text as typed when the scale already agrees.
    if (!FEQ(ItemDouble(PRINT_ITEM_SCALE), Info.scale)) SetItemDouble(PRINT_ITEM_SCALE, Info.scale);
}

void TNVPrintDialog::AfterChange() {
    // Moving the page has no meaning while it is fitted to the artwork, so the move tool gives way
    // to zoom before the tools are redrawn.
    if (Info.mode == NV_PRINT_FIT && CurrentTool == PRINT_TOOL_MOVE) CurrentTool = PRINT_TOOL_ZOOM;
    RedrawTools();
    RedrawPreview();
    ShowWorkingScale();
}

LRESULT TNVPrintDialog::WMChildResponse(WPARAM indexInClass, LPARAM controlClass) {
    // Reports that come while the dialog sets its own fields are dropped here.
    if (gQuiet) return 0;
    const int index = static_cast<int>(indexInClass);
    switch (controlClass) {
    case NV_ID_SCROLLBAR:
        ScrollPreview(index);
        return 0;
    case NV_ID_CHECK: {
        TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
        // These four switches refit the page and the zoom; the other check boxes only cause a
        // redraw.
        if (index == 0 || index == 1 || index == 4 || index == 5) {
            if (ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD) CalcPageBorder();
            ZoomToAll();
            UpdateScrollInfo();
        }
        AfterChange();
        return 0;
    }
    case NV_ID_VALUE: {
        // The index counts value fields only and has to be turned into an item number first.
        const int item = FindItem(NV_ID_VALUE, index);
        if (item < 0) return 0;
        UpdateFieldValue(item);
        // Only scale, overlap and edge distance affect the layout; the other fields just keep
        // their new value.
        if (item != PRINT_ITEM_SCALE && item != PRINT_ITEM_OVERLAP && item != PRINT_ITEM_EDGE) return 0;
        const double value = ItemDouble(item);
        double& last = item == PRINT_ITEM_SCALE ? LastScale : item == PRINT_ITEM_OVERLAP ? LastOverlap : LastEdge;
        if (FEQ(value, last)) return 0;
        // Must be taken before the next line: when the overlap itself changed, last refers to
        // LastOverlap, and the old value would be lost.
        const double previousOverlap = LastOverlap;
        last = value;
        ScaleEditToCombo();
        const bool standard = ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD;
        if (standard) {
            if (item == PRINT_ITEM_EDGE)
                NVOriginForEdgeDistance(&Info, Info.selectedStrip, value, Info.scale);
            else
                CalcPageBorder();
        }
        Info.overlap = ItemDouble(PRINT_ITEM_OVERLAP);
        if (Info.mode == NV_PRINT_TILE && standard) Info.scale = ItemDouble(PRINT_ITEM_SCALE);
        if (!standard) {
            // If an overlap of 3 typed over 0.5 cannot be laid out, the field, LastOverlap and
            // Info all return to 0.5 and the tiles are laid out again, so the three never
            // disagree.
            if (!LayoutSeparationTiles(&Info)) {
                // More than two tiles both ways: the overlap cannot be kept.
                SetItemDouble(PRINT_ITEM_OVERLAP, previousOverlap);
                LastOverlap = Info.overlap = previousOverlap;
                LayoutSeparationTiles(&Info);
            }
            // The covered size is multiplied by the scale here; CheckEnability can leave that out
            // because it has just set the scale to 1. Without columns and rows the old page stays.
            if (Info.columns > 0 && Info.rows > 0) {
                Info.pageLeft = Info.tileOriginX;
                Info.pageBottom = Info.tileOriginY;
                Info.pageRight = Info.tileOriginX + Info.coveredWidth * Info.scale;
                Info.pageTop = Info.tileOriginY + Info.coveredHeight * Info.scale;
            }
        }
        AfterChange();
        return 0;
    }
    case NV_ID_RADIO: {
        TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
        const int16_t mode = static_cast<int16_t>(ItemInt(PRINT_ITEM_MODE));
        // Clicking the button that is already chosen keeps the current zoom, but in tile mode it
        // still moves the focus to the scale field.
        if (mode != LastMode) {
            LastMode = mode;
            if (ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD) CalcPageBorder();
            ZoomToAll();
            UpdateScrollInfo();
            AfterChange();
        }
        if (mode == NV_PRINT_TILE) {
            ::SetFocus(GetItemHandle(kScaleField));
            ::SendMessageA(GetItemHandle(kScaleField), EM_SETSEL, 0, -1);
        }
        return 0;
    }
    default:
        return TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
    }
}

void TNVPrintDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    switch (id) {
    case IDC_PRINT_MARGINS:
        SetPrintMargin();
        return;
    case NV_ID_COLORBAR:
        return;  // the colour bar changes the colour list itself
    case NV_ID_COMBO:
        // The base class goes first so that the item holds the new choice when SelectScale reads
        // it. The format list below works the same way.
        TNVGenericDialog::EvCommand(id, control, notifyCode);
        SelectScale(notifyCode);
        return;
    case NV_ID_COMBO + 1:
        TNVGenericDialog::EvCommand(id, control, notifyCode);
        SelectFormat(notifyCode);
        return;
    default:
        break;
    }
    TNVGenericDialog::EvCommand(id, control, notifyCode);
    if (id == kCopiesField && notifyCode == EN_CHANGE && !gQuiet) {
        // A text can be accepted without being remembered; LastCopies then stays the text to fall
        // back on. A refused text is replaced and selected so it can be typed over.
        const NVCopiesAnswer a = NVCheckCopiesText(GetItemText(kCopiesField), LastCopies);
        if (a.accepted) {
            if (a.remember) LastCopies = GetItemText(kCopiesField).substr(0, kCopiesChars);
            return;
        }
        SetItemText(kCopiesField, a.restore.c_str());
        ::SendMessageA(GetItemHandle(kCopiesField), EM_SETSEL, 0, -1);
    }
}

namespace {
// A choice in a drop-down list counts once the list has closed, or at once when it changed without
// the list shown (keyboard).
bool ChoiceMade(HWND combo, UINT code) {
    if (code == CBN_CLOSEUP) return true;
    return code == CBN_SELCHANGE && !::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0);
}
}  // namespace

void TNVPrintDialog::SelectScale(UINT code) {
    if (!ChoiceMade(GetItemHandle(NV_ID_COMBO), code)) return;
    const int index = ItemInt(PRINT_ITEM_SCALE_LIST);
    // A list also reports closing when nothing was chosen, so the index is compared before
    // anything is recalculated.
    if (index == LastScaleIndex) return;
    LastScaleIndex = static_cast<int16_t>(index);
    // The last entry stands for the scale as typed.
    if (index >= 0 && index + 1 < static_cast<int>(ScaleValues.size())) {
        const double value = ScaleValues[static_cast<size_t>(index)];
        // Written without the Quiet guard, unlike SetItemDouble, so a change report from the scale
        // field is let through.
        SetItemCurrData(PRINT_ITEM_SCALE, &value, sizeof value);
    }
    CheckEnability();
    AfterChange();
}

void TNVPrintDialog::SelectFormat(UINT code) {
    if (!ChoiceMade(GetItemHandle(NV_ID_COMBO + 1), code)) return;
    const int index = ItemInt(PRINT_ITEM_FORMAT);
    if (index == LastFormat) return;
    // This may switch the format back to standard when the separation tiles do not fit, so
    // LastFormat is read from the item afterwards and not taken from index.
    CheckEnability();
    LastFormat = static_cast<int16_t>(ItemInt(PRINT_ITEM_FORMAT));
    if (LastFormat == NV_LAYOUT_STANDARD) CalcPageBorder();
    ZoomToAll();
    UpdateScrollInfo();
    AfterChange();
}

void TNVPrintDialog::SetPrintMargin() {
    ItemDataInfo items[4];
    // Left, top, right, bottom: the order TNVPrintingMargin uses for its defaults.
    double* margins[4] = {&Record->leftMargin, &Record->topMargin, &Record->rightMargin, &Record->bottomMargin};
    for (int i = 0; i < 4; ++i) SetItemDataInfo(&items[i], NV_ITEM_VALUE, NV_DATA_LENGTH, margins[i], sizeof(double));
    // The default margins are half of what the printer cannot reach: paper 8.5 wide with 8
    // printable gives 0.25 on either side.
    TNVPrintingMargin dialog(this, IDD_PRINT_MARGINS, (Info.paperWidth - Info.printableWidth) / 2,
                             (Info.paperHeight - Info.printableHeight) / 2, items, 4, GetResModule());
    if (dialog.Execute() != IDOK) return;
    // The accepted margins go into the record at once and then into Info, from which OK stores
    // them again.
    for (int i = 0; i < 4; ++i) GetItemData(&items[i], margins[i], sizeof(double));
    Info.leftMargin = Record->leftMargin;
    Info.topMargin = Record->topMargin;
    Info.rightMargin = Record->rightMargin;
    Info.bottomMargin = Record->bottomMargin;
    CalcPageBorder();
    RedrawPreview();
    ShowWorkingScale();
}

void TNVPrintDialog::Ok() {
    if (!ProcessOkValue()) return;
    // Shows the message, then selects the whole text of the field so it can be typed over. The
    // engine flag chooses which function the message number belongs to. The callers return with
    // it, so the dialog stays open.
    auto refuse = [this](int field, int message, bool engine) {
        if (engine) ShowPCMessage(message, Handle);
        else ShowAnyMessage(message, Handle);
        ::SetFocus(GetItemHandle(field));
        ::SendMessageA(GetItemHandle(field), EM_SETSEL, 0, -1);
    };
    const int copies = ItemInt(PRINT_ITEM_COPIES);
    if (copies < 1 || copies > NV_PRINT_MAX_COPIES) return refuse(kCopiesField, IDS_PRINT_BAD_COPIES, false);
    // The typed scale counts only in standard tiles; the separation layout prints at 1. The
    // negated test also catches a value that is not a number.
    if (ItemInt(PRINT_ITEM_MODE) == NV_PRINT_TILE && ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD &&
        !(ItemDouble(PRINT_ITEM_SCALE) > 0))
        return refuse(kScaleField, NV_MSG_INVALID_SIZE, true);
    // The page's lower-left corner becomes the tile origin, and the constructor starts from it the
    // next time.
    Record->tileOriginX = Info.pageLeft;
    Record->tileOriginY = Info.pageBottom;
    Record->leftMargin = Info.leftMargin;
    Record->topMargin = Info.topMargin;
    Record->rightMargin = Info.rightMargin;
    Record->bottomMargin = Info.bottomMargin;
    CloseWindow(IDOK);
}

LRESULT TNVPrintDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The coordinates are signed: during a drag the mouse can be left of or above the window, and
    // without the casts -1 would arrive as 65535.
    const POINT point{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
    case WM_SETCURSOR:
        if (EvSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp), HIWORD(lp))) {
            // Windows goes on to set its own cursor unless this message is answered with TRUE, so
            // the result has to be passed back as well.
            HandledReturnsValue = true;
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        EvMouseMove(static_cast<UINT>(wp), point);
        return TRUE;
    case WM_LBUTTONDOWN:
        EvLButtonDown(static_cast<UINT>(wp), point);
        return TRUE;
    case WM_LBUTTONDBLCLK:
        EvLButtonDblClk(static_cast<UINT>(wp), point);
        return TRUE;
    default:
        if (TNVScrollBar::Route(msg, wp, lp, {HBar, VBar})) return TRUE;
        break;
    }
    return TNVGenericDialog::WindowProc(msg, wp, lp);
}

// ---- running it ----

int DoPrintDialog(const NVPrintBox& drawing, const NVPrintBox& templates, const NVPrintBox& panels,
                  const int16_t present[3], double ppiX, double ppiY, tagColorInfo* colours, int16_t colourCount,
                  PrintingRecord* record, const std::string& printerName, int16_t* copies) {
    // Templates start switched on in each run, whatever the last one chose, and are cleared below
    // if there are none.
    record->printTemplates = 1;
    NVScaleList scales;
    const int first = gGlobalEnv && gGlobalEnv->unitSystem != 0 ? kMetricScaleStrings : kScaleStrings;
    auto string = [](int id, std::string* text) {
        char buffer[257] = {};
        // An empty string counts as missing, just like one that cannot be loaded.
        if (!GetResString(id, buffer, sizeof buffer) || !buffer[0]) return false;
        *text = buffer;
        return true;
    };
    // A scale list that cannot be loaded ends like a cancelled dialog, before the window is
    // opened.
    if (!NVLoadScaleList(string, first, &scales)) return 0;
    if (!present[1]) record->printTemplates = 0;
    if (!present[2]) record->printPanels = 0;
    // Without a drawing, one of the two switches must be on or nothing would print; templates come
    // before panels.
    if (!present[0]) {
        if (present[1]) record->printTemplates = 1;
        else record->printPanels = 1;
    }
    // Starts on the last entry, the typed scale, until ScaleEditToCombo looks for a matching
    // preset in SetupWindow.
    int16_t scaleIndex = static_cast<int16_t>(scales.values.size() - 1);
    char formats[257] = {};
    GetResString(kLayoutStrings, formats, sizeof formats);
    double artWidth = 0, artHeight = 0, edge = 0;
    // Any unknown format or mode becomes standard or fit. Both are local, so a cancelled dialog
    // leaves the record's own values as they were.
    int16_t format = record->layoutFormat == NV_LAYOUT_SEPARATION ? NV_LAYOUT_SEPARATION : NV_LAYOUT_STANDARD;
    int16_t mode = record->printMode == NV_PRINT_TILE ? NV_PRINT_TILE : NV_PRINT_FIT;

    ItemDataInfo items[PRINT_ITEM_COUNT];
    // The size given with each item must match the type of its variable: 2 for int16_t, 4 for a
    // switch, 8 for a double. ItemInt and SetItemInt choose their width by it.
    SetRButtonDataInfo(&items[PRINT_ITEM_MODE], 2, NV_DATA_WHOLE, &mode, 2);
    SetItemDataInfo(&items[PRINT_ITEM_SCALE], NV_ITEM_VALUE, NV_DATA_PLAIN, &record->scale, 8);
    SetComboItemDataInfo(&items[PRINT_ITEM_SCALE_LIST], NV_DATA_WHOLE, &scaleIndex, scales.text.c_str(), 2);
    SetComboItemDataInfo(&items[PRINT_ITEM_FORMAT], NV_DATA_WHOLE, &format, formats, 2);
    SetItemDataInfo(&items[PRINT_ITEM_ART_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &artWidth, 8);
    SetItemDataInfo(&items[PRINT_ITEM_ART_HEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &artHeight, 8);
    SetItemDataInfo(&items[PRINT_ITEM_PAPER_WIDTH], NV_ITEM_VALUE, NV_DATA_LENGTH, &record->paperWidth, 8);
    SetItemDataInfo(&items[PRINT_ITEM_PAPER_HEIGHT], NV_ITEM_VALUE, NV_DATA_LENGTH, &record->paperHeight, 8);
    SetItemDataInfo(&items[PRINT_ITEM_OUTLINE], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->pageOutline, 4);
    SetItemDataInfo(&items[PRINT_ITEM_TEMPLATES], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->printTemplates, 4);
    SetItemDataInfo(&items[PRINT_ITEM_COMPOSITE], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->composite, 4);
    SetItemDataInfo(&items[PRINT_ITEM_MARKS], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->printMarks, 4);
    SetItemDataInfo(&items[PRINT_ITEM_OVERLAP], NV_ITEM_VALUE, NV_DATA_LENGTH, &record->tileOverlap, 8);
    // The edge distance starts at 0 on each run and is not read back; it serves to move the
    // origin, which OK stores itself.
    SetItemDataInfo(&items[PRINT_ITEM_EDGE], NV_ITEM_VALUE, NV_DATA_LENGTH, &edge, 8);
    SetItemDataInfo(&items[PRINT_ITEM_JOB_INFO], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->jobInfoHeader, 4);
    SetItemDataInfo(&items[PRINT_ITEM_COPIES], NV_ITEM_VALUE, NV_DATA_WHOLE, copies, 2);
    SetItemDataInfo(&items[PRINT_ITEM_PANELS], NV_ITEM_CHECK, NV_DATA_SWITCH, &record->printPanels, 4);

    const LocalEnv& env = CurrentEnvOrEmpty();
    int result = IDCANCEL;
    {
        // The dialog keeps pointers to the boxes and items of this function. The inner block
        // destroys it before the view's region is set again below.
        TNVPrintDialog dialog(TWindow::FromHandle(env.docWindow), IDD_PRINT, &drawing, &templates, &panels, present,
                              record, scales.values, ppiX, ppiY, colours, colourCount, items, printerName,
                              GetResModule());
        // If the document window has no TWindow object, the dialog would have no parent, so the
        // bare handle is set as its owner.
        if (!TWindow::FromHandle(env.docWindow)) dialog.SetOwner(env.docWindow);
        result = dialog.Execute();
    }
    if (env.viewDC && env.viewWindow) {
        RECT client{};
        ::GetClientRect(env.viewWindow, &client);
        MySelectRectRegion(env.viewDC, client);
    }
    if (result != IDOK) return 0;
    // Read back only after OK, with the same sizes as above. Margins and tile origin are not items
    // here; the dialog's Ok has already stored them in the record.
    GetItemData(&items[PRINT_ITEM_MODE], &record->printMode, 2);
    GetItemData(&items[PRINT_ITEM_SCALE], &record->scale, 8);
    GetItemData(&items[PRINT_ITEM_OUTLINE], &record->pageOutline, 4);
    GetItemData(&items[PRINT_ITEM_JOB_INFO], &record->jobInfoHeader, 4);
    GetItemData(&items[PRINT_ITEM_COPIES], copies, 2);
    GetItemData(&items[PRINT_ITEM_PANELS], &record->printPanels, 4);
    GetItemData(&items[PRINT_ITEM_FORMAT], &record->layoutFormat, 2);
    GetItemData(&items[PRINT_ITEM_TEMPLATES], &record->printTemplates, 4);
    GetItemData(&items[PRINT_ITEM_COMPOSITE], &record->composite, 4);
    GetItemData(&items[PRINT_ITEM_MARKS], &record->printMarks, 4);
    GetItemData(&items[PRINT_ITEM_OVERLAP], &record->tileOverlap, 8);
    return 1;
}
