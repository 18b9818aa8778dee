/*
 * Tests the three-point arc code: the circumcentre and circumradius helpers, the arc walk that
 * returns a whole-number outline with its centre, radius and start and end angles in degrees,
 * ArcState::Compute, and RecalcArcs over a drawing's elements. Each arc test feeds three points
 * through RunArc and checks the outputs, or, on failure, that ExpectUntouched still finds every
 * sentinel. ShortWalkAgreesWithTheFullWalk forces both walk modes on the same random triples and
 * requires identical results.
 */
#include "drawing/ArcGeometry.h"
#include "drawing/ArcGeometryDetail.h"
#include "drawing/GGrafika.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

TArcPoint AP(long double x, long double y) { return TArcPoint(x, y); }

// Every field starts at a sentinel no real result produces (an outline of one point at -7, and -1
// elsewhere), so any write on a failed call shows up.
struct ArcOut {
    TPunktyLuku outline{DPunkt{-7, -7}};
    TArcPoint centre{-1, -1};
    double radius = -1;
    double start = -1;
    double end = -1;
};

// Passes ArcOut's fields as the output arguments. Mode defaults to Auto; only the walk-comparison
// test picks Full or Windowed.
bool RunArc(const TArcPoint& a, const TArcPoint& b, const TArcPoint& c, ArcOut& o,
         arcdetail::WalkMode mode = arcdetail::WalkMode::Auto)
{
    return arcdetail::ArcFrom3Points(a, b, c, o.outline, o.centre, o.radius, o.start, o.end,
                                     mode);
}

void ExpectUntouched(const ArcOut& o)
{
    ASSERT_EQ(o.outline.size(), 1u);
    EXPECT_EQ(o.outline[0].x, -7.0);
    EXPECT_EQ(o.centre.x, -1.0L);
    EXPECT_EQ(o.radius, -1.0);
    EXPECT_EQ(o.start, -1.0);
    EXPECT_EQ(o.end, -1.0);
}

// Compares exactly, not nearly: outline points are whole numbers, so any rounding change fails
// here.
void ExpectOutline(const TPunktyLuku& got, std::vector<std::pair<double, double>> want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].first) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].second) << "point " << i;
    }
}

} // namespace

TEST(CircleCentre, DegenerateTriplesGiveFalseAndLeaveTheCentre)
{
    // Each triple has no unique circle: collinear, repeated, or holding a NaN. The preset centre
    // (-1, -1) must survive each of them.
    const TArcPoint triples[][3] = {
        {AP(0, 0), AP(10, 0), AP(20, 0)},     // collinear, horizontal
        {AP(5, 0), AP(5, 10), AP(5, 20)},     // collinear, vertical
        {AP(0, 0), AP(10, 10), AP(30, 30)},   // collinear, diagonal
        {AP(1, 2), AP(1, 2), AP(7, 9)},       // first two equal
        {AP(1, 2), AP(7, 9), AP(1, 2)},       // first and last equal
        {AP(3, 3), AP(3, 3), AP(3, 3)},
        {AP(0, 0), AP(std::numeric_limits<long double>::quiet_NaN(), 1), AP(2, 0)},
    };
    for (const auto& t : triples) {
        TArcPoint c(-1, -1);
        EXPECT_FALSE(CircleCentreFrom3Points(t[0], t[1], t[2], c));
        EXPECT_EQ(c.x, -1.0L);
        EXPECT_EQ(c.y, -1.0L);
    }
}

TEST(CircleCentre, FindsTheCentreWhateverTheOrderAndAxisAlignment)
{
    // All four points lie on the circle of centre (10, 0) and radius 10; the loops try all 24
    // ordered triples of distinct points, covering vertical and horizontal chords in every order.
    const TArcPoint onCircle[] = {AP(20, 0), AP(10, 10), AP(0, 0), AP(10, -10)};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) {
                if (i == j || j == k || i == k)
                    continue;
                TArcPoint c;
                ASSERT_TRUE(CircleCentreFrom3Points(onCircle[i], onCircle[j], onCircle[k], c));
                EXPECT_NEAR(double(c.x), 10.0, 1e-9);
                EXPECT_NEAR(double(c.y), 0.0, 1e-9);
            }
    // A 3-4-5 right triangle: its hypotenuse (0, 4)-(3, 0) is a diameter, so the radius is 5 / 2 =
    // 2.5.
    EXPECT_FLOAT_EQ(CircumRadius(AP(0, 0), AP(3, 0), AP(0, 4)), 2.5f);
    EXPECT_FLOAT_EQ(CircumRadius(AP(20, 0), AP(10, 10), AP(0, 0)), 10.0f);
}

// Centre (10, 0), radius 10. The outline runs from the third point (20, 0) back to the first; (17,
// 7) is (10 + 10 cos 45°, 10 sin 45°) ≈ (17.07, 7.07) rounded.
TEST(ArcFrom3Points, UpperHalfWorkedExample)
{
    ArcOut o;
    ASSERT_TRUE(RunArc(AP(0, 0), AP(10, 10), AP(20, 0), o));
    EXPECT_NEAR(double(o.centre.x), 10.0, 1e-12);
    EXPECT_NEAR(double(o.centre.y), 0.0, 1e-12);
    EXPECT_EQ(o.radius, 10.0);
    EXPECT_NEAR(o.start, 0.0, 1e-12);
    EXPECT_NEAR(o.end, 3.1 * 180 / std::numbers::pi, 1e-9); // about 177.617
    ExpectOutline(o.outline, {{20, 0}, {17, 7}, {10, 10}, {3, 7}, {0, 0}});
}

// Same circle with the first and last points swapped and the middle point below, so the start and
// end angles trade places.
TEST(ArcFrom3Points, LowerHalfWorkedExampleTakesTheOtherWayRound)
{
    ArcOut o;
    ASSERT_TRUE(RunArc(AP(20, 0), AP(10, -10), AP(0, 0), o));
    EXPECT_NEAR(o.start, 3.1 * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(o.end, 0.0, 1e-12);
    // From 177.617 degrees counter-clockwise over 2 pi - 3.1 through the lower half.
    ExpectOutline(o.outline, {{0, 0}, {3, -7}, {10, -10}, {17, -7}, {20, 0}});
}

TEST(ArcFrom3Points, OutlineSegmentsAreEvenAndAtLeastFour)
{
    // Radius 20, half circle: nearest(20 pi / 24) = 3, raised to 4.
    ArcOut half;
    ASSERT_TRUE(RunArc(AP(-20, 0), AP(0, 20), AP(20, 0), half));
    EXPECT_EQ(half.outline.size(), 5u);

    // Radius 100, three quarters: nearest(100 x 4.71 / 24) = 20 segments.
    ArcOut big;
    // From (100, 0) through (-100, 0) to (0, -100). Arc length about 471 over about 20 segments
    // gives chords near 23.6, inside the 26 bound checked below.
    ASSERT_TRUE(RunArc(AP(100, 0), AP(-100, 0), AP(0, -100), big));
    EXPECT_EQ((big.outline.size() - 1) % 2, 0u);
    EXPECT_GE(big.outline.size(), 19u);
    for (size_t k = 1; k < big.outline.size(); ++k) {
        const double d = std::hypot(big.outline[k].x - big.outline[k - 1].x,
                                    big.outline[k].y - big.outline[k - 1].y);
        EXPECT_LE(d, 26.0);
    }
}

TEST(ArcFrom3Points, OutlinePointsAreWholeNumbersForFractionalPicks)
{
    ArcOut o;
    // The fractional picks round to ends at x 100 and x 0. The outline begins at the end nearer
    // (99.6, 0.2), as in the worked examples.
    ASSERT_TRUE(RunArc(AP(0.4, 0.3), AP(50.2, 49.7), AP(99.6, 0.2), o));
    for (const DPunkt& p : o.outline) {
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
    }
    EXPECT_EQ(o.outline.front().x, 100.0);
    EXPECT_EQ(o.outline.back().x, 0.0);
}

TEST(ArcFrom3Points, DegenerateInputsGiveFalseAndWriteNothing)
{
    // Collinear, equal points, not finite.
    ArcOut o;
    EXPECT_FALSE(RunArc(AP(0, 0), AP(10, 0), AP(20, 0), o));
    ExpectUntouched(o);
    EXPECT_FALSE(RunArc(AP(0, 0), AP(0, 0), AP(20, 5), o));
    ExpectUntouched(o);
    EXPECT_FALSE(RunArc(AP(0, 0), AP(std::numeric_limits<long double>::infinity(), 3), AP(20, 5), o));
    ExpectUntouched(o);

    // A and C round to the same walk position: both angles coincide.
    EXPECT_FALSE(RunArc(AP(0, 0), AP(10, 10), AP(0.3, 0.2), o));
    ExpectUntouched(o);
}

TEST(ArcFrom3Points, AbsurdRadiiEndQuickly)
{
    // Nearly collinear: a radius of about 1e11 sheet units is refused at once.
    ArcOut o;
    // Half-chord 500000 and sagitta 1 give r = (500000² + 1²) / (2 × 1) ≈ 1.25e11.
    EXPECT_FALSE(RunArc(AP(0, 0), AP(500000, 1), AP(1000000, 0), o));
    ExpectUntouched(o);

    // A half circle of radius 1e8 is walked only near its ends, and its
    // outline is capped to what one element holds.
    ArcOut h;
    ASSERT_TRUE(RunArc(AP(0, 0), AP(1e8, 1e8), AP(2e8, 0), h));
    EXPECT_EQ(h.radius, 1e8);
    EXPECT_LE(h.outline.size(), size_t(MaxElementPoints));
    EXPECT_EQ((h.outline.size() - 1) % 2, 0u);
    EXPECT_EQ(h.outline.front().x, 2e8);
    EXPECT_EQ(h.outline.back().x, 0.0);
    // With an odd point count the middle point is the top of the half circle, at y = 1e8.
    EXPECT_EQ(h.outline[h.outline.size() / 2].y, 1e8);
}

TEST(ArcFrom3Points, ShortWalkAgreesWithTheFullWalk)
{
    // The windowed walk must find exactly what the full walk finds.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-400, 400);
    std::uniform_int_distribution<int> frac(0, 9);
    int compared = 0, arcs = 0;
    for (int n = 0; n < 600; ++n) {
        const TArcPoint a(coord(rng) + frac(rng) / 10.0L, coord(rng));
        const TArcPoint b(coord(rng), coord(rng) + frac(rng) / 10.0L);
        const TArcPoint c(coord(rng), coord(rng));
        const float r = CircumRadius(a, b, c);
        // Triples with a non-finite radius, or a radius over 5000, are skipped so the Full walk
        // stays short.
        if (!std::isfinite(r) || r > 5000)
            continue; // keep the full walk short
        ArcOut full, windowed;
        const bool okFull = RunArc(a, b, c, full, arcdetail::WalkMode::Full);
        const bool okWin = RunArc(a, b, c, windowed, arcdetail::WalkMode::Windowed);
        ASSERT_EQ(okFull, okWin) << n;
        ++compared;
        if (!okFull)
            continue;
        ++arcs;
        EXPECT_EQ(full.start, windowed.start) << n;
        EXPECT_EQ(full.end, windowed.end) << n;
        ASSERT_EQ(full.outline.size(), windowed.outline.size()) << n;
        for (size_t k = 0; k < full.outline.size(); ++k) {
            EXPECT_EQ(full.outline[k].x, windowed.outline[k].x);
            EXPECT_EQ(full.outline[k].y, windowed.outline[k].y);
        }
    }
    // Both counters guard against a sample that skips or refuses too many triples to prove
    // anything.
    EXPECT_GT(arcs, 100);
    EXPECT_GT(compared, 300);
}

TEST(ArcState, ComputeFillsTheSharedResults)
{
    // Same triple as the upper-half example, so the same radius 10 and 5-point outline are
    // expected in ArcState's own fields.
    ArcState s;
    s.ArcPoint1 = AP(0, 0);
    s.ArcPoint2 = AP(10, 10);
    s.ArcPoint3 = AP(20, 0);
    ASSERT_TRUE(s.Compute());
    EXPECT_EQ(s.ArcRadius, 10.0);
    EXPECT_EQ(s.ArcOutline.size(), 5u);
    EXPECT_NEAR(double(s.ArcCentre.x), 10.0, 1e-12);
}

namespace {

// Reset clears the element before the kind and points are set.
GElement ArcElement(std::vector<DPunkt> pts)
{
    GElement e;
    e.Reset();
    e.Kind = ekArc;
    e.Points = std::move(pts);
    return e;
}

} // namespace

TEST(RecalcArcs, RecomputesArcsAndEllipsesFromTheirPoints)
{
    GGrafika g;
    // The upper-half outline from before. RecalcArcs rebuilds the centre and radius from these
    // points, and the start and end angles land in Radii.
    g.Elements.push_back(ArcElement({{20, 0}, {17, 7}, {10, 10}, {3, 7}, {0, 0}}));
    GElement ell;
    ell.Reset();
    ell.Kind = ekEllipse;
    // 60 points, 6° apart, on an ellipse centred at (500, 300) with semi-axes 40 and 15, which
    // RecalcArcs is expected to recover in Radii.
    for (int k = 0; k < 60; ++k) {
        const double t = 6.0 * k * std::numbers::pi / 180.0;
        ell.Points.push_back({500 + 40 * std::cos(t), 300 + 15 * std::sin(t)});
    }
    g.Elements.push_back(ell);
    GElement line;
    line.Reset();
    line.Kind = ekLine;
    line.Points = {{0, 0}, {5, 5}};
    g.Elements.push_back(line);

    RecalcArcs(g);
    const GElement& arc = g.Elements[0];
    EXPECT_NEAR(arc.Centre.x, 10.0, 1e-9);
    EXPECT_NEAR(arc.Centre.y, 0.0, 1e-9);
    EXPECT_EQ(arc.ArcRadius, 10.0);
    EXPECT_NEAR(arc.Radii.x, 0.0, 1e-12);
    EXPECT_NEAR(arc.Radii.y, 3.1 * 180 / std::numbers::pi, 1e-9);
    EXPECT_EQ(arc.Points.size(), 5u); // the outline itself is kept
    EXPECT_EQ(arc.Points[1].x, 17.0);
    EXPECT_NEAR(g.Elements[1].Radii.x, 40.0, 1e-9);
    EXPECT_NEAR(g.Elements[1].Radii.y, 15.0, 1e-9);
    // A line is not an arc or an ellipse, so its Radii stays at the value left by Reset.
    EXPECT_EQ(g.Elements[2].Radii.x, 0.0);
}

TEST(RecalcArcs, NudgesTheMiddlePointAndGivesUpAfterBoundedRetries)
{
    // Vertical and collinear: the first nudge of the middle point gives an arc.
    GGrafika g;
    g.Elements.push_back(ArcElement({{0, 0}, {0, 10}, {0, 20}}));
    // First and last point equal: no nudge helps; the arc keeps its values.
    GElement stuck = ArcElement({{0, 0}, {5, 5}, {0, 0}});
    stuck.Centre = {1, 2};
    stuck.Radii = {30, 60};
    stuck.ArcRadius = 7.0;
    g.Elements.push_back(stuck);

    ArcState s;
    // The ArcState overload lets the test inspect the last points tried after the call.
    RecalcArcs(g, s);
    const GElement& nudged = g.Elements[0];
    EXPECT_TRUE(std::isfinite(nudged.ArcRadius));
    EXPECT_GT(nudged.ArcRadius, 10.0);
    EXPECT_EQ(nudged.Points[1].x, 0.0); // the element's points are not nudged

    const GElement& kept = g.Elements[1];
    EXPECT_EQ(kept.Centre.x, 1.0);
    EXPECT_EQ(kept.Radii.y, 60.0);
    EXPECT_EQ(kept.ArcRadius, 7.0);
    // The stuck arc was tried MaxArcRecalcRetries times, each moving the middle x by 0.1 from 5;
    // this is the last state left in s.
    EXPECT_NEAR(double(s.ArcPoint2.x), 5.0 + 0.1 * MaxArcRecalcRetries, 1e-6);
}
