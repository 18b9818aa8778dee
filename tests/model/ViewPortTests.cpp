// The view mapping shared by painting, the mouse, the snap search and the
// tools, at zoom 1 without scrolling and at another zoom with both offsets set.

#include "model/ViewPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUpp = 2.3516;

// A view 600 x 400 pixels (1411 x 941 sheet units) at zoom 2.5, scrolled by (-300, 120).
ViewPort ZoomedScrolled()
{
    return ViewPort(ViewSize::FromPixels(600, 400, kUpp), kUpp, 2.5, -300, 120);
}

}  // namespace

// Worked by hand: a dropped zoom or a flipped scroll sign in either direction
// of the mapping changes one of these values.
TEST(ViewPort, KnownPointsAtAZoomAndScroll)
{
    const ViewPort v = ZoomedScrolled();
    // (123, 45) px -> Xs 289, Ys 106 -> sheet (589, 715) -> element (235.6, 286).
    const MousePosition p = v.fromPixel(123, 45);
    EXPECT_EQ(p.xs, 289);
    EXPECT_EQ(p.ys, 106);
    EXPECT_EQ(p.sheetX, 589);
    EXPECT_EQ(p.sheetY, 715);
    EXPECT_DOUBLE_EQ(p.elemX, 235.6);
    EXPECT_DOUBLE_EQ(p.elemY, 286.0);
    EXPECT_EQ(p.roundedElemX, 236);
    EXPECT_EQ(p.roundedElemY, 286);
    // (10, 390) px -> Xs 24, Ys 917 -> sheet (324, -96) -> element (129.6, -38.4).
    const MousePosition q = v.fromPixel(10, 390);
    EXPECT_DOUBLE_EQ(q.elemX, 129.6);
    EXPECT_DOUBLE_EQ(q.elemY, -38.4);

    struct Case {
        double ex, ey;
        QPoint px;
    };
    const Case cases[] = {
        {235.6, 286.0, {123, 45}},  // logical (289, 835)
        {100.0, 200.0, {-21, 137}}, // logical (-50, 620)
        {-40.0, 10.0, {-170, 338}}, // logical (-400, 145)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v.elementToPixel(c.ex, c.ey), c.px) << c.ex << "," << c.ey;
        const QPointF painted = v.logicalToPixel().map(QPointF(v.logicalX(c.ex), v.logicalY(c.ey)));
        EXPECT_NEAR(painted.x(), v.elementToPixelF(c.ex, c.ey).x(), 1e-9);
        EXPECT_NEAR(painted.y(), v.elementToPixelF(c.ex, c.ey).y(), 1e-9);
    }
    EXPECT_EQ(v.logicalPoint(100.0, 200.0), QPoint(-50, 620));
}

TEST(ViewPort, MouseAndPaintingAgree)
{
    const double upp = 2.3516;
    const ViewSize size = ViewSize::FromPixels(600, 400, upp);
    EXPECT_EQ(size.sheetWidth, 1411);
    EXPECT_EQ(size.sheetHeight, 941);
    EXPECT_EQ(size.extraRows, 170);

    const ViewPort plain(size, upp, 1.0, 0, 0);
    const MousePosition p = plain.fromPixel(100, 400);
    EXPECT_EQ(p.xs, 235);
    EXPECT_EQ(p.sheetX, 235);
    EXPECT_EQ(p.sheetY, 0);

    const ViewPort zoomed(size, upp, 2.5, -300, 120);
    for (QPoint px : {QPoint(0, 0), QPoint(123, 45), QPoint(599, 399), QPoint(300, 200)}) {
        const MousePosition m = zoomed.fromPixel(px.x(), px.y());
        // The element point under the mouse is painted back at that pixel.
        EXPECT_EQ(zoomed.elementToPixel(m.elemX, m.elemY), px);
        const QPointF painted =
            zoomed.logicalToPixel().map(QPointF(zoomed.logicalX(m.elemX), zoomed.logicalY(m.elemY)));
        EXPECT_NEAR(painted.x(), px.x(), 0.5);
        EXPECT_NEAR(painted.y(), px.y(), 0.5);
    }
    // The sheet origin lies at the scroll offsets: bottom-left with no scroll.
    const QPointF origin = plain.logicalToPixel().map(QPointF(0, 0));
    EXPECT_NEAR(origin.x(), 0.0, 1e-9);
    EXPECT_NEAR(origin.y(), 941 / upp, 1e-9);
}

TEST(ViewPort, OnePixelHighView)
{
    const ViewSize size = ViewSize::FromPixels(10, 1, 2.3516);
    EXPECT_EQ(size.height, 1);
    EXPECT_EQ(size.extraRows, 0);
    EXPECT_EQ(size.sheetHeight, 2);
}

TEST(ViewPort, ZoomAboutTheCentrePanAndFit)
{
    const ViewPort v(ViewSize::FromPixels(600, 400, kUpp), kUpp, 1.0, 100, -50);
    const ViewPort z = v.zoomedAboutCentre(2.0);
    EXPECT_DOUBLE_EQ(z.zoom(), 2.0);
    // Centre (705, 470): 705 - nearest(605 * 2), 470 - nearest(520 * 2).
    EXPECT_EQ(z.scrollX(), -505);
    EXPECT_EQ(z.scrollY(), -570);
    const MousePosition before = v.fromPixel(300, 200), after = z.fromPixel(300, 200);
    EXPECT_NEAR(after.elemX, before.elemX, 0.5);
    EXPECT_NEAR(after.elemY, before.elemY, 0.5);

    // The cursor moved 30 scaled pixels right and 20 up: the sheet follows it.
    const ViewPort p = v.panned(100, 200, 130, 180);
    EXPECT_EQ(p.scrollX(), 130);
    EXPECT_EQ(p.scrollY(), -30);
    EXPECT_DOUBLE_EQ(p.zoom(), 1.0);

    // A fit keeps the port's size; the view's bottom row holds the sheet's bottom edge.
    const auto f = v.fitted(QRect(0, 0, 600, 400), 2 * 1409, 10);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->zoom(), 0.5, 0.001);
    EXPECT_EQ(f->size(), v.size());
    EXPECT_EQ(f->elementToPixel(0, 0).y(), 399);
    EXPECT_FALSE(v.fitted(QRect(0, 0, 0, 400), 100, 100));
}

// Zoomed out about its centre, a view may shrink its zoom only while every
// pixel still maps to a coordinate within the 32-bit range.
TEST(ViewPort, SmallestZoomKeepsThePixelsWithinTheCoordinateRange)
{
    constexpr double range = 2147483647.0;
    struct Case {
        const char* name;
        double zoom;
        int scrollX, scrollY;
    };
    const Case cases[] = {
        {"at the origin", 1.0, 0, 0},
        {"a river crossing at 0.14 %", 0.0014, -1200, 300},
        {"far out along x", 0.001, -2000000, 0},
    };
    const ViewSize size = ViewSize::FromPixels(600, 400, kUpp);
    for (const Case& c : cases) {
        const ViewPort v(size, kUpp, c.zoom, c.scrollX, c.scrollY);
        const double smallest = v.smallestZoom();
        EXPECT_GT(smallest, 0.0) << c.name;
        EXPECT_LT(smallest, 1e-5) << c.name;
        // The farthest coordinate any corner pixel maps to.
        auto reach = [](const ViewPort& port) {
            double far = 0.0;
            for (const QPoint& corner : {QPoint(0, 0), QPoint(599, 399), QPoint(0, 399), QPoint(599, 0)}) {
                const MousePosition m = port.fromPixel(corner.x(), corner.y());
                far = std::max({far, std::fabs(m.elemX), std::fabs(m.elemY)});
            }
            return far;
        };
        EXPECT_LE(reach(v.zoomedAboutCentre(smallest)), range) << c.name;
        // Half of it would leave the range.
        EXPECT_GT(reach(v.zoomedAboutCentre(smallest / 2)), range) << c.name;
    }
    // A view whose centre lies beyond the range cannot zoom out at all.
    const ViewPort lost(size, kUpp, 1e-6, -2147483000, 0);
    EXPECT_DOUBLE_EQ(lost.smallestZoom(), 1e-6);
}
