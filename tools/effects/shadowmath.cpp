/*
 * Turns mouse movement and stored lengths into values the shadow dialogs can show, without state
 * of its own: results come back by return value or through the pointers passed in. The sector
 * EightAngle reports is the one ShiftEqualise switches on, so the angle is snapped before the
 * offset is. PercentBase supplies a divisor above 0 for ToPercent and FromPercent, and
 * PerspectiveSample leans on the same fallback.
 */
#include "tools/effects/shadowmath.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace nvshadow {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kKeepInView = 25;
bool Zero(double v) { return std::fabs(v) <= 1e-8; }
short Round16(double v) { return static_cast<short>(std::clamp<double>(std::lround(v), INT16_MIN, INT16_MAX)); }
}  // namespace

void EightAngle(double* angle, short* sector) {
    const double a = *angle;
    short s = 0;
    // Ceil leaves each boundary in the lower sector: 100 gives ceil(1.72) = 2, so 90 degrees.
    // 337.5 is still sector 7, and above it the direction is 0 again.
    if (a > 22.5 && a <= 337.5) s = static_cast<short>(std::ceil((a - 22.5) / 45.0));
    *angle = 45.0 * s;
    if (sector) *sector = s;
}

void ShiftEqualise(short sector, double* dx, double* dy) {
    switch (sector) {
    case 0:
    case 4: *dy = 0; break;
    case 2:
    case 6: *dx = 0; break;
    // Both offsets are positive in this sector and the shorter wins: (30, 20) becomes (20, 20). In
    // sector 5 the one nearer 0 wins.
    case 1:
        if (*dx > *dy) *dx = *dy;
        else *dy = *dx;
        break;
    case 5:
        if (*dy <= *dx) *dy = *dx;
        else *dx = *dy;
        break;
    case 3:
    case 7:
        if (*dx <= -*dy) *dy = -*dx;
        else *dx = -*dy;
        break;
    default: break;
    }
}

void KeepInView(const PixelBox& frame, Pixel start, Pixel* point, const PixelBox& box) {
    const int dx = point->x - start.x, dy = point->y - start.y;
    // With frame.left 0, box.right 50 and start.x 100, a point at 40 would put the right edge at
    // -10; it is pulled to 75, which leaves exactly 25.
    if (box.right + dx < frame.left + kKeepInView) point->x = start.x + frame.left - box.right + kKeepInView;
    else if (frame.right - kKeepInView < box.left + dx) point->x = start.x + frame.right - box.left - kKeepInView;
    if (box.bottom + dy < frame.top + kKeepInView) point->y = start.y + frame.top - box.bottom + kKeepInView;
    else if (frame.bottom - kKeepInView < box.top + dy) point->y = start.y + frame.bottom - box.top - kKeepInView;
}

int WrapIndex(int i, int n) {
    if (n <= 0) return 0;
    i %= n;
    // The remainder keeps the sign of i, so -1 of 5 is still -1 here and becomes 4.
    return i < 0 ? i + n : i;
}

int LetterRound(double v) {
    double r = v >= 0 ? std::trunc(v + 0.500000001) : std::trunc(v - 0.499999999);
    return static_cast<short>(std::clamp<double>(r, INT16_MIN, INT16_MAX));
}

// Length 50 of height 200 with factor 2 gives 12.5, shown as 25. Neither height nor unitFactor may
// be 0.
double ToPercent(double length, double height, double unitFactor) { return length * 100.0 / height / unitFactor; }
double FromPercent(double value, double height, double unitFactor) { return value * height * 0.01 * unitFactor; }

double PercentBase(double height, double width) {
    if (std::isfinite(height) && height > 1e-8) return height;
    if (std::isfinite(width) && width > 1e-8) return width;
    return 1.0;
}

std::string ColourList(const std::vector<std::string>& names) {
    char separator = '|';
    for (char c : std::string("|,;/\t"))
        if (std::none_of(names.begin(), names.end(), [c](const std::string& n) { return n.find(c) != std::string::npos; })) {
            separator = c;
            break;
        }
    std::string list;
    for (auto it = names.rbegin(); it != names.rend(); ++it) list += *it + separator;
    return list;
}

int DefaultShadowColour(int active, int objectColour, int count) {
    if (count <= 0) return 0;
    active = std::clamp(active, 0, count - 1);
    if (active != objectColour || count == 1) return active;
    return active == 0 ? 1 : active - 1;
}

double TurnInto(double a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

void CastDrag(double a, double h0, double px, double py, double* height, double* angle) {
    double h = std::min(h0 + py, 2000.0), t;
    // Near these angles tan(a) is almost 0 and h0 / tan(a) would explode, so the angle then comes
    // from the drag alone.
    const bool flat = std::fabs(a) < 0.001 || std::fabs(a - kPi) < 0.001 || std::fabs(a - 2 * kPi) < 0.001;
    if (!flat) t = std::atan2(h, h0 / std::tan(a) + px);
    else if (Zero(px)) t = Zero(h) ? 0 : (h > 0 ? kPi / 2 : 3 * kPi / 2);
    else t = !Zero(h) ? std::atan2(h, px) : (px > 0 ? 0 : kPi);
    h = std::fabs(h);
    if (t < 0) t += 2 * kPi;
    // tan repeats every pi, so a start at 225 degrees came out as 45; the half turn is added back.
    if (a > kPi) {
        t += kPi;
        if (t > 2 * kPi) t -= 2 * kPi;
    }
    *height = h;
    *angle = t;
}

void PerspectiveSample(double height, double width, double tallSide, double wideSide, short* halfWidth,
                       short* halfHeight, double* previewScale) {
    const bool sized = height > 1e-8 && width > 1e-8;
    double a;
    if (sized && height > width) {
        a = tallSide;
        *halfHeight = Round16(a);
        *halfWidth = Round16(a * width / height);
    } else {
        a = wideSide;
        *halfWidth = Round16(a);
        *halfHeight = sized ? Round16(a * height / width) : Round16(a);
    }
    *previewScale = 2 * a / PercentBase(std::max(height, width), 0);
}

}  // namespace nvshadow
