// Small numeric helpers shared by the engine and the program: tolerant comparison and angle
// conversion. Standard C++ only.
#pragma once

// The tolerance drawing code compares lengths and coordinates with.
constexpr double NV_EPSILON = 1e-8;

// a equals b within tol.
bool FEQ(double a, double b, double tol = NV_EPSILON);
// a is greater than b by more than tol.
bool FGT(double a, double b, double tol = NV_EPSILON);
// a is greater than b or equal to it within tol.
bool FGEQ(double a, double b, double tol = NV_EPSILON);

double RadToDegree(double radians);
double DegreeToRad(double degrees);

double FloatABS(double v);
// Euclidean distance between two points.
double Distance(double x1, double y1, double x2, double y2);
// The direction from (x1, y1) to (x2, y2), radians from the x axis counter-clockwise (-pi to pi).
double FindAngle(double x1, double y1, double x2, double y2);
// Sine and cosine of an angle (radians) at once.
void GetSinCos(double angle, double* sine, double* cosine);
// The nearest whole number as a 16-bit value (halves away from 0; beyond the range it stops at its ends).
short ShortRound(double v);
