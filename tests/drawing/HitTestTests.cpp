#include "drawing/HitTest.h"

#include "common/TestElements.h"
#include "drawing/PaintedElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(HandleToleranceTest, FollowsZoomWithMinimumThree)
{
    struct Case {
        double zoom;
        int expected;
    };
    const Case cases[] = {
        {1.0, 10}, {5.0, 3}, {0.5, 20},
        {0.8, 12},  // 12.5 rounds to the even neighbour
        {2.0, 5},  {20.0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandleTolerance(10, c.zoom), c.expected) << "zoom " << c.zoom;
    // A zoom that is not usable keeps the pixel size instead of an absurd tolerance.
    EXPECT_EQ(HandleTolerance(10, 0.0), 10);
    EXPECT_EQ(HandleTolerance(10, std::nan("")), 10);
}

TEST(PointNearSegmentTest, BandWithoutEndCaps)
{
    struct Case {
        int x1, y1, x2, y2, x, y, w;
        bool hit;
    };
    const Case cases[] = {
        // horizontal, w = 4
        {0, 0, 100, 0, 50, 3, 4, true},
        {0, 0, 100, 0, 50, 5, 4, false},
        {0, 0, 100, 0, 50, 4, 4, false},   // the cell of y = 4 lies above the band
        {0, 0, 100, 0, 50, -4, 4, true},
        {0, 0, 100, 0, -2, 0, 4, false},   // no end cap
        {0, 0, 100, 0, 99, 0, 4, true},
        {0, 0, 100, 0, 100, 0, 4, false},
        // reversed direction gives the same band
        {100, 0, 0, 0, 50, 3, 4, true},
        {100, 0, 0, 0, -2, 0, 4, false},
        // vertical
        {10, 0, 10, 100, 13, 50, 4, true},
        {10, 0, 10, 100, 14, 50, 4, false},
        {10, 0, 10, 100, 6, 50, 4, true},
        {10, 0, 10, 100, 10, 101, 4, false},
        // diagonal, both directions
        {0, 0, 100, 100, 52, 48, 4, true},
        {0, 0, 100, 100, 53, 47, 4, false},
        {100, 100, 0, 0, 52, 48, 4, true},
        {0, 100, 100, 0, 52, 52, 4, true},
        {0, 100, 100, 0, 46, 46, 4, false},
        // zero length: never hit
        {5, 5, 5, 5, 5, 5, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNearSegment(c.x1, c.y1, c.x2, c.y2, c.x, c.y, c.w), c.hit)
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") at " << c.x << "," << c.y;
}

TEST(HitOutlineTest, SegmentsByKindAndClosingEdge)
{
    const std::vector<DPunkt> box = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    const GElement rect = MakeElement(ekRectangle, box);
    const GElement polygon = MakeElement(ekPolygon, box);
    const GElement polyline = MakeElement(ekPolyline, box);
    // The closing edge (last point back to point 0) belongs to closed shapes only.
    EXPECT_TRUE(HitOutline(rect, 0, 25, 4));
    EXPECT_TRUE(HitOutline(polygon, 0, 25, 4));
    EXPECT_FALSE(HitOutline(polyline, 0, 25, 4));
    // Inside a closed shape, away from its outline, is no hit.
    EXPECT_FALSE(HitOutline(rect, 50, 25, 4));
    EXPECT_TRUE(HitOutline(polyline, 100, 25, 4));

    // Element coordinates are rounded before the band is built.
    const GElement line = MakeElement(ekLine, {{0.4, 0.4}, {100.4, 0.4}});
    EXPECT_TRUE(HitOutline(line, 50, 3, 4));
    EXPECT_FALSE(HitOutline(line, 50, 4, 4));

    // Kinds without an outline test, and elements without points.
    EXPECT_FALSE(HitOutline(MakeElement(ekRoundRect, {{0, 0}, {100, 0}, {5, 5}}), 50, 0, 4));
    EXPECT_FALSE(HitOutline(MakeElement(ekLine, {}), 0, 0, 4));
    EXPECT_FALSE(HitOutline(MakeElement(ekText, {{0, 0}}), 0, 0, 4));
}

TEST(HitOutlineTest, TextIsHitAnywhereInsideItsRotatedBox)
{
    // A 200 x 40 box turned by 30 degrees about point 0 = (1000, 1000).
    const double a = 30.0 * std::numbers::pi / 180.0;
    auto turned = [&](double dx, double dy) {
        return DPunkt{1000 + dx * std::cos(a) - dy * std::sin(a), 1000 + dx * std::sin(a) + dy * std::cos(a)};
    };
    const GElement text = MakeElement(ekText, {turned(0, 0), turned(0, 40), turned(200, 40), turned(200, 0)});
    const DPunkt centre = turned(100, 20);
    EXPECT_TRUE(HitOutline(text, int(centre.x), int(centre.y), 1)); // far from every edge
    const DPunkt nearEnd = turned(190, 5);
    EXPECT_TRUE(HitOutline(text, int(nearEnd.x), int(nearEnd.y), 1));
    // Inside the unrotated box's area but outside the turned one.
    EXPECT_FALSE(HitOutline(text, 1190, 1010, 1));
    const DPunkt below = turned(100, -15);
    EXPECT_FALSE(HitOutline(text, int(below.x), int(below.y), 1));
}

TEST(HandleHitTest, VertexSquaresAreHalfOpen)
{
    GElement line = MakeElement(ekLine, {{100.4, 200.6}, {500, 200}});
    struct Case {
        int x, y;
        bool hit;
    };
    // Handle (100.4, 200.6) is tested as (100, 201); d = 10 at zoom 1.
    const Case cases[] = {
        {90, 201, true}, {110, 201, false}, {109, 201, true}, {89, 201, false},
        {100, 191, true}, {100, 211, false}, {100, 210, true}, {100, 190, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitVertexHandle(line, c.x, c.y, 1.0, 10), c.hit) << c.x << "," << c.y;
    // At zoom 5 the square shrinks to the minimum 3.
    EXPECT_TRUE(HitVertexHandle(line, 97, 201, 5.0, 10));
    EXPECT_FALSE(HitVertexHandle(line, 96, 201, 5.0, 10));
    // At zoom 0.5 it grows to 20.
    EXPECT_TRUE(HitVertexHandle(line, 80, 201, 0.5, 10));
    EXPECT_FALSE(HitVertexHandle(line, 79, 201, 0.5, 10));
}

TEST(HandleHitTest, MidpointCirclesAndHandlesOnTheOutline)
{
    GElement poly = MakeElement(ekPolyline, {{0, 0}, {100, 0}, {200, 0}});
    EXPECT_TRUE(HitMidpointHandle(poly, 50, 0, 1.0, 10));
    EXPECT_TRUE(HitMidpointHandle(poly, 58, 0, 1.0, 10));
    EXPECT_FALSE(HitMidpointHandle(poly, 57, 7, 1.0, 10)); // in the square's corner, outside the circle
    EXPECT_FALSE(HitMidpointHandle(poly, 75, 0, 1.0, 10));

    // On a vertex or a segment midpoint the outline-off-handles test says no.
    EXPECT_FALSE(HitOutlineOffHandles(poly, 100, 0, 1.0, 4, 10));
    EXPECT_FALSE(HitOutlineOffHandles(poly, 50, 0, 1.0, 4, 10));
    EXPECT_FALSE(HitOutlineOffHandles(poly, 150, 1, 1.0, 4, 10));
    EXPECT_TRUE(HitOutlineOffHandles(poly, 75, 0, 1.0, 4, 10));
    EXPECT_TRUE(HitOutlineOffHandles(poly, 125, 2, 1.0, 4, 10));
    EXPECT_FALSE(HitOutlineOffHandles(poly, 75, 20, 1.0, 4, 10));

    // A rectangle's closing edge has its midpoint handle too.
    GElement rect = MakeElement(ekRectangle, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    EXPECT_TRUE(HitMidpointHandle(rect, 0, 25, 1.0, 10));
    EXPECT_FALSE(HitOutlineOffHandles(rect, 0, 25, 1.0, 4, 10));
    EXPECT_FALSE(HitOutlineOffHandles(rect, 0, 42, 1.0, 4, 10)); // in the square of the vertex (0, 50)
    EXPECT_TRUE(HitOutlineOffHandles(rect, 0, 12, 1.0, 4, 10));

    // A text: its box corners are its handles.
    GElement text = MakeElement(ekText, {{0, 0}, {0, 40}, {200, 40}, {200, 0}});
    EXPECT_FALSE(HitOutlineOffHandles(text, 2, 2, 1.0, 4, 10));
    EXPECT_TRUE(HitOutlineOffHandles(text, 100, 20, 1.0, 4, 10));

    GElement empty = MakeElement(ekLine, {});
    EXPECT_FALSE(HitOutlineOffHandles(empty, 0, 0, 1.0, 4, 10));
}

TEST(HandleSearchTest, FirstHandleInOrderOrNone)
{
    GElement empty = MakeElement(ekPolyline, {});
    DPunkt r = FindVertexHandle(empty, 0, 0, 1.0, 10);
    EXPECT_TRUE(IsNoHandle(r));
    EXPECT_EQ(r.x, -10000.0);
    EXPECT_EQ(r.y, -10000.0);

    GElement line = MakeElement(ekLine, {{100.4, 200.6}, {105, 200}});
    // Both handles cover the cursor; the first in point order answers, with
    // its exact coordinates.
    r = FindVertexHandle(line, 102.6, 200.4, 1.0, 10);
    EXPECT_DOUBLE_EQ(r.x, 100.4);
    EXPECT_DOUBLE_EQ(r.y, 200.6);
    EXPECT_TRUE(IsNoHandle(FindVertexHandle(line, 300, 300, 1.0, 10)));
    // The cursor is rounded before the test: 109.4 -> 109 lies inside the circle, 110.6 -> 111 not.
    GElement one = MakeElement(ekLine, {{100, 0}, {400, 0}});
    EXPECT_FALSE(IsNoHandle(FindVertexHandle(one, 109.4, 0, 1.0, 10)));
    EXPECT_TRUE(IsNoHandle(FindVertexHandle(one, 110.6, 0, 1.0, 10)));

    r = FindMidpointHandle(one, 251, 3, 1.0, 10);
    EXPECT_DOUBLE_EQ(r.x, 250.0);
    EXPECT_DOUBLE_EQ(r.y, 0.0);

    // An ellipse's first vertex handle is its centre.
    std::vector<DPunkt> outline;
    for (int k = 0; k < 60; ++k)
        outline.push_back({500 + 100 * std::cos(6.0 * k * std::numbers::pi / 180.0),
                           300 + 50 * std::sin(6.0 * k * std::numbers::pi / 180.0)});
    GElement ellipse = MakeElement(ekEllipse, outline);
    r = FindVertexHandle(ellipse, 502, 301, 1.0, 10);
    EXPECT_NEAR(r.x, 500.0, 1e-9);
    EXPECT_NEAR(r.y, 300.0, 1e-9);
    r = FindVertexHandle(ellipse, 400, 300, 1.0, 10); // point 30 (180 degrees)
    EXPECT_NEAR(r.x, 400.0, 1e-9);
    // Arcs and ellipses have no midpoint handles, even with a stale cache.
    ellipse.MidpointHandles = {{450, 300}};
    EXPECT_TRUE(IsNoHandle(FindMidpointHandle(ellipse, 450, 300, 1.0, 10)));
    EXPECT_FALSE(HitMidpointHandle(ellipse, 450, 300, 1.0, 10));
}

// The places near a point are the same whether the painted bounds were filed
// in cells or not: small and long elements, ones that reach everywhere,
// points beyond every element, and a list that lost elements since the pass.
TEST(PaintedNearTest, FiledCellsFindWhatALookAtEachFinds)
{
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    PaintedElements painted;
    for (std::uint32_t i = 0; i < 20000; ++i) {
        if (next(3) == 0)
            continue; // not painted
        painted.Indices.push_back(i);
        if (next(500) == 0) {
            painted.Reach.push_back(PaintedElements::Everywhere);
            continue;
        }
        const int x = next(1000000) - 200000, y = next(600000);
        const int w = next(10) == 0 ? next(400000) : next(3000);
        const int h = next(10) == 0 ? next(300000) : next(3000);
        painted.Reach.push_back({x, y, x + w, y + h});
    }
    PaintedElements filed = painted;
    filed.FileByPlace();
    ASSERT_TRUE(filed.Filed);
    std::vector<std::uint32_t> a, b;
    std::size_t found = 0;
    for (int q = 0; q < 400; ++q) {
        const int x = next(1400000) - 400000, y = next(1000000) - 200000;
        const int reach = next(4) == 0 ? next(50000) : next(200);
        const std::size_t count = q % 5 == 0 ? 12000 : 20000;
        painted.Near(count, x, y, reach, a);
        filed.Near(count, x, y, reach, b);
        EXPECT_EQ(a, b) << "at " << x << ", " << y << " within " << reach;
        found += a.size();
    }
    EXPECT_GT(found, 400u * 20); // the queries found more than the everywhere ones
}
