/*
 * Compares numbers within a tolerance, converts angles and rounds to 16 bits, each function
 * working from its arguments alone.
 */
#include "engine/common/nvmath.h"
#include "engine/common/geometry.h"
#include <cmath>
#include <cstdint>

bool FEQ(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
// A difference of exactly tol is not greater, so FGT and FEQ are never both true for the same
// arguments.
bool FGT(double a, double b, double tol) { return a - b > tol; }
bool FGEQ(double a, double b, double tol) { return a - b >= -tol; }

double RadToDegree(double radians) { return radians * (180.0 / NV_PI); }
double DegreeToRad(double degrees) { return degrees * (NV_PI / 180.0); }

double FloatABS(double v) { return std::fabs(v); }
double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }
double FindAngle(double x1, double y1, double x2, double y2) { return std::atan2(y2 - y1, x2 - x1); }

void GetSinCos(double angle, double* sine, double* cosine) {
    if (sine) *sine = std::sin(angle);
    if (cosine) *cosine = std::cos(angle);
}

short ShortRound(double v) {
    // The negated test also catches NaN, which gives 0; the range is settled before the cast, so
    // 40000 gives 32767.
    if (!(v > INT16_MIN)) return v != v ? 0 : INT16_MIN;
    if (v >= INT16_MAX) return INT16_MAX;
    return static_cast<short>(std::lround(v));
}
