/*
 * Tests that PrepareSpline turns a spline's fit points into its Coefficients, and that
 * SplinePointAt evaluates the prepared curve at a parameter from 0 to 1. The helper Through fills
 * FitPoints and FitPointCount before calling PrepareSpline, which must run before any evaluation.
 * The cases cover a worked three-point example, collinear and coincident points, two, one or no
 * points, an oversized count, and 200000 points.
 */
#include "dxf/DxfSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// FitPointCount is set from the list, since PrepareSpline reads the count rather than the list's
// size.
DSpline Through(std::initializer_list<DPunkt> pts)
{
    DSpline s;
    s.FitPoints = pts;
    s.FitPointCount = std::int32_t(s.FitPoints.size());
    PrepareSpline(s);
    return s;
}

void ExpectPoint(const DPunkt& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(DxfSpline, WorkedExample)
{
    DSpline s = Through({{0, 0}, {10, 10}, {20, 0}});
    ASSERT_EQ(s.Coefficients.size(), 5u);
    // For n fit points there are n+2 coefficients: coefficient i+1 is fit point i, and each end is
    // reflected, e.g. 2*(0,0) - (10,15) = (-10,-15).
    ExpectPoint(s.Coefficients[0], -10, -15);
    ExpectPoint(s.Coefficients[1], 0, 0);
    ExpectPoint(s.Coefficients[2], 10, 15);
    ExpectPoint(s.Coefficients[3], 20, 0);
    ExpectPoint(s.Coefficients[4], 30, -15);
    EXPECT_EQ(s.WorkIndex, 3);
    ExpectPoint(SplinePointAt(s, 0), 0, 0);
    ExpectPoint(SplinePointAt(s, 0.5), 10, 10);
    ExpectPoint(SplinePointAt(s, 1), 20, 0);
}

TEST(DxfSpline, CollinearPointsStayOnTheLine)
{
    DSpline s = Through({{0, 0}, {10, 0}, {20, 0}});
    const double xs[] = {-10, 0, 10, 20, 30};
    for (int i = 0; i < 5; ++i)
        ExpectPoint(s.Coefficients[std::size_t(i)], xs[i], 0);
    for (int k = 0; k <= 30; ++k) {
        const DPunkt p = SplinePointAt(s, k / 30.0);
        EXPECT_NEAR(p.y, 0, 1e-12);
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 20 + 1e-9);
    }
    ExpectPoint(SplinePointAt(s, 0.5), 10, 0);
}

TEST(DxfSpline, PassesThroughEveryFitPoint)
{
    DSpline s = Through({{0, 0}, {3, 7}, {9, -2}, {14, 5}, {20, 1}, {26, 9}});
    for (int i = 0; i < 6; ++i) {
        // Fit point i lies at t = i/(n-1), here i/5 for six points.
        const DPunkt p = SplinePointAt(s, i / 5.0);
        ExpectPoint(p, s.FitPoints[std::size_t(i)].x, s.FitPoints[std::size_t(i)].y);
    }
}

TEST(DxfSpline, CoincidentPointsMakeACorner)
{
    DSpline s = Through({{0, 0}, {10, 10}, {10, 10.000001}, {10, 10}, {20, 0}});
    ExpectPoint(s.Coefficients[3], 10, 10.000001);
    // The curve runs through the coincident points (within their spread).
    const DPunkt corner = SplinePointAt(s, 0.5);
    EXPECT_NEAR(corner.x, 10, 1e-9);
    EXPECT_NEAR(corner.y, 10, 1e-5);
}

TEST(DxfSpline, FewFitPoints)
{
    DSpline two = Through({{0, 0}, {10, 0}});
    ASSERT_EQ(two.Coefficients.size(), 4u);
    ExpectPoint(two.Coefficients[0], 0, 0);
    ExpectPoint(two.Coefficients[2], 10, 0);
    ExpectPoint(two.Coefficients[3], 0, 0);
    // With two fit points, t = 0 and t = 1 give 10/6 and 20/3 along x.
    ExpectPoint(SplinePointAt(two, 0), 10.0 / 6, 0);
    ExpectPoint(SplinePointAt(two, 1), 20.0 / 3, 0);

    DSpline one = Through({{6, 3}});
    for (double t : {0.0, 0.5, 1.0})
        ExpectPoint(SplinePointAt(one, t), 4, 2);

    DSpline none = Through({});
    EXPECT_EQ(none.Coefficients.size(), 2u);
    ExpectPoint(SplinePointAt(none, 0.5), 0, 0);
}

TEST(DxfSpline, CountBeyondTheFitPointsIsCapped)
{
    DSpline s;
    s.FitPoints = {{0, 0}, {10, 10}, {20, 0}};
    // A count of 1000 with three points behaves as three, giving the same five coefficients.
    s.FitPointCount = 1000;
    PrepareSpline(s);
    EXPECT_EQ(s.Coefficients.size(), 5u);
    ExpectPoint(SplinePointAt(s, 1), 20, 0);
}

// A long spline is solved as the tridiagonal system it is.
TEST(DxfSpline, LongSpline)
{
    DSpline s;
    // Index 100000 of 199999 spans lands at t = 100000/199999, the value checked below.
    for (int i = 0; i < 200000; ++i)
        s.FitPoints.push_back({double(i), std::sin(i * 0.01)});
    s.FitPointCount = std::int32_t(s.FitPoints.size());
    PrepareSpline(s);
    ExpectPoint(SplinePointAt(s, 1), 199999, std::sin(1999.99));
    const DPunkt mid = SplinePointAt(s, 100000 / 199999.0);
    EXPECT_NEAR(mid.y, std::sin(1000.0), 1e-9);
}

} // namespace
