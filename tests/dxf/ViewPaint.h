#pragma once
// A drawing painted as the section view paints it (y up), and the check that
// the view's culling leaves out nothing that painting every element shows.

#include "drawing/ElementPainter.h"
#include "drawing/GGrafika.h"
#include "drawing/PaintCanvas.h"
#include "model/ViewPort.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The drawing at a zoom and scroll offsets: the visible-elements pass with
// the detail threshold given (0: nothing skipped for its size), or (culled
// false) every element painted whose points are not smaller than the
// threshold on the canvas in both directions.
inline QImage PaintView(GGrafika& g, int width, int height, double zoom, int scrollX = 0, int scrollY = 0,
                        bool culled = true, int detail = 0)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    const ViewPort port(ViewSize::FromPixels(width, height, DefaultSheetUnitsPerPixel), DefaultSheetUnitsPerPixel,
                        zoom, scrollX, scrollY);
    QPainter p(&img);
    p.setTransform(port.logicalToPixel());
    ElementPaintSettings s;
    s.DetailReduction = detail;
    QPainterCanvas canvas(p);
    ElementPainter painter(canvas, s);
    if (culled) {
        painter.NarysujWidoczne(g, scrollX, scrollY, port.size().sheetWidth, port.size().sheetHeight, zoom);
        painter.End();
        canvas.End();
        return img;
    }
    GGrafika shown;
    std::vector<DPunkt> scratch;
    for (const GElement& e : g.Elements) {
        DPunkt lo, hi;
        if (e.PointExtent(e.Points.read(scratch), lo, hi)
            && std::max(hi.x - lo.x, hi.y - lo.y) * zoom >= detail)
            shown.Elements.push_back(e);
    }
    painter.NarysujWszystko(shown, scrollX, scrollY, zoom);
    painter.End();
    canvas.End();
    return img;
}

// Scroll positions (steps in sheet units, not a multiple of a unit at the
// zoom) across the drawing's extents: the view paints what painting every
// element (not below the detail threshold) paints. Empty when it does at
// every position, else where it did not.
inline std::string CullingLeavesNothingOut(GGrafika& g, double zoom, int steps = 24, int detail = 0)
{
    const int w = 320, h = 240;
    for (int k = 0; k < steps; ++k) {
        const double t = (k + 0.37) / steps;
        const int sx = -int(std::floor((g.Min.x + (g.Max.x - g.Min.x) * t) * zoom));
        const int sy = -int(std::floor((g.Min.y + (g.Max.y - g.Min.y) * std::fmod(t * 7.0, 1.0)) * zoom));
        if (PaintView(g, w, h, zoom, sx, sy, true, detail) != PaintView(g, w, h, zoom, sx, sy, false, detail))
            return QStringLiteral("zoom %1, offsets %2, %3").arg(zoom).arg(sx).arg(sy).toStdString();
    }
    return {};
}
