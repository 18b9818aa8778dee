#include "model/Distances.h"

#include <cmath>

double Distance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double IntPointDistance(IntPoint first, IntPoint second)
{
    // Differences of 32-bit values are exact in a double; so are their squares' sum to 2^-52.
    return Distance(double(first.x), double(first.y), double(second.x), double(second.y));
}

double RealPointDistance(const DPunkt& first, const DPunkt& second)
{
    return Distance(first.x, first.y, second.x, second.y);
}
