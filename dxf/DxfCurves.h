#pragma once
// Outlines of DXF curves as points: bulged polylines, arcs, elliptical
// arcs and splines given by control points. The conversion and the hatch
// boundaries share them. Every function appends to `out` and stops at
// DxfMaxElementPoints points.

#include "dxf/DTempDxf.h"

#include <vector>

// The vertices with every bulged segment as DxfBulgeSteps chords.
// A closed outline also bends its closing segment by the last vertex's bulge
// and ends before coming back to the first vertex.
void AppendBulgedOutline(const DVertex* vertices, std::size_t n, bool closed, std::vector<DPunkt>& out);

// Counter-clockwise arc from startDeg to endDeg (degrees; equal angles or a
// whole turn apart: the whole circle), DxfCurveSteps chords per turn.
void AppendArc(const DPunkt& centre, double radius, double startDeg, double endDeg, std::vector<DPunkt>& out);

// Elliptical arc from parameter t0 to t1 (radians, counter-clockwise), major
// axis relative to the centre, DxfCurveSteps chords per turn.
void AppendEllipseArc(const DPunkt& centre, const DPunkt& majorAxis, double ratio, double t0, double t1,
                      std::vector<DPunkt>& out);
// Sweep of an ellipse's parameters in (0, 2*pi]; a whole turn when they are
// equal or a turn apart.
double EllipseSweep(double startParam, double endParam);

// The B-spline of the control points, knots and weights (rational when
// weighted), DxfSplineDensity points per control point. Knots or weights
// that do not fit the control points are replaced by an open uniform knot
// vector and equal weights; false when there are no control points.
bool AppendControlSpline(const std::vector<DPunkt>& controlPoints, int degree, const std::vector<double>& knots,
                         const std::vector<double>& weights, std::vector<DPunkt>& out);
