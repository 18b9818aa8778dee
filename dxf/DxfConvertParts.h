#pragma once
// Pieces the conversion of entities and that of hatches share (inside the
// DXF library only).

#include "drawing/GElement.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfShapes.h"
#include "dxf/DxfToElements.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxfconvert {

// What the hatches look up by layer: the colour of an entity's colour
// index on its layer, and the layer's name as the elements share it.
class LayerLookups {
public:
    virtual TColor color(std::int32_t color, DxfStr layer) = 0;
    virtual const SharedText& layerName(DxfStr layer) = 0;

protected:
    ~LayerLookups() = default;
};

// Degrees brought into [0, 360).
double NormalizedDegrees(double deg);
// Angles a whole turn or more apart (0 .. 360): the normalised angles are
// equal, yet the arc is a full circle, not nothing.
bool WholeTurn(const DArc& e);

// The curve of a spline as CAD shows it: the B-spline of its control points
// and knots when it has them (fit points are then only what it was made
// from), else the curve through its fit points; and the most points of it.
void SplinePoints(DSpline& sp, std::vector<DPunkt>& out);
void SplinePoints(DSpline& sp, const DxfPointSink& put, std::size_t most = std::size_t(-1));
std::size_t SplineCurveBound(const DSpline& sp);

// Streams a list of points.
DxfShapePoints PointsOf(const std::vector<DPunkt>& v);

// Notes a shape that was simplified to fit one element.
void NoteSimplified(const DxfSimplified& s, double tolerance, DxfConvertNotes& notes);

} // namespace dxfconvert
