#include "engine/editing/warps.h"

#include <algorithm>
#include <cmath>

#include "engine/common/geometry.h"

NVPoint NVDistortPoint(int type, NVPoint p, const NVExtent& box, bool strong) {
    const double hw = (box.xmax - box.xmin) / 2, hh = (box.ymax - box.ymin) / 2;
    if (box.IsEmpty() || !(hw > 0) || !(hh > 0)) return p;
    const double cx = box.xmin + hw, cy = box.ymin + hh;
    // The point in the box's own terms: X and Y from -1 to 1, u and v from 0 to 1.
    double X = (p.x - cx) / hw, Y = (p.y - cy) / hh;
    const double u = (X + 1) / 2, v = (Y + 1) / 2;
    const double a = strong ? 0.5 : 0.25;  // the bend, in half sizes of the box
    const double arch = std::sin(NV_PI * u), upright = std::sin(NV_PI * v);
    const double cone = std::min(0.95, 3 * a);
    switch (type) {
    case 1: Y += 2 * a * arch; break;                                     // arch up
    case 2: Y -= 2 * a * arch; break;                                     // arch down
    case 3: Y *= 1 + 2 * a * arch; break;                                 // bulge
    case 4: Y *= 1 - 2 * a * arch; break;                                 // pinch
    case 5: Y += a * std::sin(2 * NV_PI * u); break;                      // wave
    case 6: Y += a * std::sin(4 * NV_PI * u); break;                      // double wave
    case 7: Y += 1.5 * a * u * std::sin(2 * NV_PI * u); break;            // flag: calm at the pole
    case 8: X -= 2 * a * Y; break;                                        // slant left
    case 9: X += 2 * a * Y; break;                                        // slant right
    case 10: Y *= 1 - 2 * a * (1 - u); break;                             // perspective left
    case 11: Y *= 1 - 2 * a * u; break;                                   // perspective right
    case 12: X *= 1 - 2 * a * v; break;                                   // perspective top
    case 13: X *= 1 - 2 * a * (1 - v); break;                             // perspective bottom
    case 14: {                                                            // fish-eye
        double r2 = (X * X + Y * Y) / 2, k = 2 * a;
        double s = (1 + k) / (1 + k * r2);
        X *= s, Y *= s;
        break;
    }
    case 15: {                                                            // circle: the square onto a disc
        double x = X * std::sqrt(std::max(0.0, 1 - Y * Y / 2)), y = Y * std::sqrt(std::max(0.0, 1 - X * X / 2));
        X = x, Y = y;
        break;
    }
    case 16: X *= 1 - cone * v; break;                                    // cone up
    case 17: X *= 1 - cone * (1 - v); break;                              // cone down
    case 18: Y += (1 + Y) * a * arch; break;                              // bridge up: the top arches
    case 19: Y += (1 - Y) * a * arch; break;                              // bridge down: an arch under it
    case 20: X *= 1 + 2 * a * upright, Y *= 1 + 2 * a * arch; break;      // inflate
    case 21: X *= 1 - 2 * a * upright, Y *= 1 - 2 * a * arch; break;      // deflate
    case 22: {                                                            // twist: most at the middle
        double dx = p.x - cx, dy = p.y - cy;
        double r = std::min(1.0, std::hypot(dx, dy) / std::hypot(hw, hh));
        double t = 2 * a * NV_PI * (1 - r), c = std::cos(t), s = std::sin(t);
        return NVPoint{cx + dx * c - dy * s, cy + dx * s + dy * c};
    }
    case 23: X *= 1 - 2 * a * upright; break;                             // squeeze
    case 24: X *= 1 + 2 * a * upright; break;                             // widen
    case 25: Y += 2 * a * X; break;                                       // rise to the right
    case 26: Y -= 2 * a * X; break;                                       // fall to the right
    default: return p;
    }
    return NVPoint{cx + X * hw, cy + Y * hh};
}
