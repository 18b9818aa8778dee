#pragma once
// Fills whose edges crowd the device's pixel rows.
//
// Qt's antialiased rasterizer keeps the cells of each pixel row in a list it
// walks from the row's start for every cell it adds, so a row that k edges
// cross costs about k * k: a comb of thousands of teeth or a polygon through
// thousands of scattered points takes tens of seconds a redraw. Such a fill is
// laid here by a scanline fill instead, whose cost follows the crossings on
// the rows shown, cut to the device before anything is done.
//
// What is simplified: coverage is exact along a row but sampled on
// CrowdedFillSubRows lines per pixel row, so the fill's edges are smoothed
// less than Qt smooths them (a crowded fill shows its many edges as a tone
// where they are finer than a pixel, as Qt's does).

#include <QBrush>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <vector>

class QPainter;

// Sample lines per pixel row of the crowded fill.
inline constexpr int CrowdedFillSubRows = 4;

// Reused memory of the measure and the fill; one per canvas (a band's
// painter has its own).
struct CrowdedFillScratch {
    std::vector<double> rows;
    struct Edge {
        double x0, y0, slope, y1;
        int dir;
    };
    std::vector<Edge> edges;
    std::vector<int> leftWinding;
    std::vector<float> cover, run;
};

// Whether the closed polygon (points mapped to the device by `toDevice`) laid
// on a device of `width` x `height` pixels would cost Qt's rasterizer more
// than CrowdedRowWork steps a row on average and CrowdedMinWork in all: a
// fill crossed by hundreds of edges on every row. An ordinary fill, whose
// rows few edges cross, or a shape with a few rows along long edges, never
// is. Cost of the measure: the points and the rows.
// (CrowdedRowWork and CrowdedMinWork are caps of Limits.h.)
bool RowsCrowded(const QPointF* points, int count, const QTransform& toDevice, int width, int height,
                 CrowdedFillScratch& scratch);

// Fills the closed polygon on the painter's device (a raster one) with the
// brushes in order (a hatch's back colour, then the hatch), under the winding
// or the odd-even rule, by the scanline fill above, honouring the painter's
// clip and composition.
void FillCrowded(QPainter& painter, const QPointF* points, int count, bool winding, const QBrush* brushes,
                 int brushCount, CrowdedFillScratch& scratch);
