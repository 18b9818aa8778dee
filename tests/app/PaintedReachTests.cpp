// Where a painting reaches: every pixel that painter calls change on a
// picture lies in the tiles the recorder marks for the same calls, so a view
// that restores only those tiles leaves no mark behind.

#include "app/views/PaintedReach.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The pixels the painting changed on white that lie outside the marked tiles.
int PixelsOutside(const std::function<void(QPainter&)>& paint, const QTransform& transform, int* changed)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setTransform(transform);
        paint(p);
    }
    PaintedTiles tiles;
    tiles.reset(picture.size());
    {
        ReachRecorder recorder(picture, tiles);
        QPainter p(&recorder);
        p.setTransform(transform);
        paint(p);
    }
    QImage marked(picture.size(), QImage::Format_RGB32);
    marked.fill(Qt::white);
    {
        QPainter p(&marked);
        for (const QRect& r : tiles.rects())
            p.fillRect(r, Qt::black);
    }
    int outside = 0;
    *changed = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                ++*changed;
                outside += marked.pixel(x, y) == qRgb(255, 255, 255);
            }
    return outside;
}

} // namespace

TEST(PaintedReach, EveryChangedPixelLiesInTheMarkedTiles)
{
    const QTransform upright;
    // A view's mapping: y upwards, scaled, moved.
    const QTransform view(0.5, 0, 0, -0.5, 20, 190);
    const QTransform turned = QTransform().translate(150, 100).rotate(33).scale(1.5, 0.8);
    QImage stamp(24, 10, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::red);
    struct Case {
        const char* name;
        QTransform transform;
        std::function<void(QPainter&)> paint;
    };
    const Case cases[] = {
        {"wide slanted line, square cap", upright, [](QPainter& p) {
             p.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::SquareCap));
             p.drawLine(QPointF(10, 10), QPointF(290, 170));
         }},
        {"sharp miter join", upright, [](QPainter& p) {
             p.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
             const QPointF v[3] = {{40, 150}, {150, 130}, {40, 110}};
             p.drawPolyline(v, 3);
         }},
        {"antialiased cosmetic lines under the view", view, [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Qt::blue, 0));
             p.drawLine(QPointF(0, 0), QPointF(500, 300));
             p.drawLine(QPointF(-2000, 40), QPointF(2000, 41));  // far past the picture
         }},
        {"wide pen under the view", view, [](QPainter& p) {
             QColor c(0, 128, 0, 140);
             p.setPen(QPen(c, 12));
             p.drawLine(QPointF(30, 30), QPointF(400, 250));
         }},
        {"ellipse outline and filled circle", upright, [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Qt::black, 3));
             p.drawEllipse(QRectF(20, 20, 250, 150));
             p.setBrush(Qt::gray);
             p.drawEllipse(QPointF(150, 95), 12, 12);
         }},
        {"frame and filled rectangle", upright, [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1, Qt::DashLine));
             p.drawRect(QRect(15, 15, 260, 160));
             p.fillRect(QRect(100, 60, 30, 20), Qt::yellow);
         }},
        {"points, path and arc", upright, [](QPainter& p) {
             p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
             p.drawPoint(QPointF(5, 5));
             p.drawPoint(QPointF(295, 195));
             QPainterPath path(QPointF(30, 180));
             path.cubicTo(QPointF(100, -80), QPointF(200, 280), QPointF(280, 20));
             p.drawPath(path);
             p.drawArc(QRectF(60, 40, 120, 120), 30 * 16, 200 * 16);
         }},
        {"texts, italic and turned", turned, [](QPainter& p) {
             QFont f;
             f.setPixelSize(22);
             f.setItalic(true);
             p.setFont(f);
             p.drawText(QPointF(-60, 0), QStringLiteral("Żerdź Wf 123"));
             p.fillRect(QRectF(-10, 10, 60, 14), Qt::white);
             p.drawText(QPointF(-10, 22), QStringLiteral("N:1.5% R:40m"));
         }},
        {"images turned and scaled", turned, [&stamp](QPainter& p) {
             p.drawImage(QPointF(-30, -20), stamp);
             p.drawImage(QRectF(10, 10, 50, 30), stamp);
         }},
    };
    for (const Case& c : cases) {
        int changed = 0;
        EXPECT_EQ(PixelsOutside(c.paint, c.transform, &changed), 0) << c.name;
        EXPECT_GT(changed, 0) << c.name;  // the case paints something
    }
}

TEST(PaintedReach, TilesJoinIntoRowsOfTheRegionAndCopyOnlyThemselves)
{
    PaintedTiles tiles;
    tiles.reset(QSize(100, 40));  // the last column and row are cut short
    EXPECT_TRUE(tiles.isEmpty());
    tiles.addRect(2, 2, 40, 3);      // tiles 0..2 of row 0
    tiles.addRect(99, 39, 500, 90);  // the corner tile, reaching past the picture
    tiles.addRect(-50, -50, -1, -1); // outside: nothing
    const std::vector<QRect> expected = {QRect(0, 0, 48, 16), QRect(96, 32, 4, 8)};
    EXPECT_EQ(tiles.rects(), expected);
    EXPECT_TRUE(tiles.region().xored(QRegion(expected[0]).united(expected[1])).isEmpty());

    QImage from(100, 40, QImage::Format_RGB32), into(100, 40, QImage::Format_RGB32);
    from.fill(Qt::red);
    into.fill(Qt::white);
    CopyTiles(tiles, from, into);
    EXPECT_EQ(into.pixel(47, 15), qRgb(255, 0, 0));
    EXPECT_EQ(into.pixel(48, 15), qRgb(255, 255, 255));
    EXPECT_EQ(into.pixel(47, 16), qRgb(255, 255, 255));
    EXPECT_EQ(into.pixel(99, 39), qRgb(255, 0, 0));
    EXPECT_EQ(into.pixel(95, 39), qRgb(255, 255, 255));

    // A value that is no number marks everything: never too little.
    tiles.reset(QSize(100, 40));
    tiles.addSegment(0, 0, std::nan(""), 5, 2);
    EXPECT_TRUE(tiles.region().xored(QRegion(0, 0, 100, 40)).isEmpty());
}

TEST(PaintedReach, TilesAreInTheBoxsOwnPixelsAndAHugePenMarksAllAtOnce)
{
    // On a scaled screen the box is painted in its own pixels, as its updates
    // ask: a line at (100, 100) marks the tile there, not one twice as far.
    QImage scaled(320, 192, QImage::Format_RGB32);
    scaled.setDevicePixelRatio(2.0);
    PaintedTiles tiles;
    tiles.reset(QSize(320, 192));
    {
        ReachRecorder recorder(scaled, tiles);
        QPainter p(&recorder);
        p.drawLine(QPointF(100, 100), QPointF(101, 100));
    }
    const std::vector<QRect> marked = tiles.rects();
    ASSERT_FALSE(marked.empty());
    for (const QRect& r : marked)
        EXPECT_TRUE(r.intersects(QRect(80, 80, 40, 40))) << r.x() << "," << r.y();

    // A pen wider than any picture: every tile, without a piece per tile of
    // its reach or an integer overflow.
    PaintedTiles all;
    all.reset(QSize(320, 192));
    {
        ReachRecorder recorder(scaled, all);
        QPainter p(&recorder);
        p.setPen(QPen(Qt::black, 1e12));
        p.drawLine(QPointF(-1e9, 5), QPointF(1e9, 7));
    }
    QRegion covered;
    for (const QRect& r : all.rects())
        covered += r;
    EXPECT_EQ(covered, QRegion(0, 0, 320, 192));
}
