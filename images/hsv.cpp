/*
 * Converts colours between packed red-green-blue words and hue, saturation and value on 0 to 100
 * scales, and checks typed counts. Both conversions truncate fractions, so a round trip can shift
 * a colour slightly. The functions share no state.
 */
#include "images/hsv.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
uint32_t Channel(double c) { return static_cast<uint32_t>(static_cast<int>(c * 255)) & 0xFF; }
}  // namespace

uint32_t HSL_TO_RGB(int hue, int saturation, int value) {
    // Divisions rather than products with 0.01, so that whole values stay exact (100 % is 1, not a
    // hair less or more).
    double h = hue * 360 / 100.0, s = saturation / 100.0, v = value / 100.0;
    // Hue 100 becomes 360 degrees, which would give sector 6 and fall to the black default, so it
    // wraps to red.
    if (h == 360) h = 0;
    if (s == 0) return Channel(v) * 0x010101u + NV_PALETTE_RELATIVE;
    h /= 60;
    const int i = static_cast<int>(std::floor(h));
    const double f = h - i;
    // Hue 25 at full saturation and value gives sector 1, f 0.5 and q 0.5, hence channels 127,
    // 255, 0.
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    return Channel(r) | Channel(g) << 8 | Channel(b) << 16 | NV_PALETTE_RELATIVE;
}

void RGB_TO_HSL(short* hue, short* saturation, short* value, uint32_t colour) {
    const double r = (colour & 0xFF) / 255.0, g = ((colour >> 8) & 0xFF) / 255.0, b = ((colour >> 16) & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double s = mx == 0 ? 0 : (mx - mn) / mx;
    double h = 0;
    if (mx != mn) {
        const double d = mx - mn;
        if (r == mx) h = (g - b) / d;
        else if (g == mx) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
        h *= 60;
        // Magenta gives -60 degrees here, wrapped to 300 and stored as 83.
        if (h < 0) h += 360;
    }
    *hue = static_cast<short>(static_cast<int>(h / 360 * 100));
    *saturation = static_cast<short>(static_cast<int>(s * 100));
    *value = static_cast<short>(static_cast<int>(mx * 100));
}

NVFieldCheck NVCheckCountText(const char* typed, const char* accepted, int most) {
    NVFieldCheck out{};
    char text[5] = "";
    // Copying four characters leaves the zeroed fifth as terminator, so "12345" is judged as 1234.
    std::strncpy(text, typed ? typed : "", 4);
    const size_t n = std::strlen(text);
    const long v = std::atol(text);
    const bool ok = n == 0 || std::strcmp(text, "0") == 0 ||
                    (v >= 1 && v <= most && std::isdigit(static_cast<unsigned char>(text[n - 1])));
    if (ok) {
        std::strcpy(out.text, text);
        out.replaced = false;
    } else {
        // With a limit of 50, "75" becomes "50", while "12a" or "-3" restores the accepted text.
        if (v > most) std::snprintf(out.text, sizeof out.text, "%d", most);
        else std::strncpy(out.text, accepted ? accepted : "", sizeof out.text - 1);
        out.replaced = true;
    }
    return out;
}
