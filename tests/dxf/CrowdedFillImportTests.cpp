// Solid hatches whose edges crowd every pixel row (a comb reaching across the
// drawing, a polygon through random points, a long edge path given in
// shuffled order) paint the pixels their outlines enclose, fitted and zoomed
// in, right after the import and after Save and Open.

#include "DxfTestUtil.h"

#include "common/TestSupport.h"
#include "drawing/ElementPainter.h"
#include "drawing/TextIO.h"
#include "dxf/BackgroundImport.h"
#include "model/ProjectFile.h"
#include "model/ViewPort.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace {

constexpr int ViewW = 480, ViewH = 360;
constexpr double S = DefaultSheetUnitsPerPixel;

std::string Num(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::vector<DPunkt> CombPoints(int teeth, double width, double height)
{
    std::vector<DPunkt> p;
    const double pitch = width / teeth;
    for (int i = 0; i < teeth; ++i)
        p.insert(p.end(), {{i * pitch, 0}, {i * pitch, height}, {(i + 0.5) * pitch, height}, {(i + 0.5) * pitch, 0}});
    return p;
}

const char* HatchHead = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\nTLO\n62\n3\n2\nSOLID\n70\n1\n71\n0\n91\n1\n";
const char* HatchTail = "97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";

// One solid hatch of one polyline path through the points.
std::string PolylineHatch(const std::vector<DPunkt>& p)
{
    std::string s = std::string(HatchHead) + "92\n2\n72\n0\n73\n1\n93\n" + std::to_string(p.size()) + "\n";
    for (const DPunkt& q : p)
        s += "10\n" + Num(q.x) + "\n20\n" + Num(q.y) + "\n";
    return s + HatchTail;
}

// One solid hatch of one edge path: the outline's line edges in shuffled order.
std::string ShuffledEdgeHatch(const std::vector<DPunkt>& p)
{
    std::vector<std::size_t> order(p.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::shuffle(order.begin(), order.end(), std::mt19937(1000));
    std::string s = std::string(HatchHead) + "92\n1\n93\n" + std::to_string(p.size()) + "\n";
    for (const std::size_t k : order) {
        const DPunkt a = p[k], z = p[(k + 1) % p.size()];
        s += "72\n1\n10\n" + Num(a.x) + "\n20\n" + Num(a.y) + "\n11\n" + Num(z.x) + "\n21\n" + Num(z.y) + "\n";
    }
    return s + HatchTail;
}

struct View {
    double zoom;
    int scrollX, scrollY;
};

// The view's pass, in bands on several threads as the section view paints.
QImage Paint(GGrafika& g, const View& v)
{
    QImage img(ViewW, ViewH, QImage::Format_RGB32);
    img.fill(Qt::white);
    const ViewPort port(ViewSize::FromPixels(ViewW, ViewH, S), S, v.zoom, v.scrollX, v.scrollY);
    QPainter p(&img);
    p.setTransform(port.logicalToPixel());
    NarysujWidoczne(p, g, ElementPaintSettings{}, v.scrollX, v.scrollY, port.size().sheetWidth,
                    port.size().sheetHeight, v.zoom);
    return img;
}

// Fitted to the view, and `factor` times closer round a point of the drawing.
View Fit(const GGrafika& g)
{
    const ViewSize size = ViewSize::FromPixels(ViewW, ViewH, S);
    const double zoom = std::min(size.sheetWidth / (g.Max.x - g.Min.x), size.sheetHeight / (g.Max.y - g.Min.y));
    return {zoom, -int(std::floor(g.Min.x * zoom)), -int(std::floor(g.Min.y * zoom))};
}

View Closer(const GGrafika& g, double factor, double fx, double fy)
{
    const View fit = Fit(g);
    const ViewSize size = ViewSize::FromPixels(ViewW, ViewH, S);
    const double zoom = fit.zoom * factor;
    const double cx = g.Min.x + (g.Max.x - g.Min.x) * fx, cy = g.Min.y + (g.Max.y - g.Min.y) * fy;
    return {zoom, int(std::floor(size.sheetWidth / 2.0 - cx * zoom)), int(std::floor(size.sheetHeight / 2.0 - cy * zoom))};
}

// Random pixels more than two pixels from every edge of the filled elements
// show the fill colour where their outlines wind round them and white
// elsewhere. Returns how many pixels were that far from the edges.
int CheckFarPixels(const GGrafika& g, const QImage& img, const View& v)
{
    const ViewPort port(ViewSize::FromPixels(ViewW, ViewH, S), S, v.zoom, v.scrollX, v.scrollY);
    const QTransform toLogical = port.logicalToPixel().inverted();
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> ux(0, ViewW - 1), uy(0, ViewH - 1);
    const double pixel = S / v.zoom; // sheet units per pixel
    int far = 0;
    for (int k = 0; k < 200; ++k) {
        const int x = ux(rng), y = uy(rng);
        const QPointF l = toLogical.map(QPointF(x + 0.5, y + 0.5));
        const DPunkt q{(l.x() - v.scrollX) / v.zoom, (l.y() - v.scrollY) / v.zoom};
        bool inside = false, near = false;
        QRgb colour = qRgb(255, 255, 255);
        for (const GElement& e : g.Elements) {
            if (e.FillStyle != fsSolid)
                continue;
            const std::vector<DPunkt> p(e.Points.begin(), e.Points.end());
            for (std::size_t i = 0, j = p.size() - 1; i < p.size() && !near; j = i++) {
                const double dx = p[i].x - p[j].x, dy = p[i].y - p[j].y, len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? std::clamp(((q.x - p[j].x) * dx + (q.y - p[j].y) * dy) / len2, 0.0, 1.0) : 0;
                near = std::hypot(p[j].x + t * dx - q.x, p[j].y + t * dy - q.y) < 2.5 * pixel;
            }
            if (!near && WindingNumber(p, q) != 0) {
                inside = true;
                colour = ColorToGdiPlusColor(e.FillColor).rgb();
            }
        }
        if (near)
            continue;
        ++far;
        EXPECT_EQ(QColor(img.pixel(x, y)), QColor(inside ? colour : qRgb(255, 255, 255)))
            << "pixel " << x << ", " << y << (inside ? " inside" : " outside");
    }
    return far;
}

} // namespace

TEST(CrowdedFillImport, CrowdedHatchesPaintWhatTheyEncloseAfterImportAndOpen)
{
    std::vector<DPunkt> random(30000);
    std::mt19937 rng(30000);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (DPunkt& q : random)
        q = {u(rng), u(rng) * 0.6};
    const struct {
        const char* name;
        std::string dxf;
        bool comb;     // teeth finer than a pixel at fit: a tone there
        double closer; // zoomed in that far, edges lie pixels apart
    } cases[] = {
        {"comb of 15,000 teeth", PolylineHatch(CombPoints(15000, 1000, 600)), true, 400},
        {"polygon through 30,000 random points", PolylineHatch(random), false, 4000},
        // The import fills what it cannot join up whole (and says so).
        {"64,000 shuffled edges of a comb", ShuffledEdgeHatch(CombPoints(16000, 1000, 600)), false, 400},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dxf = dir.filePath(QStringLiteral("kreskowanie.dxf"));
        ASSERT_TRUE(SaveFileAtomically(dxf, c.dxf));
        Document imported;
        ASSERT_TRUE(ImportsAsBackground(imported, dxf));
        GGrafika& before = imported.Project.Background.Vector;
        before.UstalMinMax();
        const View views[] = {Fit(before), Closer(before, c.closer, 0.37, 0.52), Closer(before, c.closer, 0.81, 0.13)};

        const QString kvx = dir.filePath(QStringLiteral("projekt.kvx"));
        ASSERT_TRUE(WriteProjectFile(imported, kvx));
        Document opened;
        ASSERT_TRUE(ReadProjectFile(kvx, opened).ok());
        GGrafika& after = opened.Project.Background.Vector;
        after.UstalMinMax();

        int far = 0;
        for (const View& v : views) {
            SCOPED_TRACE(v.zoom);
            const QImage shown = Paint(before, v);
            far += CheckFarPixels(before, shown, v);
            EXPECT_TRUE(Paint(after, v) == shown);
        }
        EXPECT_GT(far, 40);
        if (c.comb) {
            // At fit the teeth, finer than a pixel, are half the comb's area:
            // its inner pixels show the fill at about half its strength.
            const QImage fit = Paint(before, views[0]);
            const QRgb fill = ColorToGdiPlusColor(before.Elements.front().FillColor).rgb();
            const QRect inner(ViewW / 4, ViewH / 3, ViewW / 2, ViewH / 6);
            double strength = 0;
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    strength += (255.0 - qRed(fit.pixel(x, y))) / (255.0 - qRed(fill));
            EXPECT_NEAR(strength / (inner.width() * inner.height()), 0.5, 0.1);
        }
    }
}
