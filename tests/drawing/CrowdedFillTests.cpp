// Fills whose edges crowd the pixel rows go by the scanline fill; it covers
// what Qt's fill covers, smoothed a little less at the edges, and every other
// fill stays Qt's own, pixel for pixel.

#include "drawing/Colors.h"
#include "drawing/CrowdedFill.h"
#include "drawing/ElementPainter.h"
#include "drawing/PaintCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <random>

namespace {

QPainterPath PathOf(const std::vector<QPointF>& p, bool winding)
{
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    path.addPolygon(QPolygonF(QList<QPointF>(p.begin(), p.end())));
    path.closeSubpath();
    return path;
}

// Largest difference of a colour channel between two pictures.
int LargestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// Pixels a shape's edges pass through or beside (Qt's smoothing reaches them).
QImage EdgePixels(const std::vector<QPointF>& p, const QTransform& t, QSize size)
{
    QImage edges(size, QImage::Format_RGB32);
    edges.fill(Qt::white);
    QPainter painter(&edges);
    painter.setTransform(t);
    QPen pen(Qt::black, 3.0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPolygon(QPolygonF(QList<QPointF>(p.begin(), p.end())));
    return edges;
}

// A comb of `teeth` teeth, `pitch` wide each (half of it a tooth), from y0 to y1.
std::vector<QPointF> Comb(int teeth, double pitch, double y0, double y1, double x0 = 0)
{
    std::vector<QPointF> p;
    for (int i = 0; i < teeth; ++i) {
        const double x = x0 + i * pitch;
        p.insert(p.end(), {{x, y0}, {x, y1}, {x + pitch / 2, y1}, {x + pitch / 2, y0}});
    }
    return p;
}

} // namespace

// Small shapes forced through the scanline fill: where Qt's fill covers a
// pixel wholly or not at all, the scanline fill does the same; at the edges
// they differ by no more than a sample line's share of a pixel. Under both
// rules, on and off the device's sides, under the view's flipped scale.
TEST(CrowdedFill, CoversWhatQtsFillCoversUpToTheSmoothedEdges)
{
    const double r = 40;
    std::vector<QPointF> star;
    for (int k = 0; k < 5; ++k) {
        const double a = 2 * std::numbers::pi * (2 * k) / 5;
        star.emplace_back(50 + r * std::cos(a), 50 + r * std::sin(a));
    }
    // A square with a square hole, joined by a bridge walked both ways.
    const std::vector<QPointF> ring = {{5, 5}, {95, 5}, {95, 95}, {5, 95}, {5, 5}, {30, 30},
                                       {30, 70}, {70, 70}, {70, 30}, {30, 30}};
    const std::vector<QPointF> slanted = {{-30, 10}, {130, 20.3}, {90, 140}, {10.6, 60.2}};
    const std::vector<QPointF> farCorner = {{-1e9, 50}, {80, 10.5}, {80.5, 90.5}, {1e8, -3e8}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-10, 110);
    std::vector<QPointF> scattered;
    for (int i = 0; i < 60; ++i)
        scattered.emplace_back(u(rng), u(rng));
    const struct {
        const char* name;
        const std::vector<QPointF>* points;
        bool winding;
        QTransform transform;
    } cases[] = {
        {"star, winding", &star, true, {}},
        {"star, odd-even", &star, false, {}},
        {"ring with its bridge", &ring, true, QTransform::fromTranslate(3.3, 2.7)},
        {"beyond the sides", &slanted, true, {}},
        {"flipped and scaled", &slanted, true, QTransform(0.7, 0, 0, -0.8, 5.5, 110.25)},
        {"a corner far off", &farCorner, true, {}},
        {"scattered points, winding", &scattered, true, {}},
        {"scattered points, odd-even", &scattered, false, QTransform::fromTranslate(0.5, 0.25)},
    };
    const QColor fill(40, 160, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage qt(100, 100, QImage::Format_RGB32), ours(100, 100, QImage::Format_RGB32);
        qt.fill(Qt::white);
        ours.fill(Qt::white);
        {
            QPainter p(&qt);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(c.transform);
            p.fillPath(PathOf(*c.points, c.winding), fill);
        }
        {
            QPainter p(&ours);
            p.setTransform(c.transform);
            CrowdedFillScratch scratch;
            const QBrush brush(fill);
            FillCrowded(p, c.points->data(), int(c.points->size()), c.winding, &brush, 1, scratch);
        }
        const QImage edges = EdgePixels(*c.points, c.transform, qt.size());
        int inner = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (edges.pixel(x, y) != qRgb(255, 255, 255))
                    continue;
                ++inner;
                // Qt's smoothing may still leave a trace a pixel further.
                ASSERT_LE(LargestDifference(ours.copy(x, y, 1, 1), qt.copy(x, y, 1, 1)), 2) << x << ", " << y;
            }
        EXPECT_GT(inner, 1000);
        // At the edges: the same area, and a pixel differs by more than a
        // sample line's share of the fill's contrast only where edges meet
        // (Qt's own coverage is folded there, not exact).
        double qtArea = 0, ourArea = 0;
        int edgePixels = 0, apart = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                qtArea += 255 - qRed(qt.pixel(x, y));
                ourArea += 255 - qRed(ours.pixel(x, y));
                if (edges.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                ++edgePixels;
                apart += std::abs(qRed(qt.pixel(x, y)) - qRed(ours.pixel(x, y))) > 215 / CrowdedFillSubRows + 3;
            }
        EXPECT_NEAR(ourArea, qtArea, qtArea * 0.01);
        EXPECT_LE(apart, edgePixels / 20);
    }
}

// A comb whose teeth cross every row, through the canvas: measured crowded,
// filled by the scanline fill with a solid brush and with a hatch on its
// white back, it shows what Qt's fill shows away from the teeth's edges.
// Ordinary fills (a fine 200,000-point outline, a parcel with islands joined
// by bridges, shapes cut by the view) are not crowded at any zoom and stay
// Qt's pixel for pixel.
TEST(CrowdedFill, ACombIsCrowdedAndOrdinaryFillsStayQts)
{
    const QSize size(6400, 120);
    const std::vector<QPointF> comb = Comb(400, 16, 10, 110, 0.25);
    CrowdedFillScratch scratch;
    EXPECT_TRUE(RowsCrowded(comb.data(), int(comb.size()), QTransform(), size.width(), size.height(), scratch));
    for (const bool hatch : {false, true}) {
        SCOPED_TRACE(hatch ? "hatch" : "solid");
        QImage canvasPicture(size, QImage::Format_RGB32), qt(size, QImage::Format_RGB32);
        canvasPicture.fill(Qt::white);
        qt.fill(Qt::white);
        const BrushSpec brush{hatch ? BrushKind::Hatch : BrushKind::Solid, 0x0000FF, 255, 2, 0xFFFFFF, true};
        {
            QPainter p(&canvasPicture);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterCanvas canvas(p);
            canvas.setBrush(brush);
            canvas.fillPolygon(comb.data(), int(comb.size()));
            canvas.End();
        }
        {
            QPainter p(&qt);
            p.setRenderHint(QPainter::Antialiasing);
            QBrush b(ColorToGdiPlusColor(0x0000FF), hatch ? Qt::FDiagPattern : Qt::SolidPattern);
            if (hatch)
                p.fillPath(PathOf(comb, true), Qt::white);
            p.fillPath(PathOf(comb, true), b);
        }
        const QImage edges = EdgePixels(comb, QTransform(), size);
        int compared = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (edges.pixel(x, y) == qRgb(255, 255, 255)) {
                    ++compared;
                    ASSERT_EQ(QColor(canvasPicture.pixel(x, y)), QColor(qt.pixel(x, y))) << x << ", " << y;
                }
        EXPECT_GT(compared, 20000);
    }

    std::vector<QPointF> outline;
    for (int k = 0; k < 200000; ++k) {
        const double a = 2 * std::numbers::pi * k / 200000, r = 500 + 3 * std::sin(a * 300);
        outline.emplace_back(800 + r * std::cos(a), 520 + r * std::sin(a));
    }
    // A parcel round 400 buildings, joined one to the next by bridges walked
    // there and back, column by column.
    std::vector<QPointF> parcel = {{0, 0}};
    std::vector<QPointF> corners;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const QPointF c(25 + 50 * i, 25 + 50 * (i % 2 ? 19 - j : j));
            parcel.insert(parcel.end(), {c, c + QPointF(0, 20), c + QPointF(20, 20), c + QPointF(20, 0), c});
            corners.push_back(c);
        }
    parcel.insert(parcel.end(), corners.rbegin(), corners.rend());
    parcel.insert(parcel.end(), {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    const std::vector<QPointF>* ordinary[] = {&outline, &parcel};
    for (const std::vector<QPointF>* shape : ordinary) {
        SCOPED_TRACE(shape == &outline ? "outline" : "parcel");
        for (const double zoom : {0.05, 0.3, 1.0, 4.0}) {
            SCOPED_TRACE(zoom);
            const QTransform t = QTransform::fromScale(zoom, -zoom) * QTransform::fromTranslate(10, 1070);
            EXPECT_FALSE(RowsCrowded(shape->data(), int(shape->size()), t, 1920, 1080, scratch));
            QImage canvasPicture(1920, 1080, QImage::Format_RGB32), qt(1920, 1080, QImage::Format_RGB32);
            canvasPicture.fill(Qt::white);
            qt.fill(Qt::white);
            {
                QPainter p(&canvasPicture);
                p.setRenderHint(QPainter::Antialiasing);
                p.setTransform(t);
                QPainterCanvas canvas(p);
                canvas.setBrush(BrushSpec{BrushKind::Solid, 0x40C040});
                canvas.fillPolygon(shape->data(), int(shape->size()));
                canvas.End();
            }
            {
                QPainter p(&qt);
                p.setRenderHint(QPainter::Antialiasing);
                p.setTransform(t);
                p.fillPath(PathOf(*shape, true), ColorToGdiPlusColor(0x40C040));
            }
            EXPECT_TRUE(canvasPicture == qt);
        }
    }
}

// A wide pen strokes a crowded outline as lines: the teeth's sides are
// drawn, each as wide as the pen, and nothing between the teeth.
TEST(CrowdedFill, AWidePenStrokesACrowdedOutline)
{
    const std::vector<QPointF> comb = Comb(400, 12, 10, 110);
    QImage picture(4800, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterCanvas canvas(p);
        PenSpec pen;
        pen.width = 3;
        canvas.setPen(pen);
        canvas.strokePolygon(comb.data(), int(comb.size()));
        canvas.End();
    }
    for (int i = 1; i < 400; i += 37) {
        EXPECT_EQ(QColor(picture.pixel(i * 12, 60)), QColor(Qt::black)) << i;
        EXPECT_EQ(QColor(picture.pixel(i * 12 + 6, 60)), QColor(Qt::black)) << i;
        EXPECT_EQ(QColor(picture.pixel(i * 12 + 3, 60)), QColor(Qt::white)) << i;
        EXPECT_EQ(QColor(picture.pixel(i * 12 + 9, 60)), QColor(Qt::white)) << i;
    }
}

TEST(CrowdedFill, ARowOnlyPartlyInsideABodyBeyondBothSidesKeepsItsPart)
{
    // No edge of this body crosses the device: its sides lie beyond both of
    // them and its top and bottom are level, half way down rows 10 and 89.
    for (const bool winding : {true, false}) {
        SCOPED_TRACE(winding ? "winding" : "odd-even");
        const std::vector<QPointF> body = {{-50, 10.5}, {150, 10.5}, {150, 89.5}, {-50, 89.5}};
        QImage qt(100, 100, QImage::Format_RGB32), ours(100, 100, QImage::Format_RGB32);
        qt.fill(Qt::white);
        ours.fill(Qt::white);
        const QColor fill(0, 0, 0);
        {
            QPainter p(&qt);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(PathOf(body, winding), fill);
        }
        {
            QPainter p(&ours);
            CrowdedFillScratch scratch;
            const QBrush brush(fill);
            FillCrowded(p, body.data(), int(body.size()), winding, &brush, 1, scratch);
        }
        for (const int y : {9, 10, 11, 50, 88, 89, 90})
            for (const int x : {0, 50, 99})
                EXPECT_NEAR(qRed(ours.pixel(x, y)), qRed(qt.pixel(x, y)), 40) << x << ", " << y;
    }
}

TEST(CrowdedFill, ADashedWidePenStrokesACrowdedOutlineInDashes)
{
    // The dashes go in pieces of the outline: every tooth, early or late in
    // the outline, still shows dashes and gaps along its side.
    const std::vector<QPointF> comb = Comb(400, 12, 10, 110);
    QImage picture(4800, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        QPainterCanvas canvas(p);
        PenSpec pen;
        pen.width = 3;
        pen.style = lsDash;
        canvas.setPen(pen);
        canvas.strokePolygon(comb.data(), int(comb.size()));
        canvas.End();
    }
    for (int i = 1; i < 400; i += 37) {
        int dark = 0, light = 0;
        for (int y = 15; y < 105; ++y)
            (qRed(picture.pixel(i * 12, y)) < 128 ? dark : light) += 1;
        EXPECT_GT(dark, 15) << i;
        EXPECT_GT(light, 15) << i;
    }
}
