/*
 * Computes the numbers behind the print options and their preview: which switches apply, the scale
 * and copies entries, where the page lies on the drawing, and the preview's scrolling, grid lines
 * and target positions. Most of the geometry goes through a shared TPrintOptionsInfo, with
 * positions in drawing units and paper sizes and margins in inches. A scale is drawing units per
 * paper inch, so 2 prints at half size. NVFitPreviewPage stores the page, tile origin and scale,
 * and NVPreviewPaperBox lays the paper around them. In tile mode the tile origin leads and the
 * page rectangle follows it, so NVPreviewPaperBox has to run after NVOriginForEdgeDistance moves
 * the origin.
 */
#include "output/printoptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/common/nvmath.h"
#include "output/printlayout.h"

// ---- the switches ----

NVPrintSwitchRules NVPrintRules(int16_t mode, int16_t layout, const NVPrintPresence& present, bool stripSelected) {
    // Each branch writes only some of the fields; the others keep the defaults of
    // NVPrintSwitchRules. The separation layout is tested first, so the mode has no effect there.
    NVPrintSwitchRules r;
    const bool separation = layout == NV_LAYOUT_SEPARATION;
    if (separation) {
        r.modeRadios = false;
        r.colourBar = true;
        r.scaleListLast = true;
        r.templatesValue = 0;
        r.outlineValue = 0;
        r.composite = r.marks = r.overlap = true;
        r.jobInfoValue = 0;
    } else if (mode == NV_PRINT_TILE) {
        r.scale = r.scaleList = r.outline = true;
        // Tiled templates need a drawing or panels beside them, while the last branch asks for a
        // drawing.
        r.templates = present.templates && (present.drawing || present.panels);
        r.compositeValue = 0;
        r.marks = true;
        r.edgeDistance = stripSelected;
        r.jobInfoValue = 0;
    } else {
        r.scaleListLast = true;
        r.outline = true;
        r.templates = present.drawing && present.templates;
        r.compositeValue = 0;
        r.marksValue = 0;
        r.jobInfo = true;
    }
    // The panel objects print in the standard layout only; alone they always print.
    if (separation || !present.panels) {
        r.panelsValue = 0;
    } else if (!present.drawing && !present.templates) {
        r.panelsValue = 1;
    } else {
        r.panels = true;
    }
    return r;
}

// ---- the scale list ----

bool NVLoadScaleList(const std::function<bool(int, std::string*)>& string, int first, NVScaleList* list) {
    *list = NVScaleList{};
    std::vector<std::string> texts;
    std::string s;
    // Ids are read upwards until the first one without a string, and at most 1000 of them.
    for (int id = first; id < first + 1000 && string(id, &s); ++id) texts.push_back(s);
    if (texts.empty()) return false;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        std::string label = t;
        double value = 1.0;
        // The last text is kept whole, comma included, with the value 1.0: it is the entry
        // NVScaleEditToCombo falls back to. Of the others, "Half,2" becomes the label "Half" with
        // the value 2.
        if (i + 1 < texts.size()) {
            size_t comma = t.find(',');
            label = t.substr(0, comma);
            if (comma == std::string::npos || std::sscanf(t.c_str() + comma + 1, "%lf", &value) != 1 ||
                !std::isfinite(value))
                value = 0.0;  // a list entry without a value stands for no scale: never matched
        }
        list->labels.push_back(label);
        list->values.push_back(value);
        // Every label is followed by a bar, the last one too.
        list->text += label + "|";
    }
    return true;
}

// Gives the index of the entry matching the scale, or the last index when none does. The last
// entry is never compared, and of several matches the latest wins. With values 1, 2 and 1, a scale
// of 2 gives 1 and a scale of 3 gives 2. An empty list also gives 0.
int NVScaleEditToCombo(const std::vector<double>& values, double scale) {
    if (values.empty()) return 0;
    const int last = static_cast<int>(values.size()) - 1;
    int found = last;
    for (int i = 0; i < last; ++i)
        if (values[i] > 0 && FEQ(values[i], scale, 0.01)) found = i;
    return found;
}

// ---- copies ----

int NVCopiesValue(const std::string& text) {
    // Text without a leading number gives 0. The clamp comes before the cast, so a huge number
    // ends at 99999 and cannot overflow the int.
    long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(v, -99999L, 99999L));
}

NVCopiesAnswer NVCheckCopiesText(const std::string& typed, const std::string& lastAccepted) {
    // Only the first four characters count, in the checks and in the text handed back.
    const std::string text = typed.substr(0, 4);
    if (text.empty()) return {true, true, text};
    if (text == "0") return {true, false, text};
    const int value = NVCopiesValue(text);
    // Parsing stops at the first character that is no digit, so "12a" has the value 12; the test
    // of the last character is what turns it down.
    if (value != 0 && value <= NV_PRINT_MAX_COPIES && std::isdigit(static_cast<unsigned char>(text.back())))
        return {true, true, text};
    // A number above the limit is replaced by the limit, other refused text by the last accepted
    // one.
    return {false, false, value > NV_PRINT_MAX_COPIES ? std::to_string(NV_PRINT_MAX_COPIES) : lastAccepted};
}

// ---- the page ----

double NVCalcPageBorder(TPrintOptionsInfo* info, double typedScale) {
    // Outside fit mode the typed scale is used and the page keeps its lower left corner; only the
    // right and top edges move. In fit mode the typed scale is ignored.
    const double pw = info->printableWidth, ph = info->printableHeight;
    double scale = typedScale;
    if (info->mode == NV_PRINT_FIT) {
        const NVPrintBox& a = info->artwork;
        const double aw = a.Width(), ah = a.Height();
        // The larger ratio decides, so that the artwork fits both ways. Artwork 17 by 11 on a
        // printable 8.5 by 11 gives 2 and 1: the scale is 2, the page covers 17 by 22, and it
        // starts 5.5 below the artwork to centre it.
        const double rx = pw > 0 ? aw / pw : 0, ry = ph > 0 ? ah / ph : 0;
        // Written as a negation so that NaN lands here too. Artwork flat in one direction still
        // has one positive ratio and is fitted by it.
        if (!(rx > 0 || ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) {
            scale = 1.0;
            info->pageLeft = a.IsEmpty() ? 0 : a.x0;
            info->pageBottom = a.IsEmpty() ? 0 : a.y0;
        } else if (rx > ry) {
            scale = rx;
            info->pageBottom = a.y0 - (ph * scale - ah) / 2;
            info->pageLeft = a.x0;
        } else {
            scale = ry;
            info->pageLeft = a.x0 - (pw * scale - aw) / 2;
            info->pageBottom = a.y0;
        }
    }
    info->pageRight = info->pageLeft + pw * scale;
    info->pageTop = info->pageBottom + ph * scale;
    return scale;
}

// Every return of 0 comes before the first write, so a failed fit leaves info unchanged.
double NVFitPreviewPage(TPrintOptionsInfo* info, const NVPrintBox& drawingPage) {
    const double availW = info->paperWidth - info->leftMargin - info->rightMargin;
    const double availH = info->paperHeight - info->topMargin - info->bottomMargin;
    NVPrintBox box = info->outline ? drawingPage : info->artwork;
    if (!(availW > 0) || !(availH > 0) || box.IsEmpty()) return 0;
    // A third more height makes the added part a quarter of the new total: a box 12 high becomes
    // 16, with 4 on top for the job information.
    if (info->header) box.y1 += box.Height() / 3;
    const double hx = box.Width() / availW, hy = box.Height() / availH;
    double s;
    // The box is widened in the other direction to the shape of the available area. A box of 16 by
    // 10 in 8 by 10 inches gives s = 2 and grows by 5 at the bottom and at the top.
    if (hx >= hy) {
        s = hx;
        const double grow = (availH * s - box.Height()) / 2;
        box.y0 -= grow;
        box.y1 += grow;
    } else {
        s = hy;
        const double grow = (availW * s - box.Width()) / 2;
        box.x0 -= grow;
        box.x1 += grow;
    }
    if (!(s > 0) || !std::isfinite(s)) return 0;
    info->pageLeft = box.x0;
    info->pageRight = box.x1;
    info->pageBottom = box.y0;
    info->pageTop = box.y1;
    info->tileOriginX = box.x0;
    info->tileOriginY = box.y0;
    info->scale = s;
    return s;
}

NVPreviewPaper NVPreviewPaperBox(TPrintOptionsInfo* info, double s) {
    NVPreviewPaper p;
    // The tile origin is the lower left corner of the printable area, so the paper starts one
    // scaled margin before it: a margin of 0.5 at s = 2 puts it 1 unit further left. Only this
    // branch changes info.
    if (info->mode == NV_PRINT_TILE) {
        p.paperLeft = info->tileOriginX - info->leftMargin * s;
        p.paperRight = p.paperLeft + info->paperWidth * s;
        p.paperBottom = info->tileOriginY - info->bottomMargin * s;
        p.paperTop = p.paperBottom + info->paperHeight * s;
        p.printLeft = info->tileOriginX;
        p.printBottom = info->tileOriginY;
        p.printRight = p.paperRight - info->rightMargin * s;
        p.printTop = p.paperTop - info->topMargin * s;
        info->pageLeft = info->tileOriginX;
        info->pageBottom = info->tileOriginY;
        info->pageRight = info->tileOriginX + info->printableWidth * s;
        info->pageTop = info->tileOriginY + info->printableHeight * s;
    } else {
        p.printLeft = info->pageLeft;
        p.printRight = info->pageRight;
        p.printBottom = info->pageBottom;
        p.printTop = info->pageTop;
        p.paperLeft = p.printLeft - info->leftMargin * s;
        p.paperRight = p.printRight + info->rightMargin * s;
        p.paperBottom = p.printBottom - info->bottomMargin * s;
        p.paperTop = p.printTop + info->topMargin * s;
    }
    return p;
}

// Gives the distance in paper inches from the paper's edge to the artwork's edge on the same side;
// it is negative when the artwork reaches past the paper. On paper 8.5 wide with a left margin of
// 0.5 and s = 2, artwork ending 12 units right of the origin leaves 8.5 - 0.5 - 6 = 2.
double NVEdgeDistance(const TPrintOptionsInfo& i, int16_t strip, double s) {
    if (!(s > 0)) return 0;
    const NVPrintBox& a = i.artwork;
    switch (strip) {
    case NV_STRIP_LEFT: return (a.x0 - i.tileOriginX) / s + i.leftMargin;
    case NV_STRIP_RIGHT: return i.paperWidth - i.leftMargin - (a.x1 - i.tileOriginX) / s;
    case NV_STRIP_TOP: return i.paperHeight - i.bottomMargin - (a.y1 - i.tileOriginY) / s;
    case NV_STRIP_BOTTOM: return i.bottomMargin + (a.y0 - i.tileOriginY) / s;
    default: return 0;
    }
}

// The inverse of NVEdgeDistance, each case solved for the origin, so the two must change together.
// For the right strip, d = 2 with the same paper puts the origin (2 + 0.5 - 8.5) * 2 = -12 from
// the artwork's right edge. Left and right move only x, top and bottom only y.
void NVOriginForEdgeDistance(TPrintOptionsInfo* i, int16_t strip, double d, double s) {
    const NVPrintBox& a = i->artwork;
    switch (strip) {
    case NV_STRIP_LEFT: i->tileOriginX = a.x0 - (d - i->leftMargin) * s; break;
    case NV_STRIP_RIGHT: i->tileOriginX = a.x1 + (d + i->leftMargin - i->paperWidth) * s; break;
    case NV_STRIP_TOP: i->tileOriginY = a.y1 + (d + i->bottomMargin - i->paperHeight) * s; break;
    case NV_STRIP_BOTTOM: i->tileOriginY = a.y0 - (d - i->bottomMargin) * s; break;
    default: break;
    }
}

// A rectangle wholly outside collapses onto the nearest edge: 120 to 150 against 0 to 100 becomes
// 100 to 100. The preview rectangle itself must not be inverted, as std::clamp needs ordered
// bounds.
NVPixRect NVClipRectToPreview(NVPixRect r, const NVPixRect& p) {
    r.left = std::clamp(r.left, p.left, p.right);
    r.right = std::clamp(r.right, p.left, p.right);
    r.top = std::clamp(r.top, p.top, p.bottom);
    r.bottom = std::clamp(r.bottom, p.top, p.bottom);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// ---- the view ----

int NVScrollSteps(double a, double b, double step) {
    if (!(step > 0)) return 0;
    return NVPrintRound(std::fabs(a - b) / step);
}

NVPreviewScroll NVPreviewScrollInfo(const TPrintOptionsInfo& info, double viewLeft, double viewTop, double viewRight,
                                    double viewBottom, double zoom, int previewWidth, int previewHeight) {
    NVPreviewScroll s;
    if (!(zoom > 0)) return s;
    NVPrintBox box = info.artwork;
    box.Add(NVPrintBox{info.pageLeft, info.pageBottom, info.pageRight, info.pageTop});
    if (box.IsEmpty()) box = NVPrintBox{viewLeft, viewBottom, viewRight, viewTop};
    // Zoom is pixels per drawing unit. Half a view of room on each side lets the centre of the
    // view reach the edges of the box, so the scroll range is just the box's own size.
    const double halfW = previewWidth / zoom / 2, halfH = previewHeight / zoom / 2;
    s.xMin = box.x0 - halfW;
    s.xMax = box.x1 + halfW;
    s.yMin = box.y0 - halfH;
    s.yMax = box.y1 + halfH;
    // One step is 20 pixels. At zoom 40 an 800 pixel preview has halfW 10 and a step of 0.5; a box
    // from 0 to 20 then has 40 steps, and viewLeft -10 is position 0.
    s.step = 20 / zoom;
    s.hRange = NVScrollSteps(box.x1, box.x0, s.step);
    s.hPos = std::clamp(NVScrollSteps(viewLeft, s.xMin, s.step), 0, s.hRange);
    s.vRange = NVScrollSteps(box.y1, box.y0, s.step);
    // Counted down from yMax, since drawing y grows upwards and the scroll position downwards.
    s.vPos = std::clamp(NVScrollSteps(s.yMax, viewTop, s.step), 0, s.vRange);
    return s;
}

bool NVIsZoomAllowed(const NVPrintBox& artwork, double halfWidth, double halfHeight) {
    const double larger = artwork.IsEmpty() ? 0 : std::max(artwork.Width(), artwork.Height());
    // Half the view must span at least 3% of the artwork's longer side: 3 units for artwork 100
    // long.
    return !(0.03 * larger > std::min(halfWidth, halfHeight));
}

std::vector<NVGridLine> NVPreviewGridLines(const TPrintOptionsInfo& i, double s) {
    std::vector<NVGridLine> out;
    const double t = i.targetSize * s, o = i.overlap * s;
    const double tw = i.printableWidth * s, th = i.printableHeight * s;
    const double cw = i.coveredWidth * s, ch = i.coveredHeight * s;
    const double ox = i.tileOriginX, oy = i.tileOriginY;
    // Without overlap a tile's far edge is the next tile's near edge, so it is drawn for the last
    // tile only.
    const bool noOverlap = FEQ(i.overlap, 0.0);
    for (int r = 0; r < i.rows; ++r) {
        const double y = oy + r * (th - o);
        const bool first = r == 0, last = r == i.rows - 1;
        // The outline is inset by the target size, inner edges are not. Two rows of height 10 with
        // overlap 1 and target 0.5 give lines at 0.5 and 10, then at 9 and 18.5.
        const double bottom = first ? y + t : y, top = last ? y + th - t : y + th;
        out.push_back({ox + t, bottom, ox + cw - t, bottom});
        if (!noOverlap || last) out.push_back({ox + t, top, ox + cw - t, top});
    }
    for (int c = 0; c < i.columns; ++c) {
        const double x = ox + c * (tw - o);
        const bool first = c == 0, last = c == i.columns - 1;
        const double left = first ? x + t : x, right = last ? x + tw - t : x + tw;
        out.push_back({left, oy + t, left, oy + ch - t});
        if (!noOverlap || last) out.push_back({right, oy + t, right, oy + ch - t});
    }
    return out;
}

std::vector<NVPoint> NVPreviewTargetPositions(const TPrintOptionsInfo& i, double s) {
    std::vector<NVPoint> out;
    const double t = i.targetSize * s, o = i.overlap * s, g = t / 2;
    const double tw = i.printableWidth * s, th = i.printableHeight * s;
    const double cw = i.coveredWidth * s, ch = i.coveredHeight * s;
    const double ox = i.tileOriginX, oy = i.tileOriginY;
    for (double x : {ox + g, ox + cw - g}) {
        for (int r = 0; r < i.rows; ++r) {
            const double y = oy + r * (th - o);
            // Inner targets sit in the middle of the overlap: with height 10 and overlap 1 the
            // second row starts at 9 and its target is at 9.5.
            out.push_back({x, r == 0 ? oy + g : y + o / 2});
            if (r == i.rows - 1) out.push_back({x, y + th - g});
        }
    }
    // Starts at column 1 because the loop above has already placed the corners.
    for (double y : {oy + g, oy + ch - g})
        for (int c = 1; c < i.columns; ++c) out.push_back({ox + c * (tw - o) + o / 2, y});
    return out;
}
