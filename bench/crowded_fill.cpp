// Redraw of single solid fills whose edges crowd every pixel row: a comb of
// 15,000 teeth reaching across the drawing, a polygon through 30,000 random
// points and a comb of 500,000 teeth (1,000,000 edges, as a long shuffled
// edge path joins up), each fitted to a 1920 x 1080 view and zoomed in 8
// times on its centre, by the views' pass in bands on every core. Against
// each, plain lines of the same size: the same points as an open polyline.
// Prints the times and "NAME fit: fill/lines R1, zoomed: fill/lines R2"; with
// --qt it also times Qt's own fill of the first two at fit (tens of seconds).

#include "bench/BenchTiming.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"
#include "drawing/ParallelRun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int ViewW = 1920;
constexpr int ViewH = 1080;
constexpr double S = DefaultSheetUnitsPerPixel;
constexpr double SheetW = 400000.0;
constexpr double SheetH = 225000.0;

std::vector<DPunkt> Comb(int teeth)
{
    std::vector<DPunkt> p;
    p.reserve(std::size_t(teeth) * 4);
    const double pitch = SheetW / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double x = i * pitch;
        p.push_back({x, 0});
        p.push_back({x, SheetH});
        p.push_back({x + pitch / 2, SheetH});
        p.push_back({x + pitch / 2, 0});
    }
    return p;
}

std::vector<DPunkt> RandomPoints(int count)
{
    std::mt19937 rng(30000);
    std::uniform_real_distribution<double> ux(0.0, SheetW), uy(0.0, SheetH);
    std::vector<DPunkt> p;
    p.resize(std::size_t(count));
    for (DPunkt& q : p)
        q = {ux(rng), uy(rng)};
    return p;
}

GGrafika Drawing(const std::vector<DPunkt>& points, bool filled)
{
    GElement e;
    e.Reset();
    e.Kind = filled ? ekPolygon : ekPolyline;
    e.FillStyle = filled ? fsSolid : fsClear;
    e.FillColor = 0x40A040;
    e.LineColor = 0x40A040;
    // An imported hatch draws no outline of its own.
    e.LineStyle = filled ? lsClear : lsSolid;
    e.Points = points;
    e.UpdateBounds();
    GGrafika g;
    g.Elements.push_back(std::move(e));
    g.UstalMinMax();
    return g;
}

struct View {
    int xOffset, yOffset;
    double zoom;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool withQt = argc > 1 && std::strcmp(argv[1], "--qt") == 0;
    const int sheetW = nearest(ViewW * S), sheetH = nearest(ViewH * S);
    const QTransform viewTransform(1.0 / S, 0, 0, -1.0 / S, 0, sheetH / S);
    const double fitZoom = std::min(sheetW / SheetW, sheetH / SheetH);
    const View fit{0, 0, fitZoom};
    // Eight times closer, on the drawing's centre.
    const double z8 = fitZoom * 8;
    const View zoomed{nearest(sheetW / 2.0 - z8 * SheetW / 2), nearest(sheetH / 2.0 - z8 * SheetH / 2), z8};

    QImage image(ViewW, ViewH, QImage::Format_RGB32);
    const ElementPaintSettings settings;
    WorkCrew crew(PaintThreads() - 1);
    auto paint = [&](GGrafika& g, const View& v) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(viewTransform);
        KeptPictureRules kept;
        kept.Crew = &crew;
        return NarysujWidoczne(p, g, settings, v.xOffset, v.yOffset, sheetW, sheetH, v.zoom, &kept);
    };
    struct Shape {
        const char* name;
        std::vector<DPunkt> points;
    };
    const Shape shapes[] = {{"comb 15,000 teeth", Comb(15000)},
                            {"random 30,000 points", RandomPoints(30000)},
                            {"comb 1,000,000 edges", Comb(250000)}};
    std::printf("view %dx%d, %d painting threads\n", ViewW, ViewH, PaintThreads());
    int failures = 0;
    for (const Shape& s : shapes) {
        GGrafika fill = Drawing(s.points, true), lines = Drawing(s.points, false);
        double t[2][2];
        const View views[2] = {fit, zoomed};
        for (int v = 0; v < 2; ++v) {
            failures += paint(fill, views[v]).size() == 1 ? 0 : 1;
            t[v][0] = BestMs([&] { paint(fill, views[v]); });
            t[v][1] = BestMs([&] { paint(lines, views[v]); });
        }
        std::printf("%-22s %8zu points: fit %8.1f ms fill, %8.1f ms lines; zoomed %8.1f ms fill, %8.1f ms lines\n",
                    s.name, s.points.size(), t[0][0], t[0][1], t[1][0], t[1][1]);
        std::printf("%s fit: fill/lines %.2f, zoomed: fill/lines %.2f\n", s.name, t[0][0] / t[0][1],
                    t[1][0] / t[1][1]);
    }
    if (withQt) {
        // Qt's antialiased fill of the same path, for comparison.
        for (int k = 0; k < 2; ++k) {
            const Shape& s = shapes[k];
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            QPolygonF poly;
            for (const DPunkt& q : s.points)
                poly << QPointF(fit.xOffset + fit.zoom * q.x, fit.yOffset + fit.zoom * q.y);
            path.addPolygon(poly);
            path.closeSubpath();
            const double ms = BestMs(
                [&] {
                    image.fill(Qt::white);
                    QPainter p(&image);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setTransform(viewTransform);
                    p.fillPath(path, QColor(0x40, 0xA0, 0x40));
                },
                1);
            std::printf("%s fit, Qt's own fill: %.1f ms\n", s.name, ms);
        }
    }
    return failures == 0 ? 0 : 1;
}
