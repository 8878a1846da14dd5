// The layouts of the stripe effects along one axis, shared by the effects and by the previews of their
// dialogs, so that a preview shows what the effect makes: the plain stripes about a centre line, the
// gradient stripes between two offsets, the rings of circular stripes, the wedges of radiant stripes.
//
// Positions are drawing units along the axis across the stripes; the bands the gradient and ring
// layouts give are the gaps, the parts the effect takes away unless it keeps the gaps instead.
//
// Standard C++ only.
#pragma once
#include <vector>

#include "engine/common/entities.h"

struct NVInterval {
    double a = 0, b = 0;
    bool operator==(const NVInterval&) const = default;
};

// ---- plain stripes -------------------------------------------------------------------------------------
// n stripes of the width with the gap between neighbours, lying evenly about the centre line (a stripe on
// the line for odd n, a gap for even n): what stays, relative to the line, in order. With keepGaps the
// n - 1 gaps stay instead. Nothing for n < 1 or a width below the tolerance.
std::vector<NVInterval> NVPlainStripeKept(int n, double width, double gap, bool keepGaps);

// ---- gradient stripes ----------------------------------------------------------------------------------
// The two sizes the gradient stripe dialog shows for a span across the stripes: the widths of what
// stays at the two ends (the first and the last stripe, or with keepGaps the first and last gap).
// gapKind 1: n stripes with gaps of gapLength fill the span less both offsets, their widths changing
// evenly from the first to the first times the ratio. Any other kind: the stripes follow each other at
// one pitch v, (n - 1 + ratio) v filling the span less the offsets, their widths changing evenly from
// v - u to u (u = ratio v), the gaps from u to v - u.
void NVGradientStripeWidths(double span, int n, double startOffset, double endOffset, int gapKind, double gapLength,
                            double ratio, bool keepGaps, double* first, double* second);

// The gaps of gradient stripes in the band box from low to high: their start and end, each pair holding
// the position in both coordinates, along y when acrossHeight is set (else along x). The first stripe
// lies startOffset from the low side (mode NV_GRADIENT_DOWN: from the high side). The arrays hold n + 2
// pairs; count gets the number of gaps (n - 1). 1 when the stripes fit, 0 (count 0) when they do not:
// fewer than one stripe, offsets and gaps that leave no room, a ratio that gives no widths.
int GSGetCuttingBox(NVPoint low, NVPoint high, short n, double startOffset, double endOffset, short gapKind,
                    short mode, short acrossHeight, double gapLength, double ratio, NVPoint* startArray,
                    NVPoint* endArray, short* count);

// ---- circular stripes ----------------------------------------------------------------------------------
// The radius around the centre that reaches every corner of the box.
void CcStripeGetMaxR(double cx, double cy, double x0, double y0, double x1, double y1, double* radius);
// The width of each gap between n rings filling the span when the gaps take gapFraction of it (the
// ratio shapes only the rings); 0 for a single ring.
double CcStripeGetGapSize(double span, double ratio, short n, double gapFraction);
// The gaps between n rings from radius low.y to high.y, each gap of the size given: their inner and outer
// radius (in both coordinates of each pair). The rings share what the gaps leave, their widths changing
// by up to twice the ratio from the narrowest: growing outwards for style 3, shrinking for style 4. The
// arrays hold n + 2 pairs; count gets the number of gaps. axis is kept for the callers. 1 when the rings
// fit, 0 (count 0) otherwise.
int stp_gethorizontalgapboxes(short axis, double ratio, short style, double gap, short n, NVPoint low, NVPoint high,
                              NVPoint* startArray, NVPoint* endArray, short* count);

// ---- radiant stripes -----------------------------------------------------------------------------------
// The angles (radians counter-clockwise from the x axis, each range within 0 to 2 pi) that stay of n
// wedges evenly around the turn, each percent of its step: the wedges, or with keepGaps the gaps
// between them. Empty when nothing stays; one range of the whole turn when everything does.
std::vector<NVInterval> NVRadiantKeptAngles(int n, int percent, bool keepGaps);
