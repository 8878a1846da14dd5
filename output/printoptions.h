// The print dialog's rules and its preview's geometry: which options go with which mode and layout,
// the scale list, the copies field, the page laid over the artwork, the margin strips' edge distance,
// the preview's scroll range, zoom limit, tile grid and targets.
//
// Standard C++ only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "output/printrecord.h"

constexpr int NV_PRINT_MAX_COPIES = 2000;

// ---- the switches ----------------------------------------------------------------------------------

// Which options may be changed for a mode and layout, and which are forced. A forced switch is -1
// when it keeps its value.
struct NVPrintSwitchRules {
    bool modeRadios = true, scale = false, scaleList = false, outline = false, templates = false,
         composite = false, marks = false, overlap = false, edgeDistance = false, jobInfo = false,
         panels = false, colourBar = false;
    bool scaleListLast = false;  // the scale list shows its last entry (a typed scale)
    int outlineValue = -1, templatesValue = -1, compositeValue = -1, marksValue = -1, jobInfoValue = -1,
        panelsValue = -1;
};
// What is present to print: drawing objects, bitmap templates, panel objects.
struct NVPrintPresence {
    bool drawing = false, templates = false, panels = false;
};
// The rules for the mode and layout the dialog settled on (a separation layout is always in tile
// mode), with a margin strip of the preview selected or not.
NVPrintSwitchRules NVPrintRules(int16_t mode, int16_t layout, const NVPrintPresence& present, bool stripSelected);

// ---- the scale list ---------------------------------------------------------------------------------

struct NVScaleList {
    std::vector<std::string> labels;
    std::vector<double> values;  // the last entry (a typed scale) has 1
    std::string text;            // the labels, each followed by "|"
};
// Reads the list from consecutive strings from `first` up to the first missing one: each but the last
// is label "," value; the last is taken whole. False when there is none.
bool NVLoadScaleList(const std::function<bool(int id, std::string* text)>& string, int first, NVScaleList* list);
// The entry for a scale: the last among all but the last entry whose value is within 0.01 of it,
// else the last entry.
int NVScaleEditToCombo(const std::vector<double>& values, double scale);

// ---- the copies field ---------------------------------------------------------------------------------

// A change of the copies field's text. An accepted text stays (and becomes the last accepted one when
// `remember` says so: "0" is let stand but not remembered); a refused text is put back to `restore`
// (the last accepted text, or "2000" for a number above it) with its text selected.
struct NVCopiesAnswer {
    bool accepted = true;
    bool remember = true;
    std::string restore;
};
NVCopiesAnswer NVCheckCopiesText(const std::string& typed, const std::string& lastAccepted);
// The value of a copies text: leading digits with an optional sign.
int NVCopiesValue(const std::string& text);

// ---- the page over the artwork ------------------------------------------------------------------------

// The first page's printable area from the tile origin (tile mode, at the typed scale) or fitted to
// the artwork and centred on it (fit mode). Returns the scale the page stands for.
double NVCalcPageBorder(TPrintOptionsInfo* info, double typedScale);

// The preview's page in fit mode: the box (the drawing page with the outline switch, else the artwork;
// raised by a third with the job-information header) fitted to the paper less the margins, centred the
// other way. The box becomes the page rectangle and its lower left the tile origin. Returns the scale,
// 0 when there is no room (margins as large as the paper) or nothing to fit.
double NVFitPreviewPage(TPrintOptionsInfo* info, const NVPrintBox& drawingPage);

// The paper and its printable area in drawing units, for the standard layout at scale s.
struct NVPreviewPaper {
    double paperLeft = 0, paperRight = 0, paperBottom = 0, paperTop = 0;
    double printLeft = 0, printRight = 0, printBottom = 0, printTop = 0;
};
// Tile mode: from the tile origin, also setting the page rectangle. Fit mode: around the fitted page.
NVPreviewPaper NVPreviewPaperBox(TPrintOptionsInfo* info, double s);

// The distance between the artwork and the paper edge of a margin strip (NV_STRIP_...), in inches on
// paper, at scale s; and the tile origin that puts the artwork at a distance from that edge.
double NVEdgeDistance(const TPrintOptionsInfo& info, int16_t strip, double s);
void NVOriginForEdgeDistance(TPrintOptionsInfo* info, int16_t strip, double distance, double s);

// An edge outside the preview goes to the preview's edge; no edge crosses the opposite one.
NVPixRect NVClipRectToPreview(NVPixRect r, const NVPixRect& preview);

// ---- the preview's view ---------------------------------------------------------------------------------

// |a - b| / step, half away from zero.
int NVScrollSteps(double a, double b, double step);
// The scroll range of the preview over the artwork and page joined, padded by half a view each side.
struct NVPreviewScroll {
    double xMin = 0, yMax = 0, xMax = 0, yMin = 0, step = 1;
    int hRange = 0, hPos = 0, vRange = 0, vPos = 0;
};
// view: left, top (the larger y), right, bottom of what the preview shows; zoom in pixels per unit.
NVPreviewScroll NVPreviewScrollInfo(const TPrintOptionsInfo& info, double viewLeft, double viewTop, double viewRight,
                                    double viewBottom, double zoom, int previewWidth, int previewHeight);
// Zooming in is refused once the view's smaller half size is under 3 % of the artwork's larger side.
bool NVIsZoomAllowed(const NVPrintBox& artwork, double halfWidth, double halfHeight);

// The separation grid as the preview draws it (drawing units): lines and the target centres.
struct NVGridLine {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const NVGridLine&) const = default;
};
std::vector<NVGridLine> NVPreviewGridLines(const TPrintOptionsInfo& info, double s);
std::vector<NVPoint> NVPreviewTargetPositions(const TPrintOptionsInfo& info, double s);
