// The print command: what there is to print, the colours in use, the printer's page, the print
// dialog, then the pages of the chosen mode and layout through the printer's device context.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "framework/printer.h"
#include "output/printerdevice.h"
#include "output/printing.h"
#include "output/printlayout.h"

namespace {

// More pages than this in one copy are taken for a scale typed wrong.
constexpr int kMaxPagesPerCopy = 9999;
// The three numbers belong to three different functions: 19 goes to ShowPCMessage, 16 to
// ShowWarningMsg and 3 to ShowErrorMsg. Keep each number with its function.
constexpr int kNoPrinterMessage = 19;
constexpr int kNothingToPrintWarning = 16;
constexpr int kNoMemoryError = 3;

const ScreenInfo& Screen() { return **_gDrawScreen; }

// The drawing layers' own chains (head 20), or the panel layers' (head 21).
std::vector<int32_t> LayerChains(int32_t head) {
    std::vector<int32_t> chains;
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return chains;
    // The head's members are layer entries, and their ownChain leads on to the objects.
    // ChainsExtent and PrintOneColor both walk the chains returned here; without a drawing the
    // list is empty and they do nothing.
    for (int32_t layer : db->ChainMembers(head))
        if (db->Entry(layer).type == kEntLayer) chains.push_back(db->Entry(layer).ownChain);
    return chains;
}

// The box of the chains' objects that `take` accepts; all 0 when none widened it.
template <class F>
NVPrintBox ChainsExtent(const std::vector<int32_t>& chains, F&& take) {
    // FindExtent widens these four values in place across all chains. The found flag keeps the
    // starting values from being returned as a real box when no object was accepted.
    double x0 = NV_PRINT_EMPTY_MIN, y0 = NV_PRINT_EMPTY_MIN, x1 = NV_PRINT_EMPTY_MAX, y1 = NV_PRINT_EMPTY_MAX;
    bool found = false;
    // Used without a null check, so callers must make sure a drawing is open, as both extent
    // functions below do.
    const DrawingDatabase* db = NVGetCurrentDrawing();
    for (int32_t chain : chains)
        for (int32_t e : db->ChainMembers(chain))
            if (take(e) && FindExtent(&x0, &y0, &x1, &y1, e, 0, 1)) found = true;
    return found ? NVPrintBox{x0, y0, x1, y1} : NVPrintBox::Zero();
}

// Both extent functions use this test, so objects on hidden layers do not enlarge the print box.
bool LayerShown(int32_t e) { return GetColorLayerStatus(e) != kLayerHidden; }

// A record that was never printed with gets the program's first settings.
void FirstSettings(PrintingRecord* r) {
    // Both fields must be 0 for a record to count as new. HF_Print therefore has to call this
    // before it stores the printer's paper width, or a new record would keep a scale of 0.
    if (r->paperWidth != 0 || r->scale != 0) return;
    r->scale = 1.0;
    r->topMargin = r->bottomMargin = r->leftMargin = r->rightMargin = 0.25;
    r->tileOverlap = 0.5;
    r->layoutFormat = NV_LAYOUT_STANDARD;
    r->printTemplates = 1;
    r->printMarks = 1;
}

// The colour list of the print: every used colour that is not hidden, in colour order, the first
// one current.
struct ColourList {
    // The block is locked in Build and stays locked until the destructor, so entries is valid for
    // the object's whole life. Pass the list by reference: a copy would unlock and free the same
    // block a second time.
    HGLOBAL handle = nullptr;
    tagColorInfo* entries = nullptr;
    int16_t count = 0;
    ~ColourList() {
        if (handle) {
            ::GlobalUnlock(handle);
            ::GlobalFree(handle);
        }
    }
    bool Build() {
        const int colours = GetColorCount();
        // At least one entry is asked for, because a movable block of 0 bytes cannot be locked and
        // a drawing without colours would then be reported as out of memory.
        handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(std::max(colours, 1)) * sizeof(tagColorInfo));
        entries = handle ? static_cast<tagColorInfo*>(::GlobalLock(handle)) : nullptr;
        if (!entries) return false;
        const DrawingDatabase* db = NVGetCurrentDrawing();
        for (int i = 0; i < colours; ++i) {
            // A result of 0 keeps the colour and anything else skips it, the reverse of what the
            // function's name suggests.
            if (IsColorUsedByColorIndex(i) != 0) continue;
            short status = 0;
            RGBColor rgb{};
            char name[256] = {};
            if (!GetLayerInfoByLayerIndex(i, &status, &rgb, name)) continue;
            // A colour can be hidden by its own status or by that of its colour layer; either one
            // leaves it out of the print.
            if (status == CI_HIDDEN || (db && db->LayerStatus(db->ColorLayerByIndex(i)) == kLayerHidden)) continue;
            // The list is packed, so a position in it is not a colour index. With colours 0, 1 and
            // 2 and colour 1 hidden, entries[1].colorIndex is 2.
            tagColorInfo& c = entries[count++];
            c.color = NVColorRefFromRGB(rgb);
            c.colorIndex = i;
            c.status = CI_SHOWN;
            std::snprintf(c.name, sizeof c.name, "%s", name);
        }
        if (count > 0) entries[0].status = CI_SELECTED;
        return true;
    }
};

// Gathers the raw device figures in mixed units: resolutions and offsets in pixels, HORZSIZE and
// VERTSIZE in millimetres, LOGPIXELS in pixels per inch. NVPrinterPageFromCaps makes the page from
// them.
NVPrinterPage PageOf(HDC dc) {
    NVPrinterCaps c;
    c.horzRes = ::GetDeviceCaps(dc, HORZRES);
    c.vertRes = ::GetDeviceCaps(dc, VERTRES);
    c.horzSize = ::GetDeviceCaps(dc, HORZSIZE);
    c.vertSize = ::GetDeviceCaps(dc, VERTSIZE);
    c.logPixelsX = ::GetDeviceCaps(dc, LOGPIXELSX);
    c.logPixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
    c.physWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH);
    c.physHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
    c.offsetX = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
    c.offsetY = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    return NVPrinterPageFromCaps(c);
}

NVPrintBox DocumentPage() {
    const ScreenInfo& s = Screen();
    // The page fields are pointers and may be unset, in which case the page is the zero box. In
    // the box y0 is the bottom edge and y1 the top.
    if (!s.pageX || !s.pageY || !s.pageWidth || !s.pageHeight) return NVPrintBox::Zero();
    return NVPrintBox{*s.pageX, *s.pageY, *s.pageX + *s.pageWidth, *s.pageY + *s.pageHeight};
}

RECT ToRect(const NVPixRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Draws one planned page (the page is started and ended by the caller).
void DrawPage(HDC dc, LocalEnv* env, const PrintingRecord& record, const NVPrinterPage& printer, const NVPrintPlan& plan,
              const NVPrintPage& page, const ColourList& colours) {
    // This is the shared screen state, redirected to the page's target rectangle, so PrintPages
    // has to save it before the first page and restore it after the last. The edges are 16 bits
    // wide, so target pixels must stay below 32768, about 54 inches at 600 pixels per inch.
    ScreenInfo& screen = **_gDrawScreen;
    screen.left = static_cast<int16_t>(page.target.left);
    screen.top = static_cast<int16_t>(page.target.top);
    screen.right = static_cast<int16_t>(page.target.right);
    screen.bottom = static_cast<int16_t>(page.target.bottom);
    screen.CalculateZoomBy2Points(page.boxX0, page.boxY0, page.boxX1, page.boxY1, 0);
    const RECT fill = ToRect(plan.fill);
    // The substrate goes down before any artwork, since the fill would cover whatever was drawn
    // earlier. Without a substrate colour it is white.
    if (page.substrate)
        FillColorRectangle(dc, &fill, env->substrate ? NVColorRefFromRGB(*env->substrate) : RGB(255, 255, 255));
    if (page.jobInfo) DrawJobInfoHeader(dc, fill);

    // The switch is cleared for this page when templates are not wanted, but not turned on when
    // they are, so templates hidden on the screen stay off the paper too.
    const int32_t templates = env->templateShown;
    if (!record.printTemplates) env->templateShown = 0;
    if (page.separation) {
        // A negative colour means all colours on one page. Otherwise it is a position in the
        // packed colour list, which is turned into the real colour index here.
        if (page.colour < 0) PrintAllColors();
        else PrintOneColor(colours.entries[page.colour].colorIndex);
    } else {
        TraverseListPtrFromDrawHead(1);
        if (page.panels) {
            // The panels are walked with the document in plot mode, whatever mode the user is in,
            // and the mode is put back straight after the walk.
            const short mode = env->mode;
            env->mode = DOC_MODE_PLOT;
            TraverseListPtrFromPanelHead(1);
            env->mode = mode;
        }
    }
    env->templateShown = templates;

    // The margins white before the marks: crop marks stand on the printable area's edges and targets
    // and captions near the tiles' edges, where the white-out would take them off again.
    const RECT device = ToRect(printer.Device());
    WhiteOutMargins(dc, device, plan.extra.left, plan.extra.top, plan.extra.right, plan.extra.bottom, printer.ppiX,
                    printer.ppiY);
    // Marks in black, thin but clear at the printer's resolution.
    HPEN pen = ::CreatePen(PS_SOLID, std::max(1, NVPrintRound(printer.ppiX / 150)), RGB(0, 0, 0));
    // The pen is a 150th of an inch wide, 4 pixels at 600 pixels per inch and at least 1. The old
    // pen and brush are kept because a GDI object must not be deleted while it is selected.
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    if (page.crop) DrawCropMarks(dc, page.cropBox.x0, page.cropBox.y0, page.cropBox.x1, page.cropBox.y1);
    if (page.targets) {
        const NVPrintBox& t = page.tile;
        DrawTileTargets(dc, t.x0, t.y0, t.x1, t.y1, page.column, page.row, page.columns, page.rows, record.tileOverlap);
        // Nine points at 72 to the inch: 75 pixels on a 600 pixel per inch printer. The minus sign
        // follows the GDI convention for character height instead of cell height.
        HFONT font = NVCreatePrintFont(-NVPrintRound(printer.ppiY * 9 / 72), FW_NORMAL);
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        ::SetTextColor(dc, RGB(0, 0, 0));
        DrawTileCaption(dc, t.x0, t.y0, t.x1, t.y1, page.captionFlags, page.caption.c_str());
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
    }
    if (record.pageOutline) {
        // Drawn after the margins are whitened, so the outline is not wiped out where it crosses
        // them. The hollow brush is still selected and leaves the artwork inside untouched.
        const NVPrintBox p = DocumentPage();
        HPEN thin = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        ::SelectObject(dc, thin);
        POINT a{}, b{};
        // The corners are top left and bottom right, hence y1 first. Rectangle leaves out its
        // right and bottom edges, so 1 is added to both to put the line on the page edge.
        screen.DrawingToScreen(p.x0, p.y1, &a);
        screen.DrawingToScreen(p.x1, p.y0, &b);
        ::Rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
        ::SelectObject(dc, pen);
        ::DeleteObject(thin);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

// Sends the planned pages; stops at the first step the printer refuses, and says why.
void PrintPages(HDC dc, LocalEnv* env, const PrintingRecord& record, const NVPrinterPage& printer,
                const NVPrintPlan& plan, const ColourList& colours, const char* jobName) {
    TPrintout job(dc, jobName);
    int r = job.BeginDocument();
    // A result of 0 or less is a refusal. Returning here is simple because neither the view nor
    // the screen state has been changed yet.
    if (r <= 0) {
        ReportSpoolError(r);
        return;
    }
    // The drawing routines take their target from env, so the printer's context stands in for the
    // view's until the pages are done. Everything changed from here on is put back below the loop,
    // so leave the loop with break, not return.
    const HDC view = env->viewDC;
    env->viewDC = dc;
    SaveScreen();
    ::SetROP2(dc, R2_COPYPEN);
    env->printing = 1;
    const int32_t showColors = env->showColors;
    if (record.printMode == NV_PRINT_TILE && record.layoutFormat == NV_LAYOUT_SEPARATION) {
        Printf("separations  x=%f y=%f", record.tileOriginX, record.tileOriginY);
        if (!plan.pages.empty()) Printf("nRows:%d,nCols:%d", plan.pages[0].rows, plan.pages[0].columns);
        env->showColors = 0;
    }
    for (const NVPrintPage& page : plan.pages) {
        // Either break leaves r at 0 or below, which selects Abort below instead of EndDocument.
        if ((r = job.BeginPage()) <= 0) break;
        DrawPage(dc, env, record, printer, plan, page, colours);
        if ((r = job.EndPage()) <= 0) break;
        AnimateWaitCursor(1);
    }
    env->showColors = showColors;
    env->printing = 0;
    if (r <= 0) {
        job.Abort();
        ReportSpoolError(r);
    } else if ((r = job.EndDocument()) <= 0) {
        ReportSpoolError(r);
    }
    env->viewDC = view;
    RestoreScreenValue();
}

// Why a job could not be planned.
void ReportPlan(const NVPrintPlan& plan) {
    switch (plan.result) {
    case NVPlanResult::NothingToPrint: ShowWarningMsg(kNothingToPrintWarning); break;
    case NVPlanResult::NoRoom: ShowAnyMessage(IDS_PRINT_NO_ROOM); break;
    case NVPlanResult::TooManyPages: {
        char format[256] = {}, text[300] = {};
        GetResString(IDS_PRINT_TOO_MANY, format, sizeof format);
        // The format comes from the resource string, so its placeholders must take the page count
        // first and the limit second.
        std::snprintf(text, sizeof text, format, plan.pagesPerCopy, kMaxPagesPerCopy);
        NVMessageBox(text, MB_OK | MB_ICONWARNING);
        break;
    }
    default: break;
    }
}

}  // namespace

// Templates are left out because HF_Print measures them separately with FindTemplateExtents, and
// the dialog lets the user switch them on their own.
NVPrintBox GetDrawingPrintExtent() {
    if (!NVGetCurrentDrawing()) return NVPrintBox::Zero();
    return ChainsExtent(LayerChains(kHeadDrawing), [](int32_t e) { return !IsTemplateObject(e) && LayerShown(e); });
}

NVPrintBox GetPanelPrintExtent() {
    if (!NVGetCurrentDrawing()) return NVPrintBox::Zero();
    std::vector<int32_t> chains = LayerChains(kHeadPanels);
    // The common chain is added as a chain of objects itself, not looked up through a layer.
    chains.push_back(kHeadCommon);
    return ChainsExtent(chains, [](int32_t e) { return LayerShown(e); });
}

// Goes on through the remaining layers after one fails; the result is 1 only if all of them
// reported success.
int PrintOneColor(int colorIndex) {
    AnimateWaitCursor(0);
    int ok = 1;
    for (int32_t chain : LayerChains(kHeadDrawing)) ok &= TraverseOneLayerToDraw(chain, colorIndex, 1);
    AnimateWaitCursor(2);
    return ok;
}

int PrintAllColors() { return PrintOneColor(NV_ALL_COLORS); }

// Other results are silent: a 0, for example, stops the job without a message.
void ReportSpoolError(int result) {
    switch (result) {
    case SP_ERROR: ShowErrorMsg(353); break;
    case SP_USERABORT: ShowErrorMsg(356); break;
    case SP_OUTOFDISK: ShowErrorMsg(354); break;
    case SP_OUTOFMEMORY: ShowErrorMsg(355); break;
    default: break;
    }
}

int HF_DrawPrintRegMark(FuncStatus* status, void*) {
    Printf("HF_DrawPrintRegMark");
    status->status = FS_CANCELLED;
    return 1;
}

// The status starts as cancelled, so the early returns need not set it. Once the dialog stage is
// reached it ends as FS_DONE, also when the user cancels or the job cannot be planned.
int HF_Print(FuncStatus* status, void* recordBytes) {
    status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    if (!env || !recordBytes) return 0;
    auto* record = static_cast<PrintingRecord*>(recordBytes);
    HDC dc = nullptr;
    if (!GetPrinterDC(&dc)) {
        // No printer at all: say so rather than do nothing.
        ShowPCMessage(kNoPrinterMessage);
        return 0;
    }
    NVPrintBox drawing = GetDrawingPrintExtent(), templates = NVPrintBox::Zero(), panels = GetPanelPrintExtent();
    if (env->templateShown) FindTemplateExtents(&templates.x0, &templates.y0, &templates.x1, &templates.y1);
    // The order drawing, templates, panels is fixed: the dialog reads the flags by these
    // positions.
    const int16_t present[3] = {drawing.Present(), templates.Present(), panels.Present()};
    if (!present[0] && !present[1] && !present[2]) {
        ShowWarningMsg(kNothingToPrintWarning);
        if (dc) ::DeleteDC(dc);
        return 0;
    }
    drawing.Order();
    templates.Order();
    panels.Order();
    ColourList colours;
    if (!colours.Build()) {
        ShowErrorMsg(kNoMemoryError);
        if (dc) ::DeleteDC(dc);
        return 0;
    }
    FirstSettings(record);
    AnimateWaitCursor(0);
    if (!dc) {
        ShowPCMessage(kNoPrinterMessage);
    } else {
        const NVPrinterPage printer = PageOf(dc);
        // The paper sizes are taken afresh from the current printer on each run, because the
        // dialog lays out its page from the record.
        record->paperWidth = printer.paperWidth;
        record->paperHeight = printer.paperHeight;
        record->printableWidth = printer.printableWidth;
        record->printableHeight = printer.printableHeight;
        NVRaiseMarginsToBorders(record, printer);
        // The job is named after the file alone: "C:\work\sign" gives "sign". A path without a
        // backslash is used whole.
        const char* slash = std::strrchr(env->path, '\\');
        const std::string jobName = slash ? slash + 1 : env->path;
        const std::string printerName = NVPrinterDeviceName();
        AnimateWaitCursor(2);
        int16_t copies = 1;
        if (DoPrintDialog(drawing, templates, panels, present, printer.ppiX, printer.ppiY, colours.entries,
                          colours.count, record, printerName, &copies)) {
            NVPrintJobInput job;
            job.record = *record;
            job.page = printer;
            // The same sum as ComputeArtwork in the dialog, so the plan covers the artwork the
            // preview showed.
            job.printBox = present[0] ? drawing : NVPrintBox{};
            if (record->printTemplates) job.printBox.Add(templates);
            if (record->printPanels) job.printBox.Add(panels);
            job.drawingPage = DocumentPage();
            // Built after the dialog, so it carries the statuses as the colour bar left them. The
            // order must match colours.entries, because DrawPage uses a page's colour as a
            // position in that list.
            for (int i = 0; i < colours.count; ++i)
                job.colours.push_back({colours.entries[i].colorIndex, colours.entries[i].status, colours.entries[i].name});
            job.copies = std::max<int>(1, copies);
            job.maxPages = kMaxPagesPerCopy;
            const NVPrintPlan plan = NVPlanPrintJob(job);
            if (plan.result == NVPlanResult::Ok) {
                AnimateWaitCursor(0);
                PrintPages(dc, env, *record, printer, plan, colours, jobName.c_str());
                AnimateWaitCursor(2);
            } else {
                ReportPlan(plan);
            }
        }
        AnimateWaitCursor(0);
    }
    if (dc) ::DeleteDC(dc);
    AnimateWaitCursor(2);
    if (env->viewWindow && ::IsWindow(env->viewWindow)) {
        ::SetFocus(env->viewWindow);
        if (env->viewDC) {
            RECT client{};
            ::GetClientRect(env->viewWindow, &client);
            MySelectRectRegion(env->viewDC, client);
        }
    }
    status->status = FS_DONE;
    return 1;
}
