// Redraw of a view zoomed in on a drawing of 9,362 filled polygons, each far
// larger than the view (solid and hatched areas of a plan seen up close).
// The model's painter cuts a fill to the view first. Prints the painter's
// time for the whole drawing, then, on every tenth polygon, the painter's
// time against a bare QPainter that fills and outlines the polygons as they
// are (the whole set would keep it busy for minutes), and last
// "filled: painter/bare R" for that tenth.

#include "bench/BenchTiming.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int ViewW = 1920;
constexpr int ViewH = 1080;
constexpr double S = DefaultSheetUnitsPerPixel;
constexpr int PolygonCount = 9362;

// Polygons of 8 to 60 corners round points near the view's centre, with
// radii of 10 to 100 view widths; one in three is hatched.
GGrafika makeDrawing(double viewSheetWidth)
{
    std::mt19937 rng(9362);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    GGrafika g;
    g.Elements.reserve(PolygonCount);
    for (int i = 0; i < PolygonCount; ++i) {
        GElement e;
        e.Reset();
        e.Kind = ekPolygon;
        e.LineColor = 0x404040;
        e.FillColor = (i % 3 == 0) ? 0x8080FF : 0xC0FFC0;
        e.FillStyle = (i % 3 == 0) ? fsFDiagonal + i % 4 : fsSolid;
        const double cx = viewSheetWidth * (unit(rng) - 0.5), cy = viewSheetWidth * (unit(rng) - 0.5);
        const double r = viewSheetWidth * (10.0 + 90.0 * unit(rng));
        const int n = 8 + int(unit(rng) * 52);
        std::vector<DPunkt> pts;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        e.Points = pts;
        e.UpdateBounds();
        g.Elements.push_back(std::move(e));
    }
    g.UstalMinMax();
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int sheetW = nearest(ViewW * S), sheetH = nearest(ViewH * S);
    const double zoom = 1.0;
    GGrafika g = makeDrawing(sheetW / zoom);
    GGrafika tenth;
    for (std::size_t i = 0; i < g.Elements.size(); i += 10)
        tenth.Elements.push_back(g.Elements[i]);
    // The sheet origin in the middle of the view.
    const int xOffset = sheetW / 2, yOffset = sheetH / 2;
    const QTransform viewTransform(1.0 / S, 0, 0, -1.0 / S, 0, sheetH / S);

    QImage image(ViewW, ViewH, QImage::Format_ARGB32_Premultiplied);
    const ElementPaintSettings settings;
    auto paintModel = [&](GGrafika& drawing) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(viewTransform);
        return NarysujWidoczne(p, drawing, settings, xOffset, yOffset, sheetW, sheetH, zoom);
    };

    // Bare: the same polygons at the same mapping, brushes and pens ready.
    const CanvasMapping m{xOffset, yOffset, zoom};
    std::vector<QPainterPath> paths;
    std::vector<QBrush> brushes;
    for (const GElement& e : tenth.Elements) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        QPolygonF poly;
        for (const DPunkt& p : e.Points)
            poly << QPointF(m.map(p));
        path.addPolygon(poly);
        path.closeSubpath();
        paths.push_back(path);
        QBrush b(ColorToGdiPlusColor(e.FillColor), e.FillStyle == fsSolid ? Qt::SolidPattern : Qt::BDiagPattern);
        b.setTransform(QTransform::fromScale(S, -S));
        brushes.push_back(b);
    }
    const QPen pen(ColorToGdiPlusColor(0x404040), S);
    const QBrush white(Qt::white);
    auto paintBare = [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(viewTransform);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            p.strokePath(paths[i], pen);
            if (brushes[i].style() != Qt::SolidPattern)
                p.fillPath(paths[i], white); // a hatch lays its back colour first
            p.fillPath(paths[i], brushes[i]);
        }
    };

    const PaintedElements shown = paintModel(g);
    const int painted = int(shown.size());
    const double tModel = BestMs([&] { paintModel(g); });
    const double tTenth = BestMs([&] { paintModel(tenth); });
    const double tBare = BestMs(paintBare, 1);
    std::printf("polygons: %d filled (one in three hatched), each 20 to 200 view widths across; view %dx%d\n",
                PolygonCount, ViewW, ViewH);
    std::printf("painter: %9.1f ms per redraw (%d painted)\n", tModel, painted);
    std::printf("tenth:   %9.1f ms painter, %9.1f ms bare (unclipped fill and outline), %zu polygons\n", tTenth,
                tBare, tenth.Elements.size());
    std::printf("filled: painter/bare %.4f\n", tTenth / tBare);
    // Polygons under the last solid one over the whole view are not painted;
    // the last one always is.
    return painted >= 1 && shown.Contains(g.Elements.size() - 1) ? 0 : 1;
}
