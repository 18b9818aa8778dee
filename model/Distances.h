#pragma once
// Distance helpers shared by the tools.

#include "drawing/DPunkt.h"
#include "drawing/IntRegions.h"

// Distance between (x1, y1) and (x2, y2).
double Distance(double x1, double y1, double x2, double y2);
// Euclidean distance of two integer points, without integer overflow.
double IntPointDistance(IntPoint first, IntPoint second);
// Distance in x and y; z is ignored.
double RealPointDistance(const DPunkt& first, const DPunkt& second);
