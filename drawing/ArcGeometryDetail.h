#pragma once
// Internals of the three-point arc, open to the tests.

#include "drawing/ArcGeometry.h"
#include "drawing/Limits.h"

#include <cstdint>

namespace arcdetail {

// How the circle is walked. Full visits every step; Windowed visits only the
// steps near the angles of the picked points, which gives the same answer
// (no other step can match) but stays short for huge radii.
enum class WalkMode { Auto, Full, Windowed };

// Radii up to this walk every step in Auto mode.
inline constexpr long double FullWalkRadius = 2000.0L;


bool ArcFrom3Points(const TArcPoint& A, const TArcPoint& B, const TArcPoint& C,
                    TPunktyLuku& outline, TArcPoint& centre, double& radius,
                    double& startAngle, double& endAngle, WalkMode mode);

// Whether an integer position lies in the disc region of radius 5 around B.
bool InMiddleRegion(const TArcPoint& B, std::int64_t x, std::int64_t y);

} // namespace arcdetail
