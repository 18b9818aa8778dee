#pragma once
// Outlines of DXF curves as points: bulged polylines, arcs, elliptical
// arcs and splines given by control points. The conversion and the hatch
// boundaries share them. Every function appends the whole curve to `out`
// (or hands its points to `put` one by one); the callers bound its size.

#include "dxf/DTempDxf.h"

#include <functional>
#include <vector>

// Takes the points of a curve one by one.
using DxfPointSink = std::function<void(const DPunkt&)>;

// The vertices with every bulged segment as DxfBulgeSteps chords.
// A closed outline also bends its closing segment by the last vertex's bulge
// and ends before coming back to the first vertex.
void AppendBulgedOutline(const DVertex* vertices, std::size_t n, bool closed, std::vector<DPunkt>& out);
void ForBulgedOutline(const DVertex* vertices, std::size_t n, bool closed, const DxfPointSink& put);
// The most points that outline has: each vertex, and the inner points of
// each segment with a bulge.
std::size_t BulgedOutlineBound(const DVertex* vertices, std::size_t n, bool closed);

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
// `put` gets at most `most` points: the first of the curve.
bool ForControlSpline(const std::vector<DPunkt>& controlPoints, int degree, const std::vector<double>& knots,
                      const std::vector<double>& weights, const DxfPointSink& put,
                      std::size_t most = std::size_t(-1));
// The most points a curve of that many control or fit points has.
std::size_t SplinePointsBound(std::size_t points);
