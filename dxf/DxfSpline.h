#pragma once
// A uniform cubic B-spline through the fit points of a DXF SPLINE.

#include "dxf/DTempDxf.h"
#include "dxf/DxfCurves.h"

#include <vector>

// Fills Coefficients (n + 2 entries) from the first n = FitPointCount fit points.
void PrepareSpline(DSpline& spline);
// Solves the tridiagonal system for the inner coefficients (n >= 3).
void InterpolateSpline(DSpline& spline);
// The two outer coefficients, so that the curve ends at the end fit points.
void ExtendSplineEnds(DSpline& spline);
// The point of the curve at t in [0, 1] (z 0).
DPunkt SplinePointAt(const DSpline& spline, double t);
// The fit points the curve goes through: its count of them, within those it holds.
std::size_t SplineFitPoints(const DSpline& spline);
// The memory working out the curve through the fit points takes while it
// runs (the coefficients and the solver's rows); 0 for a spline drawn from
// its control points (a fixed few numbers) or through two points or fewer.
std::size_t SplineWorkBytes(const DSpline& spline);
// DxfSplineDensity points per fit point of the curve (and one more)
// appended to out, or handed to `put`; two fit points give the straight
// segment, one the point, none nothing.
void AppendFitSpline(DSpline& spline, std::vector<DPunkt>& out);
// `put` gets at most `most` points: the first of the curve.
void ForFitSpline(DSpline& spline, const DxfPointSink& put, std::size_t most = std::size_t(-1));
